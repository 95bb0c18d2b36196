// JX sites: blocks (5,5) (20 repeater entries of 7 bytes per site) and (5,6)
// (one 9-byte entry per site), their transfers, and the repeater frequency
// codec: a step code and an increment from the base frequency.
#include "ltr/ltrsite.h"

#include "common/doc_state.h"
#include "common/load_notes.h"
#include "common/freq_range.h"
#include "conventional/conventional.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltr_xfer.h"
#include "platform/win/msgbox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

const char* const kLtrFreqPackErrorText = "Ошибка упаковки частоты транкинга JX. Упаковка отменена.";
const char* const kLtrRxFreqUnpackErrorText = "Ошибка распаковки частоты приёма LTR. Распаковка прервана.";
const char* const kLtrTxFreqUnpackErrorText = "Ошибка распаковки частоты передачи LTR. Распаковка прервана.";

namespace {

constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kRadInfoBaseFreq = 6308;
constexpr Am_Slot_Key kRadInfoLowerLimit = 6309;
constexpr Am_Slot_Key kRadInfoBand = 6314;
const CcgBlockID kRadInfoBlock(0, 0);

// Codeplug field keys of the repeater frequencies.
enum : unsigned {
    kTxStepKey = 9326,
    kRxStepKey = 9327,
    kTxIncKey = 9328,
    kRxIncKey = 9329,
};

// One field of an entry: first byte, its first (most significant) bit,
// width in bits, codeplug field key (= the id of its name).
struct SiteField {
    unsigned byte;
    unsigned msb;
    unsigned bits;
    unsigned key;
};

// Block (5,5), an entry per repeater.
const SiteField kRptrFields[] = {
    {0, 7, 2, kTxStepKey}, {0, 5, 2, 9309}, {0, 3, 2, kRxStepKey}, {0, 1, 2, 9308},
    {1, 7, 16, kTxIncKey}, {3, 7, 16, kRxIncKey}, // bit 5 of byte 5 is not used
    {5, 7, 2, 9311},       {5, 4, 1, 9261},       {5, 3, 2, 9307},       {5, 1, 2, 9310},
    {6, 4, 1, 9465},       {6, 3, 2, 9259},       {6, 1, 2, 9260},       // bits 7-5 of byte 6 are not used
};
constexpr unsigned kRptrEntrySize = 7;

// Block (5,6), an entry per site; the site ID and the intermediate channel
// are laid out but not transferred, byte 2 and bytes 7-8 are not used.
const SiteField kSystemFields[] = {
    {0, 7, 8, 9473}, {1, 7, 1, 9466}, {1, 6, 1, 9467}, {1, 5, 1, 9471}, {1, 4, 1, 9470},
    {1, 3, 4, 9468}, {3, 7, 1, 2715}, {3, 6, 1, 2812}, {3, 5, 2, 9693}, {3, 3, 2, 9691},
    {3, 1, 2, 9692}, {4, 7, 8, 2743}, {5, 7, 8, 2744}, {6, 7, 8, 2745},
};
constexpr unsigned kSystemEntrySize = 9;

// Site list fields: codeplug key and field.
struct ListKey {
    unsigned key;
    Am_Slot_Key slot;
};
const ListKey kRptrListKeys[] = {
    {9308, LTRSITE_RPTR_RX_REF_FREQ},
    {9309, LTRSITE_RPTR_TX_REF_FREQ},
    {9311, LTRSITE_RPTR_CORRECTION},
    {9259, LTRSITE_RPTR_COMPRESSION},
};

// The channel steps by step code, and the order in which the pack tries them.
const int kStepHz[] = {2500, 3125, 5000, 6250};
const int kStepPackOrder[] = {3, 2, 0, 1};

// Repeaters whose two increments disagree about being unassigned, noted by
// the unpack (site, repeater) and told once per block.
std::vector<std::pair<int, int>> g_disagreeing;

Am_Value_List Values(std::initializer_list<Am_Value> values)
{
    Am_Value_List list;
    for (const Am_Value& v : values)
        list.Add(v);
    return list;
}

Am_Object RadInfo() { return DbPart(kRadInfoPart); }

int BandIndex() { return RadInfo().Get_Object(kRadInfoBand).Get(SLOT_LIST_INDEX).AsInt(); }

CcgBlockLayout* BuildSiteLayout(CcgBlockLayout* block, CcgEntryLayout* entry, const CcgBlockID& id,
                                unsigned entrySize, const SiteField* fields, std::size_t count)
{
    CcgEntryBuilder builder(entry, entrySize * 8, id, CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    for (std::size_t i = 0; i < count; ++i)
        builder.Add(fields[i].key, new CcgNumFieldLayout(fields[i].byte, fields[i].bits, fields[i].msb),
                    LtrString(fields[i].key));
    return block;
}

} // namespace

double LtrUnassignedFrequency(bool rx)
{
    if (BandIndex() == FREQ_BAND_800)
        return 851.0;
    if (CurrentModelCaps().rebandCapable700 != 0)
        return rx ? 757.0 : 787.0;
    return RadInfo().Get_Object(kRadInfoLowerLimit).Get(SLOT_VALUE).AsDouble();
}

long long LtrRptrFreqHz(int baseRaw, int code, int increment)
{
    return static_cast<long long>(baseRaw) * 25000 + static_cast<long long>(increment) * kStepHz[code & 3];
}

Am_Value_List DecodeLtrRptrFreq(const CcgUpEntry* entry, const cgDbXchgTransform* xform, bool rx, int baseRaw)
{
    const int code = GetCgFieldValueChecked(xform->GetCgKey(0), entry) & 3;
    const int increment = GetCgFieldValueChecked(xform->GetCgKey(1), entry);
    const int other = GetCgFieldValueChecked(rx ? kTxIncKey : kRxIncKey, entry);
    // One decision for both frequencies: the repeater is assigned when
    // either increment is a real one.
    const bool assigned = increment != kLtrUnassignedIncrement || other != kLtrUnassignedIncrement;
    if (increment == kLtrUnassignedIncrement)
        return Values({Am_Value(LtrUnassignedFrequency(rx)), Am_Value(assigned)});
    return Values({Am_Value(static_cast<double>(LtrRptrFreqHz(baseRaw, code, increment)) / 1e6), Am_Value(assigned)});
}

bool EncodeLtrFreq(long long hz, int baseRaw, int& code, int& increment)
{
    const long long offset = hz - static_cast<long long>(baseRaw) * 25000;
    code = -1;
    for (int c : kStepPackOrder)
        if (std::llabs(offset) % kStepHz[c] == 0) {
            code = c;
            break;
        }
    if (baseRaw <= 0 || code < 0)
        return false;
    // A frequency below the base, or one so far above it that its increment
    // would read as "unassigned", cannot be coded.
    const long long steps = offset / kStepHz[code];
    if (offset < 0 || steps >= kLtrUnassignedIncrement)
        return false;
    increment = static_cast<int>(steps);
    return true;
}

namespace {

bool ImageHasRadioInformation(const CcgQelUp* image)
{
    const CcgUpStdBlock* block = image ? image->GetUnpackedBlock(kRadInfoBlock) : nullptr;
    return block && block->GetStatus() == 1 && block->GetFirstEntry() != nullptr;
}

Am_Value_List UnpackLtrFreq(const CcgUpEntry* entry, const cgDbXchgTransform* xform, const CcgQelUp* image,
                            unsigned site, unsigned repeater, bool rx)
{
    const int increment = GetCgFieldValueChecked(xform->GetCgKey(1), entry);
    const int other = GetCgFieldValueChecked(rx ? kTxIncKey : kRxIncKey, entry);
    if (rx && (increment == kLtrUnassignedIncrement) != (other == kLtrUnassignedIncrement))
        g_disagreeing.emplace_back(static_cast<int>(site), static_cast<int>(repeater));
    if (increment != kLtrUnassignedIncrement && (!ImageHasRadioInformation(image) || LtrBaseFreqRaw() <= 0)) {
        win::MessageBox(rx ? kLtrRxFreqUnpackErrorText : kLtrTxFreqUnpackErrorText, {}, MB_OK);
        throw CudcUnpackAbort{xform->GetCgKey(1)};
    }
    return DecodeLtrRptrFreq(entry, xform, rx, LtrBaseFreqRaw());
}

std::string SiteRepeaterText(int site, int repeater)
{
    char text[96];
    std::snprintf(text, sizeof text, "сайт %d, ретранслятор %d", site, repeater);
    return text;
}

// After an unpack: an assigned repeater whose stored frequency its field
// does not accept (outside the band, off the channel grid) gets the field's
// default. The places concerned, for the report.
std::vector<std::string> FitLoadedFrequencies()
{
    std::vector<std::string> fitted;
    const int band = BandIndex();
    if (band < FREQ_BAND_LOW || band > FREQ_BAND_700 || band == FREQ_BAND_900)
        return fitted;   // no grid to test against
    const CDbRecSet sites(DbPart(LTRSITE_RECSET));
    Am_Edit_Scope scope;
    for (int s = 1; s <= sites.GetNumberOfRecords(); ++s) {
        const CDbRecSet repeaters(sites.GetRecord(s).Get_Part(LTRSITE_RPTR_RECSET));
        for (int r = 1; r <= repeaters.GetNumberOfRecords(); ++r) {
            const Am_Object repeater = repeaters.GetRecord(r);
            if (!repeater.Get_Object(LTRSITE_RPTR_ASSIGNED).Get(SLOT_VALUE).AsBool())
                continue;
            for (Am_Slot_Key key : {LTRSITE_RPTR_RX_FREQ, LTRSITE_RPTR_TX_FREQ}) {
                const CDbRange range(repeater.Get_Object(key));
                if (!range.Valid() || range.IsValueInRange(range.GetValue()) != 0)
                    continue;
                range.SetValue(CDbRange(range.Get_Prototype()).GetValue());
                fitted.push_back(Am_Get_Slot_Key_Name(key) + " (" + SiteRepeaterText(s, r) + ")");
            }
        }
    }
    return fitted;
}

} // namespace

int LtrBaseFreqRaw()
{
    if (const int raw = GetModelBaseFreqRaw(); raw > 0)
        return raw;
    // A codeplug made in the program: the value its radio-information block
    // is packed from.
    const Am_Object base = RadInfo().Get_Object(kRadInfoBaseFreq);
    if (!base.Valid())
        return 0;
    return static_cast<int>(ScaleDoubleToInteger(base.Get(SLOT_VALUE).AsDouble(), 40.0));
}

TAVIK_PACK_FN(packLtrFreq)
{
    const Am_Object& repeater = second.Valid() ? second : first;
    const Am_Object field = repeater.Get_Object(xform->GetDbKey(0));
    const bool assigned = repeater.Get_Object(xform->GetDbKey(1)).Get(SLOT_VALUE).AsBool();
    const int base = RadInfo().Valid() ? LtrBaseFreqRaw() : 0;
    auto refuse = [] {
        udcRefusePack(kLtrFreqPackErrorText);
        return Am_Value_List();
    };
    if (!field.Valid() || base <= 0)
        return refuse();
    int code = -1, increment = 0;
    const bool coded = EncodeLtrFreq(std::llround(field.Get(SLOT_VALUE).AsDouble() * 1e6), base, code, increment);
    if (code < 0 || (assigned && !coded))
        return refuse();
    return Values({Am_Value(code), Am_Value(assigned ? increment : kLtrUnassignedIncrement)});
}

TAVIK_UNPACK_FN(unpackLtrRxFreq) { return UnpackLtrFreq(entry, xform, image, row, entryNo, true); }

TAVIK_UNPACK_FN(unpackLtrTxFreq) { return UnpackLtrFreq(entry, xform, image, row, entryNo, false); }

void AddLtrSiteRptrXchgs(CudcDbCgXchg& x, const LtrFreqUnpacks& freq)
{
    x.Add(9465, LTRSITE_RPTR_INTERCONNECT);
    for (const ListKey& k : kRptrListKeys)
        x.Add(k.key, k.slot, unpackRecCgValToIndex, packChildRecCgValFromIndex, "unpackRecCgValToIndex",
              "packChildRecCgValFromIndex", 0);
    x.Add({9260, 9261}, LTRSITE_RPTR_EXPANSION, unpackExpansionType, packExpansionType, "unpackExpansionType",
          "packExpansionType", 1);
    x.Add({9310, 9307}, LTRSITE_RPTR_CHAN_BW, unpackChanBwSel, packChanBwSel, "unpackChanBwSel", "packChanBwSel", 1);
    x.Add({kRxStepKey, kRxIncKey}, {LTRSITE_RPTR_RX_FREQ, LTRSITE_RPTR_ASSIGNED}, freq.rx, packLtrFreq, freq.rxName,
          "packLtrFreq", freq.param);
    x.Add({kTxStepKey, kTxIncKey}, {LTRSITE_RPTR_TX_FREQ, LTRSITE_RPTR_ASSIGNED}, freq.tx, packLtrFreq, freq.txName,
          "packLtrFreq", freq.param);
}

void AddLtrSiteSystemXchgs(CudcDbCgXchg& x)
{
    const auto list = [&](unsigned key, Am_Slot_Key slot) {
        x.Add(key, slot, unpackRecCgValToIndex, packRecCgValFromIndex, "unpackRecCgValToIndex",
              "packRecCgValFromIndex", 0);
    };
    list(9466, LTRSITE_AREA);
    x.Add(2812, LTRSITE_UNASSIGNED_RPTR_DISPLAY);
    x.Add(9471, LTRSITE_TX_DATA_INVERT);
    x.Add(9470, LTRSITE_RX_DATA_INVERT);
    x.Add(2715, LTRSITE_VAR_DATA_PROC);
    x.Add(9468, LTRSITE_DATA_DELAY, unpackIntMultiplyByInt, packIntDivideByInt, "unpackIntMultiplyByInt",
          "packIntDivideByInt", 4);
    list(9691, LTRSITE_DISCONNECT_WORDS);
    list(9693, LTRSITE_DATA_DEV_NARROW);
    list(9692, LTRSITE_DATA_DEV_WIDE);
    x.Add(2743, LTRSITE_ACCESS_NAME_1);
    x.Add(2744, LTRSITE_ACCESS_NAME_2);
    x.Add(2745, LTRSITE_ACCESS_NAME_3);
}

CcgBlockLayout* BuildLTRSiteRptrBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, UNIT_TYPE_BYTES, 1,
                                           kLtrRepeatersPerSite, kRptrEntrySize, doc.AppGetBlockName(id), lastArg);
    return BuildSiteLayout(block, entry, id, kRptrEntrySize, kRptrFields, std::size(kRptrFields));
}

CcgBlockLayout* BuildLTRSiteSystemBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int,
                                              unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 1,
                                           kSystemEntrySize, doc.AppGetBlockName(id), lastArg);
    return BuildSiteLayout(block, entry, id, kSystemEntrySize, kSystemFields, std::size(kSystemFields));
}

int TransferLTRSiteRptrBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                             CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddLtrSiteRptrXchgs(x.Xchg(), {unpackLtrRxFreq, unpackLtrTxFreq, "unpackLtrRxFreq", "unpackLtrTxFreq", 0});
    if (!x.IsUnpack())
        return x.Run(LTRSITE_RPTR_RECSET, BLOCK_DIM_TWO, {}, LTRSITE_RECSET, 0, info);

    // Loaded receive frequencies are no edits of the user: the transmit
    // frequencies stay as stored.
    g_disagreeing.clear();
    int result = 0;
    {
        CLtrSiteLoadScope loading;
        result = x.Run(LTRSITE_RPTR_RECSET, BLOCK_DIM_TWO, {}, LTRSITE_RECSET, 0, info);
    }
    if (!result || !doc.GetUnpackedBlock(id))
        return result;
    // A list code past its choices shows the default while the stored code
    // goes back: the document marks such a field invalid and names it.
    FitLoadedListIndexes(CDbRecSet(DbPart(LTRSITE_RECSET)), LTRSITE_RPTR_RECSET,
                         {LTRSITE_RPTR_RX_REF_FREQ, LTRSITE_RPTR_TX_REF_FREQ, LTRSITE_RPTR_CORRECTION,
                          LTRSITE_RPTR_COMPRESSION, LTRSITE_RPTR_EXPANSION, LTRSITE_RPTR_CHAN_BW});
    std::vector<std::string> fitted;
    for (const std::string& place : FitLoadedFrequencies())
        fitted.push_back(place);
    for (const auto& [site, repeater] : g_disagreeing)
        fitted.push_back("Ретранслятор назначен (" + SiteRepeaterText(site, repeater) +
                         "): одно из приращений каналов отмечает неназначенный ретранслятор");
    g_disagreeing.clear();
    // The window shows a default in their place while the stored codes go
    // back as read until the user chooses: told in the one message after
    // the open.
    NoteLoadFields(doc.AppGetBlockName(id), fitted);
    return result;
}

int TransferLTRSiteSystemBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                               CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddLtrSiteSystemXchgs(x.Xchg());
    const int result = x.Run(LTRSITE_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
    // A code past its list shows the default while the stored code goes back
    // as read: the document marks the field invalid and names it after the open.
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id))
        FitLoadedListIndexes(CDbRecSet(DbPart(LTRSITE_RECSET)), 0,
                             {LTRSITE_AREA, LTRSITE_DISCONNECT_WORDS, LTRSITE_DATA_DEV_NARROW, LTRSITE_DATA_DEV_WIDE});
    return result;
}
