// Dialog templates, texts and the accelerator of the JX personality window.
#include "ltr/ltrper_windows.h"

#include "ltr/ltr_resources.h"
#include "platform/win/resources.h"

namespace {

using namespace win::dlg;

// Builds and registers what the personality window loads by id: its texts, eight page templates
// and one keyboard accelerator. Small helpers give the pages a common size and style, and one
// public function fills the templates and registers them. The control and string ids are shared
// with the window representations, which bind to the same numbers, so an id changed here must
// change there too. RegisterLTRPerWinReps runs this registration before it builds those
// representations.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;

// Takes the items by value so a braced list can be passed straight in, then moves them into the
// template. An empty list is valid and gives a page with no controls of its own.
win::DialogTemplate Page(UINT id, const char* caption, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    // Dialog units, shared by the pages, so controls must fit inside 290 by 190: on the site page
    // the right-hand check boxes end at 145 + 140 = 285 and the last one at 170 + 10 = 180.
    t.cx = 290;
    t.cy = 190;
    t.style = kPageStyle;
    t.items = std::move(items);
    return t;
}

// Works on its own copy of the item, so it can wrap a Label or Combo call inside a list; id and
// position stay as given.
win::DialogItem Hidden(win::DialogItem item)
{
    item.hidden = true;
    return item;
}

} // namespace

void RegisterLTRPerWindowResources()
{
    RegisterLtrStrings();
    // Texts 9487 to 9493 and 9865 name the pages in RegisterLTRPerWinReps and are repeated as
    // template captions below, so renaming a page means changing both.
    win::RegisterStrings({
        {9487, "Доступ к сайту"},
        {9488, "ID групп"},
        {9489, "Опции группы"},
        {9490, "Список универсальных ID"},
        {9491, "Сигналинг"},
        {9492, "Сканирование"},
        {9493, "Телефон"},
        {9865, "Баз. канал данных"},
        {9300, "Система сигналинга приема"},
        {9301, "Система сигналинга передачи"},
        {9314, "Указатель списка скан."},
        {9315, "Указатель тел. системы"},
        {9449, "Указатель списка унив. ID"},
        {2713, "Вкл. сигналинга"},
        {2714, "ШП для сигналинга"},
        {2721, "Неприор. автосканирование групп "},
        {9859, "Псевдоним зоны баз. канала данных"},
        {9860, "Зона баз. канала данных"},
        {9861, "Псевдоним баз. канала данных"},
        {9862, "Баз. канал данных"},
    });

    // The five combo rows step by 18 units, each label 2 units lower than its box. Label and combo
    // of the access rate are both wrapped in Hidden; wrapping only one would leave a stray half on
    // the page.
    win::RegisterDialog(Page(IDD_LTRPER_SITE, "Доступ к сайту",
                             {
                                 Label("Сайт системы:", 4462, 7, 9, 120, 8),
                                 Combo(IDC_LTRPER_SITE, 130, 7, 100, 90),
                                 Label("Базовый ретранслятор:", 4464, 7, 27, 120, 8),
                                 Combo(4500, 130, 25, 100, 90),
                                 Label("Уровень мощности передачи:", 4494, 7, 45, 120, 8),
                                 Combo(4493, 130, 43, 100, 60),
                                 Label("Таймер ограничения передачи (с):", 4469, 7, 63, 120, 8),
                                 Combo(4470, 130, 61, 100, 90),
                                 Label("Правило откр./закр. динамика:", 4466, 7, 81, 120, 8),
                                 Combo(4467, 130, 79, 150, 60),
                                 Label("Указатель конфигурации\nфункциональной платы:", 2399, 7, 97, 120, 16),
                                 Edit(2400, 130, 99, 50, 12),
                                 Spin(2401, 180, 99, 10, 12),
                                 CheckBox("Тон готовности к передаче", 4465, 7, 120, 135, 10),
                                 CheckBox("Сканирование всех групп", 4471, 7, 134, 135, 10),
                                 CheckBox("Высокоприор. сканирование групп", 4040, 145, 120, 140, 10),
                                 CheckBox("Вкл. функц. платы", 4039, 145, 134, 140, 10),
                                 Hidden(Label("Частота попыток доступа к каналу (мс):", IDC_LTRPER_ACCESS_RATE_LABEL,
                                              7, 152, 140, 8)),
                                 Hidden(Combo(IDC_LTRPER_ACCESS_RATE, 150, 150, 80, 90)),
                                 CheckBox("Передача данных (Borvik)", 9898, 7, 170, 160, 10),
                             }));
    // No items: the content of this page and the next is the grid dialog held by
    // CLTRPerGrpTblPage.
    win::RegisterDialog(Page(IDD_LTRPER_GRP_ID, "ID групп", {}));
    win::RegisterDialog(Page(IDD_LTRPER_GRP_OPT, "Опции группы", {}));
    win::RegisterDialog(Page(IDD_LTRPER_UNIVID, "Список универсальных ID",
                             {
                                 Label("Список универсальных ID:", 4472, 7, 9, 110, 8),
                                 Combo(4495, 120, 7, 100, 90),
                             }));
    win::RegisterDialog(Page(IDD_LTRPER_SIGNAL, "Сигналинг",
                             {
                                 Label("Система приема:", 4473, 7, 9, 80, 8),
                                 Combo(4475, 90, 7, 100, 90),
                                 Label("Система передачи:", 4474, 7, 27, 80, 8),
                                 Combo(4476, 90, 25, 100, 90),
                             }));
    win::RegisterDialog(Page(IDD_LTRPER_SCAN, "Сканирование",
                             {
                                 Label("Список сканирования:", 4497, 7, 9, 90, 8),
                                 Combo(4038, 100, 7, 110, 90),
                                 CheckBox("Неприор. автосканирование групп ", 2406, 7, 27, 200, 10),
                             }));
    win::RegisterDialog(Page(IDD_LTRPER_PHONE, "Телефон",
                             {
                                 Label("Телефонная система:", 4498, 7, 9, 90, 8),
                                 Combo(4499, 100, 7, 100, 90),
                             }));
    // Registered whatever the model; the sheet decides whether the page appears. The alias edits
    // pass their own style: ES_READONLY makes them display fields, while WS_TABSTOP keeps them
    // reachable by keyboard.
    win::RegisterDialog(Page(IDD_LTRPER_DATA, "Баз. канал данных",
                             {
                                 GroupBox("Зона баз. канала данных", 9874, 7, 7, 270, 50),
                                 Label("Имя (Псевдоним):", 9875, 15, 22, 70, 8),
                                 Edit(9876, 90, 20, 110, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP),
                                 Label("Зона:", 9877, 15, 38, 70, 8),
                                 Combo(9878, 90, 36, 110, 90),
                                 GroupBox("Баз. канал данных", 9879, 7, 62, 270, 50),
                                 Label("Имя (Псевдоним):", 9880, 15, 77, 70, 8),
                                 Edit(9881, 90, 75, 110, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP),
                                 Label("Канал:", 9882, 15, 93, 70, 8),
                                 Combo(9883, 90, 91, 110, 90),
                             }));

    // Ctrl+Alt+Shift+R shows the access rate.
    win::AcceleratorTable accel;
    accel.id = IDR_LTRPER_ACCEL;
    ACCEL entry;
    // With FVIRTKEY the key is a virtual-key code, which for a letter equals its capital, hence
    // 'R'. All three modifiers must be held, so plain R does not trigger the command.
    entry.fVirt = FVIRTKEY | FCONTROL | FALT | FSHIFT;
    entry.key = 'R';
    entry.cmd = ID_LTRPER_SHOW_ACCESS_RATE;
    accel.entries.push_back(entry);
    win::RegisterAccelerators(accel);
}
