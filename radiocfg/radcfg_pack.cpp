// Radio configuration: the pack and unpack functions of block (1,1) and the
// applicability of the button function "Выбор канала 4".
#include "radiocfg/radcfg_pack.h"

#include "common/custom_range.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

const char* const kRxLowBattPackFailText = "packRxLowBattAlert - ошибка упаковки. Упаковка отменена.";
const char* const kVolOffsetPackFailText = "packVolOffset - неправильное смещение. Упаковка отменена.";
const char* const kVolOffsetUnpackFailText = "unpackVolOffset - неправильное смещение. Распаковка отменена.";
const char* const kKeypadPackFailText = "Ошибка упаковки конфигурации клавиатуры. Упаковка отменена.";
const char* const kKeypadUnpackFailText =
    "Обнаружена неправильная конфигурация клавиатуры. Распаковка отменена.";
const char* const kMicGainPackFailText = "Усиление микрофона - ошибка упаковки. Упаковка отменена.";
const char* const kOptnBoardPackFailText = "Ошибка упаковки конфигурации функциональной платы. Упаковка отменена.";
const char* const kOptnBoardUnpackFailText =
    "Обнаружена неправильная конфигурация функциональной платы. Распаковка отменена.";
const char* const kOptnBoardCodeDroppedText =
    "Тип функциональной платы, записанный в блоке параметров, не поддерживается этой моделью радиостанции. "
    "Выбрано значение \"Нет\".";

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kErgoType = 4312;   // 1 Plain .. 4 Main, 5 no control head
constexpr Am_Slot_Key kCnvBtnPart = 4400;
constexpr Am_Slot_Key kMk3Short = 7413;   // "Функция коротк. нажатия MK3 КОНВ"
constexpr Am_Slot_Key kMk4Short = 7415;   // "Функция коротк. нажатия MK4 КОНВ"
constexpr unsigned IDS_BTN_NONE = 32000;       // "Не назначено"
constexpr unsigned IDS_BTN_CHANNEL_3 = 32029;  // "Выбор канала 3"
constexpr unsigned IDS_BTN_CHANNEL_4 = 32030;  // "Выбор канала 4"

Am_Value_List One(const Am_Value& value)
{
    Am_Value_List list;
    list.Add(value, Am_TAIL);
    return list;
}

// A refusal said once; the converter adds nothing.
Am_Value_List Refuse(const char* text, unsigned type = MB_OK)
{
    udcRefusePack(text, type);
    return Am_Value_List();
}

Am_Object PackField(const cgDbXchgTransform* xform, const Am_Object& object)
{
    return object.Valid() && xform ? object.Get_Object(xform->GetDbKey()) : Am_Object();
}

// The button texts, from the string table when it holds them.
std::string ButtonText(unsigned id, const char* fallback)
{
    return win::HasString(id) ? win::LoadString(id) : std::string(fallback);
}

// ---- Volume offset: list index 1..11 <-> the signed offset byte.
const int kVolOffsetBytes[] = {206, 216, 226, 236, 246, 0, 10, 20, 30, 40, 50};

// ---- Keypad configuration: the code by ergotype (1 Plain .. 5 no control
// head) for the list's first item and for any other; -1 is refused. The
// code follows the ergotype and the position alone, so a four-channel
// portable, whose list holds one item whatever its ergotype, stores the
// code of its ergotype.
struct KeypadCodes {
    int first, other;
};
const KeypadCodes kPortableKeypadCodes[5] = {{0, 0}, {0, 3}, {1, 2}, {4, 4}, {-1, -1}};
const KeypadCodes kMobileKeypadCodes[5] = {{0, 3}, {0, 2}, {1, 2}, {4, 4}, {0, 0}};

// The keypad code of the selected item: refused when the model properties
// are missing, the ergotype is unknown (or, on a portable, "Без ПУ") or no
// item is selected.
Am_Value_List PackKeypad(const cgDbXchgTransform* xform, const Am_Object& object, bool mobile)
{
    const Am_Object mdf = dbIsObjectThere(kMdfPart);
    const CDbListInfo keypad(PackField(xform, object));
    if (!mdf.Valid() || !keypad.Valid())
        return Refuse(kKeypadPackFailText);
    const int ergo = mdf.Get_Object(kErgoType).Get(SLOT_LIST_INDEX).AsInt();
    const int k = keypad.GetIndex();
    if (ergo < 1 || ergo > 5 || k < 1)
        return Refuse(kKeypadPackFailText);
    const KeypadCodes& codes = (mobile ? kMobileKeypadCodes : kPortableKeypadCodes)[ergo - 1];
    const int code = k == 1 ? codes.first : codes.other;
    if (code < 0)
        return Refuse(kKeypadPackFailText);
    return One(Am_Value(code));
}

Am_Value_List UnpackKeypad(const CcgUpEntry* entry, const cgDbXchgTransform* xform)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    if (v > 4 || v < 0)
        return Refuse(kKeypadUnpackFailText);
    return One(Am_Value(v == 2 || v == 3 ? 2 : 1));
}

// ---- Option board: the branch of the model, its texts and codes.
struct TextCode {
    const char* text;
    int code;
};
struct OptnBoardBranch {
    TextCode items[6];
    int count;
    int indexOfCode[8];   // list index of stored codes 0..7
};
const OptnBoardBranch kFourChannel = {
    {{"Нет", 0}, {"Простой интерфейс", 4}, {"Продвинутый интерфейс", 5}, {"Голосовая память", 6},
     {"Продвин. и голосовая память", 7}},
    5,
    {1, 1, 1, 1, 2, 3, 4, 5}};
const OptnBoardBranch kMainErgo = {
    {{"Нет", 0}, {"Простой декодер", 3}, {"Простой интерфейс", 4}, {"Продвинутый интерфейс", 5}},
    4,
    {1, 1, 1, 2, 3, 4, 1, 1}};
const OptnBoardBranch kGeneral = {
    {{"Нет", 0}, {"Простой декодер", 3}, {"Простой интерфейс", 4}, {"Продвинутый интерфейс", 5},
     {"Голосовая память", 6}, {"Продвин. и голосовая память", 7}},
    6,
    {1, 1, 1, 2, 3, 4, 5, 6}};

const OptnBoardBranch& Branch()
{
    if (ModelIsFourChannel())
        return kFourChannel;
    if (ModelIsMainErgo())
        return kMainErgo;
    return kGeneral;
}

} // namespace

// ---------------------------------------------------------------------------

TAVIK_PACK_FN(packRxLowBattAlert)
{
    const CDbRange range(PackField(xform, first));
    Am_Value value;
    if (!range.Valid() || !range.GetValue(value) || !(value.IsString() || value.IsNumber()))
        return Refuse(kRxLowBattPackFailText);
    if (value.IsString())
        return One(Am_Value(0));
    return One(Am_Value(static_cast<int>(std::trunc(value.AsDouble() / 5.0))));
}

TAVIK_UNPACK_FN(unpackRxLowBattAlert)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    if (v == 0)
        return One(Am_Value(kRangeOffText));
    return One(Am_Value(5 * v));
}

TAVIK_PACK_FN(packVolOffset)
{
    const int index = PackField(xform, first).Get(SLOT_LIST_INDEX).AsInt();
    if (index < 1 || index > static_cast<int>(std::size(kVolOffsetBytes)))
        return Refuse(kVolOffsetPackFailText);
    return One(Am_Value(kVolOffsetBytes[index - 1]));
}

TAVIK_UNPACK_FN(unpackVolOffset)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    for (std::size_t i = 0; i < std::size(kVolOffsetBytes); ++i)
        if (kVolOffsetBytes[i] == v)
            return One(Am_Value(static_cast<int>(i) + 1));
    return Refuse(kVolOffsetUnpackFailText, MB_OK | MB_ICONERROR);
}

TAVIK_PACK_FN(packKeypadCfg) { return PackKeypad(xform, first, false); }
TAVIK_PACK_FN(packMobileKeypadCfg) { return PackKeypad(xform, first, true); }
TAVIK_UNPACK_FN(unpackKeypadCfg) { return UnpackKeypad(entry, xform); }
TAVIK_UNPACK_FN(unpackMobileKeypadCfg) { return UnpackKeypad(entry, xform); }

TAVIK_UNPACK_FN(micGainUnpack)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    return One(Am_Value(v == 0 ? 25.5 : 1.5 * v));
}

TAVIK_UNPACK_FN(AccGainUnpack)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    return One(Am_Value(v == 0 ? 28.5 : 1.5 * v));
}

TAVIK_UNPACK_FN(EmerMicGainUnpack)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    if (v == 0 && CurrentModelCaps().portable == 1)
        return One(Am_Value(28.5));
    return One(Am_Value(1.5 * v));
}

// A gain that cannot be read fails the block (it would otherwise be stored
// as 0, a gain the user never chose).
TAVIK_PACK_FN(micGainPack)
{
    const CDbRange range(PackField(xform, first));
    Am_Value value;
    if (!range.Valid() || !range.GetValue(value) || !value.IsNumber())
        return Refuse(kMicGainPackFailText);
    return One(Am_Value(static_cast<int>(ScaleDoubleToInteger(value.AsDouble() / 1.5, 1.0))));
}

TAVIK_PACK_FN(RadCfgTxpowerPack)
{
    const double power = GetSlotDouble(xform ? xform->GetDbKey() : 0, first);
    const double s = 25.0 * std::sqrt(power > 0 ? power : 0.0);
    const int n = static_cast<int>(s);
    return One(Am_Value(s - n > 0.5 ? n + 1 : n));
}

TAVIK_UNPACK_FN(RadCfgTxpowerUnpack)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    const double q = static_cast<double>(v) * v / 625.0;
    const int n = static_cast<int>(std::floor(q));
    return One(Am_Value(q - n > 0.5 ? n + 1 : n));
}

// A text the model's branch does not offer (or no selection) is refused,
// so no code is invented for it.
TAVIK_PACK_FN(packOpnBoardType)
{
    const Am_Object field = PackField(xform, first);
    if (!dbIsObjectThere(kMdfPart).Valid() || !field.Valid())
        return Refuse(kOptnBoardPackFailText);
    const std::string text = field.Get(SLOT_VALUE).AsString();
    const OptnBoardBranch& branch = Branch();
    for (int i = 0; i < branch.count; ++i)
        if (text == branch.items[i].text)
            return One(Am_Value(branch.items[i].code));
    return Refuse(kOptnBoardPackFailText);
}

// A stored code the model reads as "Нет" is said once, since the next save
// writes 0 in its place.
TAVIK_UNPACK_FN(unpackOpnBoardType)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    if (v < 0 || v > 7)
        return Refuse(kOptnBoardUnpackFailText);
    const int index = Branch().indexOfCode[v];
    if (index == 1 && v != 0)
        win::MessageBox(kOptnBoardCodeDroppedText, {}, MB_OK | MB_ICONWARNING);
    return One(Am_Value(index));
}

TAVIK_PACK_FN(PackOppositeOfUI)
{
    const Am_Value value = PackField(xform, first).Get(SLOT_VALUE);
    return One(Am_Value(value.AsInt() == 1 ? 0 : 1));
}

TAVIK_UNPACK_FN(UnpackOppositeOfCp)
{
    return One(Am_Value(GetCgFieldValueChecked(entry, xform) == 1 ? 0 : 1));
}

bool isChannelSel4Applicable()
{
    const Am_Object buttons = DbPart(kCnvBtnPart);
    if (buttons.Get_Object(kMk3Short).Get(SLOT_VALUE).AsString() == ButtonText(IDS_BTN_CHANNEL_3, "Выбор канала 3"))
        return true;
    const Am_Object mk4 = buttons.Get_Object(kMk4Short);
    if (mk4.Valid() && mk4.Get(SLOT_VALUE).AsString() == ButtonText(IDS_BTN_CHANNEL_4, "Выбор канала 4"))
        mk4.Set(SLOT_VALUE, Am_Value(ButtonText(IDS_BTN_NONE, "Не назначено")));
    return false;
}
