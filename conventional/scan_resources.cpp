// Dialog templates and texts of the scan-list window.
#include "conventional/scan_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;

// WS_CHILD is needed because each page is hosted inside the sheet window and is not a window of
// its own.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// ES_NUMBER is not set, so the edit control itself accepts other characters and relies on the
// binding to keep them out.
constexpr DWORD kNumberEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;   // the binding masks digits

// Gives the pages of the sheet one common size, 270 by 174 dialog units, so item coordinates are
// planned against that area. A group box at x 7 with width 256 ends at 263 and leaves 7 units on
// the right.
win::DialogTemplate Page(UINT id, const char* caption, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = 270;
    t.cy = 174;
    t.style = kPageStyle;
    t.items = std::move(items);
    return t;
}

} // namespace

void RegisterScanWindowResources()
{
    // 9538 and 9678 carry the same text but have separate uses: 9538 is the caption of the window,
    // 9678 the tab title of the member page. Changing one does not change the other.
    win::RegisterStrings({
        {9536, "Сканирование - общ."},
        {9537, "Конф. передачи при сканировании"},
        {9538, "Список сканирования"},
        {9539, "Сканирование - дополнит."},
        {9678, "Список сканирования"},
    });

    // The control ids must match those given to the representations in RegisterScanWinReps. The
    // interval, for example, is label 6068, edit 6041 and spin 6069, and the spin starts at x 178,
    // where the edit ends (128 + 50).
    win::RegisterDialog(Page(IDD_SCAN_GEN, "Общ.",
                             {
                                 GroupBox("Приоритет", 6077, 7, 7, 256, 64),
                                 CheckBox("Приоритет 1 (1-й пункт списка скан.)", 6065, 15, 20, 200, 10),
                                 CheckBox("Приоритет 2 (2-й пункт списка скан.) ", 6067, 15, 34, 200, 10),
                                 Label("Интервал пров. приор. (мс):", 6068, 15, 52, 110, 8),
                                 Edit(6041, 128, 50, 50, 12, kNumberEdit),
                                 Spin(6069, 178, 50, 10, 12),
                                 GroupBox("Опции", 6076, 7, 76, 256, 90),
                                 Label("Тип сканирования по Ekto:", 6070, 15, 90, 200, 8),
                                 Combo(6044, 15, 100, 200, 70),
                                 CheckBox("Удаление мешающего канала", 6071, 15, 120, 200, 10),
                                 CheckBox("Прогр. пользователем", 6048, 15, 134, 200, 10),
                                 CheckBox("Блокировка сканирования по Ekto", 6045, 15, 148, 200, 10),
                             }));

    // The alias edit 2378 is read-only, so it shows the name but takes no typing. The combo
    // heights of 90 include the dropped-down list, which is why they reach past the controls
    // below.
    win::RegisterDialog(Page(IDD_SCAN_TXCFG, "Конфигурация передачи",
                             {
                                 GroupBox("Назначенный канал передачи", 6078, 7, 7, 256, 72),
                                 Label("Имя (Псевдоним):", 6081, 15, 24, 70, 8),
                                 Edit(2378, 90, 22, 110, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP),
                                 Label("Персональность:", 6082, 15, 42, 70, 8),
                                 Combo(6059, 90, 40, 110, 90),
                                 Label("Группа:", 6083, 15, 60, 70, 8),
                                 Combo(6057, 90, 58, 110, 90),
                                 CheckBox("Ответ на активном канале", 6036, 15, 88, 200, 10),
                             }));

    // Both spins touch their edits: 170 + 50 = 220 and 100 + 50 = 150. Moving or widening an edit
    // means moving its spin as well.
    win::RegisterDialog(Page(IDD_SCAN_ADV, "Дополнит.",
                             {
                                 Label("Время поиска активности при скан. JX (мс):", 6072, 7, 14, 160, 8),
                                 Edit(6054, 170, 12, 50, 12, kNumberEdit),
                                 Spin(6040, 220, 12, 10, 12),
                                 GroupBox("Сигналинг", 6079, 7, 34, 256, 56),
                                 Label("Тип:", 6073, 15, 50, 80, 8),
                                 Combo(6035, 100, 48, 155, 70),
                                 Label("Время ожидания (мс):", 6074, 15, 70, 80, 8),
                                 Edit(6052, 100, 68, 50, 12, kNumberEdit),
                                 Spin(6038, 150, 68, 10, 12),
                             }));

    // The template has no items because the member grid, a dialog of its own, fills this page.
    win::RegisterDialog(Page(IDD_SCAN_MEMBERS, "Список", {}));
}
