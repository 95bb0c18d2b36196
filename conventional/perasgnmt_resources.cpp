// Dialog templates and texts of the zone window and of the wizard.
#include "conventional/perasgnmt_windows.h"

#include "platform/win/resources.h"

// Registers the texts and dialog templates of the zone sheet and of the wizard under the numeric
// ids by which the rest of the program asks for them. The channel page and both wizard pages get
// templates without items: the grid or the wizard's code supplies their contents at run time. It
// is called when the window representations are registered and again at every start of the wizard,
// so it has to bear repetition.
void RegisterPerAsgnmtWindowResources()
{
    using namespace win::dlg;
    // The placeholders are tied to the code that fills them: 2840 takes two integers, 2833 and
    // 2842 take one each, and the %s of 2844 is replaced as plain text by WizardMessage. Change a
    // placeholder only together with its caller.
    win::RegisterStrings({
        {9496, "Распределение персональностей по зонам"},
        {9497, "Зона"},
        {9498, "Каналы"},
        {9477, "Тип персональности"},
        {9478, "Конвенциональн."},
        {9479, "Транкинг JX"},
        {9480, "Указатель персональности"},
        {9583, "Персональность"},
        {9484, "Группа "},
        {2830, "Мастер"},
        {2832, "Мастер достиг максимального числа каналов.  Некоторые персональности остались неназначенными."},
        {2833, "Зона %d:"},
        {2834, "Вы используете не все имеющиеся конвенциональные персональности."},
        {2835, "Вы используете не все имеющиеся персональности транкинга JX."},
        {2836, "Пожалуйста, введите число конвенциональных зон:"},
        {2837, "Пожалуйста, введите число зон транкинга JX:"},
        {2838, "Конвенциональные зоны не заданы.  Нажмите <Готово>, чтобы создать только зоны транкинга JX."},
        {2839, "Пожалуйста, введите число каналов для каждой конвенциональной зоны:"},
        {2840, "В каждой зоне должно быть от %d до %d каналов."},
        {2842, "Общее число зон не должно превышать %d"},
        {2843, "Необходимо добавить как минимум одну зону."},
        {2844, "Общее число каналов не должно превышать %s."},
        {2846, "Мастеру не удалось восстановить зоны и каналы назначения персональностей."},
        {2847, "Пожалуйста, подождите.  Мастер создает нужные зоны…"},
    });

    win::DialogTemplate zone;
    zone.id = IDD_PER_ASGNMT_ZONE;
    zone.caption = "Зона";
    zone.cx = 275;
    zone.cy = 122;
    zone.style = WS_CHILD | WS_CAPTION | DS_SETFONT | DS_CONTEXTHELP;
    // WS_GROUP on 5004 opens the radio group and 5003 follows directly, so the two must keep this
    // order. The height of 100 for the combo box includes its dropped-down list.
    zone.items = {
        Label("Псевдоним зоны:", 7005, 10, 12, 70, 8),
        Edit(5000, 85, 10, 110, 12),
        GroupBox("Тип зоны", 5025, 10, 32, 255, 40),
        Radio("Конвенциональн.", 5004, 20, 48, 100, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Radio("Транкинг JX", 5003, 140, 48, 100, 10),
        Label("Персональность транкинга JX:", 5005, 10, 86, 110, 8),
        Combo(5151, 125, 84, 110, 100),
    };
    win::RegisterDialog(zone);

    win::DialogTemplate channels;
    channels.id = IDD_PER_ASGNMT_CHANNELS;
    channels.caption = "Каналы";
    // As large as the zone page: the grid fills the page, and its three
    // columns want the room.
    channels.cx = 275;
    channels.cy = 122;
    channels.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    win::RegisterDialog(channels);

    win::DialogTemplate confirm;
    confirm.id = 2524;
    confirm.caption = "Мастер назначения персональностей";
    confirm.cx = 250;
    confirm.cy = 70;
    confirm.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // IDOK and IDCANCEL close the dialog through CDialog itself, while IDHELP goes to OnHelp and
    // leaves it open.
    confirm.items = {
        Label("Вы уверены, что хотите изменить настройки назначения персональности для зоны?", win::IDC_STATIC, 10, 10,
              230, 20),
        DefPushButton("Да", IDOK, 40, 45, 50, 14),
        PushButton("Нет", IDCANCEL, 100, 45, 50, 14),
        PushButton("Справка", IDHELP, 160, 45, 50, 14),
    };
    win::RegisterDialog(confirm);

    // The size of page 4539, 317 by 182, is repeated as kPage2Width and kPage2Height in the
    // wizard's code, which uses them to keep the wait text inside the page; change both together.
    for (const auto& [id, cx] : {std::pair<UINT, int>{4538, 322}, {4539, 317}}) {
        win::DialogTemplate page;
        page.id = id;
        page.caption = "Мастер назначения персональностей";
        page.cx = cx;
        page.cy = 182;
        page.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        win::RegisterDialog(page);
    }
}
