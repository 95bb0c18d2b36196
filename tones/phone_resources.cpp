// Dialog templates of the phone-system pages.
#include "tones/phone.h"
#include "tones/phone_windows.h"

namespace {

using namespace win::dlg;

// Describes the three phone-system pages as dialog templates and registers them once. Small
// helpers produce the items, and the control numbers given here are the ones DefinePhnSysDb and
// SetupPhnSysConstraints bind to record fields, so a number must be changed in both places. Hidden
// items stay in the template but are not shown.
win::DialogItem Hidden(win::DialogItem item)
{
    item.hidden = true;
    return item;
}

// One millisecond row of the tone page: label, edit and its spin.
void MsRow(std::vector<win::DialogItem>& items, const char* label, int labelId, int edit, int spin, int y)
{
    // The label is 8 units high and the edit 12, so an offset of 2 centres it. The spin starts at
    // 174, right where the edit ends (134 + 40).
    items.push_back(Label(label, labelId, 10, y + 2, 120, 8));
    items.push_back(Edit(edit, 134, y, 40, 12));
    win::DialogItem s = Spin(spin, 174, y, 10, 12);
    s.text = "Спин1";
    items.push_back(s);
}

} // namespace

void RegisterPhoneWindowResources()
{
    RegisterPhoneStrings();
    // The connection page is registered first and stands for all three: when it is found, the
    // other two are taken as present. A page registered ahead of it would be registered again on a
    // second call.
    if (win::FindDialog(IDD_PHNSYS_CONNECT))
        return;

    win::RegisterDialog(MakeTonesPage(IDD_PHNSYS_CONNECT, "Соединение", 250, 170,
                                      {
                                          GroupBox("Код", 9520, 7, 6, 236, 48),
                                          Label("Доступ:", 6005, 14, 20, 70, 8),
                                          Edit(6028, 92, 18, 64, 12),
                                          Label("Разъединение:", 6034, 14, 36, 70, 8),
                                          Edit(6029, 92, 34, 64, 12),
                                          Label("Тип набора:", 6032, 10, 62, 100, 8),
                                          Combo(6019, 160, 60, 80, 60),
                                          Label("Тип доступа/разъединения:", 6033, 10, 80, 110, 8),
                                          Combo(6004, 160, 78, 80, 60),
                                          Label("Задержка после кода разъединения (с):", 6035, 10, 98, 148, 8),
                                          Combo(6006, 160, 96, 80, 100),
                                          CheckBox("Требуется Ekto", 6001, 10, 116, 180, 10),
                                          CheckBox("Игнорировать блокировку занятого канала", 6003, 10, 130, 200, 10),
                                          CheckBox("Убрать Ekto", 6002, 10, 144, 180, 10),
                                          Hidden(CheckBox("Предкоррекция", 6031, 10, 158, 180, 10)),
                                      }));

    // Collected in a vector, unlike the other pages, because MsRow appends three items per row.
    std::vector<win::DialogItem> tone = {
        Label("Длительность тона:", 6011, 10, 12, 120, 8),
        Combo(6020, 134, 10, 90, 60),
        CheckBox("Вспомогательный тон PTT", 6006, 10, 28, 200, 10),
        CheckBox("Короткий вспом. тон PTT", 6007, 10, 42, 200, 10),
        CheckBox("Отмена тона доступа/разъединения", 6008, 10, 56, 200, 10),
    };
    // Rows are 18 units apart, from 74 to 146. The second number is the edit that carries the
    // value, here 6027 for PHNSYS_TX_PAUSE; the third is its spin, which no field is bound to.
    MsRow(tone, "Время удерж. передачи (мс):", 6012, 6027, 6021, 74);
    MsRow(tone, "Длительность паузы (мс):", 6013, 6009, 6024, 92);
    MsRow(tone, "Задержка (мс):", 6014, 6017, 6018, 110);
    MsRow(tone, "Длит. тона передачи (мс):", 6015, 6025, 6022, 128);
    MsRow(tone, "Интервал тона передачи (мс):", 6016, 6026, 6023, 146);
    // No record field is bound to 6010 or 6000.
    tone.push_back(Hidden(Label("Тип вспом. тона DTMF:", 6010, 10, 164, 120, 8)));
    tone.push_back(Hidden(Combo(6000, 134, 162, 90, 60)));
    win::RegisterDialog(MakeTonesPage(IDD_PHNSYS_TONE, "Конфигурация тона", 250, 170, std::move(tone)));

    // Registered for every model; CPhnSysPSheet decides whether the page is used. The alias edit
    // 9633 shows text worked out by getRevPerAlias and is not editable, while 9640 and 9646 take
    // the user's choice of personality and group.
    win::RegisterDialog(MakeTonesPage(IDD_PHNSYS_BASE, "Базовый канал", 250, 170,
                                      {
                                          GroupBox("Базовый канал тел. интерконнекта", 9626, 7, 6, 236, 72),
                                          Label("Имя (Псевдоним):", 9630, 14, 22, 80, 8),
                                          Edit(9633, 100, 20, 130, 12),
                                          Label("Персональность:", 9637, 14, 40, 80, 8),
                                          Combo(9640, 100, 38, 130, 100),
                                          Label("Группа:", 9643, 14, 58, 80, 8),
                                          Combo(9646, 100, 56, 130, 100),
                                      }));
}
