// Dialog templates and texts of the JX site window.
#include "ltr/ltrsite_windows.h"

#include "ltr/ltr_resources.h"
#include "platform/win/resources.h"

namespace {

using namespace win::dlg;

// Builds the window's three dialog templates in code and registers them with their texts, which
// must be done before a page is created from its id. Only the system page has controls in its
// template.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
constexpr DWORD kNumberEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;   // the binding masks digits

// All pages share one size, so controls must fit within 440 by 200 dialog units; the lowest one,
// at 152 with height 10, ends at 162.
win::DialogTemplate Page(UINT id, const char* caption, std::vector<win::DialogItem> items)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = 440;
    t.cy = 200;
    t.style = kPageStyle;
    t.items = std::move(items);
    return t;
}

} // namespace

void RegisterLtrSiteWindowResources()
{
    RegisterLtrStrings();
    // The label texts here repeat those in the system page's template under the same ids, 2407 for
    // example, so a change of wording belongs in both places.
    win::RegisterStrings({
        {IDS_LTRSITE_CAPTION, "Сайт транкинга JX"},
        {IDS_LTRSITE_ADV_GRID, "Сайт транкинга JX - дополнит."},
        {4485, "Задержка посылки данных (мс):"},
        {2407, "ID района:"},
        {2402, "Слова рассоединения:"},
        {2409, "12,5 кГц:"},
        {2403, "20 кГц/25 кГц:"},
    });

    // Built apart from the list so that its hidden flag can be set.
    // CLTRSiteSystemPage::OnInitDialog looks it up by id and hides it again.
    win::DialogItem intermediate = CheckBox("Промежуточный канал", IDC_LTRSITE_INTERMEDIATE, 15, 152, 120, 10);
    intermediate.hidden = true;
    win::RegisterDialog(Page(IDD_LTRSITE_SYSTEM, "Система",
                             {
                                 Label("ID района:", 2407, 7, 10, 140, 8),
                                 Combo(2406, 150, 8, 60, 120),
                                 Label("Задержка посылки данных (мс):", 4485, 7, 28, 140, 8),
                                 Edit(4487, 150, 26, 50, 12, kNumberEdit),
                                 Spin(4484, 200, 26, 10, 12),
                                 Label("Слова рассоединения:", 2402, 7, 46, 140, 8),
                                 Combo(2404, 150, 44, 60, 80),
                                 GroupBox("Настройки отклонения данных", 4492, 7, 64, 210, 46),
                                 Label("12,5 кГц:", 2409, 15, 78, 80, 8),
                                 Combo(2408, 100, 76, 110, 80),
                                 Label("20 кГц/25 кГц:", 2403, 15, 94, 80, 8),
                                 Combo(2405, 100, 92, 110, 80),
                                 GroupBox("Инверсия данных", 4490, 225, 64, 110, 46),
                                 CheckBox("Прием", 4491, 233, 78, 90, 10),
                                 CheckBox("Передача", 4489, 233, 94, 90, 10),
                                 CheckBox("Неназнач. отображ. ретрансл.", 4493, 7, 120, 210, 10),
                                 intermediate,
                             }));
    // No items: CLtrChildGridPage::OnInitDialog creates the grid that fills the page.
    win::RegisterDialog(Page(IDD_LTRSITE_RPTR, "Ретрансляторы", {}));
    win::RegisterDialog(Page(IDD_LTRSITE_ADV, "Дополнит.", {}));
}
