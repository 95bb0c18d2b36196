// Dialog template 2900 "Печать сводки".
#include "report/report.h"

#include "platform/win/resources.h"

void RegisterSummaryResources()
{
    // The static's initializer runs on the first call only, so the template is registered once;
    // the returned value serves just to drive it.
    static const bool done = [] {
        using namespace win::dlg;
        win::DialogTemplate t;
        t.id = IDD_PRINT_SUMMARY;
        t.caption = "Печать сводки";
        t.cx = 410;
        t.cy = 278;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
        // The edit has no read-only style here: OnInitDialog sets that state. IDCANCEL brings the
        // third button to OnCancel.
        t.items = {
            Edit(IDC_SUMMARY_TEXT, 18, 9, 368, 223,
                 ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
                     WS_TABSTOP),
            DefPushButton("Печать", IDC_SUMMARY_PRINT, 55, 244, 70, 14),
            PushButton("Сохранить в файл", IDC_SUMMARY_SAVE, 170, 244, 75, 14),
            PushButton("Закрыть", IDCANCEL, 292, 244, 73, 14),
        };
        win::RegisterDialog(t);
        return true;
    }();
    (void)done;
}
