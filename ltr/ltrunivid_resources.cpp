// Dialog templates and texts of the universal-ID list window: two pages,
// each holding a grid made when the page is.
#include "ltr/ltrsite_windows.h"

#include "ltr/ltr_resources.h"
#include "platform/win/resources.h"

namespace {

win::DialogTemplate GridPage(UINT id, const char* caption, int cx, int cy)
{
    win::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    return t;
}

} // namespace

void RegisterLtrUnivIdWindowResources()
{
    RegisterLtrStrings();
    win::RegisterDialog(GridPage(IDD_LTRUNIVID_IDS, "Универсальные ID", 279, 117));
    win::RegisterDialog(GridPage(IDD_LTRUNIVID_OPTIONS, "Опции", 281, 114));
}
