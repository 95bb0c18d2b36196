// Dialog templates and texts of the radio-information window.
#include "identity/radinfo_windows.h"
#include "platform/win/resources.h"

namespace {

using namespace win::dlg;
using win::IDC_STATIC;

// Registers the tab texts and the four dialog templates of the radio-information window. Each
// template is built by Page, which gives them all one style, and lists labels and edits at fixed
// positions in dialog units. The edit ids are the link to the data: the control table in
// radinfo_winreps.cpp maps the same ids to fields, and the pages bind by that table. An id changed
// here must therefore change there too.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// ES_READONLY blocks typing but still lets the user select and copy the text, and WS_TABSTOP keeps
// the edit reachable from the keyboard.
constexpr DWORD kReadOnlyEdit = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
// Differs from kReadOnlyEdit only in lacking ES_READONLY, so the user can type a value.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Takes the items by value so that they can be moved into the template instead of copied again.
win::DialogTemplate Page(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items)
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

} // namespace

void RegisterRadInfoWindowResources()
{
    // RegisterRadInfoWinReps uses these ids as the tab names of its page representations.
    win::RegisterStrings({
        {9125, "Общ."},
        {9126, "Учетная информация"},
        {9248, "Инф. о радиост. - Диапазон частот"},
        {2711, "Мощность передачи"},
    });

    // Rows are 18 units apart, and each label sits 2 units below the top of its edit so that the
    // two texts line up.
    win::RegisterDialog(Page(IDD_RADINFO_GEN, "Общ.", 230, 76,
                             {
                                 Label("Номер модели:", IDC_STATIC, 10, 12, 80, 8),
                                 Edit(2287, 95, 10, 120, 12, kReadOnlyEdit),
                                 Label("Серийный номер:", IDC_STATIC, 10, 30, 80, 8),
                                 Edit(2291, 95, 28, 120, 12, kReadOnlyEdit),
                                 Label("Версия микро-ПО:", IDC_STATIC, 10, 48, 80, 8),
                                 Edit(2412, 95, 46, 120, 12, kReadOnlyEdit),
                             }));

    // These eight edits show formula results, so they are read-only. The ids do not follow one
    // pattern: 9813 is the original source and 9812 the latest, while 9810 is the original time
    // and 9811 the latest. The upper boxes end at 119 and 285 and the date box at 7 + 278 = 285,
    // which leaves a margin of 7 on the page width of 292.
    win::RegisterDialog(Page(IDD_RADINFO_TRACK, "Учетная информация", 292, 148,
                             {
                                 GroupBox("Версия блока параметров", IDC_STATIC, 7, 7, 112, 52),
                                 Label("Исходный:", IDC_STATIC, 15, 22, 44, 8),
                                 Edit(2288, 62, 20, 48, 12, kReadOnlyEdit),
                                 Label("Последн.:", IDC_STATIC, 15, 40, 44, 8),
                                 Edit(2294, 62, 38, 48, 12, kReadOnlyEdit),
                                 GroupBox("Источник программирования", IDC_STATIC, 125, 7, 160, 52),
                                 Label("Исходный:", IDC_STATIC, 133, 22, 44, 8),
                                 Edit(9813, 180, 20, 98, 12, kReadOnlyEdit),
                                 Label("Последн.:", IDC_STATIC, 133, 40, 44, 8),
                                 Edit(9812, 180, 38, 98, 12, kReadOnlyEdit),
                                 GroupBox("Дата программирования", IDC_STATIC, 7, 64, 278, 78),
                                 GroupBox("Исходный", IDC_STATIC, 14, 76, 128, 58),
                                 Label("Дата:", IDC_STATIC, 22, 92, 30, 8),
                                 Edit(2289, 56, 90, 78, 12, kReadOnlyEdit),
                                 Label("Время:", IDC_STATIC, 22, 112, 30, 8),
                                 Edit(9810, 56, 110, 78, 12, kReadOnlyEdit),
                                 GroupBox("Последн.", IDC_STATIC, 150, 76, 128, 58),
                                 Label("Дата:", IDC_STATIC, 158, 92, 30, 8),
                                 Edit(2292, 192, 90, 78, 12, kReadOnlyEdit),
                                 Label("Время:", IDC_STATIC, 158, 112, 30, 8),
                                 Edit(9811, 192, 110, 78, 12, kReadOnlyEdit),
                             }));

    // Both band limits are display only, unlike the power limits of the next template.
    win::RegisterDialog(Page(IDD_RADINFO_BAND, "Диапазон частот", 230, 58,
                             {
                                 Label("Нижняя граница (МГц):", IDC_STATIC, 10, 12, 100, 8),
                                 Edit(9814, 115, 10, 80, 12, kReadOnlyEdit),
                                 Label("Верхняя граница (МГц):", IDC_STATIC, 10, 30, 100, 8),
                                 Edit(9815, 115, 28, 80, 12, kReadOnlyEdit),
                             }));

    // Registered for every model; whether the page appears is decided where the sheet and its
    // representation are built. These are the only edits of the window that accept typing.
    win::RegisterDialog(Page(IDD_RADINFO_TXPOWER, "Мощность передачи", 230, 58,
                             {
                                 Label("Мин. мощность передачи (Вт):", IDC_STATIC, 10, 12, 120, 8),
                                 Edit(4046, 135, 10, 60, 12, kEdit),
                                 Label("Макс. мощность передачи (Вт):", IDC_STATIC, 10, 30, 120, 8),
                                 Edit(4047, 135, 28, 60, 12, kEdit),
                             }));
}
