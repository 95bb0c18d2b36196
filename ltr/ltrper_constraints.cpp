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
constexpr Am_Slot_Key kZonePart = 5400;
constexpr Am_Slot_Key kZoneChannels = 5401;

CDbRecSet Personalities() { return CDbRecSet(DbPart(LTRPER_RECSET)); }

void AddToPrototypeAndRecords(const CDbRecSet& set, Am_Slot_Key key, const Am_Object& field)
{
    set.GetPrototype().Add_Part(key, field);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        set.GetRecord(r).Add_Part(key, field.Create());
}

// A list that follows the records of the target set (the fixed item, then
// the format per record). While the target feature is not in the database
// the list holds only its fixed item.
void FollowOrFixed(const CDbRecSet& set, const char* format, const char* fixed, Am_Slot_Key targetKey,
                   Am_Slot_Key fieldKey)
{
    if (CDbRecSet(DbPart(targetKey)).Valid()) {
        AddListRecRefSyncInRecords(set, format, fixed, targetKey, fieldKey, true, 1, 1, false, 0);
        return;
    }
    Am_Value_List items;
    items.Add(Am_Value(Am_String(fixed)), Am_TAIL, true);
    AddToPrototypeAndRecords(set, fieldKey, CDbListInfo::Make(items, 1));
}

} // namespace

void SetupLTRPerRecRefSyncs()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
    FollowOrFixed(set, "%d", "Нет", kUnivIdPart, LTRPER_UNIVID_LIST);
    SelectFixedItemWhereNone(set, LTRPER_UNIVID_LIST);
    udSetCtrlRepSlot(prototype, LTRPER_UNIVID_LIST, kWindow, 4495, kUnivIdPage);
    FollowOrFixed(set, "Сканирование-%d", "Выкл.", kScanPart, LTRPER_SCAN_LIST);
    SelectFixedItemWhereNone(set, LTRPER_SCAN_LIST);
    udSetCtrlRepSlot(prototype, LTRPER_SCAN_LIST, kWindow, 4038, kScanPage);
    FollowOrFixed(set, "Тел-%d", "Выкл.", kPhonePart, LTRPER_PHONE_SYS);
    SelectFixedItemWhereNone(set, LTRPER_PHONE_SYS);
    udSetCtrlRepSlot(prototype, LTRPER_PHONE_SYS, kWindow, 4499, kPhonePage);
    FollowOrFixed(set, "ZUV-%d", "Нет", kZuvSysPart, LTRPER_RX_SIG_SYS);
    FollowOrFixed(set, "ZUV-%d", "Нет", kZuvSysPart, LTRPER_TX_SIG_SYS);
    udSetCtrlRepSlot(prototype, LTRPER_RX_SIG_SYS, kWindow, 4475, kSignallingPage);
    udSetCtrlRepSlot(prototype, LTRPER_TX_SIG_SYS, kWindow, 4476, kSignallingPage);

    const CDbRecSet sites(DbPart(LTRSITE_RECSET));
    if (sites.Valid()) {
        AddToPrototypeAndRecords(set, LTRPER_SITE, CDbRecRefIndex::Make(sites, 1));
        udSetCtrlRepSlot(prototype, LTRPER_SITE, kWindow, 4463, kMainPage);
    }
}

void SetupLTRPerConstraints()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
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
        if (!f.Valid())
            return;
        f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
        f.Set(SLOT_APPLICABLE, formula);
        f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    };
    install(prototype);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        install(set.GetRecord(r));
}

} // namespace

void SetupLTRPerBorvikZuvConstraints()
{
    InstallBorvik(LTRPER_RX_SIG_SYS, bLTRDataBorvikZUV);
    InstallBorvik(LTRPER_TX_SIG_SYS, bLTRDataBorvikZUV);
}
void SetupLTRPerBorvikPhoneConstraints() { InstallBorvik(LTRPER_PHONE_SYS, bLTRDataBorvikPhone); }
void SetupLTRPerBorvikScanConstraints() { InstallBorvik(LTRPER_SCAN_LIST, bLTRDataBorvikScanList); }
void SetupLTRPerBorvikDummyConstraints() { InstallBorvik(LTRPER_BORVIK_DUMMY, bLTRDataBorvikDummy); }

void SetupLTRPerDataRevertConstraints()
{
    const CDbRecSet set = Personalities();
    const CDbRecSet zones(DbPart(kZonePart));
    if (!set.Valid() || !zones.Valid())
        return;   // without zones there is nothing to point at
    const Am_Object prototype = set.GetPrototype();
    AddToPrototypeAndRecords(set, LTRPER_DATA_ZONE, CDbRecRefIndex::Make(zones, 1));
    udSetCtrlRepSlot(prototype, LTRPER_DATA_ZONE, kWindow, 9878, kDataPage);
    AddRecordToRecordRef(set, kZoneChannels, LTRPER_DATA_CHAN, 1, true, kZonePart);
    SetSlotInProtoAndRecords(set, LTRPER_DATA_CHAN, SLOT_RECSET_LEVEL, Am_Value(1));
    udSetCtrlRepSlot(prototype, LTRPER_DATA_CHAN, kWindow, 9883, kDataPage);
    SetFormulaOnRecSetField(set, prototype, LTRPER_DATA_ZONE_ALIAS, SLOT_APPLICABLE, bLTRDataRevertZoneIndexChange);
    SetFormulaOnRecSetField(set, prototype, LTRPER_DATA_CHAN_DUMMY, SLOT_APPLICABLE, bLTRDataRevertZoneChannelChange);
}
