// Dialog templates of the Zuv call pages.
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;

// Describes the layout of the call pages and registers it under their dialog IDs, along with the
// strings. A small helper fills one template from an ID, a caption, a size and a list of items,
// and the registration routine calls it once for each page. The routine may run repeatedly, since
// it stops early once the templates are there. The control numbers used here are the ones the
// pages bind and the representations name.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// For the hexadecimal IDs: typed letters turn into capitals, as the %X formats of the page table
// write them.
constexpr DWORD kUpperEdit = ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP;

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

void RegisterZuvCallWindowResources()
{
    // Stands before the early return, so it runs on each call and has to bear repetition.
    RegisterZuvCallStrings();
    // The ID page stands for all three, as they are registered in one run. A new page belongs
    // below this test, and a template registered elsewhere under this ID would keep the other two
    // out.
    if (win::FindDialog(IDD_ZUVCALL_ID))
        return;

    // The group box spans 46 to 110 and so encloses the three rows at 58, 74 and 90; the first
    // check box follows at 116. A combo's height covers its dropped-down list, which is why 80
    // exceeds the row spacing of 16.
    win::RegisterDialog(Page(IDD_ZUVCALL_BASIC, "Базов.", 287, 167,
                             {
                                 Label("Имя (Псевдоним):", 2296, 10, 12, 110, 8),
                                 Edit(9782, 130, 10, 80, 12),
                                 Label("Система Zuv:", 2297, 10, 30, 110, 8),
                                 Combo(2375, 130, 28, 80, 60),
                                 GroupBox("Базовый канал", 2300, 7, 46, 273, 64),
                                 Label("Псевдоним персональности:", 2298, 14, 60, 110, 8),
                                 Combo(9817, 130, 58, 100, 80),
                                 Label("Персональность:", 2299, 14, 76, 110, 8),
                                 Combo(9816, 130, 74, 100, 80),
                                 Label("Группа:", 2408, 14, 92, 110, 8),
                                 Combo(9819, 130, 90, 100, 80),
                                 CheckBox("Ожидание подтверждения", 9807, 10, 116, 180, 10),
                                 CheckBox("Убрать Ekto / Nemra", 9808, 10, 130, 180, 10),
                                 Label("Тон идентификации имени:", 2305, 10, 148, 116, 8),
                                 Combo(9723, 130, 146, 80, 80),
                             }));

    // Holds the rows for every kind of call. By the applicability formulas a group call has both a
    // fleet and a group ID, a fleet call only the fleet ID, and an individual call only its own.
    win::RegisterDialog(Page(IDD_ZUVCALL_ID, "ID", 242, 118,
                             {
                                 Label("Тип:", 2295, 10, 12, 90, 8),
                                 Combo(9825, 104, 10, 80, 60),
                                 Label("Индивидуальный ID:", 2304, 10, 32, 90, 8),
                                 Edit(9828, 104, 30, 40, 12, kUpperEdit),
                                 Label("ID парка:", 2306, 10, 50, 90, 8),
                                 Edit(9826, 104, 48, 40, 12, kUpperEdit),
                                 Label("ID группы:", 2307, 10, 68, 90, 8),
                                 Edit(9837, 104, 66, 40, 12, kUpperEdit),
                             }));

    // Registered whatever the model; without remote-monitor encoding the sheet adds no page that
    // uses it.
    win::RegisterDialog(Page(IDD_ZUVCALL_REM_MON, "Дистанционный мониторинг", 200, 180,
                             {
                                 Label("Тип дист. мониторинга:", 9658, 10, 12, 90, 8),
                                 Combo(9663, 104, 10, 80, 60),
                                 Label("Множитель приема:", 9660, 10, 30, 90, 8),
                                 Combo(9665, 104, 28, 80, 60),
                                 Label("Множитель передачи:", 9667, 10, 48, 90, 8),
                                 Combo(9669, 104, 46, 80, 60),
                                 CheckBox("Глобальный множитель", 9671, 10, 66, 160, 10),
                             }));
}
