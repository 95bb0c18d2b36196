// Dialog templates and texts of the menu window: six pages of check boxes
// (the voice page's in three group boxes) and the names of the pages in the
// representation tree.
#include "buttons/menu_windows.h"

#include "buttons/btn_dialogs.h"
#include "platform/win/resources.h"

#include <algorithm>

namespace {

using namespace win::dlg;

// Page width shared by all six templates; the voice page's group boxes are 14 narrower, which
// leaves a margin of 7 on each side.
constexpr int kPageW = 292;
constexpr int kColumnW = 136;
// A check box is 10 high, so a pitch of 14 leaves 4 between neighbours.
constexpr int kRowH = 14;
constexpr int kTop = 10;

win::DialogItem Check(const MenuPageControl& c, int x, int y) { return CheckBox(c.text, c.ctrlId, x, y, kColumnW, 10); }

// The page's check boxes in columns of at most `perColumn`, in binding order.
win::DialogTemplate Columns(UINT id, const char* caption, int perColumn)
{
    std::vector<win::DialogItem> items;
    const std::vector<MenuPageControl>& controls = GetMenuPageControls(id);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Fills a column downwards before starting the next. With 7 per column, index 9 lands in
        // column 1, row 2, at x = 14 + 144 = 158 and y = 10 + 28 = 38.
        const int column = static_cast<int>(i) / perColumn;
        const int row = static_cast<int>(i) % perColumn;
        items.push_back(Check(controls[i], 14 + column * (kColumnW + 8), kTop + row * kRowH));
    }
    // The first column is the fullest, so it sets the height: 13 controls at 7 per column count as
    // 7 rows and give 10 + 98 + 10 = 118. Three controls would give 62 and are raised to the
    // minimum of 100.
    const int rows = std::min<int>(perColumn, static_cast<int>(controls.size()));
    return btndlg::Page(id, caption, kPageW, std::max(kTop + rows * kRowH + 10, 100), std::move(items));
}

// The voice page: a group box per kind of entry, framing its check boxes.
win::DialogTemplate VoicePage()
{
    const std::vector<MenuPageControl>& controls = GetMenuPageControls(IDD_MENU_VOICE);
    // The result of find_if is dereferenced directly, so every id listed in the groups below must
    // have a row in the voice page's table.
    auto find = [&](UINT ctrl) {
        return *std::find_if(controls.begin(), controls.end(),
                             [ctrl](const MenuPageControl& c) { return c.ctrlId == ctrl; });
    };
    struct Group {
        const char* title;
        int id;
        std::vector<UINT> members;
    };
    // Member order is the order on screen, top to bottom. A row added only to the table would be
    // bound by the page but get no check box here, so both places change together.
    const Group groups[] = {
        {"Пункты меню Голос. память", 4375, {4407, 4408, 4406}},
        {"Пункты меню Голос. запись", 4374, {4409, 4410}},
        {"Пункты меню Автоответчик", 4376, {4398, 4399}},
    };
    std::vector<win::DialogItem> items;
    int y = 7;
    for (const Group& g : groups) {
        // Three members give a frame of 14 + 42 = 56, two give 42. With gaps of 6 the frames start
        // at 7, 69 and 117, and the page ends up 169 high.
        const int height = 14 + static_cast<int>(g.members.size()) * kRowH;
        items.push_back(GroupBox(g.title, g.id, 7, y, kPageW - 14, height));
        int row = y + 13;
        for (UINT member : g.members) {
            items.push_back(Check(find(member), 16, row));
            row += kRowH;
        }
        y += height + 6;
    }
    return btndlg::Page(IDD_MENU_VOICE, "Голосовая память", kPageW, y + 4, std::move(items));
}

} // namespace

void RegisterMenuWindowResources()
{
    RegisterMenuStrings();
    // These ids are the page names that RegisterMenuWinReps hands to the representation tree; the
    // captions of the dialogs are passed separately below.
    win::RegisterStrings({
        {9231, "Опции меню верхнего уровня"},
        {9237, "Опции подменю Голос. память/запись"},
        {9232, "Опции подменю Аудио/Звук"},
        {9233, "Опции подменю Программируемые списки"},
        {9235, "Опции подменю Радиовызов"},
        {9236, "Опции подменю Доп. функции"},
    });
    // Thirteen entries split into columns of 7 and 6.
    win::RegisterDialog(Columns(IDD_MENU_TOP, "Меню верхнего уровня ", 7));
    win::RegisterDialog(Columns(IDD_MENU_AUDIO, "Подменю Аудио/Звук", 8));
    win::RegisterDialog(Columns(IDD_MENU_PGM_LISTS, "Подменю Программируемые списки", 8));
    win::RegisterDialog(Columns(IDD_MENU_RADIO_CALL, "Подменю Радиовызов", 8));
    // Ten entries split into two columns of 5; the audio, list and radio-call pages have at most 8
    // and stay in one column.
    win::RegisterDialog(Columns(IDD_MENU_UTILITY, "Подменю Доп. функции", 5));
    win::RegisterDialog(VoicePage());
}
