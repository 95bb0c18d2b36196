// The constraint phase of the JX personalities: the lists that follow the
// universal-ID lists, scan lists, phone systems and Zuv systems, the site
// reference, the home data channel references of mobile radios, and the
// personality and group formulas.
#include "ltr/ltr.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_pack.h"
#include "ltr/ltrsite.h"
#include "platform/ud/ud_xchg.h"

namespace {

// Ties the JX personalities to the rest of the database: lists that follow other record sets,
// window controls for them, and formulas that govern applicability, choices and validity.
// SetupLTRPerRecRefSyncs comes first, because it adds fields that DefineLTRPerDb leaves out and
// that the formulas then sit on. SetupLTRPerConstraints installs the general rules; the Borvik
// setups replace some of them afterwards with formulas that also take the Borvik data switch into
// account. Nearly all of these functions fetch the set through Personalities() and do nothing when
// it is not valid.
constexpr UINT kWindow = 35010;
constexpr UINT kMainPage = 5500;
constexpr UINT kUnivIdPage = 5503;
constexpr UINT kSignallingPage = 5504;
constexpr UINT kScanPage = 5505;
constexpr UINT kPhonePage = 5506;
constexpr UINT kDataPage = 3009;

constexpr Am_Slot_Key kUnivIdPart = 5200;
constexpr Am_Slot_Key kScanPart = 5800;
constexpr Am_Slot_Key kPhonePart = 5700;
constexpr Am_Slot_Key kZuvSysPart = 6501;

CDbRecSet Personalities() { return CDbRecSet(DbPart(LTRPER_RECSET)); }

} // namespace

void SetupLTRPerRecRefSyncs()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
    // Each followed list takes the same steps: build it from the other part's records, select the
    // fixed item where nothing is chosen, then bind the control. The binding needs the field to
    // exist on the prototype, so it comes last.
    AddListRecRefSyncOrFixed(set, "%d", DeclaredNone(LTRPER_UNIVID_LIST), kUnivIdPart, LTRPER_UNIVID_LIST);
    SelectFixedItemWhereNone(set, LTRPER_UNIVID_LIST);
    udSetCtrlRepSlot(prototype, LTRPER_UNIVID_LIST, kWindow, 4495, kUnivIdPage);
    AddListRecRefSyncOrFixed(set, "Сканирование-%d", DeclaredNone(LTRPER_SCAN_LIST), kScanPart, LTRPER_SCAN_LIST);
    SelectFixedItemWhereNone(set, LTRPER_SCAN_LIST);
    udSetCtrlRepSlot(prototype, LTRPER_SCAN_LIST, kWindow, 4038, kScanPage);
    AddListRecRefSyncOrFixed(set, "Тел-%d", DeclaredNone(LTRPER_PHONE_SYS), kPhonePart, LTRPER_PHONE_SYS);
    SelectFixedItemWhereNone(set, LTRPER_PHONE_SYS);
    udSetCtrlRepSlot(prototype, LTRPER_PHONE_SYS, kWindow, 4499, kPhonePage);
    // Receive and transmit choose independently from the same Zuv systems. The codeplug forms 5118
    // and 5120 are derived from these two fields before a pack.
    AddListRecRefSyncOrFixed(set, "ZUV-%d", DeclaredNone(LTRPER_RX_SIG_SYS), kZuvSysPart, LTRPER_RX_SIG_SYS);
    AddListRecRefSyncOrFixed(set, "ZUV-%d", DeclaredNone(LTRPER_TX_SIG_SYS), kZuvSysPart, LTRPER_TX_SIG_SYS);
    // A personality added shows the "Нет" its save writes.
    SelectFixedItemWhereNone(set, LTRPER_RX_SIG_SYS);
    SelectFixedItemWhereNone(set, LTRPER_TX_SIG_SYS);
    udSetCtrlRepSlot(prototype, LTRPER_RX_SIG_SYS, kWindow, 4475, kSignallingPage);
    udSetCtrlRepSlot(prototype, LTRPER_TX_SIG_SYS, kWindow, 4476, kSignallingPage);

    const CDbRecSet sites(DbPart(LTRSITE_RECSET));
    // Without a site set the field is not added: a pack then leaves 9444 out, and makeHomeRptrList
    // finds no site to take repeaters from.
    if (sites.Valid()) {
        AddToProtoAndRecords(set, LTRPER_SITE, CDbRecRefIndex::Make(sites, 1));
        udSetCtrlRepSlot(prototype, LTRPER_SITE, kWindow, 4463, kMainPage);
    }
}

void SetupLTRPerConstraints()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
    // Transmit power needs both of its rows: the list formula reads the field's own applicability
    // and keeps the present list while that is false. The home repeater row puts a list computed
    // from the site in place of the single repeater the field was defined with.
    const struct {
        Am_Slot_Key field;
        Am_Slot_Key slot;
        const Am_Formula* formula;
    } installs[] = {
        {LTRPER_TX_SIG_SYS, SLOT_APPLICABLE, &ltrPerTxHssSysApplicable},
        {LTRPER_OPTNBOARD_CFG, SLOT_APPLICABLE, &LTRoptnBoardFldsApplicable},
        {LTRPER_TX_POWER, SLOT_APPLICABLE, &ltrPerTxPwrLvlApplicable},
        {LTRPER_TX_POWER, SLOT_CHOICE_LIST, &makeLtrPerTxPwrLvlList},
        {LTRPER_RX_SIG_SYS, SLOT_APPLICABLE, &ltrPerRxHssSysApplicable},
        {LTRPER_HOME_RPTR, SLOT_CHOICE_LIST, &makeHomeRptrList},
        {LTRPER_OPTNBOARD_ENABLE, SLOT_APPLICABLE, &optnBoardFeatureApplicable},
        {LTRPER_PHONE_SYS, SLOT_APPLICABLE, &phoneSysIndexApplicable},
    };
    for (const auto& i : installs)
        SetFormulaOnRecSetField(set, prototype, i.field, i.slot, *i.formula);
    // The four tracking formulas return true; they sit on applicability for their side effect,
    // moving their own index when the partner changes. With receive IDs 20 .. 30, lowering the
    // high one to 10 makes trackRxHighId, on the low field, pull it down to 10.
    const struct {
        Am_Slot_Key field;
        Am_Slot_Key slot;
        const Am_Formula* formula;
    } groupInstalls[] = {
        {LTRGRP_ALIAS, SLOT_APPLICABLE, &displayApplicable},
        {LTRGRP_ALIAS, SLOT_EDITABLE, &displayApplicable},
        {LTRGRP_ALIAS, SLOT_VALID, &bIsAliasTooLong},
        {LTRGRP_RX_ID_LOW, SLOT_APPLICABLE, &trackRxHighId},
        {LTRGRP_RX_ID_HIGH, SLOT_APPLICABLE, &trackRxLowId},
        {LTRGRP_TX_INH_ID_LOW, SLOT_APPLICABLE, &trackTxInhibitHighId},
        {LTRGRP_TX_INH_ID_HIGH, SLOT_APPLICABLE, &trackTxInhibitLowId},
    };
    for (const auto& i : groupInstalls)
        SetFormulaOnChildRecSetField(set, prototype, LTRPER_GROUP_RECSET, i.field, i.slot, *i.formula);
}

namespace {

// A Borvik rule on slot 801 of the field of the prototype and of every
// record, replacing what the slot held.
void InstallBorvik(Am_Slot_Key field, const Am_Formula& formula)
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
    auto install = [&](const Am_Object& record) {
        const Am_Object f = record.Get_Object(field);
        // A field the prototype or record does not have, such as a list never added, is passed
        // over.
        if (!f.Valid())
            return;
        // With the mode on, the new formula displaces the old one. With it off again, a plain
        // value written to the slot leaves the formula in place, which matters because
        // bLTRDataBorvikScanList writes this slot on other personalities' scan lists.
        f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
        f.Set(SLOT_APPLICABLE, formula);
        f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    };
    install(prototype);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        install(set.GetRecord(r));
}
} // namespace

// Replacing the general rule loses nothing: bLTRDataBorvikZUV still requires what
// ltrPerHssSysApplicableFn requires, and adds that Borvik data is off. While it is on, the
// selection goes back to index 1.
void SetupLTRPerBorvikZuvConstraints()
{
    InstallBorvik(LTRPER_RX_SIG_SYS, bLTRDataBorvikZUV);
    InstallBorvik(LTRPER_TX_SIG_SYS, bLTRDataBorvikZUV);
}
// bLTRDataBorvikPhone evaluates phoneSysIndexApplicable itself, so the rule it displaces still
// holds.
void SetupLTRPerBorvikPhoneConstraints() { InstallBorvik(LTRPER_PHONE_SYS, bLTRDataBorvikPhone); }
void SetupLTRPerBorvikScanConstraints() { InstallBorvik(LTRPER_SCAN_LIST, bLTRDataBorvikScanList); }
// The formula works through side effects: it switches off signalling and interconnect in the
// personality's groups and sets the applicability of its home data zone and channel.
void SetupLTRPerBorvikDummyConstraints() { InstallBorvik(LTRPER_BORVIK_DUMMY, bLTRDataBorvikDummy); }

void SetupLTRPerDataRevertConstraints()
{
    // The zone alias field carries the formula that copies the zone's alias and moves the channel
    // reference into that zone's channels; the dummy field carries the one that fills in the
    // channel's alias.
    AddDataRevertRefs(Personalities(), {LTRPER_DATA_ZONE, LTRPER_DATA_CHAN, kWindow, kDataPage, 9878, 9883,
                                        LTRPER_DATA_ZONE_ALIAS, bLTRDataRevertZoneIndexChange,
                                        LTRPER_DATA_CHAN_DUMMY, bLTRDataRevertZoneChannelChange});
}
