// JX personalities: the formulas of the personality and group fields.
#include "ltr/ltrper_pack.h"

#include "common/cap_formulas.h"
#include "common/formula_install.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"

#include <vector>

namespace {

constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kObCfgDownload = 4137;
constexpr Am_Slot_Key kObType = 4138;
constexpr Am_Slot_Key kMenuPart = 4600;
constexpr Am_Slot_Key kMenuPowerOption = 4662;
constexpr Am_Slot_Key kLtrButtonPart = 4500;
constexpr Am_Slot_Key kZuvSysPart = 6501;
constexpr Am_Slot_Key kScanPart = 5800;
constexpr Am_Slot_Key kZonePart = 5400;
constexpr Am_Slot_Key kZoneAlias = 5403;
constexpr Am_Slot_Key kZoneChannels = 5401;
constexpr Am_Slot_Key kChannelAlias = 5406;
const char* const kPowerButtonText = "Выс./низк. мощность";

// The part under key of the database the object belongs to (found without
// a dependency); a record prototype hangs from no owner, and then the
// database in use answers.
Am_Object RootPart(const Am_Object& self, Am_Slot_Key key)
{
    Am_Object top = self;
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    if (top.Valid() && top.Get_Part(key).Valid())
        return top.Get_Part(key);
    return DbPart(key);
}

// The home repeaters the personality's site offers: the numbers of its
// assigned repeaters. The selection stays on the repeater it names while
// that one is offered, else goes to the first choice (none without
// choices). No window is shown from here.
Am_Value makeHomeRptrListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    Am_Value_List choices;
    const CDbRecRefIndex siteRef(self.Get_Sibling(cc, LTRPER_SITE));
    const int s = siteRef.Valid() ? siteRef.GetIndex(cc) : 1;
    const CDbRecSet sites(RootPart(self, LTRSITE_RECSET));
    const Am_Object site = sites.Valid() ? sites.GetRecord(cc, s) : Am_Object();
    if (site.Valid()) {
        const CDbRecSet repeaters(site.Get_Part(LTRSITE_RPTR_RECSET));
        const int n = repeaters.GetNumberOfRecords(cc);
        for (int r = 1; r <= n; ++r)
            if (repeaters.GetRecord(cc, r).Get_Object(LTRSITE_RPTR_ASSIGNED).Get(cc, SLOT_VALUE).AsBool())
                choices.Add(Am_Value(r));
    }
    const Am_Value present = self.Get(SLOT_VALUE);
    int index = choices.Length() > 0 ? 1 : 0;
    if (present.IsIntegral()) {
        int at = 1;
        for (choices.Start(); !choices.Last(); choices.Next(), ++at)
            if (choices.Get().AsInt() == present.AsInt()) {
                index = at;
                break;
            }
    }
    self.Set(SLOT_LIST_INDEX, index);
    return Am_Value(choices);
}

int OwnIndex(const Am_Object& self) { return self.Get(SLOT_LIST_INDEX).AsInt(); }

int SiblingIndex(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key key)
{
    return self.Get_Sibling(cc, key).Get(cc, SLOT_LIST_INDEX).AsInt();
}

// On the low receive ID: follows the high one down.
Am_Value trackRxHighIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int high = SiblingIndex(cc, self, LTRGRP_RX_ID_HIGH);
    if (high >= 1 && high < OwnIndex(self))
        self.Set(SLOT_LIST_INDEX, high);
    return Am_Value(true);
}

// On the high receive ID: follows the low one up.
Am_Value trackRxLowIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int low = SiblingIndex(cc, self, LTRGRP_RX_ID_LOW);
    if (low >= 1 && OwnIndex(self) < low)
        self.Set(SLOT_LIST_INDEX, low);
    return Am_Value(true);
}

// The transmit-inhibit pair (index 1 is "Выкл."): off on one end is off on
// both, a number while the other end is off is copied, else the pair stays
// ordered. `ownIsHigh` tells which end the formula sits on.
void TrackInhibit(Am_Object& self, int other, bool ownIsHigh)
{
    const int own = OwnIndex(self);
    int wanted = own;
    if (other == 1)
        wanted = 1;
    else if (other > 1 && (own == 1 || (ownIsHigh ? own < other : own > other)))
        wanted = other;
    if (wanted != own)
        self.Set(SLOT_LIST_INDEX, wanted);
}

// On the high inhibit ID.
Am_Value trackTxInhibitLowIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    TrackInhibit(self, SiblingIndex(cc, self, LTRGRP_TX_INH_ID_LOW), true);
    return Am_Value(true);
}

// On the low inhibit ID.
Am_Value trackTxInhibitHighIdFn(Am_Constraint_Context& cc, Am_Object& self)
{
    TrackInhibit(self, SiblingIndex(cc, self, LTRGRP_TX_INH_ID_HIGH), false);
    return Am_Value(true);
}

bool Applies(Am_Constraint_Context& cc, const Am_Object& field)
{
    return field.Valid() && field.Get(cc, SLOT_APPLICABLE).AsBool();
}

// The personality's Borvik data switch (tracked).
bool BorvikData(Am_Constraint_Context& cc, const Am_Object& self)
{
    const Am_Object borvik = self.Get_Sibling(LTRPER_BORVIK_DATA);
    return borvik.Valid() && borvik.Get(cc, SLOT_VALUE).AsBool();
}

// Signalling systems: JX Zuv signalling on the model and at least one Zuv
// system (the record list tracked: adding or deleting one re-evaluates).
Am_Value ltrPerHssSysApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    if (!bZuvLtrCapApplicable(cc, self).AsBool())
        return Am_Value(false);
    const CDbRecSet systems(RootPart(self, kZuvSysPart));
    return Am_Value(systems.Valid() && systems.GetNumberOfRecords(cc) >= 1);
}

// The option-board pointer: an interface board whose configuration is
// downloaded, and the personality's option board on.
Am_Value LTRoptnBoardFldsApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object enable = self.Get_Sibling(LTRPER_OPTNBOARD_ENABLE);
    const Am_Object radCfg = RootPart(self, kRadCfgPart);
    const Am_Object download = radCfg.Valid() ? radCfg.Get_Object(kObCfgDownload) : Am_Object();
    const Am_Object type = radCfg.Valid() ? radCfg.Get_Object(kObType) : Am_Object();
    if (!Applies(cc, enable) || !Applies(cc, download) || !Applies(cc, type))
        return Am_Value(false);
    const std::string text = type.Get(cc, SLOT_VALUE).AsString();
    if (text != "Продвинутый интерфейс" && text != "Продвин. и голосовая память")
        return Am_Value(false);
    return Am_Value(download.Get(cc, SLOT_VALUE).AsInt() == 1 && enable.Get(cc, SLOT_VALUE).AsInt() == 1);
}

// The LTR button fields that can hold the power toggle: the portable ones,
// and on mobile radios also the P, IR and microphone buttons.
std::vector<Am_Slot_Key> PowerButtonKeys(bool withMobile)
{
    std::vector<Am_Slot_Key> keys;
    for (Am_Slot_Key k = 4502; k <= 4515; ++k)
        keys.push_back(k);
    if (withMobile) {
        for (Am_Slot_Key k = 7440; k <= 7447; ++k)
            keys.push_back(k);
        for (Am_Slot_Key k = 7456; k <= 7469; ++k)
            keys.push_back(k);
    }
    return keys;
}

// Transmit power on a radio without a display: the menu's power option or
// a portable LTR button on the power toggle fixes it at "Выс.".
Am_Value ltrPerTxPwrLvlApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    if (radioHasDisplay(cc, self).AsBool())
        return Am_Value(true);
    bool fixed = false;
    const Am_Object menu = RootPart(self, kMenuPart);
    const Am_Object option = menu.Valid() ? menu.Get_Object(kMenuPowerOption) : Am_Object();
    if (option.Valid() && option.Get(cc, SLOT_VALUE).AsBool()) {
        fixed = true;
    } else {
        const Am_Object buttons = RootPart(self, kLtrButtonPart);
        for (Am_Slot_Key key : PowerButtonKeys(false)) {
            const Am_Object button = buttons.Valid() ? buttons.Get_Object(key) : Am_Object();
            if (button.Valid() && button.Get(cc, SLOT_VALUE).AsString() == kPowerButtonText) {
                fixed = true;
                break;
            }
        }
    }
    if (!fixed)
        return Am_Value(true);
    if (self.Get(SLOT_LIST_INDEX).AsInt() != 2)
        self.Set(SLOT_LIST_INDEX, 2);
    return Am_Value(false);
}

Am_Value_List Texts(std::initializer_list<const char*> texts) { return FixedTextList(texts); }

Am_Value makeLtrPerTxPwrLvlListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value present = self.Get(SLOT_CHOICE_LIST);
    if (!self.Get(SLOT_APPLICABLE).AsBool() && present.Valid())
        return present;
    if (ModelHasDisplay())
        return Am_Value(Texts({"Низк.", "Выс."}));
    const bool mobile = CurrentModelCaps().portable == 0;
    const Am_Object buttons = RootPart(self, kLtrButtonPart);
    for (Am_Slot_Key key : PowerButtonKeys(mobile)) {
        const Am_Object button = buttons.Valid() ? buttons.Get_Object(key) : Am_Object();
        if (button.Valid() && button.Get(cc, SLOT_APPLICABLE).AsBool() && button.Get(cc, SLOT_VALID).AsBool() &&
            button.Get(cc, SLOT_VALUE).AsString() == kPowerButtonText) {
            self.Set(SLOT_LIST_INDEX, 1);
            return Am_Value(Texts({"Выс."}));
        }
    }
    // Back from the single choice: the power the field shows stays.
    const bool low = self.Get(SLOT_VALUE).AsString() == "Низк.";
    self.Set(SLOT_LIST_INDEX, low ? 1 : 2);
    return Am_Value(Texts({"Низк.", "Выс."}));
}

// Home data channel (mobile radios), on the zone alias field: the alias of
// the chosen zone, and the channel reference moved into its channels.
Am_Value bLTRDataRevertZoneIndexChangeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object zoneRef = self.Get_Sibling(LTRPER_DATA_ZONE);
    const int z = zoneRef.Valid() ? zoneRef.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    const CDbRecSet zones(RootPart(self, kZonePart));
    if (z <= 0 || !zones.Valid())
        return Am_Value(false);
    const Am_Object channel = self.Get_Sibling(LTRPER_DATA_CHAN);
    const Am_Object zone = zones.GetRecord(z);
    if (zone.Valid()) {
        self.Set(SLOT_VALUE, zone.Get_Object(kZoneAlias).Get(cc, SLOT_VALUE));
        if (g_bAliasConversionActive == 0 && channel.Valid())
            udChangeRecSetForRecRefObj(channel, CDbRecSet(zone.Get_Object(kZoneChannels)), 1);
    } else {
        self.Set(SLOT_VALUE, Am_Value(Am_String("")));
    }
    if (channel.Valid())
        channel.Set(SLOT_APPLICABLE, zone.Valid());
    return Am_Value(zone.Valid());
}

// On the dummy field: the alias of the home data channel.
Am_Value bLTRDataRevertZoneChannelChangeFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object alias = self.Get_Sibling(LTRPER_DATA_CHAN_ALIAS);
    if (!alias.Valid())
        return Am_Value(true);
    alias.Set(SLOT_VALUE, Am_Value(Am_String("")));
    const Am_Object zoneRef = self.Get_Sibling(LTRPER_DATA_ZONE);
    const Am_Object chanRef = self.Get_Sibling(LTRPER_DATA_CHAN);
    const int z = zoneRef.Valid() ? zoneRef.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    const int c = chanRef.Valid() ? chanRef.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    const CDbRecSet zones(RootPart(self, kZonePart));
    const Am_Object zone = zones.Valid() ? zones.GetRecord(z) : Am_Object();
    const CDbRecSet channels(zone.Valid() ? zone.Get_Object(kZoneChannels) : Am_Object());
    const Am_Object channel = channels.Valid() ? channels.GetRecord(c) : Am_Object();
    if (channel.Valid())
        alias.Set(SLOT_VALUE, channel.Get_Object(kChannelAlias).Get(cc, SLOT_VALUE));
    return Am_Value(true);
}

// ---- Borvik data: a personality carrying it has no signalling, phone or
// scan list, and its groups no signalling or interconnect.

void SelectFirst(Am_Object& self)
{
    if (self.Get(SLOT_LIST_INDEX).AsInt() != 1)
        self.Set(SLOT_LIST_INDEX, 1);
}

Am_Value bLTRDataBorvikZUVFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool b = BorvikData(cc, self);
    if (b)
        SelectFirst(self);
    const Am_Slot_Key own = self.Get_Key();
    if (own != LTRPER_RX_SIG_SYS && own != LTRPER_TX_SIG_SYS)
        return Am_Value(true);
    return Am_Value(ltrPerHssSysApplicableFn(cc, self).AsBool() && !b);
}

Am_Value bLTRDataBorvikPhoneFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool b = BorvikData(cc, self);
    if (b)
        SelectFirst(self);
    return Am_Value(phoneSysIndexApplicable(cc, self).AsBool() && !b);
}

Am_Value bLTRDataBorvikScanListFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool b = BorvikData(cc, self);
    if (b)
        SelectFirst(self);
    const CDbRecSet scans(RootPart(self, kScanPart));
    if (scans.Valid())
        scans.GetNumberOfRecords(cc);
    const CDbRecSet pers(RootPart(self, LTRPER_RECSET));
    for (int r = 1; pers.Valid() && r <= pers.GetNumberOfRecords(); ++r) {
        const Am_Object record = pers.GetRecord(r);
        const Am_Object scan = record.Get_Object(LTRPER_SCAN_LIST);
        if (scan.Valid() && scan != self)
            scan.Set(SLOT_APPLICABLE, !record.Get_Object(LTRPER_BORVIK_DATA).Get(cc, SLOT_VALUE).AsBool());
    }
    return Am_Value(!b);
}

Am_Value bLTRDataBorvikDummyFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const bool b = BorvikData(cc, self);
    const CDbRecSet groups(self.Get_Sibling(LTRPER_GROUP_RECSET));
    const int n = groups.Valid() ? groups.GetNumberOfRecords(cc) : 0;
    for (int g = 1; g <= n; ++g) {
        const Am_Object group = groups.GetRecord(g);
        for (Am_Slot_Key key : {LTRGRP_SIG_ENABLE, LTRGRP_SIG_SQUELCH, LTRGRP_INTERCONNECT}) {
            const Am_Object field = group.Get_Object(key);
            if (!field.Valid())
                continue;
            if (b && field.Get(SLOT_VALUE).AsBool())
                field.Set(SLOT_VALUE, false);
            field.Set(SLOT_APPLICABLE, !b);
        }
    }
    const Am_Object zone = self.Get_Sibling(LTRPER_DATA_ZONE);
    if (zone.Valid())
        zone.Set(SLOT_APPLICABLE, !(b && zone.Get(SLOT_VALID).AsBool()));
    const Am_Object channel = self.Get_Sibling(LTRPER_DATA_CHAN);
    if (channel.Valid())
        channel.Set(SLOT_APPLICABLE, !b);
    return Am_Value(true);
}

} // namespace

Am_Formula ltrPerRxHssSysApplicable(ltrPerHssSysApplicableFn, "ltrPerRxHssSysApplicable");
Am_Formula ltrPerTxHssSysApplicable(ltrPerHssSysApplicableFn, "ltrPerTxHssSysApplicable");
Am_Formula LTRoptnBoardFldsApplicable(LTRoptnBoardFldsApplicableFn, "LTRoptnBoardFldsApplicable");
Am_Formula ltrPerTxPwrLvlApplicable(ltrPerTxPwrLvlApplicableFn, "ltrPerTxPwrLvlApplicable");
Am_Formula makeLtrPerTxPwrLvlList(makeLtrPerTxPwrLvlListFn, "makeLtrPerTxPwrLvlList");
Am_Formula bLTRDataRevertZoneIndexChange(bLTRDataRevertZoneIndexChangeFn, "bLTRDataRevertZoneIndexChange");
Am_Formula bLTRDataRevertZoneChannelChange(bLTRDataRevertZoneChannelChangeFn, "bLTRDataRevertZoneChannelChange");
Am_Formula bLTRDataBorvikZUV(bLTRDataBorvikZUVFn, "bLTRDataBorvikZUV");
Am_Formula bLTRDataBorvikPhone(bLTRDataBorvikPhoneFn, "bLTRDataBorvikPhone");
Am_Formula bLTRDataBorvikScanList(bLTRDataBorvikScanListFn, "bLTRDataBorvikScanList");
Am_Formula bLTRDataBorvikDummy(bLTRDataBorvikDummyFn, "bLTRDataBorvikDummy");
Am_Formula makeHomeRptrList(makeHomeRptrListFn, "makeHomeRptrList");
Am_Formula trackRxHighId(trackRxHighIdFn, "trackRxHighId");
Am_Formula trackRxLowId(trackRxLowIdFn, "trackRxLowId");
Am_Formula trackTxInhibitHighId(trackTxInhibitHighIdFn, "trackTxInhibitHighId");
Am_Formula trackTxInhibitLowId(trackTxInhibitLowIdFn, "trackTxInhibitLowId");
