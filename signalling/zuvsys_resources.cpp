// Dialog templates of the Zuv system pages.
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;

// Registers the dialog templates that the Zuv system pages are built from.
// RegisterZuvSysWindowResources first registers the strings, then stops if the basic page is
// already known, and otherwise builds each template through Page and hands it to the dialog
// registry. The control IDs here must agree with the control table of the pages, since that table
// is what ties a control to a database field. Labels, group boxes and spin buttons have IDs of
// their own that the table does not list.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// For the two hexadecimal IDs only: ES_UPPERCASE turns typed letters into capitals, which matches
// the %04X and %03X formats used to show them.
constexpr DWORD kUpperEdit = ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP;

// Puts the shared page style on every template, so a change to kPageStyle reaches all the pages at
// once. The item list is taken by value and moved into the template.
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

void RegisterZuvSysWindowResources()
{
    // Stands before the test below, so the strings are registered on each call, even when the
    // dialogs already exist.
    RegisterZuvSysStrings();
    // The basic page answers for all the templates, as it is registered first and the others
    // follow in the same call. A new template belongs below this test, or it would be registered
    // again on later calls.
    if (win::FindDialog(IDD_ZUVSYS_BASIC))
        return;

    // The two ID edits have no spin button and are the only ones given kUpperEdit. The check boxes
    // step down by 13 units from 66, so the last one ends at 141 on a page 150 high; one more row
    // would need a taller page.
    win::RegisterDialog(Page(IDD_ZUVSYS_BASIC, "Базов.", 240, 150,
                             {
                                 Label("Первичный ID:", 2320, 10, 12, 80, 8),
                                 Edit(9784, 96, 10, 40, 12, kUpperEdit),
                                 Label("ID группы:", 2321, 10, 30, 80, 8),
                                 Edit(9786, 96, 28, 40, 12, kUpperEdit),
                                 Label("Тип PTT ID:", 2322, 10, 48, 80, 8),
                                 Combo(9788, 96, 46, 90, 60),
                                 CheckBox("Вспомогательный тон PTT", 9789, 10, 66, 180, 10),
                                 CheckBox("Короткий вспом. тон PTT", 9773, 10, 79, 180, 10),
                                 CheckBox("Передача Ekto", 9790, 10, 92, 180, 10),
                                 CheckBox("Декодирование проверки радиост.", 9791, 10, 105, 180, 10),
                                 CheckBox("Отображ. ID декодирования", 9774, 10, 118, 180, 10),
                                 CheckBox("Экстренное декодирование", 9793, 10, 131, 180, 10),
                             }));

    // The automatic reset timer type stands below both group boxes because it belongs to neither
    // alone: AutoRstTmrType looks at Rindo decoding and at the call alert type. The boxes end at
    // 70 and 116, and the combo starts at 122.
    win::RegisterDialog(Page(IDD_ZUVSYS_CALL, "Оповещ. о вызове / Rindo", 240, 142,
                             {
                                 GroupBox("Оповещение о вызове", 2330, 7, 6, 226, 64),
                                 Label("Тип оповещения о вызове:", 2329, 14, 21, 96, 8),
                                 Combo(9765, 112, 19, 114, 60),
                                 CheckBox("СД-индикация оповещ. о вызове", 9766, 14, 37, 180, 10),
                                 CheckBox("Автосброс оповещ. тона", 9775, 14, 52, 180, 10),
                                 GroupBox("Rindo", 2331, 7, 74, 226, 42),
                                 CheckBox("Декодирование Rindo", 9767, 14, 87, 180, 10),
                                 CheckBox("СД-индикация Rindo", 9768, 14, 101, 180, 10),
                                 Label("Тип таймера автосброса:", 2332, 10, 124, 98, 8),
                                 Combo(9776, 112, 122, 114, 60),
                             }));

    // Each spin button touches the right edge of its edit: 164 + 40 = 204 is where the spin
    // starts. Moving or widening an edit means moving its spin as well. The auto-mute edit has to
    // show the word "Выкл." besides numbers, as its range begins with that entry.
    win::RegisterDialog(Page(IDD_ZUVSYS_DOS, "DOS", 240, 80,
                             {
                                 Label("Длит. автозакрытия динамика DOS (мс):", 2326, 10, 12, 150, 8),
                                 Edit(9761, 164, 10, 40, 12),
                                 Spin(9762, 204, 10, 10, 12),
                                 Label("Таймер потери нес. DOS (мс):", 2327, 10, 30, 150, 8),
                                 Edit(9759, 164, 28, 40, 12),
                                 Spin(9760, 204, 28, 10, 12),
                                 Label("Тип критерия DOS:", 2328, 10, 48, 150, 8),
                                 Combo(9758, 164, 46, 66, 60),
                             }));

    // The repeater type and delay share a box because the delay applies only when the type is at a
    // position other than 1. The retry time below is the one value on this page shown with a
    // decimal, so its control entry has its own format and mask. Items inside a box start at 14,
    // those outside at 10.
    win::RegisterDialog(Page(IDD_ZUVSYS_ADV, "Дополнит.", 260, 190,
                             {
                                 GroupBox("Базов.", 2323, 7, 6, 246, 44),
                                 Label("Задержка (мс):", 2313, 14, 19, 150, 8),
                                 Edit(9763, 170, 17, 40, 12),
                                 Spin(9764, 210, 17, 10, 12),
                                 Label("Синхр. битов преамбулы:", 2314, 14, 35, 150, 8),
                                 Edit(9769, 170, 33, 40, 12),
                                 Spin(9770, 210, 33, 10, 12),
                                 Label("Предварит. задержка подтв. (мс):", 2315, 10, 58, 156, 8),
                                 Edit(9771, 170, 56, 40, 12),
                                 Spin(9772, 210, 56, 10, 12),
                                 Label("Задержка последовательности (мс):", 2317, 10, 76, 156, 8),
                                 Edit(9750, 170, 74, 40, 12),
                                 Spin(9752, 210, 74, 10, 12),
                                 GroupBox("Доступ к ретранслятору ", 2325, 7, 92, 246, 44),
                                 Label("Тип:", 2318, 14, 105, 150, 8),
                                 Combo(9777, 170, 103, 76, 60),
                                 Label("Задержка (мс):", 2319, 14, 121, 150, 8),
                                 Edit(9780, 170, 119, 40, 12),
                                 Spin(9781, 210, 119, 10, 12),
                                 Label("Фикс. время до повторной попытки (c):", 2365, 10, 144, 156, 8),
                                 Edit(2366, 170, 142, 40, 12),
                                 Spin(2367, 210, 142, 10, 12),
                                 CheckBox("PTT ID блокирует ШП для сигналинга", 9855, 10, 162, 200, 10),
                             }));

    // The spin IDs here lie two below those of their edits, 2393 for 2395 and 2392 for 2394, while
    // on the DOS page they lie one above. A spin's ID therefore cannot be worked out from its
    // edit's and must be looked up here.
    win::DialogTemplate rtt = Page(IDD_ZUVSYS_RTT, "ЗР", 208, 129,
                                   {
                                       CheckBox("Запрос на разговор (ЗР)", 2398, 10, 10, 150, 10),
                                       Label("Таймер ожидания запроса доступа (с):", 2397, 10, 30, 140, 8),
                                       Edit(2395, 152, 28, 30, 12),
                                       Spin(2393, 182, 28, 10, 12),
                                       Label("Таймер автосброса (с):", 2396, 10, 48, 140, 8),
                                       Edit(2394, 152, 46, 30, 12),
                                       Spin(2392, 182, 46, 10, 12),
                                   });
    win::RegisterDialog(rtt);

    // 2395, 2396 and 2397 also occur on the request-to-talk page, where they are an edit and two
    // labels. That works because each page is a dialog of its own, but code that looks up a
    // control must start from the right page. The decode box governs the two boxes under it, while
    // both status boxes depend on the signalling configuration and on nothing shown here.
    win::RegisterDialog(Page(IDD_ZUVSYS_MSG_STATUS, "Сообщение/Статус", 200, 110,
                             {
                                 GroupBox("Сообщение", 2402, 7, 6, 186, 54),
                                 CheckBox("Декодирование", 2395, 14, 19, 160, 10),
                                 CheckBox("Автосброс оповещ. тона", 2396, 14, 32, 160, 10),
                                 CheckBox("СД-индикатор", 2397, 14, 45, 160, 10),
                                 GroupBox("Статус", 2399, 7, 64, 186, 40),
                                 CheckBox("Автосброс без подтверждения", 2400, 14, 77, 160, 10),
                                 CheckBox("Опрос", 2401, 14, 90, 160, 10),
                             }));

    // Two independent pairs: the first timer applies when the type is past position 1, the second
    // when the emergency box is ticked. The spin IDs again follow no pattern, 9649 for edit 9651
    // and 9661 for edit 9656, so a new control here needs an ID checked against the whole list.
    win::RegisterDialog(Page(IDD_ZUVSYS_REM_MON, "Дистанционный мониторинг", 240, 90,
                             {
                                 Label("Тип дист. мониторинга:", 9644, 10, 12, 150, 8),
                                 Combo(2412, 164, 10, 66, 60),
                                 Label("Таймер дист. мониторинга (с):", 9647, 10, 30, 150, 8),
                                 Edit(9651, 164, 28, 40, 12),
                                 Spin(9649, 204, 28, 10, 12),
                                 CheckBox("Экстр. дистанционный мониторинг", 9652, 10, 48, 180, 10),
                                 Label("Таймер экстр. дист. мониторинга (с):", 9654, 10, 66, 150, 8),
                                 Edit(9656, 164, 64, 40, 12),
                                 Spin(9661, 204, 64, 10, 12),
                             }));
}
