// The zone record set 5400 and its channel sets 5401: slot-key names, the
// record prototypes, the references to the personalities, the formulas, the
// zone fix-up after a load and the channel total of a save or write.
#include "conventional/perasgnmt_db.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "conventional/conventional.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"
#include "platform/udc/udc_xchg.h"

namespace {

// Builds the zone database and keeps it consistent through loading and saving. DefinePerAsgnmtDb
// makes the nested prototypes; the two Setup functions then add references and formulas to the set
// that PerAsgnmtZones returns, and do nothing if it is not there yet. After a load,
// FixupPerAsgnmtZoneAfterLoad reads the SLOT_ZONES_LOADING mark left by the block transfer and
// points JX zones at their personalities before their channel sets start to follow them. It leaves
// its result in SLOT_ZONES_LOAD_FAULTS, which the later fix-ups in perasgnmt_block.cpp test first.
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kLtrPerPart = 5100;
constexpr Am_Slot_Key kLtrGroups = 5133;

constexpr UINT kZoneWindow = 35009;
constexpr UINT kZonePage = 5518;      // "Зона"
constexpr UINT kChannelPage = 5519;   // "Каналы"
constexpr UINT kZoneAliasCtrl = 5000;
constexpr UINT kZoneLtrPerCtrl = 5151;

// Names of the slot keys: the first and second string (0: none).
struct KeyName {
    Am_Slot_Key key;
    int first;
    int second;
};
// Each name is put together from strings of the table below: 5403 takes 9662 and 9285, "Зона" and
// "Имя (Псевдоним)".
const KeyName kKeyNames[] = {
    {5400, 9568, 9662}, {5401, 9653, 0},    {5403, 9662, 9285}, {5404, 9662, 9477}, {5405, 9662, 9664},
    {5406, 9653, 9285}, {5407, 9653, 9655}, {5408, 9653, 9432}, {5409, 9653, 9481}, {5410, 9653, 9477},
    {5411, 9653, 9480}, {5412, 9653, 9485},
};
// The numbers matter outside this table too: perasgnmt_block.cpp loads 9285, 9477, 9480 and 9485
// by number for its field names and load messages.
const win::StringEntry kStrings[] = {
    {9568, "Назначение персональности"},
    {9662, "Зона"},
    {9653, "Каналы"},
    {9285, "Имя (Псевдоним)"},
    {9477, "Тип персональности"},
    {9664, "Указатель персональности LTR"},
    {9655, "Персональность канала"},
    {9432, "Конвенциональная персональность"},
    {9481, "Персональность транкинга JX"},
    {9480, "Указатель персональности"},
    {9485, "Указатель группы"},
};

Am_Object Int(int value) { return qelIntObj.Create().Set(SLOT_VALUE, Am_Value(value)); }
Am_Object Alias()
{
    return qelStringObj.Create()
        .Set(SLOT_VALUE, Am_Value(Am_String(kPerAsgnmtNewAlias)))
        .Set(SLOT_MAX_LENGTH, Am_Value(GetModelMaxAliasLen()));
}

CDbRecSet ZonePrototypeChannels(const CDbRecSet& zones)
{
    return CDbRecSet(zones.GetPrototype().Get_Object(PERASGNMT_CHAN_RECSET));
}

// A channel's group list selects its fixed first item ("По умолчанию")
// unless it selects something already: so a channel shows, from the moment
// it is made (a new zone's, one added, one a dropped personality fills), the
// group a channel read from an image shows.
void SelectFixedGroup(const CDbRecSet& channels)
{
    if (!channels.Valid())
        return;
    const auto select = [](const Am_Object& channel) {
        const CDbListInfo group(channel.Get_Object(PERASGNMT_CHAN_GROUP));
        if (group.Valid() && group.GetIndex() == 0)
            group.SetIndex(1);
    };
    // The prototype serves channels made later, the loop those that already exist; either one
    // alone would leave some lists at index 0.
    select(channels.GetPrototype());
    for (int c = 1; c <= channels.GetNumberOfRecords(); ++c)
        select(channels.GetRecord(c));
}

void OnZones(const CDbRecSet& zones, Am_Slot_Key field, Am_Slot_Key slot, const Am_Formula& formula)
{
    SetFormulaOnRecSetField(zones, zones.GetPrototype(), field, slot, formula);
}
// Works one level below OnZones: the field belongs to the channels inside the zones, not to the
// zone itself.
void OnChannels(const CDbRecSet& zones, Am_Slot_Key field, Am_Slot_Key slot, const Am_Formula& formula)
{
    SetFormulaOnChildRecSetField(zones, zones.GetPrototype(), PERASGNMT_CHAN_RECSET, field, slot, formula);
}

} // namespace

CDbRecSet PerAsgnmtZones() { return CDbRecSet(DbPart(PERASGNMT_ZONE_RECSET)); }

// An invalid zone gives an invalid set instead of a failure, so callers test Valid() before they
// count or loop.
CDbRecSet PerAsgnmtChannels(const Am_Object& zone)
{
    return zone.Valid() ? CDbRecSet(zone.Get_Object(PERASGNMT_CHAN_RECSET)) : CDbRecSet();
}

void RegisterPerAsgnmtSlotKeys(int, int)
{
    // The strings go in first, because the key names that follow are made from string numbers.
    win::RegisterStrings(kStrings, std::size(kStrings));
    for (const KeyName& k : kKeyNames)
        Am_Register_Slot_Key(k.key, MakeSlotKeyName(k.first, k.second));
    Am_Register_Slot_Key(5402, "Всего каналов");
    Am_Register_Slot_Key(5413, "Указатель группы - только БП");
}

// Builds from the inside out: the channel, its set, the zone that holds the set, then the zone set
// that is returned. The references to personalities and groups are not parts yet;
// SetupPerAsgnmtRecRefSyncs adds them.
Am_Object DefinePerAsgnmtDb()
{
    Am_Value_List none;
    none.Add(Am_Value(Am_String("Нет")), Am_TAIL, true);
    Am_Object channel = qelValueHolder.Create("Канал");
    channel.Add_Part(PERASGNMT_CHAN_ALIAS, Alias().Set(SLOT_EDITABLE, Am_Value(false)));
    channel.Add_Part(PERASGNMT_CHAN_GROUP_CP, Int(0));
    channel.Add_Part(PERASGNMT_CHAN_TYPE, Int(0));
    channel.Add_Part(PERASGNMT_CHAN_POINTER, Int(0));
    channel.Add_Part(PERASGNMT_CHAN_PER, CDbListInfo::Make(none, 1));
    // The codes the codeplug stores for the personality and group shown.
    for (Am_Slot_Key key : {PERASGNMT_CHAN_GROUP_CP, PERASGNMT_CHAN_TYPE, PERASGNMT_CHAN_POINTER})
        dbNoteDerivedFrom(channel.Get_Object(key), {PERASGNMT_CHAN_PER, PERASGNMT_CHAN_GROUP});

    const CDbRecSet channels = CDbRecSet::Make(1, GetModelMaxChannelsPerZone(), channel);
    channels.Set(SLOT_CHAN_UPDATING, Am_Value(0));
    udcSetRecordWord(channels, "канал");
    udSetCtrlRepSlot(channel, PERASGNMT_CHAN_PER, kZoneWindow, 2, kChannelPage);
    udSetCtrlRepSlot(channel, PERASGNMT_CHAN_ALIAS, kZoneWindow, 1, kChannelPage);

    // The order is part of the contract: the kZoneType constants are written to and compared with
    // SLOT_LIST_INDEX directly, so conventional must stay item 1 and JX item 2.
    Am_Value_List types;
    types.Add(Am_Value(kZoneTypeCnv), Am_TAIL, true);
    types.Add(Am_Value(kZoneTypeLtr), Am_TAIL, true);
    Am_Object zone = qelValueHolder.Create("Зона");
    zone.Add_Part(PERASGNMT_ZONE_ALIAS, Alias());
    zone.Add_Part(PERASGNMT_ZONE_TYPE, CDbListInfo::Make(types, 1));
    zone.Add_Part(PERASGNMT_CHAN_RECSET, channels);

    // A radio without a display is held to exactly one zone, since minimum and maximum are then
    // both 1.
    const CDbRecSet zones = CDbRecSet::Make(1, ModelHasDisplay() ? kPerAsgnmtMaxZones : 1, zone);
    udSetCtrlRepSlot(zone, PERASGNMT_ZONE_ALIAS, kZoneWindow, kZoneAliasCtrl, kZonePage);
    zones.InstallChildRecDeletionDependencyBecauseParentIsDeleted(PERASGNMT_CHAN_RECSET);
    return zones;
}

void SetupPerAsgnmtRecRefSyncs()
{
    const CDbRecSet zones = PerAsgnmtZones();
    if (!zones.Valid())
        return;
    AddRecordToRecordRefByKey(zones, kLtrPerPart, PERASGNMT_ZONE_LTR_PER, 1);
    udSetCtrlRepSlot(zones.GetPrototype(), PERASGNMT_ZONE_LTR_PER, kZoneWindow, kZoneLtrPerCtrl, kZonePage);
    // The fixed item comes first, so group n stands at index n + 1. The pack in
    // perasgnmt_block.cpp stores the index less 2, not below 0: group 3 at index 4 is stored as 2,
    // and on a JX channel the load turns 2 back into index 4. The fixed item and group 1 are both
    // stored as 0. Another item ahead of the groups would shift every stored code.
    AddListRecRefSyncInChildRecords(zones, PERASGNMT_CHAN_RECSET, "%d", "По умолчанию", kLtrGroups,
                                    PERASGNMT_CHAN_GROUP, true, 1, 1, true, kLtrPerPart);
    udSetCtrlRepSlot(ZonePrototypeChannels(zones).GetPrototype(), PERASGNMT_CHAN_GROUP, kZoneWindow, 3,
                     kChannelPage);
    // Runs after the group lists are linked, because a channel has no list to select from before
    // that. Zones that already exist are handled separately from the prototype.
    SelectFixedGroup(ZonePrototypeChannels(zones));
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z)
        SelectFixedGroup(PerAsgnmtChannels(zones.GetRecord(z)));
    // These two references are separate from the list the user picks from, PERASGNMT_CHAN_PER.
    // SetupPerAsgnmtConstraints gives the conventional one its source formula on every model, the
    // JX one only on a radio with a single mixed zone.
    AddListRecRefSyncInChildRecords(zones, PERASGNMT_CHAN_RECSET, "Конвенциональн-%d", "Нет", kCnvPerPart,
                                    PERASGNMT_CHAN_CNV_PER, true, 1, 1, false, 0);
    AddListRecRefSyncInChildRecords(zones, PERASGNMT_CHAN_RECSET, "Транкинг JX-%d", "Нет", kLtrPerPart,
                                    PERASGNMT_CHAN_LTR_PER, true, 1, 1, false, 0);
}

void SetupPerAsgnmtConstraints()
{
    const CDbRecSet zones = PerAsgnmtZones();
    if (!zones.Valid())
        return;
    // True only for an LTR radio without a display. Its one zone can mix conventional and JX
    // channels, so the group and JX reference formulas below are set channel by channel.
    const bool singleMixedZone = CurrentModelCaps().ltrCapable != 0 && !ModelHasDisplay();
    OnZones(zones, PERASGNMT_ZONE_ALIAS, SLOT_APPLICABLE, displayApplicable);
    OnZones(zones, PERASGNMT_ZONE_TYPE, SLOT_APPLICABLE, znPerTypeApplicable);
    OnZones(zones, PERASGNMT_ZONE_TYPE, SLOT_LIST_INDEX, setZnPerType);
    OnZones(zones, PERASGNMT_ZONE_LTR_PER, SLOT_APPLICABLE, znLtrPerApplicable);
    OnZones(zones, PERASGNMT_ZONE_LTR_PER, SLOT_MAINTAIN, resetIndexIfTypeChanged);
    OnChannels(zones, PERASGNMT_CHAN_ALIAS, SLOT_APPLICABLE, displayApplicable);
    OnChannels(zones, PERASGNMT_CHAN_GROUP, SLOT_APPLICABLE, ltrGrpApplicable);
    OnChannels(zones, PERASGNMT_CHAN_PER, SLOT_EDITABLE, slotIsEditable);
    OnChannels(zones, PERASGNMT_CHAN_GROUP, SLOT_EDITABLE, slotIsEditable);
    OnChannels(zones, PERASGNMT_CHAN_ALIAS, SLOT_MAINTAIN, getPerAlias);
    OnChannels(zones, PERASGNMT_CHAN_PER, SLOT_MAINTAIN, makeChanPerList);
    OnChannels(zones, PERASGNMT_CHAN_CNV_PER, SLOT_REC_REF_SOURCE, getCnvPerRecRefIndexFromChanPerListObj);
    if (singleMixedZone) {
        OnChannels(zones, PERASGNMT_CHAN_GROUP, SLOT_MAINTAIN, selectDefaultGroup);
        OnChannels(zones, PERASGNMT_CHAN_LTR_PER, SLOT_REC_REF_SOURCE, getLtrPerRecRefIndexFromChanPerListObj);
        OnChannels(zones, PERASGNMT_CHAN_GROUP, SLOT_REC_REF_SOURCE, maintainRecSetInChanGrpRecRef);
    }
    OnZones(zones, PERASGNMT_ZONE_ALIAS, SLOT_VALUE, getPerAsgnmtZoneAliasRecName);
    OnZones(zones, PERASGNMT_ZONE_ALIAS, SLOT_VALID, bPersAliasValid);
    // The channel sets of JX zones follow their personalities in every
    // document, a new one too (not only after a load): a zone turned JX
    // must never keep, and pack, channels that do not match its groups.
    OnZones(zones, PERASGNMT_CHAN_RECSET, SLOT_MAINTAIN, updateZoneChannelRecSet);
}

// Must run before FixupPerAsgnmtAfterLoad and FixupPerAsgnmtRecRefAfterLoad, which read the
// SLOT_ZONES_LOAD_FAULTS value set here, and before anything rebuilds the channel sets, since it
// works from the codes as they were read.
void FixupPerAsgnmtZoneAfterLoad()
{
    const CDbRecSet zones = PerAsgnmtZones();
    if (!zones.Valid())
        return;
    // An image without the zones' block leaves the zones as they were.
    if (zones.Get(SLOT_ZONES_LOADING).AsInt() == 0) {
        // A negative value makes both later fix-ups return at once, so texts and selections are
        // not derived from codes that were not loaded.
        zones.Set(SLOT_ZONES_LOAD_FAULTS, Am_Value(-1));
        OnZones(zones, PERASGNMT_CHAN_RECSET, SLOT_MAINTAIN, updateZoneChannelRecSet);
        return;
    }
    // Channels of a type other than 1 and 2, noted before a JX zone's
    // channels are rebuilt.
    std::vector<std::string> unknownTypes;
    // A pass of its own over all zones, as the stored types must be seen before the formula
    // installed at the end can replace channels. A stored type of 0 or 5 is noted here, 1 or 2 is
    // not.
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(z));
        for (int c = 1; channels.Valid() && c <= channels.GetNumberOfRecords(); ++c) {
            const int type = channels.GetRecord(c).Get_Object(PERASGNMT_CHAN_TYPE).Get(SLOT_VALUE).AsInt();
            if (type != kZoneTypeCnv && type != kZoneTypeLtr)
                NotePerAsgnmtLoadFault(unknownTypes, 9477, z, c);
        }
    }
    NotePerAsgnmtLoadFaults(unknownTypes);
    zones.Set(SLOT_ZONES_LOAD_FAULTS, Am_Value(0));
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
        const Am_Object zone = zones.GetRecord(z);
        if (zone.Get_Object(PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt() != kZoneTypeLtr)
            continue;
        const Am_Object first = PerAsgnmtChannels(zone).GetRecord(1);
        const CDbRecRefIndex ref(zone.Get_Object(PERASGNMT_ZONE_LTR_PER));
        // Stored pointers count from 0 and record references from 1, so a first channel with
        // pointer 4 selects personality 5. The result of SetIndex is not tested here;
        // FixupPerAsgnmtAfterLoad sets the reference again and falls back to the first record if
        // the number is refused.
        if (first.Valid() && ref.Valid())
            ref.SetIndex(first.Get_Object(PERASGNMT_CHAN_POINTER).Get(SLOT_VALUE).AsInt() + 1);
    }
    // The zones point at their personalities: from now on their channel sets
    // follow them.
    OnZones(zones, PERASGNMT_CHAN_RECSET, SLOT_MAINTAIN, updateZoneChannelRecSet);
    // Cleared last, so that a later load whose image lacks the block is not taken for one that has
    // it.
    zones.Set(SLOT_ZONES_LOADING, Am_Value(0));
}

// Adds up the channels of all zones, because zones that each keep within their own limit can still
// exceed the common one together. A total equal to the limit passes, and an invalid set counts as
// 0.
bool CheckPerAsgnmtChannelTotal(const Am_Object& zoneRecSet)
{
    const CDbRecSet zones(zoneRecSet);
    int total = 0;
    for (int z = 1; zones.Valid() && z <= zones.GetNumberOfRecords(); ++z) {
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(z));
        total += channels.Valid() ? channels.GetNumberOfRecords() : 0;
    }
    return total <= kPerAsgnmtMaxChannelTotal;
}

bool CheckPerAsgnmtChannelTotal() { return CheckPerAsgnmtChannelTotal(PerAsgnmtZones()); }
