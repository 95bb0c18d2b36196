// Dialog templates of the Pilvan windows' pages.
#include "tones/pilvan.h"
#include "tones/pilvan_windows.h"

#include "platform/win/resources.h"

namespace {

using namespace win::dlg;
using win::IDC_STATIC;

// Describes the pages of both windows as dialog templates and registers them by dialog id. Small
// helpers build a page, hide a control or lay out one tone row, and the registering function puts
// them together. The control ids written here are the link to the rest of the program:
// PilvanPageControls binds the same numbers to fields, and the representations name them again
// with their labels and spins. An id changed here must change in those places too.
constexpr DWORD kCodeCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;

// The items are taken by value and moved on, so a caller can pass a list written in place or give
// up a vector it has built.
win::DialogTemplate Page(UINT id, const char* caption, int cx, int cy, std::vector<win::DialogItem> items)
{
    return MakeTonesPage(id, caption, cx, cy, std::move(items));
}

// Works on its own copy, so it can wrap the result of any item builder. The control stays in the
// template with its id and position, and only the flag differs.
win::DialogItem Hidden(win::DialogItem item)
{
    item.hidden = true;
    return item;
}

// One tone row of a tones page: name, frequency edit with spin, code combo.
void ToneRow(std::vector<win::DialogItem>& items, const char* name, int y, int freqLabel, int edit, int spin,
             int codeLabel, int combo, const char* freqText)
{
    // Labels sit 2 units below the row's y, so that their 8-unit text is centred beside the
    // 12-unit edit: with y = 10 the label spans 12 to 20 and the edit 10 to 22.
    items.push_back(Label(name, IDC_STATIC, 10, y + 2, 34, 8));
    items.push_back(Label(freqText, freqLabel, 46, y + 2, 50, 8));
    items.push_back(Edit(edit, 98, y, 44, 12));
    // The spin starts at 142, which is the edit's left 98 plus its width 44, so the two touch.
    // Changing one of these numbers means changing the other.
    items.push_back(Spin(spin, 142, y, 10, 12));
    items.push_back(Label("Код:", codeLabel, 160, y + 2, 20, 8));
    // The height of 120 covers the dropped list and not just the closed box.
    items.push_back(Combo(combo, 182, y, 48, 120, kCodeCombo));
}

} // namespace

void RegisterPilvanWindowResources()
{
    // Stands before the early return, so the strings are asked for on every call.
    RegisterPilvanStrings();
    // Both the systems and the calls registration come through here. The first template registered
    // below serves as the mark for all five, so a second call stops at this point.
    if (win::FindDialog(IDD_PILVANSYS_BASIC))
        return;

    // The hidden controls at the end have no entry in PilvanPageControls. The acknowledge type and
    // pretime are reached through columns 6 and 7 of the systems table.
    win::RegisterDialog(Page(IDD_PILVANSYS_BASIC, "Базов.", 240, 150,
                             {
                                 Label("Формат вызова:", 4212, 10, 12, 96, 8),
                                 Combo(4125, 108, 10, 122, 120),
                                 Label("Задержка (мс):", 4207, 10, 30, 96, 8),
                                 Edit(4130, 108, 28, 40, 12),
                                 Spin(4129, 148, 28, 10, 12),
                                 Label("Длит. длинного тона (с):", 4211, 10, 48, 96, 8),
                                 Edit(4136, 108, 46, 40, 12),
                                 Spin(4135, 148, 46, 10, 12),
                                 CheckBox("Вспомогательный тон PTT", 4127, 10, 66, 150, 10),
                                 CheckBox("Короткий вспом. тон PTT", 4128, 10, 80, 150, 10),
                                 Hidden(GroupBox("Подтверждение", 4206, 7, 96, 226, 48)),
                                 Hidden(Label("Тип:", 4208, 14, 110, 60, 8)),
                                 Hidden(Combo(4126, 108, 108, 80, 60)),
                                 Hidden(Label("Задержка (мс):", 4209, 14, 126, 60, 8)),
                                 Hidden(Edit(4132, 108, 124, 40, 12)),
                                 Hidden(Spin(4131, 148, 124, 10, 12)),
                             }));

    // Labels 4278 and 4279 need real ids instead of IDC_STATIC, because the representation names
    // them together with their combos.
    win::RegisterDialog(Page(IDD_PILVANSYS_CALL, "Оповещ. о вызове / Rindo", 240, 142,
                             {
                                 GroupBox("Оповещение о вызове", 4280, 7, 6, 226, 64),
                                 Label("Тип оповещения о вызове:", 4278, 14, 21, 96, 8),
                                 Combo(4137, 112, 19, 114, 60),
                                 CheckBox("СД-индикация оповещ. о вызове", 4138, 14, 37, 180, 10),
                                 CheckBox("Автосброс оповещ. тона", 4139, 14, 52, 180, 10),
                                 GroupBox("Rindo", 4213, 7, 74, 226, 42),
                                 CheckBox("Декодирование Rindo", 4140, 14, 87, 180, 10),
                                 CheckBox("СД-индикация Rindo", 4141, 14, 101, 180, 10),
                                 Label("Тип таймера автосброса:", 4279, 10, 124, 98, 8),
                                 Combo(4142, 112, 122, 114, 60),
                             }));

    // Four rows 20 units apart; the last starts at 70 and its edit ends at 82, inside the page
    // height of 96. In these rows the edit's id is one above its spin's, as in 4144 and 4143.
    std::vector<win::DialogItem> tones;
    ToneRow(tones, "Тон А", 10, 4282, 4144, 4143, 4283, 4145, "Част. (Гц):");
    ToneRow(tones, "Тон B", 30, 4284, 4147, 4146, 4287, 4148, "Част. (Гц):");
    ToneRow(tones, "Тон С", 50, 4285, 4150, 4149, 4288, 4151, "Част. (Гц):");
    ToneRow(tones, "Тон D", 70, 4286, 4153, 4152, 4289, 4154, "Част. (Гц):");
    win::RegisterDialog(Page(IDD_PILVANSYS_TONES, "Звук индивидуальных ID", 240, 96, std::move(tones)));

    win::RegisterDialog(Page(IDD_PILVANCALL_BASIC, "Базов.", 240, 130,
                             {
                                 Label("Имя (Псевдоним):", 2308, 10, 12, 100, 8),
                                 Edit(9783, 112, 10, 90, 12),
                                 Label("Система Pilvan:", 2309, 10, 30, 100, 8),
                                 Combo(2376, 112, 28, 90, 80),
                                 GroupBox("Базовый канал", 2301, 7, 46, 226, 56),
                                 Label("Псевдоним персональности:", 2302, 14, 62, 96, 8),
                                 Combo(9827, 112, 60, 114, 120),
                                 Label("Персональность:", 2312, 14, 82, 96, 8),
                                 Combo(9818, 112, 80, 114, 120),
                                 CheckBox("Убрать Ekto / Nemra", 9824, 10, 110, 150, 10),
                             }));

    std::vector<win::DialogItem> format = {
        Label("Формат вызова:", 2303, 10, 12, 64, 8),
        Combo(9829, 80, 10, 90, 60),
    };
    // Here the edit has the lower id, 9830 against 9831 for the spin, the reverse of the systems
    // page. All these arguments are plain ints, so a swapped pair would still compile.
    ToneRow(format, "Тон А", 34, 2310, 9830, 9831, 4437, 9838, "Частота (Гц):");
    ToneRow(format, "Тон B", 54, 2311, 9832, 9833, 4438, 9823, "Частота (Гц):");
    win::RegisterDialog(Page(IDD_PILVANCALL_FORMAT, "Формат", 240, 80, std::move(format)));
}
