// Dialog templates and texts of the model-properties window.
#include "identity/mdf_windows.h"
#include "platform/win/resources.h"

namespace {

using namespace win::dlg;
using win::IDC_STATIC;

// Builds the two dialog templates of the model-properties window in memory and registers them
// together with the command's text. The control ids written as plain numbers are the link to the
// page code, which looks up the field of each control by dialog and id. Labels and boxes stand in
// columns given in dialog units. The registration has to run before the window is opened, since
// the pages are created from these templates by id.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// ES_AUTOHSCROLL lets the text scroll sideways, so input is not limited to the visible width of
// these narrow boxes.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Owner-drawn drop-down boxes with strings.
constexpr DWORD kCombo = CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
// Unlike kCombo, this style has no edit part: the user can only pick an item, not type one. Only
// the repeater access box (4182) uses it.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;

// The operation-mode boxes are drawn a little wider than 51 units, so that
// the longest choice ("Только код.") stays whole in the display's font.
constexpr int kHssComboWidth = 62;

// For a drop-down box, cy includes the opened list and not just the closed box. That is why
// heights such as 99 or 111 are used although the rows are only 17 units apart.
win::DialogItem ComboBox(int id, int x, int y, int cx, int cy, DWORD style = kCombo)
{
    return Control("", id, WC_COMBOBOX, style, x, y, cx, cy);
}

} // namespace

void RegisterMdfWindowResources()
{
    // MFC splits a command string at the newline: the first part is the status bar prompt, the
    // second the tooltip.
    win::RegisterString(ID_FUNC_MDF, "Открыть список свойств модели\nСвойства модели");

    win::DialogTemplate basic;
    // Must be the id that CMdfBasicPage passes to its base, which also selects the page's control
    // bindings.
    basic.id = IDD_MDF_BASIC;
    // A property page shows the caption of its template as the text of its tab.
    basic.caption = "Базов.";
    basic.cx = 342;
    basic.cy = 254;
    basic.style = kPageStyle;
    // Changing the id of a check box, edit or combo box here also requires a change in
    // GetMdfPageControls, or the control stays without its field. The label ids are not bound.
    basic.items = {
        PushButton("ПЕРЕЗАГР. НАСТРОЙКИ MDF ПО УМОЛЧ.", IDC_MDF_RESET, 64, 7, 176, 14),
        GroupBox("", IDC_STATIC, 10, 28, 130, 147),
        CheckBox("КОНВ", 4159, 15, 38, 36, 10),
        CheckBox("DTMF", 4155, 75, 38, 36, 10),
        CheckBox("LTR", 4158, 15, 49, 30, 10),
        CheckBox("Zuv-LTR", 4157, 75, 49, 48, 10),
        CheckBox("Zuv-КОНВ", 4173, 15, 60, 54, 10),
        CheckBox("Zuv-СООБ/СТАТ", 4166, 15, 71, 76, 10),
        CheckBox("Zuv-ЗР", 4167, 15, 82, 49, 10),
        CheckBox("Pilvan", 4156, 15, 93, 32, 10),
        CheckBox("ВЫЗОВ ОДНИМ НАЖАТИЕМ", 4168, 15, 105, 114, 10),
        CheckBox("AOBA", 9862, 15, 119, 35, 10),
        CheckBox("Фиксированная зона", 9893, 15, 130, 89, 10),
        CheckBox("Экстренный фильтр", 9894, 15, 141, 84, 10),
        CheckBox("700MHz Reband", 9902, 15, 154, 84, 10),
        Label("Макс. число зон / каналов:", 4184, 151, 37, 98, 8),
        Edit(4164, 252, 34, 58, 14, kEdit),
        Label("Приоритет сканирования:", 4191, 151, 55, 98, 8),
        ComboBox(4190, 252, 53, 63, 99),
        Label("Языковой набор:", 4188, 151, 72, 98, 8),
        ComboBox(4165, 252, 70, 63, 111),
        Label("Размер символа:", 4186, 151, 89, 98, 8),
        ComboBox(4160, 252, 87, 63, 84),
        Label("Тип радиостанции:", 4185, 151, 106, 98, 8),
        ComboBox(4161, 252, 104, 63, 111),
        Label("Эрготип:", 4187, 151, 123, 98, 8),
        ComboBox(4162, 252, 121, 63, 129),
        Label("Тип дисплея:", 4189, 151, 140, 98, 8),
        ComboBox(4163, 252, 138, 63, 91),
        Label("Макс. число перс. LTR", 2381, 18, 187, 88, 8),
        Edit(2379, 110, 185, 27, 12, kEdit),
        Label("Макс. число конв. перс.:", 2382, 151, 187, 88, 8),
        Edit(2380, 242, 185, 27, 13, kEdit),
    };
    win::RegisterDialog(basic);

    win::DialogTemplate hss;
    hss.id = IDD_MDF_HSS;
    hss.caption = "Режимы работы HSS";
    // The widened boxes just fit: the left column ends at 93 + 62 = 155, before the labels at 164,
    // and the right one at 226 + 62 = 288, within 302.
    hss.cx = 302;
    hss.cy = 177;
    hss.style = kPageStyle;
    // Some label ids, such as 4168 and 4173, are also check boxes on the other page. This causes
    // no clash, because ids are looked up within one dialog and the bindings are kept per dialog.
    hss.items = {
        Label("Rindo:", 4168, 17, 15, 74, 26),
        ComboBox(4174, 93, 15, kHssComboWidth, 113),
        Label("PTT ID:", 4172, 164, 15, 60, 26),
        ComboBox(4175, 226, 15, kHssComboWidth, 113),
        Label("Оповещение о вызове:", 4166, 17, 42, 74, 26),
        ComboBox(4176, 93, 44, kHssComboWidth, 89),
        Label("Доступ к ретрансл.:", IDC_STATIC, 164, 43, 60, 26),
        ComboBox(4182, 226, 45, kHssComboWidth, 80, kDropList),
        Label("Оповещ. о вызове с голос. передачей:", 4167, 17, 72, 74, 26),
        ComboBox(4179, 93, 74, kHssComboWidth, 65),
        Label("Выборочная блокировка радиостанции:", 4169, 164, 72, 60, 26),
        ComboBox(4181, 226, 74, kHssComboWidth, 65),
        Label("Экстренный режим:", 4171, 17, 102, 74, 26),
        ComboBox(4177, 93, 104, kHssComboWidth, 75),
        Label("Проверка радиостанции:", 4170, 164, 104, 60, 26),
        ComboBox(4178, 226, 106, kHssComboWidth, 75),
        Label("Дистанционный мониторинг:", 4173, 17, 132, 74, 26),
        ComboBox(4180, 93, 134, kHssComboWidth, 75),
    };
    win::RegisterDialog(hss);
}
