// The button programming check: when a press is packed, tells the technician
// about a chosen function whose prerequisite the codeplug does not program
// (emergency activation, programmable buttons, an option board, a numeric
// keypad, voice storage, the call stack), and recommends programming the
// conventional and the JX top buttons alike for the emergency function. It
// only warns: the press is packed with the chosen function in every case.
#include "buttons/buttons.h"

#include "buttons/btn_lists.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <string>

namespace {

constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kRadCfgKeypadCfg = 4109;     // microphone keypad configuration (list)
constexpr Am_Slot_Key kRadCfgOptnBoardType = 4138; // option-board type (list)
constexpr Am_Slot_Key kSigCfgPart = 6401;
constexpr Am_Slot_Key kSigCfgCallStack = 6421;     // "Вкл. стека вызовов"
constexpr Am_Slot_Key kSigCfgEmerType = 6425;      // "Тип экстренного режима" (list)

const char kEmerOn[] = "Экстр. режим вкл.";
const char kEmerOff[] = "Экстр. режим выкл.";

// A field of a database part; null when the part or the field is absent.
Am_Object FieldOf(Am_Slot_Key part, Am_Slot_Key key)
{
    const Am_Object object = DbPart(part);
    return object.Valid() ? object.Get_Object(key) : Am_Object();
}

int ListIndexOf(Am_Slot_Key part, Am_Slot_Key key)
{
    const Am_Object field = FieldOf(part, key);
    return field.Valid() ? field.Get(SLOT_LIST_INDEX).AsInt() : 0;
}

Am_Value ValueOf(Am_Slot_Key part, Am_Slot_Key key)
{
    const Am_Object field = FieldOf(part, key);
    return field.Valid() ? field.Get(SLOT_VALUE) : Am_Value();
}

std::string TextOf(Am_Slot_Key part, Am_Slot_Key key)
{
    const Am_Value value = ValueOf(part, key);
    return value.IsString() ? value.AsString() : std::string();
}

int IntOf(Am_Slot_Key part, Am_Slot_Key key)
{
    const Am_Value value = ValueOf(part, key);
    return value.Valid() ? value.AsInt() : 0;
}

// What the rest of the codeplug programs, read at the call.
struct Programmed {
    bool emergency;
    bool optionBoard;
    bool numericKeypad;
    bool programmableButtons;
    bool voiceStorage;
    bool callStack;
};

Programmed ReadProgrammed()
{
    const int emerType = ListIndexOf(kSigCfgPart, kSigCfgEmerType);
    const std::string board = TextOf(kRadCfgPart, kRadCfgOptnBoardType);
    const int keypad = ListIndexOf(kRadCfgPart, kRadCfgKeypadCfg);
    const bool mainErgo = ModelIsMainErgo();
    Programmed p;
    p.emergency = emerType > 1 && ModelHasEmerMode();
    p.optionBoard = board != "Нет";
    p.numericKeypad = keypad == 2 || mainErgo || ModelIsPreferredErgo();
    p.programmableButtons = mainErgo || keypad > 1;
    p.voiceStorage = board == "Голосовая память" || board == "Продвин. и голосовая память" || mainErgo;
    p.callStack = IntOf(kSigCfgPart, kSigCfgCallStack) != 0;
    return p;
}

void ShowOk(const std::string& text) { win::MessageBox(text, {}, MB_OK); }

// The emergency recommendation: the conventional and the JX top buttons
// should carry the same functions.
void RecommendSameEmergencyButtons(int location)
{
    const ModelCaps& caps = CurrentModelCaps();
    if (caps.ltrCapable == 0 || (caps.zuvCnvCapable == 0 && caps.zuvLtrCapable == 0) || caps.portable != 1)
        return;
    const bool same = TextOf(LTRBTN_OBJ, 4502) == TextOf(CNVBTN_OBJ, 4402) &&
                      TextOf(LTRBTN_OBJ, 4503) == TextOf(CNVBTN_OBJ, 4403);
    if (same)
        return;
    std::string where = FormatBtnLocationText(location);
    std::string set = where.find("Конвенциональн") != std::string::npos ? "Конвенциональн." : "Транкинг JX ";
    std::string plain;
    for (char c : where)
        if (c != ',')
            plain += c;
    const std::size_t top = plain.find("Верх");
    set += top == std::string::npos ? plain : plain.substr(top);
    ShowOk("Рекомендуется, чтобы конвенциональные кнопки и кнопки транкинга JX\n"
           "были запрограммированы на одну и ту же экстренную кнопку. В настоящее время только\n" +
           set + "запрограммирована для экстренного режима.");
}

} // namespace

std::string FormatBtnLocationText(int location)
{
    static const char* const kPresses[] = {
        "Верхняя кнопка (коротк. нажатие), ",
        "Верхняя кнопка (длит. нажатие), ",
        "Боковая кнопка 1 (верхн., коротк. нажатие), ",
        "Боковая кнопка 1 (верхн., длит. нажатие), ",
        "Боковая кнопка 2 (средн., коротк. нажатие), ",
        "Боковая кнопка 2 (средн., длит. нажатие), ",
        "Боковая кнопка 3 (нижн., коротк. нажатие), ",
        "Боковая кнопка 3 (нижн., длит. нажатие), ",
        "Передняя кнопка P1 (коротк. нажатие), ",
        "Передняя кнопка P1 (длит. нажатие), ",
        "Передняя кнопка P2 (коротк. нажатие), ",
        "Передняя кнопка P2 (длит. нажатие), ",
        "Передняя кнопка P3 (коротк. нажатие), ",
        "Передняя кнопка P3 (длит. нажатие), ",
    };
    if (location < kBtnLocationCnvFirst || location > kBtnLocationLtrLast)
        return {};
    const bool ltr = location > kBtnLocationCnvLast;
    const int press = location - (ltr ? kBtnLocationLtrFirst : kBtnLocationCnvFirst);
    return std::string(ltr ? "В LTR " : "В Конвенциональн. ") + kPresses[press];
}

bool CheckBtnFcnProgrammed(const std::string& function, int location)
{
    const Programmed p = ReadProgrammed();
    if (function == kEmerOn)
        RecommendSameEmergencyButtons(location);

    struct Row {
        const char* functions[4];
        bool programmed;
        const char* suffix;
    };
    const Row rows[] = {
        {{kEmerOn, kEmerOff}, p.emergency, " выбрано, но активация экстренного режима не задана.  "},
        {{"Вкл./выкл. блокировки клавиатуры"}, p.programmableButtons, " выбрано, но программируемые кнопки не заданы.  "},
        {{"Функц. плата вкл./выкл."}, p.optionBoard, " выбрано, но Функц. плата не задана.  "},
        {{"Телефонный режим", "Быстрый набор (память)", "Интерконнект LTR"},
         p.numericKeypad,
         " выбрано, но цифровая клавиатура не задана.  "},
        {{"Запись в голосовую память", "Удаление из  голос. памяти", "Воспроизведение из голос. памяти",
          "Заверш. воспр. из голос. памяти"},
         p.voiceStorage,
         " выбрано, но Функц. плата голосовой памяти не задана.  "},
        {{"Стек вызовов"}, p.callStack, " выбрано, опция активации стека вызовов не выбрана.  "},
    };
    for (const Row& row : rows) {
        bool matches = false;
        for (const char* f : row.functions)
            matches = matches || (f && function == f);
        if (!matches)
            continue;
        if (!row.programmed)
            ShowOk(FormatBtnLocationText(location) + function + row.suffix);
        break;
    }
    return true;
}
