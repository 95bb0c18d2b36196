// Dialog templates and texts of the button pages: the three portable pages
// of the conventional button window and the seven pages of a mobile radio's
// conventional and JX buttons (with the infrared page, which no sheet shows).
#include "buttons/cnvbtn_windows.h"

#include "buttons/btn_dialogs.h"
#include "platform/win/resources.h"

namespace {

using namespace btndlg;
using namespace win::dlg;
using win::IDC_STATIC;
// Registers the window's strings and builds one dialog template per button page from compact rows.
// A row names a button, then gives for each press a caption, the id of its label and the id of its
// combo box. Those combo ids are what the page bindings and the window representations refer to,
// so a change here has to be made there as well. Labels that nothing looks up by id take S.
constexpr int S = IDC_STATIC;

} // namespace

// Has to run before a page of either window is created, since the pages find their templates by
// dialog id. RegisterCnvBtnWinReps calls it first for that reason.
void RegisterCnvBtnWindowResources()
{
    // 9238 is the sheet's caption; the other ids are the page names that AddPortablePages and
    // AddMobilePages pass on. They are separate from the titles inside the templates below, so
    // renaming a page may take a change in both places.
    win::RegisterStrings({
        {9238, "Конвенциональные кнопки"},
        {9434, "Конвенц. поворотн./верхняя кнопка"},
        {9433, "Конвенц. боковые кнопки"},
        {9185, "Конвенц. передние кнопки"},
        {2682, "Кнопки моб. радиостанции КОНВ "},
        {2681, "Программируемые кнопки КОНВ"},
        {2683, "Кнопки микрофона КОНВ"},
        {2684, "Кнопки дист. ИК-управления КОНВ"},
        {2825, "Конвенц. функциональные кнопки"},
    });

    // ---- Portable radios
    win::RegisterDialog(Page(IDD_CNVBTN_TOP, "Поворотн./верхняя кнопка", 292, 156,
                             KnobAndTopButton(4300, 4301, 4330, 4302, 4303, 4304, 4305)));
    // In the first row 4318 labels combo 4319 for the short press and 4320 labels combo 4321 for
    // the long one. PortableControls binds those two combos to fields 4404 and 4405.
    win::RegisterDialog(Page(IDD_CNVBTN_SIDE, "Боковые кнопки", 322, 157,
                             Buttons(7, {{"Боковая кнопка 1 (верхн.)", 4334, kShort, 4318, 4319, kLong, 4320, 4321},
                                         {"Боковая кнопка 2 (средн.)", 4335, kShort, 4322, 4323, kLong, 4324, 4325},
                                         {"Боковая кнопка 3 (нижн.)", 4336, kShort, 4326, 4327, kLong, 4328, 4329}})));
    // P1's long press breaks the pattern of the other rows: its label is 4309 and its combo 4308.
    // Swapping them to match would bind field 4411 to a static text.
    win::RegisterDialog(Page(IDD_CNVBTN_FRONT, "Передние кнопки", 321, 157,
                             Buttons(7, {{"Передняя кнопка P1", 4331, kShort, 4306, 4307, kLong, 4309, 4308},
                                         {"Передняя кнопка P2", 4332, kShort, 4310, 4311, kLong, 4312, 4313},
                                         {"Передняя кнопка P3", 4333, kShort, 4314, 4315, kLong, 4316, 4317}})));

    // ---- Mobile radios, conventional
    win::RegisterDialog(Page(IDD_MOBCNVBTN_MK, "Кнопки моб. радиостанции", kPageW, Height(7, 3),
                             Buttons(7, {{"Кнопки каналов", S, "Кнопка 1:", 2421, 2392, "Кнопка 2:", 2422, 4318},
                                         {"Кнопка 3", S, kShort, 2423, 4323, kLong, 2425, 4324},
                                         {"Кнопка 4", S, kShort, 2424, 4325, kLong, 2426, 4326}})));
    // The second argument of Height is the number of button groups, four here and three on the
    // other mobile key pages, so adding a button means raising it too. P3's combos also run
    // downwards, 2408 for short and 2406 for long.
    win::RegisterDialog(Page(IDD_MOBCNVBTN_P, "Программируемые кнопки", kPageW, Height(7, 4),
                             Buttons(7, {{"Кнопка P1", S, kShort, 2414, 2397, kLong, 2415, 2400},
                                         {"Кнопка P2", S, kShort, 2416, 2403, kLong, 2417, 2405},
                                         {"Кнопка P3", S, kShort, 2418, 2408, kLong, 2419, 2406},
                                         {"Кнопка P4", S, kShort, 4315, 4327, kLong, 4317, 4328}})));
    win::RegisterDialog(Page(IDD_MOBCNVBTN_MIC, "Кнопки микрофона", kPageW, Height(7, 3),
                             Buttons(7, {{"Кнопка A", S, kShort, 2427, 2396, kLong, 2428, 4319},
                                         {"Кнопка B", S, kShort, 2430, 4327, kLong, 2432, 4328},
                                         {"Кнопка С", S, kShort, 2434, 4329, kLong, 2436, 4330}})));
    // Control ids need to be unique only within one dialog. 2417 is the combo of F1's long press
    // here, but the label of P2's long press on the P page, so an id means nothing without its
    // dialog.
    win::RegisterDialog(Page(IDD_MOBCNVBTN_F, "Функциональные кнопки", kPageW, Height(7, 3),
                             Buttons(7, {{"Кнопка F1", S, kShort, 2427, 2412, kLong, 2429, 2417},
                                         {"Кнопка F2", S, kShort, 2430, 2416, kLong, 2428, 2418},
                                         {"Кнопка F3", S, kShort, 2431, 2419, kLong, 2432, 2420}})));
    {
        std::vector<win::DialogItem> items;
        // Combo ids go up in twos because the odd id after each belongs to its label. The loop
        // bound of 8 must match the length of this array.
        const int combos[] = {2392, 2394, 2396, 2398, 2400, 2402, 2404, 2406};
        for (int i = 0; i < 8; ++i) {
            const std::string label = "Кнопка " + std::to_string(i + 1) + ":";
            // Rows are 18 units apart, and the label sits 2 units below the top of its combo to
            // line up with the text in it. For i = 2 this gives "Кнопка 3:" with label 2397 at y
            // 48 and combo 2396 at y 46.
            items.push_back(Label(label, combos[i] + 1, kLabelX, 12 + 18 * i, kLabelW, 8));
            // The height of 120 covers the dropped-down list, not the closed box, which is why it
            // can exceed the row spacing. The last combo starts at y 136, inside the page height
            // of 160.
            items.push_back(Combo(combos[i], kComboX, 10 + 18 * i, kComboW, 120, kDropList));
        }
        win::RegisterDialog(Page(IDD_MOBCNVBTN_IR, "Кнопки дист. ИК-управления", kPageW, 160, std::move(items)));
    }

    // ---- Mobile radios, JX
    win::RegisterDialog(Page(IDD_MOBLTRBTN_P, "Программируемые кнопки", kPageW, Height(7, 4),
                             Buttons(7, {{"Кнопка P1", S, kShort, S, 2411, kLong, S, 2413},
                                         {"Кнопка P2", S, kShort, S, 2417, kLong, S, 2420},
                                         {"Кнопка P3", S, kShort, S, 2424, kLong, S, 2425},
                                         {"Кнопка P4", S, kShort, S, 2429, kLong, S, 2430}})));
    // The JX pages give S for their labels, so only the combos can be addressed by id.
    win::RegisterDialog(Page(IDD_MOBLTRBTN_MIC, "Кнопки микрофона", kPageW, Height(7, 3),
                             Buttons(7, {{"Кнопка A", S, kShort, S, 2437, kLong, S, 2439},
                                         {"Кнопка B", S, kShort, S, 2465, kLong, S, 2443},
                                         {"Кнопка С", S, kShort, S, 2444, kLong, S, 2448}})));
    win::RegisterDialog(Page(IDD_MOBLTRBTN_F, "Функциональные кнопки", kPageW, Height(7, 3),
                             Buttons(7, {{"Кнопка F1", S, kShort, S, 2433, kLong, S, 2434},
                                         {"Кнопка F2", S, kShort, S, 2435, kLong, S, 2436},
                                         {"Кнопка F3", S, kShort, S, 2437, kLong, S, 2438}})));
}
