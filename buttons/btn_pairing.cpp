// The press formulas shared by the conventional and the JX buttons, and what
// the two button objects have in common: their making, their slot-key names,
// the code tables and the unpacked texts they keep.
#include "buttons/btn_pairing.h"

#include "buttons/btn_lists.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"

#include <string>

namespace {

// The availability tests below compare only the selected index of these lists, not the text, so
// reordering the choices of one of these fields would silently change which functions a press
// offers.
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfCallAlert = 4313;
constexpr Am_Slot_Key kMdfDisplay = 4311;
constexpr Am_Slot_Key kMdfRindo = 4315;
constexpr Am_Slot_Key kMdfEmergency = 4318;

// Names of the knob and the presses, in field order (part + 1 .. part + 15).
constexpr unsigned kFieldNameIds[kBtnFieldCount] = {9284, 9282, 9283, 9186, 9187, 9188, 9189, 9190,
                                                   9191, 9280, 9091, 9281, 9101, 9184, 9102};

// The database root of a press field: the owner of its button object, else
// the root in use.
Am_Object RootOf(const Am_Object& self)
{
    // The first owner of a press field is its button object and the second is the database root.
    // Going up from the field keeps a formula on the properties of its own codeplug when another
    // one is in use.
    const Am_Object root = self.Get_Owner().Get_Owner();
    return root.Valid() ? root : DbRoot();
}

// A model-properties list index, read through the context.
int MdfIndex(Am_Constraint_Context& cc, const Am_Object& self, Am_Slot_Key key)
{
    // Reading through cc records a dependency, so the calling formula runs again when this
    // property changes.
    return RootOf(self).Get_Part(kMdfPart).Get_Object(key).Get(cc, SLOT_LIST_INDEX).AsInt();
}

bool Encodes(int index) { return index == 3 || index == 4; }

// Radio call: a display, and a Rindo mode or a call-alert mode that encodes.
bool RadioCallAvailable(Am_Constraint_Context& cc, const Am_Object& self)
{
    // All three indices are read before any is tested. Reading them inside the condition would let
    // short-circuiting skip one, and the formula would then not depend on it.
    const int display = MdfIndex(cc, self, kMdfDisplay);
    const int rindo = MdfIndex(cc, self, kMdfRindo);
    const int callAlert = MdfIndex(cc, self, kMdfCallAlert);
    // Display index 1 rules radio call out whatever the others hold. With display 2, Rindo 1 and
    // call alert 3 the result is true through Encodes; with call alert 2 instead it is false.
    return display != 1 && ((rindo >= 2 && rindo <= 4) || Encodes(callAlert));
}

bool EmergencyAvailable(Am_Constraint_Context& cc, const Am_Object& self, const BtnDef& button)
{
    // This branch reads nothing through cc, so a change of the emergency property does not by
    // itself rerun the formulas of such a button.
    if (button.emergencyFromModel)
        return ModelHasEmerMode();
    return Encodes(MdfIndex(cc, self, kMdfEmergency));
}

// Whether front button 2 offers "Предыдущ. канал/группа или зона".
bool OffersPrevious(const BtnDef& button)
{
    const ModelCaps& caps = CurrentModelCaps();
    const bool listedLatAm = ModelIsListedLatAm();
    // Conventional buttons need trunking support as well, while JX buttons skip that test. In both
    // modes a listed LatAm model must also have the fixed zone capability.
    if (button.mode == BtnMode::Cnv)
        return caps.ltrCapable != 0 && (!listedLatAm || caps.fixedZoneCapable != 0);
    return !(listedLatAm && caps.fixedZoneCapable == 0);
}

// The position of text in the field's own choices, 0 when it is not there.
int PositionIn(const Am_Object& field, const std::string& text)
{
    return CDbListInfo(field).GetIndexForValue(Am_Value(text), false, true);
}

std::string Text(const Am_Object& field) { return field.Get(SLOT_VALUE).AsString(); }

// Returns the new list and, as a side effect, sets the field's index to match it. The old choice
// has to be read as text before the list is replaced, because the same index may name another
// function in the new list.
Am_Value ListFormula(Am_Constraint_Context& cc, Am_Object& self, const BtnDef& button, BtnPress press)
{
    // The press's index formula settles first, against the list the press
    // still shows; its choice is then carried over into the new list by text.
    self.Get(SLOT_LIST_INDEX);
    std::string current = GetListCurrentText(self).str();
    Am_Value_List list = BuildBtnPressList(cc, self, button, press);
    if (button.consumesUnpacked) {
        // Taking the text also empties it, so an unpacked function overrides the current choice
        // once. Later runs keep what the user has selected since.
        const std::string unpacked = TakeBtnUnpackedText(self);
        if (!unpacked.empty())
            current = unpacked;
    }
    // A function the list no longer offers (or none at all) gives way to the
    // press's fallback, never to an index past the list.
    int position = current.empty() ? -1 : SetListIndexFromValue(list, current);
    // A missing text gives -1. For example, if "Воспроизведение из голос. памяти" drops out of a
    // JX side button's list, the fallback "Не назначено" is found at position 1 and selected.
    if (position < 1)
        position = SetListIndexFromValue(list, press == BtnPress::Short ? button.shortFallback : button.longFallback);
    // The fallback may itself be absent from this radio's list; the first item, "Не назначено", is
    // then the last resort.
    if (position < 1)
        position = 1;
    // The formula's return value carries only the list, so the matching index has to be stored
    // here.
    self.Set(SLOT_LIST_INDEX, position);
    return list;
}

// The short press follows the long press.
int ShortIndex(const BtnDef& button, const Am_Object& shortField, const std::string& s, const std::string& l)
{
    const bool monitor = button.monitorRules;
    const int current = shortField.Get(SLOT_LIST_INDEX).AsInt();
    // When the partner text is not among the field's choices the current index stays, so a pairing
    // rule cannot produce an index of 0.
    auto partner = [&](const char* text) {
        const int position = PositionIn(shortField, text);
        return position > 0 ? position : current;
    };
    // The pair rules come before the reset test and return at once. A long "Экстр. режим выкл."
    // therefore keeps or pulls in its short partner, which the reset below would otherwise clear.
    if (l == kBtnEmerOff)
        return partner(kBtnEmerOn);
    if (l == kBtnSirenOff)
        return partner(kBtnSirenOn);
    if (l == kBtnRecord)
        return partner(kBtnPlay);
    if (button.contMonitorRule && l == kBtnContMonitor)
        return partner(kBtnMonitor);
    if (l == kBtnNuisance)
        return partner(kBtnScan);
    const bool longAssigned = l != kBtnNone;
    // Reached only when the long press pulls no partner. With a short "Экстр. режим вкл." and the
    // long press changed to "Не назначено", the short press is reset. Volume and battery are
    // cleared only if the long press has a function. A short "Сканирование вкл./выкл." is not
    // listed, so it stays after its long partner goes.
    const bool reset = s == kBtnEmerOn || s == kBtnSirenOn || s == kBtnPlay ||
                       (button.front2 && longAssigned && s == LoadResString(IDS_BTN_PREVIOUS).str()) ||
                       (monitor && longAssigned && s == kBtnMonitor) ||
                       (longAssigned && (s == kBtnVolume || s == kBtnBattery));
    return reset ? partner(kBtnNone) : current;
}

// The long press follows the short press.
int LongIndex(const BtnDef& button, const Am_Object& longField, const std::string& s, const std::string& l)
{
    const bool monitor = button.monitorRules;
    const int current = longField.Get(SLOT_LIST_INDEX).AsInt();
    auto partner = [&](const std::string& text) {
        const int position = PositionIn(longField, text);
        return position > 0 ? position : current;
    };
    // Three short functions pull in a long partner. Scan and monitoring do not: they only allow
    // their long partners to stay, as the reset test below shows.
    if (s == kBtnEmerOn)
        return partner(kBtnEmerOff);
    if (s == kBtnSirenOn)
        return partner(kBtnSirenOff);
    if (s == kBtnPlay)
        return partner(kBtnRecord);
    if (button.front2 && s == LoadResString(IDS_BTN_PREVIOUS).str())
        return partner(LoadResString(IDS_BTN_NONE).str());
    // Clears a long function that has lost its short partner, or that conflicts with a short
    // function taking the whole button. With a short "Мониторинг", a long "Непрерывный мониторинг"
    // stays but a long record function is reset. With a short "Не назначено", that same long
    // monitoring function is reset on buttons with the monitor rules.
    const bool reset = l == kBtnEmerOff || l == kBtnSirenOff || l == kBtnRecord ||
                       (l == kBtnNuisance && s != kBtnScan) ||
                       (monitor && s == kBtnMonitor && l != kBtnContMonitor && l != kBtnNone) ||
                       (monitor && l == kBtnContMonitor && s != kBtnMonitor) || s == kBtnVolume || s == kBtnBattery;
    return reset ? partner(kBtnNone) : current;
}

Am_Value IndexFormula(Am_Constraint_Context& cc, Am_Object& self, const BtnDef& button, BtnPress press)
{
    const Am_Object shortField = self.Get_Sibling(button.shortKey);
    const Am_Object longField = self.Get_Sibling(button.longKey);
    const Am_Object& other = press == BtnPress::Short ? longField : shortField;
    // The result is discarded; the read through cc is what makes this formula follow the other
    // press. Both texts below are read without a dependency, so removing this line would break the
    // pairing.
    other.Get(cc, SLOT_LIST_INDEX);
    const std::string s = Text(shortField);
    const std::string l = Text(longField);
    // A function this radio no longer offers on the press is left to the
    // press's list formula, which puts the fallback in its place.
    const std::string& own = press == BtnPress::Short ? s : l;
    // Building the list with cc also ties the index to the model properties, so it is worked out
    // again when they change the functions on offer.
    if (SetListIndexFromValue(BuildBtnPressList(cc, self, button, press), own) < 1)
        return self.Get(SLOT_LIST_INDEX);
    // The text of the edited press drives the other one: ShortIndex decides from the long text
    // first, LongIndex from the short text.
    return press == BtnPress::Short ? ShortIndex(button, shortField, s, l) : LongIndex(button, longField, s, l);
}

Am_Object ButtonObject(Am_Slot_Key partKey) { return DbPart(partKey); }

void AppendTexts(Am_Value_List& list, std::initializer_list<BtnText> items)
{
    // A non-null text wins and the id is then ignored. A null text whose id is not in the string
    // table adds an empty item instead of being skipped.
    for (const BtnText& item : items)
        list.Add(Am_Value(item.text ? std::string(item.text) : LoadResString(item.id).str()));
}

} // namespace

// Both the list formula and the index formula call this, so they agree on what a press offers. A
// difference between them could leave the index formula pairing functions that the list does not
// contain.
Am_Value_List BuildBtnPressList(Am_Constraint_Context& cc, const Am_Object& self, const BtnDef& button,
                                BtnPress press)
{
    const bool radioCall = RadioCallAvailable(cc, self);
    const bool emergency = EmergencyAvailable(cc, self, button);
    if (button.mode == BtnMode::Cnv) {
        if (press == BtnPress::Long)
            return MakeCnvBtnLongPressList(button.kind, radioCall, emergency);
        Am_Value_List list = MakeCnvBtnShortPressList(button.kind, radioCall, emergency);
        // The extra item goes last, so the positions of the items before it are the same with or
        // without it. Long presses do not get it.
        if (button.front2 && OffersPrevious(button))
            list.Add(Am_Value(LoadResString(IDS_BTN_PREVIOUS).str()));
        return list;
    }
    if (press == BtnPress::Long)
        return MakeLtrBtnLongPressList(button.kind, radioCall, emergency);
    if (!button.front2)
        return MakeLtrBtnShortPressList(button.kind, radioCall, emergency);
    Am_Value_List list = MakeLtrFrontBtn2ShortPressList(button.kind, radioCall, emergency);
    if (OffersPrevious(button))
        list.Add(Am_Value(LoadResString(IDS_BTN_PREVIOUS).str()));
    return list;
}

Am_Formula MakeBtnListFormula(const BtnDef& button, BtnPress press, const char* name)
{
    // The button definition is captured by value, so the formula stays valid after the caller's
    // BtnDef is gone.
    return Am_Formula([button, press](Am_Constraint_Context& cc, Am_Object& self) {
        return ListFormula(cc, self, button, press);
    }, name);
}

Am_Formula MakeBtnIndexFormula(const BtnDef& button, BtnPress press, const char* name)
{
    return Am_Formula([button, press](Am_Constraint_Context& cc, Am_Object& self) {
        return Am_Value(IndexFormula(cc, self, button, press));
    }, name);
}

// ---------------------------------------------------------------------------
// Code tables and unpacked texts

Am_Value_List BtnCodeTable(Am_Slot_Key partKey)
{
    return ButtonObject(partKey).Get(SLOT_BTN_FCN_CODE_LIST).AsList();
}

std::string BtnCodeText(Am_Slot_Key partKey, int code)
{
    const Am_Value_List table = BtnCodeTable(partKey);
    // The sign is tested before the cast, since a negative code would turn into a huge unsigned
    // one. In a table of 72 texts, code 71 is the last and 72 gives an empty text.
    if (code < 0 || static_cast<std::size_t>(code) >= table.Length())
        return {};
    return table.Get_Nth(static_cast<std::size_t>(code)).AsString();
}

int BtnCode(Am_Slot_Key partKey, const std::string& text)
{
    // Unused codes are stored as empty texts, so without this test an empty function would match
    // the first unused code.
    if (text.empty())
        return -1;
    const int position = SetListIndexFromValue(BtnCodeTable(partKey), text);
    // Positions count from 1 and codes from 0: position 1 is code 0. A text held under several
    // codes gives the lowest of them.
    return position > 0 ? position - 1 : -1;
}

Am_Value_List CnvBtnFcnCodeList() { return BtnCodeTable(CNVBTN_OBJ); }
Am_Value_List LtrBtnFcnCodeList() { return BtnCodeTable(LTRBTN_OBJ); }
CDbListInfo CnvBtnFcnCodeListInfo() { return CDbListInfo::Make(CnvBtnFcnCodeList(), 1); }
CDbListInfo LtrBtnFcnCodeListInfo() { return CDbListInfo::Make(LtrBtnFcnCodeList(), 1); }
std::string CnvBtnFcnCodeText(int code) { return BtnCodeText(CNVBTN_OBJ, code); }
std::string LtrBtnFcnCodeText(int code) { return BtnCodeText(LTRBTN_OBJ, code); }
int CnvBtnFcnCode(const std::string& text) { return BtnCode(CNVBTN_OBJ, text); }
int LtrBtnFcnCode(const std::string& text) { return BtnCode(LTRBTN_OBJ, text); }

void SetBtnUnpackedText(const Am_Object& field, const std::string& text)
{
    field.Set(SLOT_BTN_UNPACKED_TEXT, Am_Value(text));
}

std::string GetBtnUnpackedText(const Am_Object& field) { return field.Get(SLOT_BTN_UNPACKED_TEXT).AsString(); }

std::string TakeBtnUnpackedText(const Am_Object& field)
{
    std::string text = GetBtnUnpackedText(field);
    // The slot is written only when it holds something, so a repeated take changes nothing.
    if (!text.empty())
        field.Set(SLOT_BTN_UNPACKED_TEXT, Am_Value(std::string()));
    return text;
}

std::string CnvBtnUnpackedText(Am_Slot_Key press) { return GetBtnUnpackedText(ButtonObject(CNVBTN_OBJ).Get_Object(press)); }
std::string LtrBtnUnpackedText(Am_Slot_Key press) { return GetBtnUnpackedText(ButtonObject(LTRBTN_OBJ).Get_Object(press)); }

void SetCnvBtnUnpackedText(Am_Slot_Key press, const std::string& text)
{
    SetBtnUnpackedText(ButtonObject(CNVBTN_OBJ).Get_Object(press), text);
}

void SetLtrBtnUnpackedText(Am_Slot_Key press, const std::string& text)
{
    SetBtnUnpackedText(ButtonObject(LTRBTN_OBJ).Get_Object(press), text);
}

// ---------------------------------------------------------------------------
// The two button objects

Am_Value_List MakeKnobList(bool& fourItems)
{
    const ModelCaps& caps = CurrentModelCaps();
    fourItems = false;
    // The fixed zone test comes first and decides alone, even on a radio that would also meet the
    // trunking condition below. The four-item form is what remains when neither applies.
    if (caps.fixedZoneCapable != 0)
        return MakeTextList({{"Выбр. канал (фиксир.)", 0}, {"Выбор зоны (фиксир.)", 0}});
    if (caps.ltrCapable != 0 && ModelHasDisplay() && !ModelIsListedLatAm())
        return MakeTextList({{"Выбор канала (непрерывн.)", 0}, {"Выбор зоны (непрерывн.)", 0}});
    fourItems = true;
    return MakeTextList({{"Выбр. канал (фиксир.)", 0},
                         {"Выбор зоны (непрерывн.)", 0},
                         {"Выбор зоны (фиксир.)", 0},
                         {"Выбр. канал (непрерывн.)", 0}});
}

Am_Value_List MakeTextList(std::initializer_list<BtnText> items)
{
    // The strings must be registered before AppendTexts loads items by id, or those items could
    // come out empty. Repeating the call is harmless because texts already present are left alone.
    RegisterBtnStrings();
    Am_Value_List list;
    AppendTexts(list, items);
    return list;
}

Am_Value_List MakeInitialPressList(bool longPress, std::initializer_list<BtnText> items)
{
    Am_Value_List list = MakeTextList(items);
    // The double blank in "Удаление из  голос. памяти" is part of the text. CheckBtnFcnProgrammed
    // compares it exactly, so tidying it here alone would stop the match.
    AppendTexts(list, {{"Заверш. воспр. из голос. памяти", 0},
                       {longPress ? kBtnRecord : kBtnPlay, 0},
                       {"Удаление из  голос. памяти", 0},
                       {"Свет. индикация", 0},
                       {nullptr, 32034},
                       {nullptr, 32035},
                       {nullptr, 32060},
                       {"Зона", 0}});
    return list;
}

Am_Value_List MakeRowList(bool longPress, std::initializer_list<BtnListRow> rows)
{
    RegisterBtnStrings();
    Am_Value_List list;
    // The rows point to arrays that live only as long as the caller's expression, so they must be
    // used during this call and not kept. The item texts are copied into the list.
    for (const BtnListRow& row : rows)
        if (row.on)
            AppendTexts(list, longPress ? row.longItems : row.shortItems);
    return list;
}

void AppendBtnModelRows(Am_Value_List& list, bool longPress)
{
    const bool homeChanBtn = ModelHasHomeChanBtn();
    // In each row the long and the short items are the same, so both presses end with identical
    // rows. Every condition is evaluated at the call, so the result reflects the model at that
    // moment.
    const Am_Value_List rows = MakeRowList(longPress, {
        {ModelIsMainErgo(), {{nullptr, 32060}, {nullptr, 32103}}, {{nullptr, 32060}, {nullptr, 32103}}},
        {ModelHasDisplay(), {{nullptr, 32061}}, {{nullptr, 32061}}},
        {homeChanBtn, {{nullptr, 57358}}, {{nullptr, 57358}}},
        {ModelIsCallAlertEncCapable(),
         {{nullptr, 57349}, {nullptr, 57350}, {nullptr, 57351}, {nullptr, 57355}},
         {{nullptr, 57349}, {nullptr, 57350}, {nullptr, 57351}, {nullptr, 57355}}},
        {ModelIsRindoEncCapable(),
         {{nullptr, 57352}, {nullptr, 57353}, {nullptr, 57354}, {nullptr, 57356}},
         {{nullptr, 57352}, {nullptr, 57353}, {nullptr, 57354}, {nullptr, 57356}}},
    });
    for (std::size_t i = 0; i < rows.Length(); ++i)
        list.Add(rows.Get_Nth(i));
}

void RegisterBtnObjectSlotKeys(Am_Slot_Key partKey, unsigned groupId)
{
    RegisterBtnStrings();
    Am_Register_Slot_Key(partKey, MakeSlotKeyName(static_cast<int>(groupId), 0));
    // The name order must match the key order. For part 4400 the knob is 4401 with name id 9284,
    // and the last press is 4415 with 9102.
    for (int i = 0; i < kBtnFieldCount; ++i)
        Am_Register_Slot_Key(static_cast<Am_Slot_Key>(partKey + 1 + i),
                             MakeSlotKeyName(static_cast<int>(groupId), static_cast<int>(kFieldNameIds[i])));
}

Am_Object MakeBtnObject(const char* name, Am_Slot_Key partKey, unsigned windowId,
                        const BtnControl (&controls)[kBtnFieldCount], const BtnFieldInit (&fields)[kBtnFieldCount],
                        bool fourItemKnob, const Am_Value_List& codeTable)
{
    const Am_Object holder = qelValueHolder.Create(name);
    // The fields are added before the later steps, which look them up by key. The array parameters
    // have a fixed size, so a table with another number of entries does not compile.
    for (int i = 0; i < kBtnFieldCount; ++i)
        holder.Add_Part(static_cast<Am_Slot_Key>(partKey + 1 + i), CDbListInfo::Make(fields[i].list, fields[i].index));
    for (int i = 0; i < kBtnFieldCount; ++i)
        udSetCtrlRepSlot(holder, static_cast<Am_Slot_Key>(partKey + 1 + i), windowId, controls[i].ctrlId,
                         controls[i].dialogId);
    if (fourItemKnob)
        holder.Get_Object(static_cast<Am_Slot_Key>(partKey + 1)).Set(SLOT_EDITABLE, false);
    // Capabilities are read once, when the object is made. A later change of model does not update
    // these two fields through this code.
    const bool sideButton3Applies = CurrentModelCaps().aobaCapable == 0;
    SetApplicableConst(holder.Get_Object(static_cast<Am_Slot_Key>(partKey + 8)), sideButton3Applies);
    SetApplicableConst(holder.Get_Object(static_cast<Am_Slot_Key>(partKey + 9)), sideButton3Applies);
    // BtnCodeTable reads the table back from this slot, so code lookups in both directions depend
    // on it being set here.
    holder.Set(SLOT_BTN_FCN_CODE_LIST, codeTable);
    return holder;
}
