// The zone and channel formulas: the zone type, the channel set of a JX
// zone, the channel personality list and its hidden references, the talk
// group, the channel alias and the default zone name. Reads through the
// constraint context make a formula run again when the value changes; the
// rest is only looked at.
#include "conventional/perasgnmt_db.h"

#include "common/cap_formulas.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/generated_name.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

const char* const kPerAsgnmtNewAlias = "--------------";
const char* const kPerAsgnmtZoneNameFormat = "Per Asgnmt %d";
const char* const kPerAsgnmtGroupSetFailed = "Не удается задать набор записей группы каналов";
const char* const kPerAsgnmtCnvPrefix = "Конвенциональн-";
const char* const kPerAsgnmtLtrPrefix = "Транкинг JX-";

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfLtrCapable = 4303;
constexpr Am_Slot_Key kMdfDisplay = 4311;
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kCnvPerAlias = 4207;
constexpr Am_Slot_Key kLtrPerPart = 5100;
constexpr Am_Slot_Key kLtrGroups = 5133;
constexpr Am_Slot_Key kLtrGroupAlias = 5134;



bool HasDisplay(Am_Constraint_Context& cc, const Am_Object& self) { return radioHasDisplay(cc, self).AsBool(); }

// Applicable and valid, both read; a missing field is neither.
bool Settled(Am_Constraint_Context& cc, const Am_Object& field)
{
    if (!field.Valid())
        return false;
    const bool applicable = field.Get(cc, SLOT_APPLICABLE).AsBool();
    const bool valid = field.Get(cc, SLOT_VALID).AsBool();
    return applicable && valid;
}

// The slot's present value (a record's field that computes for the first
// time takes its prototype's).
Am_Value Present(const Am_Object& self, Am_Slot_Key slot)
{
    Am_Value v = self.Get(slot);
    if (!v.Valid()) {
        const Am_Object prototype = self.Get_Prototype();
        if (prototype.Valid())
            v = prototype.Get(slot);
    }
    return v;
}

// The channel set a channel field's record belongs to, and that set's zone.
CDbRecSet ChannelSetOf(const Am_Object& channelField)
{
    const Am_Object record = channelField.Get_Owner();
    return record.Valid() ? CDbRecSet(record.Get(SLOT_OWNER_RECSET).AsObject()) : CDbRecSet();
}
bool ChannelsUpdating(const CDbRecSet& channels) { return channels.Valid() && channels.Get(SLOT_CHAN_UPDATING).AsInt() != 0; }

// The group set of JX personality n, or null.
CDbRecSet GroupsOf(Am_Constraint_Context& cc, const Am_Object& self, int n)
{
    const CDbRecSet personalities(RootPartOf(self, kLtrPerPart));
    if (!personalities.Valid() || n < 1)
        return CDbRecSet();
    const Am_Object personality = personalities.GetRecord(cc, n);
    return personality.Valid() ? CDbRecSet(personality.Get_Object(kLtrGroups)) : CDbRecSet();
}

// Gives the list field new choices and selects entry (0: none).
void SetChoices(const Am_Object& field, const Am_Value_List& list, int entry);

// The same for a channel's personality list, with the records its entries
// name (its hidden lists'): the conventional personalities, or on a model
// without a display the JX ones first.
void SetChannelChoices(const Am_Object& per, const ShownChoices& choices, int entry)
{
    NoteShownRecords(per, choices);
    SetChoices(per, choices.texts, entry);
}

void SetChoices(const Am_Object& field, const Am_Value_List& list, int entry)
{
    if (entry > 0) {
        field.Set(SLOT_LIST_INDEX, Am_Value(1));
        field.Set(SLOT_CHOICE_LIST, Am_Value(list));
        field.Set(SLOT_LIST_INDEX, Am_Value(entry));
    } else {
        field.Set(SLOT_LIST_INDEX, Am_Value(0));
        field.Set(SLOT_CHOICE_LIST, Am_Value(list));
    }
}

// ---- Zone type and zone references

Am_Value ZoneTypeGv(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object type = self.Get_Sibling(PERASGNMT_ZONE_TYPE);
    return type.Valid() ? type.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
}

Am_Value ZoneType(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object record = self.Get_Owner();
    if (!record.Valid())
        return 0;
    const Am_Object set = record.Get(cc, SLOT_OWNER_RECSET).AsObject();
    const Am_Object zone = set.Valid() ? set.Get_Owner() : Am_Object();
    const Am_Object type = zone.Valid() ? zone.Get_Object(PERASGNMT_ZONE_TYPE) : Am_Object();
    const int index = type.Valid() ? type.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    return HasDisplay(cc, self) ? index : 0;
}

Am_Value SetZnPerType(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!HasDisplay(cc, self))
        return 1;
    const CDbRecSet channels(self.Get_Sibling(PERASGNMT_CHAN_RECSET));
    const Am_Object first = channels.Valid() ? channels.GetRecord(cc, 1) : Am_Object();
    if (!first.Valid()) {
        // No channel 1: no stored type to follow.
        const int present = Present(self, SLOT_LIST_INDEX).AsInt();
        return present >= 1 ? present : 1;
    }
    // 0 (not stored yet) is conventional; any type but 1 is JX.
    const int type = first.Get_Object(PERASGNMT_CHAN_TYPE).Get(cc, SLOT_VALUE).AsInt();
    return type <= kZoneTypeCnv ? kZoneTypeCnv : kZoneTypeLtr;
}

Am_Value ZnPerTypeApplicable(Am_Constraint_Context&, Am_Object&)
{
    return ModelHasDisplay() && CurrentModelCaps().ltrCapable != 0;
}

Am_Value ZnLtrPerApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const int type = getZoneType_GV(cc, self).AsInt();
    return type == kZoneTypeLtr && HasDisplay(cc, self);
}

Am_Value ResetIndexIfTypeChanged(Am_Constraint_Context& cc, Am_Object& self)
{
    getZoneType_GV(cc, self);
    const CDbRecRefIndex ref(self);
    const int first = ref.Valid() && ref.GetRecSet().GetNumberOfRecords() >= 1 ? 1 : 0;
    if (ref.Valid() && ref.GetIndex() != first)
        ref.SetIndex(first);
    return true;
}

// ---- Channel set of a zone

Am_Value UpdateZoneChannelRecSet(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!HasDisplay(cc, self))
        return true;
    // While a codeplug loads, its zones do not point at their JX
    // personalities yet.
    const Am_Object zone = self.Get_Owner();
    const Am_Object zones = zone.Valid() ? zone.Get(SLOT_OWNER_RECSET).AsObject() : Am_Object();
    if (zones.Valid() && zones.Get(cc, SLOT_ZONES_LOADING).AsInt() != 0)
        return true;
    const int type = getZoneType_GV(cc, self).AsInt();
    if (type == kZoneTypeCnv)
        ResetCnvZoneChannels(CDbRecSet(self));
    else if (type == kZoneTypeLtr)
        updateChannelRecSet_LTRPers(cc, self);
    return true;
}

// The group set of the zone's JX personality and its number, when the zone's
// reference is applicable and valid (read).
CDbRecSet ZoneGroups(Am_Constraint_Context& cc, const Am_Object& channels, int& number)
{
    const Am_Object zone = channels.Get_Owner();
    const Am_Object ref = zone.Valid() ? zone.Get_Object(PERASGNMT_ZONE_LTR_PER) : Am_Object();
    // Brought up to date before they are read through the context: a value
    // that changes under a running formula runs it a second time, and the
    // channels (and their messages) would be written twice.
    ref.Get(SLOT_APPLICABLE);
    ref.Get(SLOT_VALID);
    if (!Settled(cc, ref))
        return CDbRecSet();
    number = ref.Get(cc, SLOT_LIST_INDEX).AsInt();
    const CDbRecSet groups = GroupsOf(cc, channels, number);
    if (groups.Valid())
        groups.Get(cc, SLOT_RECORD_LIST);   // again when groups are added or deleted
    return groups;
}

Am_Value UpdateChannelRecSetLtrPers(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecSet channels(self);
    int number = 0;
    const CDbRecSet groups = ZoneGroups(cc, self, number);
    if (!channels.Valid() || !groups.Valid())
        return true;
    // A personality without groups still leaves the zone its one channel.
    const int g = std::max(groups.GetNumberOfRecords(), 1);
    const int c = channels.GetNumberOfRecords();
    if (g < c) {
        channels.SetMinRecords(g);
        channels.DeleteRecords(g + 1, c - g);
        channels.SetMaxRecords(g);
    } else {
        channels.SetMaxRecords(g);
        if (g > c)
            channels.AddRecordsAtEnd(g - c);
        channels.SetMinRecords(g);
    }
    updateChannelRecords_LTRPers(cc, self);
    return true;
}

Am_Value UpdateChannelRecordsLtrPers(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecSet channels(self);
    int number = 0;
    const CDbRecSet groups = ZoneGroups(cc, self, number);
    if (!channels.Valid() || !groups.Valid())
        return false;
    channels.Set(SLOT_CHAN_UPDATING, Am_Value(1));
    for (int i = 1; i <= groups.GetNumberOfRecords(); ++i) {
        const Am_Object channel = channels.GetRecord(i);
        if (!channel.Valid())
            break;
        const Am_Object per = channel.Get_Object(PERASGNMT_CHAN_PER);
        // The JX personalities, as the channel's hidden JX list names them.
        SetChannelChoices(
            per, ShownChoicesBuilder(Am_Constraint_Context::Untracked(), per).All(PERASGNMT_CHAN_LTR_PER).Done(),
            number);
        per.Set(SLOT_EDITABLE, Am_Value(false));
        const Am_Object group = channel.Get_Object(PERASGNMT_CHAN_GROUP);
        if (!ChangeRecRefRecSet(group, groups, i))
            win::MessageBox(kPerAsgnmtGroupSetFailed, {}, MB_OK | MB_ICONWARNING);
        group.Set(SLOT_APPLICABLE, Am_Value(true));
        group.Set(SLOT_EDITABLE, Am_Value(false));
        const Am_Object groupRecord = groups.GetRecord(i);
        channel.Get_Object(PERASGNMT_CHAN_ALIAS)
            .Set(SLOT_VALUE, Am_Value(groupRecord.Get_Object(kLtrGroupAlias).Get(cc, SLOT_VALUE).AsString()));
        // The stored codes follow, so that what is packed is what is shown.
        channel.Get_Object(PERASGNMT_CHAN_TYPE).Set(SLOT_VALUE, Am_Value(kZoneTypeLtr));
        channel.Get_Object(PERASGNMT_CHAN_POINTER).Set(SLOT_VALUE, Am_Value(number - 1));
        channel.Get_Object(PERASGNMT_CHAN_GROUP_CP).Set(SLOT_VALUE, Am_Value(i - 1));
    }
    channels.Set(SLOT_CHAN_UPDATING, Am_Value(0));
    return true;
}

// ---- Channel personality list

Am_Value MakeChanPerList(Am_Constraint_Context& cc, Am_Object& self)
{
    const int display = RootPartOf(self, kMdfPart).Get_Object(kMdfDisplay).Get(SLOT_LIST_INDEX).AsInt();
    if (display == 1)
        makeSingleZnChanPerList(cc, self);
    else
        makeMultiZnChanPerList(cc, self);
    return true;
}

// The choices of a channel's personality list, and the entry of the
// record it named among them: the hidden lists name their personality by
// its record, and the shown entry follows it when personalities move. A
// personality deleted leaves nothing chosen: the channel shows no
// personality rather than another one, and the save refuses it. A list
// that names no record (its first one, or the list of a JX zone before the
// zone turned conventional) takes the first personality.
void FollowChannelChoices(Am_Constraint_Context& cc, Am_Object& self, const ShownChoices& choices)
{
    const int entry = self.Get(SLOT_VALID).AsBool() ? ShownReference(cc, self).Entry(choices) : 0;
    const int present = self.Get(SLOT_LIST_INDEX).AsInt();
    // Already these choices and on that entry: nothing to write.
    if (self.Get(SLOT_CHOICE_LIST) == Am_Value(choices.texts) && (entry < 0 || entry == present)) {
        NoteShownRecords(self, choices);
        return;
    }
    SetChannelChoices(self, choices, entry < 0 ? present : entry);
}

Am_Value MakeSingleZnChanPerList(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool ltr = RootPartOf(self, kMdfPart).Get_Object(kMdfLtrCapable).Get(cc, SLOT_VALUE).AsBool();
    ShownChoicesBuilder builder(cc, self);
    if (ltr)
        builder.All(PERASGNMT_CHAN_LTR_PER);
    builder.All(PERASGNMT_CHAN_CNV_PER);
    FollowChannelChoices(cc, self, builder.Done());
    return true;
}

Am_Value MakeMultiZnChanPerList(Am_Constraint_Context& cc, Am_Object& self)
{
    if (getZoneType(cc, self).AsInt() != kZoneTypeCnv)
        return true;   // a JX zone's list is written with its channels
    FollowChannelChoices(cc, self, ShownChoicesBuilder(cc, self).All(PERASGNMT_CHAN_CNV_PER).Done());
    return true;
}

Am_Value SlotIsEditable(Am_Constraint_Context& cc, Am_Object& self)
{
    return getZoneType(cc, self).AsInt() != kZoneTypeLtr;
}

// ---- Hidden references of a channel

// A hidden list stands on the personality the channel names when it is of
// its set, on "Нет" when the channel names another.
Am_Value GetCnvPerRecRefIndex(Am_Constraint_Context& cc, Am_Object& self)
{
    const int index = HiddenEntry(cc, self);
    self.Set(SLOT_LIST_INDEX, Am_Value(index));
    return index;
}

Am_Value GetLtrPerRecRefIndex(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!RootPartOf(self, kMdfPart).Get_Object(kMdfLtrCapable).Get(cc, SLOT_VALUE).AsBool()) {
        const int index = self.Get(SLOT_VALID).AsBool() ? Present(self, SLOT_LIST_INDEX).AsInt() : 0;
        self.Set(SLOT_LIST_INDEX, Am_Value(index));
        return index;
    }
    return GetCnvPerRecRefIndex(cc, self);
}

// ---- Talk group of a channel

Am_Value LtrGrpApplicable(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool present = Present(self, SLOT_APPLICABLE).AsBool();
    const Am_Object per = self.Get_Sibling(PERASGNMT_CHAN_PER);
    if (!Settled(cc, per) || ChannelsUpdating(ChannelSetOf(self)))
        return present;
    return NamedGroups(cc, self).Valid();
}

// The group list of a channel on a JX personality lists that personality's
// groups; the group chosen follows its identity, and a personality chosen
// anew takes the group of the number chosen before, or the first.
Am_Value MaintainRecSetInChanGrpRecRef(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool updating = ChannelsUpdating(ChannelSetOf(self));
    const Am_Object per = self.Get_Sibling(PERASGNMT_CHAN_PER);
    if (!Settled(cc, per)) {
        self.Set(SLOT_APPLICABLE, Am_Value(false));
        return true;
    }
    if (updating)
        return true;
    const CDbRecSet groups = NamedGroups(cc, self);
    if (!groups.Valid()) {
        self.Set(SLOT_APPLICABLE, Am_Value(false));
        return true;
    }
    // The list begins with its "По умолчанию": group g is entry g + 1.
    const int index = self.Get(SLOT_LIST_INDEX).AsInt();
    FollowGroupReference(self, groups, index > 1 ? index - 1 : 1);
    self.Set(SLOT_APPLICABLE, Am_Value(true));
    return true;
}

Am_Value SelectDefaultGroup(Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbListInfo list(self);
    if (list.Valid() && self.Get(cc, SLOT_LIST_INDEX).AsInt() == 1 && list.GetCount() >= 2)
        list.SetIndex(2);
    return true;
}

// ---- Aliases

Am_Value GetPerAlias(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!HasDisplay(cc, self))
        return true;
    const CDbRecSet channels = ChannelSetOf(self);
    if (channels.Valid() && channels.Get(cc, SLOT_CHAN_UPDATING).AsInt() != 0)
        return true;
    const Am_Object per = self.Get_Sibling(PERASGNMT_CHAN_PER);
    if (!Settled(cc, per))
        return true;
    const Am_Object personality = ShownRecord(cc, per);
    const CDbRecSet personalities(RootPartOf(self, kCnvPerPart));
    if (!personality.Valid() || !personalities.Valid() || personalities.GetRecordNumber(personality) == 0)
        return true;
    const Am_Value alias = personality.Get_Object(kCnvPerAlias).Get(cc, SLOT_VALUE);
    // While the personality aliases are in the radio's coding for a pack,
    // the channel keeps its alias; it follows again when they come back.
    if (g_bAliasConversionActive == 0)
        self.Set(SLOT_VALUE, alias);
    return true;
}

Am_Value ZoneAliasRecName(Am_Constraint_Context& cc, Am_Object& self)
{
    return FollowGeneratedName(cc, self, kPerAsgnmtZoneNameFormat);
}

} // namespace

int PerAsgnmtNumberAfter(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (text.compare(0, length, prefix) != 0)
        return 0;
    const std::string digits = text.substr(length);
    if (digits.empty() || digits.size() > 3)
        return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 255 ? n : 0;
}

void ResetCnvZoneChannels(const CDbRecSet& channels)
{
    if (!channels.Valid())
        return;
    channels.SetMinRecords(1);
    channels.SetMaxRecords(GetModelMaxChannelsPerZone());
    const Am_Object first = channels.GetRecord(1);
    if (!first.Valid() || first.Get_Object(PERASGNMT_CHAN_TYPE).Get(SLOT_VALUE).AsInt() != kZoneTypeLtr)
        return;
    const int count = channels.GetNumberOfRecords();
    if (count > 1)
        channels.DeleteRecords(2, count - 1);
    const Am_Object cnv = first.Get_Object(PERASGNMT_CHAN_CNV_PER);
    if (cnv.Valid()) {
        const Am_Object per = first.Get_Object(PERASGNMT_CHAN_PER);
        SetChannelChoices(
            per, ShownChoicesBuilder(Am_Constraint_Context::Untracked(), per).All(PERASGNMT_CHAN_CNV_PER).Done(), 1);
        per.Set(SLOT_EDITABLE, Am_Value(true));
    }
    CDbListInfo(first.Get_Object(PERASGNMT_CHAN_GROUP)).SetIndex(1);
    // The stored codes say conventional too: the zone type follows the first
    // channel's stored type, and must not turn back to JX on the next edit.
    first.Get_Object(PERASGNMT_CHAN_TYPE).Set(SLOT_VALUE, Am_Value(kZoneTypeCnv));
    first.Get_Object(PERASGNMT_CHAN_POINTER).Set(SLOT_VALUE, Am_Value(0));
    first.Get_Object(PERASGNMT_CHAN_GROUP_CP).Set(SLOT_VALUE, Am_Value(0));
}

Am_Formula getZoneType_GV(ZoneTypeGv, "getZoneType_GV");
Am_Formula getZoneType(ZoneType, "getZoneType");
Am_Formula setZnPerType(SetZnPerType, "setZnPerType");
Am_Formula znPerTypeApplicable(ZnPerTypeApplicable, "znPerTypeApplicable");
Am_Formula znLtrPerApplicable(ZnLtrPerApplicable, "znLtrPerApplicable");
Am_Formula resetIndexIfTypeChanged(ResetIndexIfTypeChanged, "resetIndexIfTypeChanged");
Am_Formula getPerAsgnmtZoneAliasRecName(ZoneAliasRecName, "getPerAsgnmtZoneAliasRecName");
Am_Formula updateZoneChannelRecSet(UpdateZoneChannelRecSet, "updateZoneChannelRecSet");
Am_Formula updateChannelRecSet_LTRPers(UpdateChannelRecSetLtrPers, "updateChannelRecSet_LTRPers");
Am_Formula updateChannelRecords_LTRPers(UpdateChannelRecordsLtrPers, "updateChannelRecords_LTRPers");
Am_Formula getPerAlias(GetPerAlias, "getPerAlias");
Am_Formula slotIsEditable(SlotIsEditable, "slotIsEditable");
Am_Formula makeChanPerList(MakeChanPerList, "makeChanPerList");
Am_Formula makeSingleZnChanPerList(MakeSingleZnChanPerList, "makeSingleZnChanPerList");
Am_Formula makeMultiZnChanPerList(MakeMultiZnChanPerList, "makeMultiZnChanPerList");
Am_Formula getCnvPerRecRefIndexFromChanPerListObj(GetCnvPerRecRefIndex, "getCnvPerRecRefIndexFromChanPerListObj");
Am_Formula getLtrPerRecRefIndexFromChanPerListObj(GetLtrPerRecRefIndex, "getLtrPerRecRefIndexFromChanPerListObj");
Am_Formula ltrGrpApplicable(LtrGrpApplicable, "ltrGrpApplicable");
Am_Formula maintainRecSetInChanGrpRecRef(MaintainRecSetInChanGrpRecRef, "maintainRecSetInChanGrpRecRef");
Am_Formula selectDefaultGroup(SelectDefaultGroup, "selectDefaultGroup");
