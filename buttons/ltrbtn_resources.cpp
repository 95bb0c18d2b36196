// Dialog templates and texts of the JX button window: the three pages of a
// portable radio and the names of the pages in the representation tree
// (the mobile JX pages are the button pages' own).
#include "buttons/ltrbtn_windows.h"

#include "buttons/btn_dialogs.h"
#include "platform/win/resources.h"

void RegisterLtrBtnWindowResources()
{
    using namespace btndlg;
    RegisterCnvBtnWindowResources();
    win::RegisterStrings({
        {9239, "Кнопки транкинга JX"},
        {9435, "Поворотн./верхняя кнопка транкинга JX"},
        {9436, "Боковые кнопки транкинга JX"},
        {9437, "Передние кнопки транкинга JX"},
        {2687, "Программируемые кнопки LTR"},
        {2740, "Кнопка микрофона LTR"},
        {2826, "Функциональные кнопки LTR"},
    });
    win::RegisterDialog(Page(IDD_LTRBTN_TOP, "Поворотн./верхняя кнопка", 292, 156,
                             KnobAndTopButton(4337, 4338, 4367, 4339, 4340, 4341, 4342)));
    win::RegisterDialog(Page(IDD_LTRBTN_SIDE, "Боковые кнопки", 322, 157,
                             Buttons(7, {{"Боковая кнопка 1 (верхн.)", 4371, kShort, 4355, 4356, kLong, 4357, 4358},
                                         {"Боковая кнопка 2 (средн.)", 4372, kShort, 4359, 4360, kLong, 4361, 4362},
                                         {"Боковая кнопка 3 (нижн.)", 4373, kShort, 4363, 4364, kLong, 4365, 4366}})));
    win::RegisterDialog(Page(IDD_LTRBTN_FRONT, "Передние кнопки", 321, 157,
                             Buttons(7, {{"Передняя кнопка P1", 4368, kShort, 4343, 4344, kLong, 4345, 4346},
                                         {"Передняя кнопка P2", 4369, kShort, 4347, 4348, kLong, 4349, 4350},
                                         {"Передняя кнопка P3", 4370, kShort, 4351, 4352, kLong, 4353, 4354}})));
}
