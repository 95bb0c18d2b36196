// Dialog templates of the DTMF windows.
#include "tones/dtmf.h"
#include "tones/dtmf_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;
using win::IDC_STATIC;

// Describes the layout of the DTMF windows in code and registers it under the dialog ids that the
// window classes pass on. Three templates are pages of the system sheet and go through a shared
// page helper; the fourth, for a call, is filled in by hand. Registration has to come before the
// first of these windows is created, since they look their template up by id.
constexpr DWORD kUpperEdit = ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP;

win::DialogTemplate Page(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items)
{
    return MakeTonesPage(id, caption, cx, cy, std::move(items));
}

} // namespace

void RegisterDtmfWindowResources()
{
    RegisterDtmfStrings();
    // The first template stands for all four: once it is found, the whole function has already run
    // and nothing is registered twice.
    if (win::FindDialog(IDD_DTMFSYS_BASIC))
        return;

    // Control ids need to be unique only within one template. 5000 and 5001, for example, are used
    // here and again on the third page for other fields, so a control is identified by dialog and
    // id together.
    win::RegisterDialog(Page(IDD_DTMFSYS_BASIC, "Базов.", 240, 120,
                             {
                                 Label("Первичный ID:", 5102, 10, 12, 80, 8),
                                 Edit(5000, 96, 10, 60, 12),
                                 Label("ID группы:", 5103, 10, 30, 80, 8),
                                 Edit(5001, 96, 28, 60, 12),
                                 Label("Тип PTT ID:", 5104, 10, 48, 80, 8),
                                 Combo(5105, 96, 46, 90, 60),
                                 CheckBox("Вспомогательный тон PTT", 5107, 10, 66, 160, 10),
                                 CheckBox("Короткий вспом. тон PTT", 5108, 10, 80, 160, 10),
                                 CheckBox("Отображ. ID декодирования", 5109, 10, 94, 160, 10),
                             }));

    // The auto-reset timer type stands below both group boxes: the Rindo box ends at 74 + 42 = 116
    // and the combo starts at 122. A combo's height includes its dropped list, which is why 122 +
    // 60 may reach past the page height of 142.
    win::RegisterDialog(Page(IDD_DTMFSYS_CALL, "Оповещ. о вызове / Rindo", 240, 142,
                             {
                                 GroupBox("Оповещение о вызове", 5114, 7, 6, 226, 64),
                                 Label("Тип оповещения о вызове:", 5116, 14, 21, 96, 8),
                                 Combo(5117, 112, 19, 114, 60),
                                 CheckBox("СД-индикация оповещ. о вызове", 5118, 14, 37, 180, 10),
                                 CheckBox("Автосброс оповещ. тона", 5119, 14, 52, 180, 10),
                                 GroupBox("Rindo", 5115, 7, 74, 226, 42),
                                 CheckBox("Декодирование Rindo", 5120, 14, 87, 180, 10),
                                 CheckBox("СД-индикация Rindo", 5121, 14, 101, 180, 10),
                                 Label("Тип таймера автосброса:", 5122, 10, 124, 98, 8),
                                 Combo(5123, 112, 122, 114, 60),
                             }));

    // Each spin button touches the right edge of its edit field: the edit starts at 98 and is 40
    // wide, so the spin sits at 138. Move or widen one and the other has to follow.
    win::RegisterDialog(Page(IDD_DTMFSYS_ADV, "Дополнит.", 240, 170,
                             {
                                 Label("Задержка (мс):", 5126, 10, 12, 84, 8),
                                 Edit(5000, 98, 10, 40, 12),
                                 Spin(5008, 138, 10, 10, 12),
                                 Label("Время до сброса (с):", 5137, 10, 30, 84, 8),
                                 Edit(5138, 98, 28, 40, 12),
                                 Spin(5139, 138, 28, 10, 12),
                                 GroupBox("Подтверждение", 5124, 7, 46, 226, 60),
                                 Label("Тип:", 5128, 14, 60, 76, 8),
                                 Combo(5129, 98, 58, 70, 60),
                                 Label("Задержка (мс):", 5125, 14, 76, 76, 8),
                                 Edit(5001, 98, 74, 40, 12),
                                 Spin(5009, 138, 74, 10, 12),
                                 Label("Цифра:", 2377, 14, 92, 76, 8),
                                 Edit(5130, 98, 90, 20, 12),
                                 GroupBox("Тон передачи", 5147, 7, 110, 226, 54),
                                 Label("Длительность (мс):", 5131, 14, 124, 76, 8),
                                 Edit(5132, 98, 122, 40, 12),
                                 Spin(5133, 138, 122, 10, 12),
                                 Label("Интервал (мс):", 5134, 14, 142, 76, 8),
                                 Edit(5135, 98, 140, 40, 12),
                                 Spin(5136, 138, 140, 10, 12),
                             }));

    // Made apart from the list below because the hidden flag is set on the finished item. The
    // check box stays part of the dialog with its id and position but is not shown.
    win::DialogItem wait = CheckBox("Ожидание подтверждения", 5143, 10, 132, 150, 10);
    wait.hidden = true;
    win::DialogTemplate dialog;
    dialog.id = IDD_DTMFCALL_REC;
    dialog.cx = 240;
    dialog.cy = 150;
    // A plain child window without a caption, since it fills a view instead of being a tab of a
    // sheet.
    dialog.style = WS_CHILD | DS_SETFONT;
    // The order of the items is also the tab order, so each label comes right before its control.
    // The call ID field uses the uppercase style, which turns letters into capitals as they are
    // typed; that style also names the border and tab stop. Several ids here, such as 5138 and
    // 5139, mean other controls on the third system page.
    dialog.items = {
        Label("Имя (Псевдоним):", 5134, 10, 12, 100, 8),
        Edit(5000, 112, 10, 90, 12),
        Label("Система DTMF:", 5135, 10, 30, 100, 8),
        Combo(2374, 112, 28, 90, 80),
        Label("ID вызова DTMF:", 2373, 10, 48, 100, 8),
        Edit(5146, 112, 46, 60, 12, kUpperEdit),
        GroupBox("Базовый канал", 5137, 7, 64, 226, 52),
        Label("Псевдоним персональности:", 5138, 14, 78, 96, 8),
        Combo(5139, 112, 76, 114, 120),
        Label("Персональность:", 5141, 14, 96, 96, 8),
        Combo(5140, 112, 94, 114, 120),
        CheckBox("Убрать Ekto/Nemra", 5142, 10, 120, 150, 10),
        wait,
    };
    win::RegisterDialog(dialog);
}
