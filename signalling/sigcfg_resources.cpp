// Dialog templates and texts of the signalling-configuration window.
#include "platform/win/resources.h"
#include "signalling/sigcfg_windows.h"

namespace {

using namespace win::dlg;
using win::IDC_STATIC;

// Registers the tab texts and the four dialog templates of the signalling configuration, laid out
// in dialog units. Small helpers fill in a template and a drop-down list, and shared style
// constants keep the pages alike. The control ids are the link to the binding table of the pages:
// a control renumbered or removed here must be changed there too. Registration does not depend on
// the model; whether a page is shown is decided when the sheet is built.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;   // 0x40c00040
// Adds 0x2000 to the page style; the tone and emergency pages use it, the general and message
// pages do not.
constexpr DWORD kControlPageStyle = kPageStyle | DS_CONTEXTHELP;   // 0x40c02040
// Comes to 0x00810080. ES_AUTOHSCROLL lets the text scroll inside the narrow boxes, which would
// otherwise stop accepting characters at the right edge.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Owner-drawn drop-down lists with strings (0x213).
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

// Takes the items by value and moves them into the template. Template members not assigned here
// keep their defaults.
win::DialogTemplate Page(UINT id, const char* caption, int cx, int cy, DWORD style,
                         std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.style = style;
    t.items = std::move(items);
    return t;
}

// For a drop-down list cy covers the opened list too, not just the closed box. 9798 starts at y 22
// with height 70 and so reaches 92, across the edits at 42, 60 and 78, but covers them only while
// open.
win::DialogItem DropList(int id, int x, int y, int cx, int cy) { return Combo(id, x, y, cx, cy, kDropList); }

} // namespace

void RegisterSigCfgWindowResources()
{
    // These texts are separate from the template captions below, so a wording change has to be
    // made in both places. They already differ in one case: 2254 has spaces around the slash, the
    // caption of the message page has none.
    win::RegisterStrings({
        {9156, "Общ."},
        {9180, "Тон идентификации вызова"},
        {9030, "Экстренный режим"},
        {2254, "Сообщение / Статус"},
    });

    // Each spin button sits flush against its edit: 9734 starts at x 270 and is 30 wide, so 9735
    // starts at 300. Labels lie 2 units below the top of their edit so that the texts line up. The
    // group box spans y 7 to 65 and encloses the three encoding check boxes, the last of which
    // ends at 58. The two remote-monitoring boxes on the right belong to 7700, unlike the rest of
    // the page.
    win::RegisterDialog(Page(IDD_SIGCFG_GEN, "Общ.", 317, 153, kPageStyle,
                             {
                                 GroupBox("Кодирование", 2338, 7, 7, 140, 58),
                                 CheckBox("Оповещение о вызове", 9796, 14, 20, 126, 10),
                                 CheckBox("Rindo", 9795, 14, 34, 126, 10),
                                 CheckBox("Проверка радиостанции", 9797, 14, 48, 126, 10),
                                 Label("Таймер меню Радиовызов (с):", 2339, 155, 12, 114, 8),
                                 Edit(9734, 270, 10, 30, 12, kEdit),
                                 Spin(9735, 300, 10, 10, 12),
                                 Label("Таймер автосброса (с):", 2343, 155, 30, 114, 8),
                                 Edit(9736, 270, 28, 30, 12, kEdit),
                                 Spin(9737, 300, 28, 10, 12),
                                 Label("Таймер вежливого ожидания (с):", 2340, 155, 48, 114, 8),
                                 Edit(9729, 270, 46, 30, 12, kEdit),
                                 Spin(9731, 300, 46, 10, 12),
                                 CheckBox("Базовый Rindo ", 2411, 14, 76, 126, 10),
                                 CheckBox("Стек вызовов", 2412, 14, 90, 126, 10),
                                 CheckBox("Значок стека вызовов", 2413, 14, 104, 126, 10),
                                 CheckBox("Дистанционный мониторинг", 9799, 155, 76, 150, 10),
                                 CheckBox("Экстр. дистанционный мониторинг", 9801, 155, 90, 155, 10),
                             }));

    // The second list reaches y 132 on a page only 114 high. This does not cut it off, because the
    // opened part of a combo box is a popup window that may extend past the page.
    win::RegisterDialog(Page(IDD_SIGCFG_TONE, "Тон идентификации вызова", 238, 114, kControlPageStyle,
                             {
                                 Label("Тон идентиф. оповещ. о вызове:", 2341, 10, 14, 122, 8),
                                 DropList(9724, 135, 12, 92, 100),
                                 Label("Тон идентификации Rindo:", 2342, 10, 34, 122, 8),
                                 DropList(9738, 135, 32, 92, 100),
                             }));

    // The left column ends at x 182 and the right one starts at 185, so a wider control on the
    // left would run into the group box. That box spans y 7 to 111 and holds the revert
    // personality, its alias, the group and the two sticky check boxes; the controls below it are
    // the 7700 fields. Two lists carry the same label text but different fields: 9798 edits the
    // emergency type of 6401, 9822 the mode of 7700. 9730 has no spin button, in keeping with its
    // plain edit row.
    win::RegisterDialog(Page(IDD_SIGCFG_EMER, "Экстренный режим", 395, 242, kControlPageStyle,
                             {
                                 Label("Тип экстренного режима:", 2333, 10, 12, 90, 8),
                                 DropList(9798, 10, 22, 166, 70),
                                 Label("Посылки при занятом канале:", 2334, 10, 44, 120, 8),
                                 Edit(9725, 132, 42, 34, 12, kEdit),
                                 Spin(9726, 166, 42, 10, 12),
                                 Label("Посылки при свободном канале:", 2335, 10, 62, 120, 8),
                                 Edit(9727, 132, 60, 34, 12, kEdit),
                                 Spin(9728, 166, 60, 10, 12),
                                 Label("Длительность длит. нажатия (с):", 2344, 10, 80, 120, 8),
                                 Edit(9732, 132, 78, 34, 12, kEdit),
                                 Spin(9733, 166, 78, 10, 12),
                                 Label("Длительность откр. микрофона (с):", 2347, 10, 98, 122, 8),
                                 Edit(9747, 132, 96, 34, 12, kEdit),
                                 Spin(9748, 166, 96, 10, 12),
                                 CheckBox("Вспомогательный тон", 9743, 10, 118, 86, 10),
                                 CheckBox("Оповещение", 9745, 98, 118, 80, 10),
                                 CheckBox("СД-индикатор", 9744, 10, 132, 86, 10),
                                 CheckBox("Оповещение о подтв.", 9746, 98, 132, 84, 10),
                                 CheckBox("Экстренный фильтр функц. платы", 9892, 10, 146, 170, 10),
                                 GroupBox("Экстренный базовый канал", 2346, 185, 7, 203, 104),
                                 Label("Персональность:", 2337, 192, 22, 100, 8),
                                 DropList(9820, 295, 20, 86, 100),
                                 Label("Псевдоним персональности:", 2336, 192, 40, 100, 8),
                                 DropList(9821, 295, 38, 86, 100),
                                 Label("Группа:", 9860, 192, 58, 100, 8),
                                 DropList(9823, 295, 56, 86, 100),
                                 CheckBox("Закрепленный баз. канал", 9741, 192, 76, 180, 10),
                                 CheckBox("Оповещение закрепл. баз. канала", 9742, 192, 92, 180, 10),
                                 Label("Циклы передачи:", 2348, 192, 124, 112, 8),
                                 Edit(9749, 306, 122, 34, 12, kEdit),
                                 Spin(9751, 340, 122, 10, 12),
                                 Label("Задержка циклов передачи (с):", 2349, 192, 142, 112, 8),
                                 Edit(9753, 306, 140, 34, 12, kEdit),
                                 Spin(9755, 340, 140, 10, 12),
                                 Label("Тип экстренного режима:", 2338, 192, 160, 112, 8),
                                 DropList(9822, 306, 158, 82, 60),
                                 CheckBox("Вкл. PTT ID", 9757, 192, 178, 100, 10),
                                 Label("PTT ID:", 2339, 192, 196, 112, 8),
                                 Edit(9730, 306, 194, 34, 12, kEdit),
                             }));

    // Two check boxes read the same and are told apart only by their group box: 2392 is for
    // messages, 2395 for status. Moving either to the other box would mislead the user, since the
    // binding follows the id and not the position. The boxes end at y 59 and 116, which leaves 7
    // units below the second on the 123-high page.
    win::RegisterDialog(Page(IDD_SIGCFG_MSG_STATUS, "Сообщение/Статус", 222, 123, kPageStyle,
                             {
                                 GroupBox("Сообщение", 2398, 7, 7, 208, 52),
                                 CheckBox("Кодирование", 2392, 14, 20, 120, 10),
                                 Label("Тон идентификации:", 2394, 14, 38, 80, 8),
                                 DropList(2393, 100, 36, 100, 100),
                                 GroupBox("Статус", 2397, 7, 64, 208, 52),
                                 CheckBox("Кодирование", 2395, 14, 78, 120, 10),
                                 CheckBox("Статус при вкл. питания", 2396, 14, 94, 150, 10),
                             }));
}
