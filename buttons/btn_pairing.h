// The formulas that give a portable button's two presses their function lists
// and keep the two presses consistent, shared by the conventional and the JX
// buttons.
//
// Each press field carries a list formula (slot 906) and an index formula
// (slot 907). The list formula builds the functions this radio offers on the
// press and keeps the chosen function selected in the new list (a function no
// longer offered gives way to the press's fallback). The index formula of one
// press follows the other press: five functions come in long/short pairs, so
// choosing one member pulls its partner onto the other press; "Настройка
// громкости", "Индикатор аккумулятора" and, on front button 2, "Предыдущ.
// канал/группа или зона" take the whole button; a press whose partner is gone
// falls back to "Не назначено". The press edited last wins, and after both
// formulas have run once more nothing changes.
#pragma once

#include "platform/am/am.h"

#include <initializer_list>
#include <string>

// Function texts the rules compare (exactly, blanks included).
inline constexpr const char kBtnNone[] = "Не назначено";
inline constexpr const char kBtnEmerOn[] = "Экстр. режим вкл.";
inline constexpr const char kBtnEmerOff[] = "Экстр. режим выкл.";
inline constexpr const char kBtnSirenOn[] = "Экстр. сирена вкл.";
inline constexpr const char kBtnSirenOff[] = "Экстр. сирена выкл.";
inline constexpr const char kBtnMonitor[] = "Мониторинг";
inline constexpr const char kBtnContMonitor[] = "Непрерывный мониторинг";
inline constexpr const char kBtnVolume[] = "Настройка громкости";
inline constexpr const char kBtnBattery[] = "Индикатор аккумулятора";
inline constexpr const char kBtnScan[] = "Сканирование вкл./выкл.";
inline constexpr const char kBtnNuisance[] = "Удаление мешающего канала";
inline constexpr const char kBtnRecord[] = "Запись в голосовую память";
inline constexpr const char kBtnPlay[] = "Воспроизведение из голос. памяти";

// String ids of the rules.
constexpr unsigned IDS_BTN_NONE = 32000;       // "Не назначено"
constexpr unsigned IDS_BTN_PREVIOUS = 32102;   // "Предыдущ. канал/группа или зона"

enum class BtnMode { Cnv, Ltr };
enum class BtnPress { Short, Long };

// One programmable button: its two press fields and how its formulas behave.
struct BtnDef {
    BtnMode mode;
    Am_Slot_Key shortKey;
    Am_Slot_Key longKey;
    int kind;                  // BtnKind handed to the builders
    bool front2;               // front button 2: "Предыдущ. канал/группа или зона"
    bool emergencyFromModel;   // emergency availability from the model capabilities
                               // (untracked), else from the model properties' mode
    bool consumesUnpacked;     // the list formula selects the press's unpacked text
    const char* shortFallback; // what a press whose function is not offered shows
    const char* longFallback;
    bool monitorRules;         // "Мониторинг" / "Непрерывный мониторинг" pair and take the button
    bool contMonitorRule;      // a long "Непрерывный мониторинг" pulls "Мониторинг" onto the short press
};

// A button of the mode: its presses shortKey and shortKey + 1, the kind
// handed to the builders. Conventional: the top button takes the model's
// emergency mode, selects its unpacked functions and falls back to
// "Индикатор аккумулятора" / "Непрерывный мониторинг"; the side and front
// buttons take the model properties' emergency mode and fall back to "Не
// назначено" (their unpacked functions are selected after open). JX: every
// button takes the model properties' emergency mode and selects its unpacked
// functions; the top short press falls back to "Индикатор аккумулятора",
// every other press to "Не назначено".
constexpr BtnDef MakeBtnDef(BtnMode mode, Am_Slot_Key shortKey, int kind, bool front2 = false)
{
    const bool top = kind == 0;
    const bool cnv = mode == BtnMode::Cnv;
    return BtnDef{mode,
                  shortKey,
                  static_cast<Am_Slot_Key>(shortKey + 1),
                  kind,
                  front2,
                  cnv && top,
                  !cnv || top,
                  top ? kBtnBattery : kBtnNone,
                  cnv && top ? kBtnContMonitor : kBtnNone,
                  cnv,
                  cnv};
}

// The formulas of one press of a button.
Am_Formula MakeBtnListFormula(const BtnDef& button, BtnPress press, const char* name);
Am_Formula MakeBtnIndexFormula(const BtnDef& button, BtnPress press, const char* name);

// Defines the four formulas of a button under the names the document
// installs: <word>ShortPressCreateList, <word>LongPressCreateList,
// get<word>ShortPressIndexFromLongPress, get<word>LongPressIndexFromShortPress.
#define DEFINE_BTN_FORMULAS(word, button)                                                      \
    Am_Formula word##ShortPressCreateList =                                                   \
        MakeBtnListFormula(button, BtnPress::Short, #word "ShortPressCreateList");            \
    Am_Formula word##LongPressCreateList =                                                    \
        MakeBtnListFormula(button, BtnPress::Long, #word "LongPressCreateList");              \
    Am_Formula get##word##ShortPressIndexFromLongPress =                                      \
        MakeBtnIndexFormula(button, BtnPress::Short, "get" #word "ShortPressIndexFromLongPress"); \
    Am_Formula get##word##LongPressIndexFromShortPress =                                      \
        MakeBtnIndexFormula(button, BtnPress::Long, "get" #word "LongPressIndexFromShortPress");

// The function list a press offers, with the two availability flags read
// from the model properties of the database self belongs to (through cc).
Am_Value_List BuildBtnPressList(Am_Constraint_Context& cc, const Am_Object& self, const BtnDef& button,
                                BtnPress press);

// ---- Code tables kept on a button object (part 4400 or 4500)
Am_Value_List BtnCodeTable(Am_Slot_Key partKey);
std::string BtnCodeText(Am_Slot_Key partKey, int code);
int BtnCode(Am_Slot_Key partKey, const std::string& text);

// ---- Helpers of the two button databases
// The knob choices, chosen from the model capabilities; fourItems tells
// whether the four-item form was chosen.
Am_Value_List MakeKnobList(bool& fourItems);
// A value list of texts; an item given by a string id (text null) is the
// string-table text of the id, loaded at the call.
struct BtnText {
    const char* text;
    unsigned id;
};
Am_Value_List MakeTextList(std::initializer_list<BtnText> items);
// A list a press field holds until its formulas are attached: the items
// given, then those every such list ends with (the voice memory, play on a
// short press and record on a long one, the light, the three string-table
// items and the zone).
Am_Value_List MakeInitialPressList(bool longPress, std::initializer_list<BtnText> items);
// One row of a builder's table: the long-press items, the short-press items
// (empty: the row has none for that press), offered when on holds.
struct BtnListRow {
    bool on;
    std::initializer_list<BtnText> longItems;
    std::initializer_list<BtnText> shortItems;
};
// The items of the rows that are on, in order.
Am_Value_List MakeRowList(bool longPress, std::initializer_list<BtnListRow> rows);
// Appends the rows the conventional and the JX press lists end with, those
// the model decides: main Ergo, display, home channel, call alert and Rindo
// encoding.
void AppendBtnModelRows(Am_Value_List& list, bool longPress);

constexpr int kBtnFieldCount = 15;   // the knob and the fourteen presses
struct BtnControl {
    unsigned ctrlId;
    unsigned dialogId;
};
struct BtnFieldInit {
    Am_Value_List list;
    int index;
};
// Names the part key and its fifteen fields (part + 1 .. part + 15): the text
// of groupId, then "-" and the name of the knob or press.
void RegisterBtnObjectSlotKeys(Am_Slot_Key partKey, unsigned groupId);
// A button object: a value holder with the fifteen list fields part + 1 ..
// part + 15, each tied to its control in window windowId; with the
// four-item knob form the knob is not editable (802 false); side button 3
// (part + 8, part + 9) does not apply on a radio with AOBA support; the code
// table is kept on the holder.
Am_Object MakeBtnObject(const char* name, Am_Slot_Key partKey, unsigned windowId,
                        const BtnControl (&controls)[kBtnFieldCount], const BtnFieldInit (&fields)[kBtnFieldCount],
                        bool fourItemKnob, const Am_Value_List& codeTable);
