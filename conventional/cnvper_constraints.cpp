// The constraint phase of the conventional personalities: the fields that
// point into other record sets (band frequency ranges, scan lists, phone
// systems, signalling systems and, on mobile radios, the data-revert zone
// and channel), the formulas of every field, and the band's expansion
// default.
#include "conventional/conventional.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/freq_range.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_formulas.h"
#include "identity/radinfo_db.h"
#include "platform/ud/ud_xchg.h"

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kScanPart = 5800;
constexpr Am_Slot_Key kPhonePart = 5700;
constexpr Am_Slot_Key kDtmfSysPart = 5600;
constexpr Am_Slot_Key kZuvSysPart = 6501;
constexpr Am_Slot_Key kPilvanSysPart = 4900;

constexpr UINT kPageBasic = 4501;
constexpr UINT kPageScan = 4504;
constexpr UINT kPagePhone = 4505;
constexpr UINT kPageDataRevert = 3008;

CDbRecSet Personalities() { return CDbRecSet(DbPart(CNVPER_RECSET)); }

struct Install {
    Am_Slot_Key field;
    Am_Slot_Key slot;
    const Am_Formula* formula;
};
// Fields 4216, 4217, 4232 to 4237 and 4240 are not built by DefineCnvPerDb. SetupCnvPerRecRefSyncs
// adds them, 4232 to 4237 only under the flags of part 4300, so that phase has to run before
// SetupCnvPerConstraints. The formulas are held by pointer, so the table does not depend on their
// having been constructed yet.
const Install kInstalls[] = {
    {4231, SLOT_APPLICABLE, &rptrAccIdApplicable},
    {4244, SLOT_CHOICE_LIST, &makeCnvPerChanBwList},
    {4273, SLOT_APPLICABLE, &CnvoptnBoardFldsApplicable},
    {4248, SLOT_APPLICABLE, &noiseBlankerApplicable},
    {4241, SLOT_APPLICABLE, &optnBoardFeatureApplicable},
    {4207, SLOT_APPLICABLE, &displayApplicable},
    {4207, SLOT_VALID, &bPersAliasValid},
    {4218, SLOT_APPLICABLE, &taApplicable},
    {4246, SLOT_CHOICE_LIST, &makeCnvPerRefFreqList},
    {4216, SLOT_MAINTAIN, &channelVsFrequency},
    {4247, SLOT_CHOICE_LIST, &makeCnvPerRefFreqList},
    {4243, SLOT_LIST_INDEX, &cnvPerMapToExpansionType},
    {4242, SLOT_LIST_INDEX, &cnvPerMapToCompressionType},
    {4238, SLOT_APPLICABLE, &scanApplicable},
    {4240, SLOT_APPLICABLE, &phoneSysIndexApplicable},
    {4228, SLOT_APPLICABLE, &cnvPerRxHssSysApplicable},
    {4228, SLOT_CHOICE_LIST, &makeCnvPerRxHssList},
    {4230, SLOT_APPLICABLE, &cnvPerTxHssSysApplicable},
    {4230, SLOT_CHOICE_LIST, &makeCnvPerTxHssList},
    {4233, SLOT_REC_REF_SOURCE, &getCnvPerDtmfSysRecRefIndexFromRxHssObj},
    {4236, SLOT_REC_REF_SOURCE, &getCnvPerDtmfSysRecRefIndexFromTxHssObj},
    {4232, SLOT_REC_REF_SOURCE, &getCnvPerZuvSysRecRefIndexFromRxHssObj},
    {4235, SLOT_REC_REF_SOURCE, &getCnvPerZuvSysRecRefIndexFromTxHssObj},
    {4234, SLOT_REC_REF_SOURCE, &getCnvPerPilvanSysRecRefIndexFromRxHssObj},
    {4237, SLOT_REC_REF_SOURCE, &getCnvPerPilvanSysRecRefIndexFromTxHssObj},
    {4225, SLOT_APPLICABLE, &ruvioNemraReqdApplicable},
    {4226, SLOT_APPLICABLE, &signalingSqApplicable},
    {4249, SLOT_APPLICABLE, &txOnlyApplicable},
    {4201, SLOT_APPLICABLE, &rxOnlyApplicable},
    {4217, SLOT_VALUE, &txFreqBasedOnRx},
    {4207, SLOT_VALUE, &getConvPerAliasRecName},
};

// The transmit formula goes on the range before any instance is made, so the records' ranges
// inherit it. The prototype holds the ranges themselves, and each record an instance of them.
void SetupCnvPerFreqRanges(const CDbRecSet& set)
{
    CDbRange rx;
    CDbRange tx;
    MakeBandFreqRanges(rx, tx);
    InstallFormulaOnField(tx, CNVPER_TX_FREQ, SLOT_APPLICABLE, txApplicable);
    const Am_Object prototype = set.GetPrototype();
    prototype.Add_Part(CNVPER_RX_FREQ, rx);
    prototype.Add_Part(CNVPER_TX_FREQ, tx);
    udSetCtrlRepSlot(prototype, CNVPER_RX_FREQ, CNVPER_WINDOW, 4003, kPageBasic);
    udSetCtrlRepSlot(prototype, CNVPER_TX_FREQ, CNVPER_WINDOW, 4011, kPageBasic);
    // A part added to the prototype serves records created afterwards; those the set already holds
    // must be given theirs one by one.
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        set.GetRecord(r).Add_Part(CNVPER_RX_FREQ, rx.Create());
        set.GetRecord(r).Add_Part(CNVPER_TX_FREQ, tx.Create());
    }
}

} // namespace

// For the scan list and the phone system the order matters: create the reference, select the fixed
// item where nothing is chosen, then tie the control. The last two steps work on the field that
// the first one makes.
void SetupCnvPerRecRefSyncs()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    const Am_Object prototype = set.GetPrototype();
    SetupCnvPerFreqRanges(set);
    AddListRecRefSyncOrFixed(set, "Сканирование-%d", DeclaredNone(CNVPER_SCAN_LIST), kScanPart, CNVPER_SCAN_LIST);
    SelectFixedItemWhereNone(set, CNVPER_SCAN_LIST);
    udSetCtrlRepSlot(prototype, CNVPER_SCAN_LIST, CNVPER_WINDOW, 4414, kPageScan);
    AddListRecRefSyncOrFixed(set, "Тел-%d", DeclaredNone(CNVPER_PHONE_SYS), kPhonePart, CNVPER_PHONE_SYS);
    SelectFixedItemWhereNone(set, CNVPER_PHONE_SYS);
    udSetCtrlRepSlot(prototype, CNVPER_PHONE_SYS, CNVPER_WINDOW, 4028, kPagePhone);

    const Am_Object mdf = DbPart(kMdfPart);
    // Part 4300 holds one flag per signalling kind: 4307 for DTMF, 4305 for ZUV and 4306 for
    // Pilvan. A kind whose flag is off gets neither its receive nor its transmit reference here,
    // so code that reads those fields must allow for their absence.
    auto capable = [&](Am_Slot_Key key) { return mdf.Get_Object(key).Get(SLOT_VALUE).AsBool(); };
    if (capable(4307)) {
        AddListRecRefSyncOrFixed(set, "DTMF-%d", "Нет", kDtmfSysPart, CNVPER_RX_DTMF_REF);
        AddListRecRefSyncOrFixed(set, "DTMF-%d", "Нет", kDtmfSysPart, CNVPER_TX_DTMF_REF);
    }
    if (capable(4305)) {
        AddListRecRefSyncOrFixed(set, "ZUV-%d", "Нет", kZuvSysPart, CNVPER_RX_ZUV_REF);
        AddListRecRefSyncOrFixed(set, "ZUV-%d", "Нет", kZuvSysPart, CNVPER_TX_ZUV_REF);
    }
    if (capable(4306)) {
        AddListRecRefSyncOrFixed(set, "Pilvan-%d", "Нет", kPilvanSysPart, CNVPER_RX_PILVAN_REF);
        AddListRecRefSyncOrFixed(set, "Pilvan-%d", "Нет", kPilvanSysPart, CNVPER_TX_PILVAN_REF);
    }

    // On 220 and 700 MHz a personality starts with full expansion: the new
    // ones from the prototype, and those the set already holds.
    const int band = DbPart(RADINFO_PART).Get_Object(RADINFO_BAND).Get(SLOT_LIST_INDEX).AsInt();
    // Index 2 is the second item of the list in DefineCnvPerDb, full expansion, and replaces the 1
    // or 4 chosen there. Existing records are overwritten too, so values read from a codeplug have
    // to be put in after this.
    if (band == FREQ_BAND_220 || band == FREQ_BAND_700)
        SetSlotInProtoAndRecords(set, CNVPER_EXPANSION, SLOT_LIST_INDEX, Am_Value(2));
}

void SetupCnvPerConstraints()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    for (const Install& i : kInstalls)
        SetFormulaOnRecSetField(set, set.GetPrototype(), i.field, i.slot, *i.formula);
}

// The references are described by position: zone, channel, window, page, two control numbers, then
// the alias and dummy fields, each followed by its formula. Zone and channel are both slot keys,
// so swapping them would still compile.
void SetupCnvPerRecRefIndex()
{
    AddDataRevertRefs(Personalities(), {CNVPER_DR_ZONE, CNVPER_DR_CHAN, CNVPER_WINDOW, kPageDataRevert, 9867, 9869,
                                        CNVPER_DR_ZONE_ALIAS, bDataRevertZoneIndexChange, CNVPER_DR_DUMMY,
                                        bDataRevertZoneChannelChange});
}

// Needs both the channel reference set up by SetupCnvPerRecRefIndex and the stored numbers, so it
// belongs after the unpack. The stored field is only read, so a second run selects the same
// channels again.
void FixupCnvPerAfterLoad()
{
    const CDbRecSet set = Personalities();
    if (!set.Valid())
        return;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const CDbRecRefIndex channel(record.Get_Object(CNVPER_DR_CHAN));
        if (!channel.Valid())
            continue;
        // Stored v is channel v + 1, channel 1 included.
        const int v = record.Get_Object(CNVPER_DR_CHAN_STORED).Get(SLOT_VALUE).AsInt();
        // A stored 0 selects item 1 and a stored 5 selects item 6; no value is kept back for an
        // absent channel.
        channel.Set(SLOT_LIST_INDEX, Am_Value(v + 1));
    }
}
