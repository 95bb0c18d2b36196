// JX sites: the slot-key names, the site record set 5300 with its 20
// repeaters per site, the band-dependent defaults and frequency fields, and
// the installs of the site formulas.
#include "ltr/ltrsite.h"

#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/freq_range.h"
#include "identity/model_caps.h"
#include "ltr/ltr.h"
#include "ltr/ltr_fields.h"
#include "ltr/ltr_resources.h"
#include "platform/ud/ud_xchg.h"
#include "platform/udc/udc_xchg.h"

namespace {

constexpr UINT kLtrSiteWindow = 35007;
constexpr UINT kSitePage = 5516;        // the site page: data delay edit 4487
constexpr UINT kDataDelayCtrl = 4487;
constexpr UINT kRptrGrid = 4534;        // the repeater grid: RX column 2, TX column 3
constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kRadInfoBand = 6314;
// List indexes count from one here, so 2 selects "Полное расширение", the second entry of
// kExpansions.
constexpr int kExpansionFull = 2;

// Slot-key names in registration order; 5325 and 5326 are names only.
const LtrKeyName kSiteKeyNames[] = {
    {5300, IDS_LTRSITE_BLOCK, 0},         {5301, IDS_LTRSITE_RPTR_BLOCK, 0},    {5302, IDS_LTRSITE_BLOCK, 9473},
    {5303, IDS_LTRSITE_BLOCK, 9466},      {5312, IDS_LTRSITE_BLOCK, 2812},      {5305, IDS_LTRSITE_BLOCK, 9471},
    {5306, IDS_LTRSITE_BLOCK, 9470},      {5307, IDS_LTRSITE_BLOCK, 9468},      {5309, IDS_LTRSITE_BLOCK, 9691},
    {5311, IDS_LTRSITE_BLOCK, 9693},      {5310, IDS_LTRSITE_BLOCK, 9692},      {5313, IDS_LTRSITE_RPTR_BLOCK, 9579},
    {5314, IDS_LTRSITE_RPTR_BLOCK, 9292}, {5315, IDS_LTRSITE_RPTR_BLOCK, 9293}, {5316, IDS_LTRSITE_RPTR_BLOCK, 9465},
    {5317, IDS_LTRSITE_RPTR_BLOCK, 9310}, {5319, IDS_LTRSITE_RPTR_BLOCK, 9308}, {5320, IDS_LTRSITE_RPTR_BLOCK, 9309},
    {5321, IDS_LTRSITE_RPTR_BLOCK, 9311}, {5322, IDS_LTRSITE_RPTR_BLOCK, 9259}, {5323, IDS_LTRSITE_RPTR_BLOCK, 9260},
    {5325, IDS_LTRSITE_BLOCK, 9261},      {5326, IDS_LTRSITE_BLOCK, 9307},      {5327, IDS_LTRSITE_BLOCK, 2715},
    {5328, IDS_LTRSITE_BLOCK, 2743},      {5329, IDS_LTRSITE_BLOCK, 2744},      {5330, IDS_LTRSITE_BLOCK, 2745},
};

// In this and the following tables the position of a text is its meaning, because the fields store
// a one-based index and not the text. Inserting or reordering entries shifts the defaults given to
// LtrTextList as well as the indexes the formulas and imports work with.
const char* const kDeviations[] = {"Низк.", "Средн.", "Выс."};
const char* const kRefFreqs[] = {"По умолчанию", "2.100", "2.225", "2.400"};
const char* const kCorrections[] = {"Нет", "Послекоррекция", "Предкоррекция", "После/предкоррекция"};
const char* const kCompressions[] = {"Выкл.", "Полное сжатие", "Режим АРУ"};
const char* const kExpansions[] = {"Выкл.", "Полное расширение", "Режим АРУ", "Расширение низк. уровня"};
const char* const kBandwidths[] = {"12.5", "20", "25"};
const char* const kDisconnectWords[] = {"1", "2", "3", "4"};
const char* const kAreas[] = {"0", "1"};

Am_Object Int(int value) { return qelIntObj.Create().Set(SLOT_VALUE, value); }

// Puts the formula on the slot so that it replaces the slot's value and
// stays through later edits of the value.
void Install(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula)
{
    // The mode has to be on while the formula is set, so that it displaces what the slot held, and
    // off again afterwards, or the next plain value set on the slot would remove the formula.
    field.Set_Single_Constraint_Mode(slot, true);
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}

// The result is a list index that is compared directly with the FREQ_BAND_ constants. Both the
// radio information part and its band field must exist before this is called.
int BandIndex() { return DbPart(kRadInfoPart).Get_Object(kRadInfoBand).Get(SLOT_LIST_INDEX).AsInt(); }

// The record set is looked up again on every call, so no handle is kept here between calls. It is
// found only after the result of DefineLTRSiteDb has been stored in the database under
// LTRSITE_RECSET.
CDbRecSet Sites() { return CDbRecSet(DbPart(LTRSITE_RECSET)); }

Am_Object SitePrototype() { return Sites().GetPrototype(); }

// This reaches the repeater template nested in the site template. Changing it sets defaults and
// does not address a repeater of one particular site.
Am_Object RepeaterPrototype() { return CDbRecSet(SitePrototype().Get_Part(LTRSITE_RPTR_RECSET)).GetPrototype(); }

// The two frequency fields are left out on purpose: their ranges depend on the band, and
// AddLTRRptrFreqFields adds them later. The assigned flag is the one field here that gets no
// applicability formula.
Am_Object MakeRepeaterPrototype()
{
    // Index 4 is the last entry of kExpansions and index 1 is "Выкл.". Either choice is
    // provisional, since SetupLTRSiteRanges overrides it with 2 in the 220 and 700 bands.
    const int expansion = CurrentModelCaps().portable ? 4 : 1;   // low-level expansion on portables
    Am_Object rptr = qelValueHolder.Create("Частоты ретранслятора LTR");
    rptr.Add_Part(LTRSITE_RPTR_ASSIGNED, LtrBool(false));
    rptr.Add_Part(LTRSITE_RPTR_INTERCONNECT, LtrBool(false));
    rptr.Add_Part(LTRSITE_RPTR_RX_REF_FREQ, LtrTextList(kRefFreqs, 1));
    rptr.Add_Part(LTRSITE_RPTR_TX_REF_FREQ, LtrTextList(kRefFreqs, 1));
    // Index 3 selects "25", the widest of the three bandwidths.
    rptr.Add_Part(LTRSITE_RPTR_CHAN_BW, LtrTextList(kBandwidths, 3));
    rptr.Add_Part(LTRSITE_RPTR_EXPANSION, LtrTextList(kExpansions, expansion));
    rptr.Add_Part(LTRSITE_RPTR_COMPRESSION, LtrTextList(kCompressions, 1));
    rptr.Add_Part(LTRSITE_RPTR_CORRECTION, LtrTextList(kCorrections, 4));
    for (Am_Slot_Key key : {LTRSITE_RPTR_CHAN_BW, LTRSITE_RPTR_RX_REF_FREQ, LTRSITE_RPTR_TX_REF_FREQ,
                            LTRSITE_RPTR_CORRECTION, LTRSITE_RPTR_COMPRESSION, LTRSITE_RPTR_EXPANSION})
        Install(rptr.Get_Part(key), SLOT_APPLICABLE, rptrApplicable);
    rptr.Get_Part(LTRSITE_RPTR_INTERCONNECT)
        .Set(SLOT_APPLICABLE, rptrApplicable)
        .Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    return rptr;
}

// The receive and transmit frequency fields of one repeater: instances of
// the prototype's ranges with the repeater formulas of their own.
void AddFrequencyFields(const Am_Object& repeater, const CDbRange& rxProto, const CDbRange& txProto)
{
    Am_Object rx = rxProto.Create();
    Install(rx, SLOT_APPLICABLE, rptrApplicable);
    // Only the receive field carries the channel-number formula; the transmit field below gets
    // none.
    rx.Set(SLOT_MAINTAIN, channelVsFrequency).Set_Single_Constraint_Mode(SLOT_MAINTAIN, false);
    repeater.Add_Part(LTRSITE_RPTR_RX_FREQ, rx);
    Am_Object tx = txProto.Create();
    Install(tx, SLOT_APPLICABLE, rptrApplicable);
    repeater.Add_Part(LTRSITE_RPTR_TX_FREQ, tx);
}

} // namespace

// Both arguments are ignored, so the same names are registered whatever the caller passes.
void RegisterLTRSiteSlotKeys(int, int)
{
    RegisterLtrKeyNames(kSiteKeyNames);
}

// The structure is built from the inside out: repeater prototype, repeater set, site prototype,
// site set. The result still lacks the frequency fields and the cross-field formulas, so
// SetupLTRSiteRanges and then SetupLTRSiteConstraints have to run once it is in the database.
Am_Object DefineLTRSiteDb()
{
    // The import in CLTRSiteExpImp relies on this fixed count and refuses a site file whose number
    // of repeaters differs from kLtrRepeatersPerSite.
    const CDbRecSet repeaters = CDbRecSet::Make(kLtrRepeatersPerSite, kLtrRepeatersPerSite, MakeRepeaterPrototype());
    udcSetRecordWord(repeaters, "ретранслятор");

    Am_Object site = qelValueHolder.Create("Сайт LTR");
    site.Add_Part(LTRSITE_ID, MakeStdRangeObj(Am_Value(0), Am_Value(255), Am_Value(0), Am_Value(1), 0, 1));
    site.Add_Part(LTRSITE_DATA_DELAY, MakeStdRangeObj(Am_Value(0), Am_Value(60), Am_Value(12), Am_Value(4), 0, 1));
    site.Add_Part(LTRSITE_DISCONNECT_WORDS, LtrTextList(kDisconnectWords, 2));
    site.Add_Part(LTRSITE_DATA_DEV_NARROW, LtrTextList(kDeviations, 3));
    // The wide deviation means nothing to a narrowband-only model.
    site.Add_Part(LTRSITE_DATA_DEV_WIDE,
                  LtrTextList(kDeviations, 3).Set(SLOT_APPLICABLE, CurrentModelCaps().narrowbandOnly == 0));
    site.Add_Part(LTRSITE_RPTR_RECSET, repeaters);
    // Index 1 selects "0", so the stored index is one higher than the area number shown.
    site.Add_Part(LTRSITE_AREA, LtrTextList(kAreas, 1));
    site.Add_Part(LTRSITE_UNASSIGNED_RPTR_DISPLAY, LtrBool(false));
    site.Add_Part(LTRSITE_TX_DATA_INVERT, LtrBool(false));
    site.Add_Part(LTRSITE_RX_DATA_INVERT, LtrBool(false));
    site.Add_Part(LTRSITE_VAR_DATA_PROC, LtrBool(true));
    site.Add_Part(LTRSITE_ACCESS_NAME_1, Int(0));
    site.Add_Part(LTRSITE_ACCESS_NAME_2, Int(0));
    site.Add_Part(LTRSITE_ACCESS_NAME_3, Int(0));

    // SetupLTRSiteRanges reads record 1 without checking the count, so the set has to start with
    // at least one site.
    const CDbRecSet sites = CDbRecSet::Make(1, GetModelMaxLtrPers(), site);
    udSetCtrlRepSlot(site, LTRSITE_DATA_DELAY, kLtrSiteWindow, kDataDelayCtrl, kSitePage);
    return sites;
}

// The fields go on the prototype first and then on every repeater that already exists, because
// those records were made while the prototype had no frequency fields.
void AddLTRRptrFreqFields()
{
    const Am_Object proto = RepeaterPrototype();
    if (!proto.Valid())
        return;
    CDbRange rx, tx;
    MakeBandFreqRanges(rx, tx);
    Install(rx, SLOT_APPLICABLE, rptrApplicable);
    Install(tx, SLOT_APPLICABLE, rptrApplicable);
    // Repeaters of sites added later are made from the prototype: the
    // channel-number entry goes on the prototype too.
    rx.Set(SLOT_MAINTAIN, channelVsFrequency).Set_Single_Constraint_Mode(SLOT_MAINTAIN, false);
    proto.Add_Part(LTRSITE_RPTR_RX_FREQ, rx);
    proto.Add_Part(LTRSITE_RPTR_TX_FREQ, tx);
    // For the grid the control argument is a column number, 2 for receive and 3 for transmit,
    // whereas the data delay field passes the ID of an edit control.
    udSetCtrlRepSlot(proto, LTRSITE_RPTR_RX_FREQ, kLtrSiteWindow, 2, kRptrGrid);
    udSetCtrlRepSlot(proto, LTRSITE_RPTR_TX_FREQ, kLtrSiteWindow, 3, kRptrGrid);

    const CDbRecSet sites = Sites();
    // Record numbers start at one, so both loops include the count itself.
    for (int s = 1; s <= sites.GetNumberOfRecords(); ++s) {
        const CDbRecSet repeaters(sites.GetRecord(s).Get_Part(LTRSITE_RPTR_RECSET));
        for (int r = 1; r <= repeaters.GetNumberOfRecords(); ++r)
            AddFrequencyFields(repeaters.GetRecord(r), rx, tx);
    }
}

// This must run before SetupLTRSiteConstraints, which expects the transmit frequency field on the
// repeater prototype and the band's expansion setting already in place.
void SetupLTRSiteRanges()
{
    const CDbRecSet sites = Sites();
    if (!sites.Valid())
        return;
    Am_Edit_Scope scope;
    const CDbRecSet firstRepeaters(sites.GetRecord(1).Get_Part(LTRSITE_RPTR_RECSET));
    // The flag is set on the record and not on the prototype, so only the first repeater of the
    // first site starts out assigned.
    firstRepeaters.GetRecord(1).Get_Object(LTRSITE_RPTR_ASSIGNED).Set(SLOT_VALUE, true);
    const int band = BandIndex();
    if (band == FREQ_BAND_800)
        SitePrototype().Get_Object(LTRSITE_TX_DATA_INVERT).Set(SLOT_VALUE, true);
    AddLTRRptrFreqFields();
    // The band outranks the model here: a portable starts with expansion 4 and ends with 2 at 220
    // MHz, but keeps 4 at 800 MHz.
    if (band == FREQ_BAND_220 || band == FREQ_BAND_700)
        RepeaterPrototype().Get_Object(LTRSITE_RPTR_EXPANSION).Set(SLOT_LIST_INDEX, kExpansionFull);
}

void SetupLTRSiteConstraints()
{
    const Am_Object site = SitePrototype();
    const Am_Object rptr = RepeaterPrototype();
    if (!site.Valid() || !rptr.Valid())
        return;
    // One install after the other: the pairing takes the expansion set by
    // the band (220 and 700 MHz) into the compression.
    rptr.Get_Object(LTRSITE_RPTR_COMPRESSION)
        .Set(SLOT_LIST_INDEX, ltrSiteMapToExpansionType)
        .Set_Single_Constraint_Mode(SLOT_LIST_INDEX, false);
    // With the two installs swapped, the compression, still at its default index 1, could be
    // mapped into the expansion first and the band's setting would be lost.
    rptr.Get_Object(LTRSITE_RPTR_EXPANSION)
        .Set(SLOT_LIST_INDEX, ltrSiteMapToCompressionType)
        .Set_Single_Constraint_Mode(SLOT_LIST_INDEX, false);
    // Only the list of choices is computed. The selected index is a separate slot and is not
    // touched here.
    rptr.Get_Object(LTRSITE_RPTR_CHAN_BW)
        .Set(SLOT_CHOICE_LIST, makeChanBwSelList)
        .Set_Single_Constraint_Mode(SLOT_CHOICE_LIST, false);
    Install(site.Get_Object(LTRSITE_DATA_DEV_NARROW), SLOT_APPLICABLE, dataDev12Applicable);
    // The formula stays on the slot next to values entered later. An import therefore loads its
    // repeaters inside a CLtrSiteLoadScope, so that stored transmit frequencies are not
    // recalculated from the receive side.
    Install(rptr.Get_Object(LTRSITE_RPTR_TX_FREQ), SLOT_VALUE, LtrTxFreqBasedOnRx);
}
