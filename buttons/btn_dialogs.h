// The geometry shared by the dialog templates of the button and menu pages:
// a page, and button groups of a short-press and a long-press row (a label
// at the left, a drop-down list to its right).
#pragma once

#include "platform/win/resources.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace btndlg {

constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_CONTEXTHELP | DS_SETFONT;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

inline constexpr char kShort[] = "Короткое нажатие:";
inline constexpr char kLong[] = "Длительное нажатие:";

constexpr int kBoxX = 7;
constexpr int kLabelX = 15;
constexpr int kLabelW = 78;
constexpr int kComboX = 96;
constexpr int kComboW = 180;
constexpr int kBoxW = kComboX + kComboW + 8 - kBoxX;
constexpr int kBoxH = 46;
constexpr int kBoxGap = 4;
constexpr int kPageW = kBoxX + kBoxW + 7;

inline win::DialogTemplate Page(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.style = kPageStyle;
    t.items = std::move(items);
    return t;
}

// One row: its label and its list.
inline void Row(std::vector<win::DialogItem>& items, const char* label, int labelId, int comboId, int y)
{
    items.push_back(win::dlg::Label(label, labelId, kLabelX, y + 2, kLabelW, 8));
    items.push_back(win::dlg::Combo(comboId, kComboX, y, kComboW, 120, kDropList));
}

// One button: a group box holding its short-press row above its long-press
// row (ids: label, list of each row).
struct Button {
    const char* title;
    int groupId;
    const char* firstLabel;
    int firstLabelId;
    int firstCombo;
    const char* secondLabel;
    int secondLabelId;
    int secondCombo;
};

inline std::vector<win::DialogItem> Buttons(int top, std::initializer_list<Button> buttons)
{
    std::vector<win::DialogItem> items;
    int y = top;
    for (const Button& b : buttons) {
        items.push_back(win::dlg::GroupBox(b.title, b.groupId, kBoxX, y, kBoxW, kBoxH));
        Row(items, b.firstLabel, b.firstLabelId, b.firstCombo, y + 12);
        Row(items, b.secondLabel, b.secondLabelId, b.secondCombo, y + 28);
        y += kBoxH + kBoxGap;
    }
    return items;
}

inline int Height(int top, int buttons) { return top + buttons * (kBoxH + kBoxGap) + 3; }

// The knob row and the top button's group: the first page of both portable
// button windows (ids: knob label and list, group, short and long rows).
inline std::vector<win::DialogItem> KnobAndTopButton(int knobLabel, int knobCombo, int group, int shortLabel,
                                                     int shortCombo, int longLabel, int longCombo)
{
    std::vector<win::DialogItem> items;
    items.push_back(win::dlg::Label("Поворотная ручка:", knobLabel, kLabelX, 12, kLabelW, 8));
    items.push_back(win::dlg::Combo(knobCombo, kComboX, 10, kComboW, 120, kDropList));
    for (win::DialogItem& item :
         Buttons(30, {{"Верхняя кнопка", group, kShort, shortLabel, shortCombo, kLong, longLabel, longCombo}}))
        items.push_back(std::move(item));
    return items;
}

} // namespace btndlg
