// Dialog templates of the radio-configuration pages.
#include "radiocfg/radcfg_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;
using win::IDC_STATIC;

constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;

win::DialogTemplate Page(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.style = kPageStyle;
    t.helpId = 0x20000 + id;
    t.items = std::move(items);
    return t;
}

// One output of the auxiliary control in its group box at x.
void AddAuxGroup(std::vector<win::DialogItem>& items, const char* title, int x, int duration, int spin, int onId,
                 int offId, int onText, int offText)
{
    items.push_back(GroupBox(title, IDC_STATIC, x, 7, 128, 150));
    items.push_back(Label("Время удержания уровня (мс):", IDC_STATIC, x + 6, 20, 116, 8));
    items.push_back(Edit(duration, x + 6, 31, 60, 12));
    items.push_back(Spin(spin, x + 66, 31, 10, 12));
    items.push_back(Label("ID включения:", IDC_STATIC, x + 6, 52, 60, 8));
    items.push_back(Edit(onId, x + 70, 50, 50, 12));
    items.push_back(Label("ID выключения:", IDC_STATIC, x + 6, 70, 60, 8));
    items.push_back(Edit(offId, x + 70, 68, 50, 12));
    items.push_back(Label("Текст вкл.:", IDC_STATIC, x + 6, 88, 116, 8));
    items.push_back(Edit(onText, x + 6, 98, 116, 12));
    items.push_back(Label("Текст выкл.:", IDC_STATIC, x + 6, 118, 116, 8));
    items.push_back(Edit(offText, x + 6, 128, 116, 12));
}

} // namespace

void RegisterRadCfgPageResources()
{
    std::vector<win::DialogItem> aux;
    AddAuxGroup(aux, "Управление #1", 7, 2449, 2451, 2391, 2398, 2392, 2401);
    AddAuxGroup(aux, "Управление #2", 143, 2450, 2452, 2393, 2403, 2396, 2405);
    win::RegisterDialog(Page(IDD_RADCFG_AUXCTRL, "Вспом. управление", 278, 164, std::move(aux)));

    win::RegisterDialog(Page(IDD_CTRLHEAD, "Панель управления", 235, 156,
                             {
                                 Label("Тип панели управления:", 2475, 10, 14, 90, 8),
                                 Combo(2476, 105, 12, 110, 60),
                                 CheckBox("Подсветка при вкл. питания", 2473, 10, 34, 150, 10),
                             }));
}
