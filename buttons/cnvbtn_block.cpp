// Block (2,3) "Конвенциональные кнопки" of a portable radio, and what it
// shares with block (2,2) "Кнопки транкинга JX": the layout, the transfer,
// the conversion of a press between its function text and its code, and the
// settling of the presses after a load.
#include "buttons/btn_block.h"

#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <vector>

namespace {

// Codeplug keys of the knob and the fourteen presses, in byte order.
constexpr unsigned kCgKeys[kBtnFieldCount] = {kBtnKnobCgKey, 9282, 9283, 9186, 9187, 9188, 9189, 9190,
                                             9191,          9280, 9091, 9281, 9101, 9184, 9102};
// One byte for the knob and one for each of the fourteen presses, so this must stay equal to the
// length of kCgKeys, which the layout builder indexes by byte.
constexpr unsigned kEntrySize = 15;

constexpr unsigned IDS_CNVBTN = 9238;   // "Конвенциональные кнопки"
constexpr unsigned IDS_LTRBTN = 9239;   // "Кнопки транкинга JX"

// While a trial pack runs (the free share of the codeplug is measured), the
// programming check stays silent: nothing is being saved or written.
int g_quietChecks = 0;

// Raises the count for its own lifetime when quiet is true. A count rather than a flag lets guards
// nest: the inner one ending does not turn the checks back on for the outer one.
struct QuietChecks {
    explicit QuietChecks(bool quiet) : on(quiet)
    {
        if (on)
            ++g_quietChecks;
    }
    ~QuietChecks()
    {
        if (on)
            --g_quietChecks;
    }
    // Kept so that the destructor takes back exactly what the constructor added.
    bool on;
};

Am_Value_List One(const Am_Value& value)
{
    Am_Value_List list;
    list.Add(value);
    return list;
}

// Database key of a field by its place: 0 is the knob, 1-14 the presses in byte order. For part
// 4400, place 0 gives 4401 and place 14 gives 4415.
Am_Slot_Key FieldKey(Am_Slot_Key partKey, int place) { return static_cast<Am_Slot_Key>(partKey + 1 + place); }

// The code the last load left on a field, or -1 when no load is waiting to be settled. An unset
// slot counts as -1 too, so callers test for a negative value.
int LoadedCode(const Am_Object& field)
{
    const Am_Value code = field.Get(SLOT_BTN_LOADED_CODE);
    return code.Valid() ? code.AsInt() : -1;
}

// Returns a field to the state "no load waiting": code -1 and no pending text. SettleObject then
// passes over it.
void ForgetLoad(const Am_Object& field)
{
    field.Set(SLOT_BTN_LOADED_CODE, -1);
    SetBtnUnpackedText(field, std::string());
}

// What a press shows when its function is not offered, and when its code
// names no function (a JX press then stays on "Не назначено").
const char* PressDefault(Am_Slot_Key press)
{
    switch (press) {
    case 4402: case 4502: return kBtnBattery;
    case 4403: return kBtnContMonitor;
    case 4504: return "Сканирование всех групп";
    case 4506: return kBtnScan;
    case 4507: return kBtnNuisance;
    case 4508: return kBtnVolume;
    default: return kBtnNone;
    }
}

// A conventional press whose code names no function gets the same default as one whose function is
// not offered; a JX press is left unassigned instead.
const char* EmptyCodeDefault(Am_Slot_Key partKey, Am_Slot_Key press)
{
    return partKey == CNVBTN_OBJ ? PressDefault(press) : kBtnNone;
}

// Selects text in the field's current choice list, or else the fallback, or else the first item.
// List positions count from 1, so any result below 1 means not found. The list is read at the call
// because selecting one press can change what its partner offers.
void Select(const Am_Object& field, const std::string& text, const char* fallback)
{
    const Am_Value_List choices = field.Get(SLOT_CHOICE_LIST).AsList();
    int position = text.empty() ? -1 : SetListIndexFromValue(choices, text);
    if (position < 1)
        position = SetListIndexFromValue(choices, fallback);
    field.Set(SLOT_LIST_INDEX, position < 1 ? 1 : position);
}

// The presses in the order their leftover texts are selected: each long
// press before its short press, as the pairing formulas expect.
std::vector<int> SettleOrder()
{
    // The top button is the exception and goes short press first. The full order is 1, 2, 4, 3, 6,
    // 5 and so on to 14, 13. Place 0 is absent because CheckLoadedKnob has already set the knob.
    std::vector<int> places = {1, 2};
    for (int place = 3; place < kBtnFieldCount; place += 2) {
        places.push_back(place + 1);
        places.push_back(place);
    }
    return places;
}

// Settles one button object; appends a line per changed knob or press.
void SettleObject(Am_Slot_Key partKey, std::vector<std::string>& changed)
{
    const Am_Object object = DbPart(partKey);
    // The part or its presses may not exist in this database, in which case there is nothing to
    // settle.
    if (!object.Valid() || !object.Get_Object(FieldKey(partKey, 1)).Valid())
        return;
    for (int place : SettleOrder()) {
        const Am_Object field = object.Get_Object(FieldKey(partKey, place));
        const int code = LoadedCode(field);
        if (code < 0)
            continue;
        const Am_Slot_Key press = FieldKey(partKey, place);
        const std::string pending = TakeBtnUnpackedText(field);
        // A text still pending has not been selected yet. With none pending, the press is touched
        // only if its code names no function; otherwise its present selection stands.
        if (!pending.empty())
            Select(field, pending, PressDefault(press));
        else if (DecodeBtnPress(partKey, kCgKeys[place], code).empty())
            Select(field, std::string(), EmptyCodeDefault(partKey, press));
    }
    const std::string group = LoadResString(partKey == CNVBTN_OBJ ? IDS_CNVBTN : IDS_LTRBTN).str();
    // A second pass, because selecting a later press can still move an earlier one through the
    // pairing formulas. Only once all are set can the shown texts be compared with the loaded
    // codes.
    for (int place = 0; place < kBtnFieldCount; ++place) {
        const Am_Object field = object.Get_Object(FieldKey(partKey, place));
        const int code = LoadedCode(field);
        if (code < 0)
            continue;
        const std::string shown = field.Get(SLOT_VALUE).AsString();
        // A knob code of 1-4 counts as kept. A press is kept if it shows the text its code decodes
        // to; a code that names no function decodes to an empty text, so the default put in its
        // place is reported.
        const bool kept = place == 0 ? code >= 1 && code <= 4 : shown == DecodeBtnPress(partKey, kCgKeys[place], code);
        if (!kept) {
            changed.push_back(group + " - " + LoadResString(kCgKeys[place]).str() + ": \"" + shown + "\"");
            dbNoteToldAtLoad(field);
        }
        // Clearing the code makes settling a one-time step: a second call finds -1 here and
        // reports nothing again.
        ForgetLoad(field);
    }
}

// The knob after a load: a code outside 1-4 loads as the knob's default.
void CheckLoadedKnob(const CudcQelDoc& doc, const CcgBlockID& id, const BtnBlockDef& block)
{
    const CcgUpStdBlock* unpacked = doc.GetUnpackedBlock(id);
    const CcgUpEntry* entry = unpacked ? unpacked->GetFirstEntry() : nullptr;
    const Am_Object knob = DbPart(block.partKey).Get_Object(FieldKey(block.partKey, 0));
    // Without an entry or its knob key the loaded code stays -1, and the knob is neither corrected
    // nor reported.
    if (!entry || !entry->HasKey(kBtnKnobCgKey) || !knob.Valid())
        return;
    const int code = GetCgFieldValue(kBtnKnobCgKey, entry);
    // Stored even when out of range, since SettleObject needs the original code to report the
    // change.
    knob.Set(SLOT_BTN_LOADED_CODE, code);
    const int index = knob.Get(SLOT_LIST_INDEX).AsInt();
    const int count = static_cast<int>(knob.Get(SLOT_CHOICE_LIST).AsList().Length());
    // Also catches an index outside the knob's list, which can be shorter than the default
    // assumes; then the first item is taken. For example, code 7 on the conventional block selects
    // item 1.
    if (code < 1 || code > 4 || index < 1 || index > count)
        knob.Set(SLOT_LIST_INDEX, block.knobDefault <= count ? block.knobDefault : 1);
}

Am_Value_List UnpackCnv(const CcgUpEntry* entry, const cgDbXchgTransform* xform)
{
    return UnpackBtnPress(CNVBTN_OBJ, entry, xform);
}

} // namespace

// ---------------------------------------------------------------------------
// Shared by both blocks

CcgBlockLayout* BuildBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg)
{
    RegisterBtnStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, kEntrySize,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntrySize * 8, id, CcgEntryBuilder::CHECK_OVERLAP);
    // Each field fills a whole byte, so byte 0 is the knob and bytes 1-14 are the presses in the
    // order of kCgKeys.
    for (unsigned byte = 0; byte < kEntrySize; ++byte)
        builder.Add(kCgKeys[byte], new CcgNumFieldLayout(byte, 8, 7), LoadResString(kCgKeys[byte]).str());
    builder.Finish();
    return block;
}

// Runs either direction for one button block. It registers the knob and the presses as transforms,
// then packs, or clears old load marks, unpacks, checks the knob and, outside open and read,
// settles the presses. Returns the result of the run; after a failed load neither the knob check
// nor the settling takes place.
int TransferBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction,
                     const BtnBlockDef& block)
{
    RegisterBtnStrings();
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kBtnKnobCgKey, FieldKey(block.partKey, 0), unpackRotaryBtn, packRotaryBtn, "unpackRotaryBtn",
           "packRotaryBtn", 0);
    // Entry i serves place i + 1 and carries its location code as the parameter, which
    // PackBtnPress hands to the programming check. In the conventional block, entry 0 is key 4402
    // with location 3 and entry 13 is key 4415 with location 16.
    for (int i = 0; i < kBtnPressCount; ++i) {
        const BtnPressXfer& press = block.presses[i];
        x->Add(press.cgKey, FieldKey(block.partKey, i + 1), press.unpack, block.pack, press.unpackName,
               block.packName, static_cast<CudcXchgParam>(block.firstLocation + i));
    }
    if (!x.IsUnpack()) {
        // Must outlive the run below, because the checks are made from inside the pack functions.
        const QuietChecks quiet(udcIsTrialPack(direction));
        return x.Run(block.partKey);
    }
    // A load starts from nothing left by an earlier one.
    const Am_Object object = DbPart(block.partKey);
    // Otherwise a press this load does not reach would keep its old code and be settled as if
    // newly loaded.
    for (int place = 0; place < kBtnFieldCount && object.Valid(); ++place)
        if (const Am_Object field = object.Get_Object(FieldKey(block.partKey, place)); field.Valid())
            ForgetLoad(field);
    const int result = x.Run(block.partKey);
    if (result) {
        CheckLoadedKnob(doc, id, block);
        // Open and read settle after the formulas are attached; any other
        // load (an import) has no such step and settles here.
        if (direction != UDC_UNPACK)
            SettleLoadedButtons();
    }
    return result;
}

// The function text of a code, empty if the code names none. On the listed models an unknown code
// of the short press of front button 2 reads as unassigned, so settling does not report it as
// changed.
std::string DecodeBtnPress(Am_Slot_Key partKey, unsigned cgKey, int code)
{
    std::string text = BtnCodeText(partKey, code);
    if (text.empty() && cgKey == kBtnFront2ShortCgKey && ModelIsListedLatAm())
        text = kBtnNone;
    return text;
}

// Leaves the text and the code on the field instead of selecting the function. The returned value
// is 1 whatever the code; the real choice follows from the stored text, at the latest in
// SettleLoadedButtons.
Am_Value_List UnpackBtnPress(Am_Slot_Key partKey, const CcgUpEntry* entry, const cgDbXchgTransform* xform)
{
    const int code = GetCgFieldValueChecked(entry, xform);
    const Am_Object field = DbPart(partKey).Get_Object(xform->GetDbKey());
    if (field.Valid()) {
        SetBtnUnpackedText(field, DecodeBtnPress(partKey, xform->GetCgKey(), code));
        field.Set(SLOT_BTN_LOADED_CODE, code);
    }
    return One(Am_Value(1));
}

// Turns the selected text of a press into its code. A missing field gives an empty list; an
// inapplicable press, unless packInapplicable is set, and a text without a code both give 0. The
// programming check sees only presses that pack a real code, and it never alters that code.
Am_Value_List PackBtnPress(Am_Slot_Key partKey, const cgDbXchgTransform* xform, const Am_Object& object,
                           bool packInapplicable)
{
    const Am_Object field = object.Valid() ? object.Get_Object(xform->GetDbKey()) : Am_Object();
    if (!field.Valid())
        return Am_Value_List();
    if (!packInapplicable && !IsFieldApplicable(field))
        return One(Am_Value(0));
    const std::string text = GetListCurrentText(field).str();
    const int code = BtnCode(partKey, text);
    if (code < 0)
        return One(Am_Value(0));   // nothing selected: "Не назначено"
    if (g_quietChecks == 0)
        CheckBtnFcnProgrammed(text, static_cast<int>(xform->GetParam()));
    return One(Am_Value(code));
}

// Covers both button parts, so their changes share one message box. Safe to call when just one
// block was loaded: fields with no waiting code are skipped, and with no changes no box appears.
void SettleLoadedButtons()
{
    std::vector<std::string> changed;
    SettleObject(CNVBTN_OBJ, changed);
    SettleObject(LTRBTN_OBJ, changed);
    if (changed.empty())
        return;
    std::string text = kBtnLoadReportHead;
    for (const std::string& line : changed)
        text += "\n" + line;
    win::MessageBox(text, {}, MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------------------
// Block (2,3)

TAVIK_UNPACK_FN(unpackTopShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackTopLongButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackSideBtn1ShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackSideBtn1LongButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackSideBtn2ShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackSideBtn2LongButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackSideBtn3ShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackSideBtn3LongButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackFrontBtn1ShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackFrontBtn1LongButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackFrontBtn2ShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackFrontBtn2LongButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackFrontBtn3ShortButtons) { return UnpackCnv(entry, xform); }
TAVIK_UNPACK_FN(unpackFrontBtn3LongButtons) { return UnpackCnv(entry, xform); }

TAVIK_PACK_FN(packButtons) { return PackBtnPress(CNVBTN_OBJ, xform, first, false); }

namespace {

// Takes the name from the function itself, so the two cannot drift apart.
#define BTN_PRESS(key, fn) {key, fn, #fn}
// The order must match places 1-14 of kCgKeys, because position alone sets the database key and
// the location code. Entry 2, for instance, is key 9186, field 4404 and location 5, and
// SettleObject decodes that field with kCgKeys[3], again 9186.
const BtnPressXfer kCnvPresses[kBtnPressCount] = {
    BTN_PRESS(9282, unpackTopShortButtons),       BTN_PRESS(9283, unpackTopLongButtons),
    BTN_PRESS(9186, unpackSideBtn1ShortButtons),  BTN_PRESS(9187, unpackSideBtn1LongButtons),
    BTN_PRESS(9188, unpackSideBtn2ShortButtons),  BTN_PRESS(9189, unpackSideBtn2LongButtons),
    BTN_PRESS(9190, unpackSideBtn3ShortButtons),  BTN_PRESS(9191, unpackSideBtn3LongButtons),
    BTN_PRESS(9280, unpackFrontBtn1ShortButtons), BTN_PRESS(9091, unpackFrontBtn1LongButtons),
    BTN_PRESS(9281, unpackFrontBtn2ShortButtons), BTN_PRESS(9101, unpackFrontBtn2LongButtons),
    BTN_PRESS(9184, unpackFrontBtn3ShortButtons), BTN_PRESS(9102, unpackFrontBtn3LongButtons),
};
#undef BTN_PRESS

const BtnBlockDef kCnvBlock = {CNVBTN_OBJ, kCnvPresses, packButtons, "packButtons", kBtnLocationCnvFirst, 1};

} // namespace

// Version and model index are ignored: the block has the same fifteen bytes for all of them.
CcgBlockLayout* BuildCnvBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildBtnBlockLayout(doc, id, lastArg);
}

int TransferCnvBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    return TransferBtnBlock(doc, id, layout, direction, kCnvBlock);
}

// Has to run once the list formulas are attached, since Select searches the lists they produce. It
// settles the JX presses as well.
void SetupCnvBtnAfterOpen() { SettleLoadedButtons(); }
