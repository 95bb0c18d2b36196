// Dialog templates and texts of the conventional-personality window.
#include "conventional/cnvper_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;

// Builds the dialog templates of the seven record pages in code and registers them with their
// texts. Each page function collects its items in a vector, the row helpers append a label with
// its list or its edit and spin at a common offset, and Page moves the vector into a finished
// template. Control ids tie these layouts to RegisterCnvPerWinReps, which names the same numbers,
// so an id changed here must change there too. An id counts only within its dialog: 4019 is the
// receive tone edit on the basic page but a check box on the options page.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT | DS_CONTEXTHELP;
// Lets the user type a code as well as pick one; only the two Nemra code lists ask for it. The
// other rows keep ListRow's default, CBS_DROPDOWNLIST, which allows picking alone.
constexpr DWORD kDropCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;

// Takes the items by value so that a caller can move its vector in and the template gets it
// without a copy. Each template made here carries the child page style.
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

// A label and a list beside it.
void ListRow(std::vector<win::DialogItem>& items, const char* label, int labelId, int ctrl, int x, int y, int labelCx,
             int cx, DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
{
    items.push_back(Label(label, labelId, x, y + 2, labelCx, 8));
    // Win32 counts the opened list in the height of a drop-down combo, hence 100 although the rows
    // are only about 18 units apart.
    items.push_back(Combo(ctrl, x + labelCx + 3, y, cx, 100, style));
}

// A label and an edit with its up-down buddy.
void EditSpinRow(std::vector<win::DialogItem>& items, const char* label, int labelId, int edit, int spin, int x, int y,
                 int labelCx, int cx)
{
    // An 8-unit text set 2 units down sits in the middle of the 12-unit edit beside it.
    items.push_back(Label(label, labelId, x, y + 2, labelCx, 8));
    items.push_back(Edit(edit, x + labelCx + 3, y, cx, 12));
    // The spin starts where the edit ends. With x 13, label 62 and edit 80 the edit runs from 78
    // to 158 and the spin to 168, the same right edge as a 90-unit list in ListRow, so both kinds
    // of row line up when the edit is 10 units narrower.
    items.push_back(Spin(spin, x + labelCx + 3 + cx, y, 10, 12));
}

win::DialogTemplate BasicPage()
{
    // Two columns: the receive box spans 7 to 175 with its rows at x 13, the transmit box 180 to
    // 347 with its rows at x 186. That leaves a 7-unit margin in the 354-unit page.
    std::vector<win::DialogItem> items = {
        Label("Имя (Псевдоним):", 4215, 7, 9, 62, 8),
        Edit(4001, 72, 7, 90, 12),
        CheckBox("Запрет передачи", 4002, 7, 24, 120, 10),
        GroupBox("Прием", 4243, 7, 40, 168, 140),
        GroupBox("Передача", 4244, 180, 40, 167, 140),
    };
    ListRow(items, "Шаг сетки частот канала (кГц):", 4236, 4029, 172, 7, 110, 60);
    EditSpinRow(items, "Частота (МГц):", 4216, 4003, 4004, 13, 54, 62, 80);
    ListRow(items, "Тип ШП:", 4220, 4005, 13, 72, 62, 90);
    EditSpinRow(items, "Част. Ruvio (Гц):", 4218, 4019, 4020, 13, 90, 62, 80);
    ListRow(items, "Код:", 4221, 4007, 13, 108, 62, 90);
    ListRow(items, "Код Nemra:", 4219, 4008, 13, 126, 62, 90, kDropCombo);
    items.push_back(CheckBox("Инверсия Nemra", 4009, 13, 146, 120, 10));
    EditSpinRow(items, "Частота (МГц):", 4222, 4011, 4012, 186, 54, 62, 80);
    ListRow(items, "Тип ШП:", 4225, 4010, 186, 72, 62, 90);
    EditSpinRow(items, "Част. Ruvio (Гц):", 4223, 4021, 4022, 186, 90, 62, 80);
    ListRow(items, "Код:", 4226, 4014, 186, 108, 62, 90);
    items.push_back(CheckBox("Обратный импульс", 4015, 186, 124, 120, 10));
    // Lower than the receive list at 126, because the reverse-burst check box takes the place
    // above it on the transmit side.
    ListRow(items, "Код Nemra:", 4224, 4016, 186, 138, 62, 90, kDropCombo);
    items.push_back(CheckBox("Инверсия Nemra", 4017, 186, 154, 75, 10));
    items.push_back(CheckBox("Код выключения", 4018, 264, 154, 80, 10));
    return Page(IDD_CNVPER_BASIC, "Базов.", 354, 186, std::move(items));
}

win::DialogTemplate OptionsPage()
{
    std::vector<win::DialogItem> items = {
        CheckBox("Прямая связь", 4019, 7, 9, 200, 10),
        CheckBox("Голос. управление передачей (VOX)", 4452, 7, 23, 200, 10),
        CheckBox("Редакт.", 4025, 7, 37, 200, 10),
    };
    ListRow(items, "Таймер ограничения передачи (с):", 4227, 4020, 7, 56, 140, 110);
    ListRow(items, "Правило откр. / закр. динамика:", 4229, 4023, 7, 74, 140, 110);
    ListRow(items, "Блокировка занятого канала:", 4230, 4024, 7, 92, 140, 110);
    ListRow(items, "Уровень мощности передачи:", 4232, 4021, 7, 110, 140, 110);
    ListRow(items, "Настройка ШП:", 4228, 4022, 7, 128, 140, 110);
    return Page(IDD_CNVPER_OPTIONS, "Опции", 307, 156, std::move(items));
}

win::DialogTemplate SignalPage()
{
    std::vector<win::DialogItem> items = {
        GroupBox("Прием", 4214, 7, 7, 258, 72),
        CheckBox("Ruvio/Nemra для данных", 4033, 13, 20, 200, 10),
        GroupBox("Передача", 4217, 7, 84, 258, 56),
    };
    ListRow(items, "ШП для сигналинга:", 4233, 4034, 13, 38, 100, 140);
    ListRow(items, "Система приема:", 4205, 4025, 13, 58, 100, 140);
    ListRow(items, "Система передачи:", 4204, 4026, 13, 98, 100, 140);
    // Laid out by hand because this edit has no spin. It follows the helpers' arithmetic, 13 + 100
    // + 3 = 116 across and the label 2 units below the edit's top, so it stays in line with the
    // lists above.
    items.push_back(Label("ID доступа к ретранслятору:", 4231, 13, 120, 100, 8));
    items.push_back(Edit(4035, 116, 118, 50, 12));
    return Page(IDD_CNVPER_SIGNAL, "Сигналинг", 272, 146, std::move(items));
}

win::DialogTemplate ScanPage()
{
    std::vector<win::DialogItem> items = {CheckBox("Автосканирование", 4027, 7, 9, 150, 10)};
    ListRow(items, "Список сканирования:", 4234, 4414, 7, 28, 80, 120);
    return Page(IDD_CNVPER_SCAN, "Сканирование", 235, 156, std::move(items));
}

win::DialogTemplate PhonePage()
{
    std::vector<win::DialogItem> items;
    ListRow(items, "Телефонная система:", 4235, 4028, 7, 9, 80, 120);
    return Page(IDD_CNVPER_PHONE, "Телефон", 235, 156, std::move(items));
}

win::DialogTemplate AdvancedPage()
{
    std::vector<win::DialogItem> items;
    EditSpinRow(items, "Указатель конфигурации функциональной платы:", 2396, 2397, 2398, 7, 7, 170, 40);
    items.push_back(CheckBox("Снижение шума", 2403, 7, 26, 140, 10));
    items.push_back(CheckBox("Вкл. функц. платы", 4036, 7, 40, 140, 10));
    items.push_back(CheckBox("Только передача", 2412, 155, 26, 140, 10));
    // Here 9864 is a control id. The same number also serves as a text id and as an edit on the
    // data-revert page; these do not clash, since each is looked up in its own dialog or among the
    // texts.
    items.push_back(CheckBox("Нестанд. обратный импульс", 9864, 155, 40, 140, 10));
    ListRow(items, "Тип сжатия:", 4455, 4456, 7, 58, 80, 120);
    ListRow(items, "Тип расширения:", 4457, 4458, 7, 76, 80, 120);
    ListRow(items, "Выбор коррекции:", 4237, 4030, 7, 94, 80, 120);
    items.push_back(GroupBox("Опорная частота (МГц)", 4242, 7, 114, 298, 52));
    ListRow(items, "Прием:", 4238, 4031, 13, 128, 74, 120);
    ListRow(items, "Передача:", 4239, 4032, 13, 146, 74, 120);
    return Page(IDD_CNVPER_ADV, "Дополнит.", 312, 174, std::move(items));
}

win::DialogTemplate DataRevertPage()
{
    std::vector<win::DialogItem> items = {
        GroupBox("Зона баз. канала данных", 9865, 7, 7, 298, 58),
        Label("Имя (Псевдоним):", 9866, 13, 24, 70, 8),
        Edit(9864, 86, 22, 120, 12),
        GroupBox("Баз. канал данных", 9871, 7, 72, 298, 58),
        Label("Имя (Псевдоним):", 9872, 13, 89, 70, 8),
        Edit(9868, 86, 87, 120, 12),
    };
    ListRow(items, "Зона:", 9870, 9867, 13, 42, 70, 120);
    ListRow(items, "Канал:", 9873, 9869, 13, 107, 70, 120);
    return Page(IDD_CNVPER_DATARVT, "Баз. канал данных", 312, 143, std::move(items));
}

} // namespace

void RegisterCnvPerWindowResources()
{
    win::RegisterStrings({
        {9414, "Базов."},
        {9415, " Опции"},
        {9416, "Сканирование"},
        {9417, "Телефон"},
        {9418, "Дополнит."},
        {9419, "Таблица конв. персональностей"},
        {9431, "Сигналинг конв. персональности "},
        {9432, "Конвенциональная персональность"},
        {9864, "Баз. канал данных"},
        {2774, "Редакт."},
        {9272, "Вкл. функц. платы"},
    });
    // All seven templates are registered whatever the model; GetCnvPerSheetPages decides later
    // which of them the sheet opens.
    for (const win::DialogTemplate& page :
         {BasicPage(), OptionsPage(), SignalPage(), ScanPage(), PhonePage(), AdvancedPage(), DataRevertPage()})
        win::RegisterDialog(page);
    // Filled in directly, not through Page, so it gets neither the child page style nor any items.
    // Its id 2523 is 0x9DB, the low part of the help topic 0x209DB.
    win::DialogTemplate help;
    help.id = 2523;
    help.caption = "Таблица конв. персональностей";
    help.cx = 100;
    help.cy = 40;
    win::RegisterDialog(help);
}
