// Dialog templates and texts of the radio-configuration pages. Most pages
// are laid out from their rows: one row per line, labels in a column before
// their lists and edits, group boxes around their rows; the pins grid and
// the two auxiliary outputs are laid out by hand.
#include "radiocfg/radcfg_page_table.h"

#include "platform/win/resources.h"

#include <string>

namespace {

using namespace win::dlg;
using win::IDC_STATIC;
using K = RadCfgPageRow::Kind;

// Builds the dialog templates of the radio-configuration pages in code and registers them together
// with the page titles. RegisterRadCfgPageResources walks the page table and gets the items of
// each page from LayOut, which stacks the table rows from top to bottom, or from AuxCtrlItems and
// PinsItems, which use fixed coordinates. Page then wraps the items in a template with caption,
// style and size. The control ids given here must agree with those of the window representation
// and the binding tables, since the id is what ties them together.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
constexpr int kMargin = 10;
constexpr int kGroupIndent = 8;

win::DialogTemplate Page(const RadCfgPageInfo& info, std::vector<win::DialogItem> items, int contentBottom)
{
    win::DialogTemplate t;
    t.id = info.dialogId;
    t.caption = info.caption;
    t.cx = info.cx;
    // The table's height is a minimum: rows ending at 200 make the page at least 210 high. For the
    // pages laid out by hand contentBottom is 0, so the table's height has to cover their fixed
    // coordinates.
    t.cy = contentBottom + kMargin > info.cy ? contentBottom + kMargin : info.cy;
    t.style = kPageStyle;
    // A fixed offset keeps help ids apart from dialog ids: page 4507 (0x119B) gets 0x2119B.
    t.helpId = 0x20000 + info.dialogId;
    t.items = std::move(items);
    return t;
}

// More than one line break still counts as two lines. The text must not be null, since a
// std::string is built from it; LayOut calls this for every row, group ends included.
int LineCount(const char* text) { return std::string(text).find('\n') == std::string::npos ? 1 : 2; }

int Id(UINT id) { return id == 0 ? IDC_STATIC : static_cast<int>(id); }

// The rows, one per line; returns the items and the height they take.
std::vector<win::DialogItem> LayOut(const RadCfgPageInfo& info, int& bottom)
{
    std::vector<win::DialogItem> items;
    int y = kMargin;
    int indent = 0;
    // An index rather than a pointer, because push_back may move the items. There is one slot, so
    // groups cannot nest and an EndGroup needs a Group before it.
    std::size_t groupItem = 0;
    int groupTop = 0;
    for (std::size_t i = 0; i < info.rowCount; ++i) {
        const RadCfgPageRow& r = info.rows[i];
        const int x = kMargin + indent;
        const int width = info.cx - kMargin - x;
        const int lines = LineCount(r.text);
        const int controlX = x + info.labelWidth + 4;
        // Centres the label on a 12-unit edit: one line of 8 spans y+2 to y+10, two lines of 16
        // span y-2 to y+14, both around y+6.
        const int labelY = lines == 1 ? y + 2 : y - 2;
        switch (r.kind) {
        case K::Group:
            groupItem = items.size();
            groupTop = y;
            // The height of 10 is provisional; EndGroup sets the real one when the rows inside are
            // placed.
            items.push_back(GroupBox(r.text, Id(r.ctrlId), x, y, width, 10));
            indent = kGroupIndent;
            y += 12;
            break;
        case K::EndGroup:
            // For a group at y 10 holding a one-line check box, the row starts at 22 and leaves y
            // at 36, so the box becomes 28 high and the next row starts at 44.
            items[groupItem].cy = y - groupTop + 2;
            indent = 0;
            y += 8;
            break;
        case K::Check:
            items.push_back(CheckBox(r.text, Id(r.ctrlId), x, y, width, lines * 10,
                                     BS_AUTOCHECKBOX | WS_TABSTOP | (lines > 1 ? BS_MULTILINE : 0)));
            y += lines * 10 + 4;
            break;
        case K::Combo:
            items.push_back(Label(r.text, Id(r.labelId), x, labelY, info.labelWidth, lines * 8));
            // The 90 units include the dropped-down list; the closed box is far lower, hence a
            // step of only 16 or 20.
            items.push_back(Combo(Id(r.ctrlId), controlX, y, info.controlWidth, 90));
            y += lines > 1 ? 20 : 16;
            break;
        case K::Edit:
            items.push_back(Label(r.text, Id(r.labelId), x, labelY, info.labelWidth, lines * 8));
            items.push_back(Edit(Id(r.ctrlId), controlX, y, info.controlWidth, 12));
            y += 16;
            break;
        case K::Range:
            items.push_back(Label(r.text, Id(r.labelId), x, labelY, info.labelWidth, lines * 8));
            items.push_back(Edit(Id(r.ctrlId), controlX, y, info.controlWidth, 12));
            // The spin sits flush against the right edge of the edit, so the pair takes
            // controlWidth + 10.
            items.push_back(Spin(Id(r.spinId), controlX + info.controlWidth, y, 10, 12));
            y += 16;
            break;
        }
    }
    // Includes the gap after the last row; Page adds the bottom margin.
    bottom = y;
    return items;
}

// One output of the auxiliary control in its group box at x.
void AddAuxGroup(std::vector<win::DialogItem>& items, const char* title, int x, int duration, int spin, int durationLabel,
                 int onId, int onLabel, int offId, int offLabel, int onText, int onTextLabel, int offText,
                 int offTextLabel)
{
    // Only x varies between the two boxes. Each control id is passed before its label id, with the
    // spin between the duration edit and its label; all are plain ints, so a swapped pair compiles
    // unnoticed.
    items.push_back(GroupBox(title, IDC_STATIC, x, 7, 128, 150));
    items.push_back(Label("Время удержания уровня (мс):", durationLabel, x + 6, 20, 116, 8));
    items.push_back(Edit(duration, x + 6, 31, 60, 12));
    items.push_back(Spin(spin, x + 66, 31, 10, 12));
    items.push_back(Label("ID включения:", onLabel, x + 6, 52, 60, 8));
    items.push_back(Edit(onId, x + 70, 50, 50, 12));
    items.push_back(Label("ID выключения:", offLabel, x + 6, 70, 60, 8));
    items.push_back(Edit(offId, x + 70, 68, 50, 12));
    items.push_back(Label("Текст вкл.:", onTextLabel, x + 6, 88, 116, 8));
    items.push_back(Edit(onText, x + 6, 98, 116, 12));
    items.push_back(Label("Текст выкл.:", offTextLabel, x + 6, 118, 116, 8));
    items.push_back(Edit(offText, x + 6, 128, 116, 12));
}

std::vector<win::DialogItem> AuxCtrlItems()
{
    std::vector<win::DialogItem> items;
    // Boxes at 7 and 143, each 128 wide, leave 8 units between them.
    AddAuxGroup(items, "Управление #1", 7, 2449, 2451, 2453, 2391, 2454, 2398, 2455, 2392, 2460, 2401, 2459);
    AddAuxGroup(items, "Управление #2", 143, 2450, 2452, 2456, 2393, 2457, 2403, 2458, 2396, 2461, 2405, 2462);
    return items;
}

// The package list, then one row per pin under the column headings.
std::vector<win::DialogItem> PinsItems()
{
    std::vector<win::DialogItem> items = {
        Label("Комплект аксесс. разъема:", 2441, 10, 12, 100, 8),
        Combo(2426, 112, 10, 210, 120),
        Label("Контакт #", IDC_STATIC, 10, 32, 40, 8),
        Label("Выбор функции (направление)", IDC_STATIC, 56, 32, 150, 8),
        Label("Активный \nуровень", 2465, 232, 28, 50, 16),
        Label("Вкл. \nдребезга", IDC_STATIC, 290, 28, 40, 16),
    };
    // The ids follow no pattern and are spelled out: pin 3 has level 2394 and debounce 2395, but
    // pin 9 has level 2425 and debounce 2424.
    const struct {
        const char* label;
        int labelId, function, levelLabel, level, debounce;
        const char* levelText;
    } pins[] = {
        {"  3", 2442, 2427, 2474, 2394, 2395, "3"},  {"  4", 2443, 2390, 2475, 2399, 2400, "4"},
        {"  6", 2444, 2402, 2476, 2407, 2408, "6"},  {"  8", 2445, 2415, 2477, 2418, 2419, "8"},
        {"  9", 2446, 2422, 2478, 2425, 2424, "9"},  {" 12", 2447, 2429, 2479, 2439, 2428, "12"},
        {" 14", 2448, 2434, 2480, 2440, 2438, "14"},
    };
    int y = 48;
    for (const auto& p : pins) {
        items.push_back(Label(p.label, p.labelId, 14, y + 2, 30, 8));
        items.push_back(Combo(p.function, 56, y, 170, 120));
        // One visible heading serves the whole column, so each level list also gets a hidden label
        // of its own, which the window representation names as its label: 2474 for list 2394 of
        // pin 3.
        win::DialogItem hidden = Label(p.levelText, p.levelLabel, 226, y + 2, 4, 8);
        hidden.hidden = true;
        items.push_back(hidden);
        items.push_back(Combo(p.level, 232, y, 50, 60));
        items.push_back(CheckBox("", p.debounce, 300, y + 1, 12, 10));
        // Seven rows from 48 put the last one at 168; a further pin needs enough height in the
        // page table.
        y += 20;
    }
    return items;
}

} // namespace

void RegisterRadCfgPageResources()
{
    std::size_t count = 0;
    const RadCfgPageInfo* pages = GetRadCfgPageInfos(count);
    for (std::size_t i = 0; i < count; ++i) {
        const RadCfgPageInfo& info = pages[i];
        // With a title id of 0 no title string is registered, but the template still is.
        if (info.titleId)
            win::RegisterString(info.titleId, info.title);
        std::vector<win::DialogItem> items;
        int bottom = 0;
        if (info.dialogId == IDD_RADCFG_AUXCTRL)
            items = AuxCtrlItems();
        else if (info.dialogId == IDD_ACCCONN_PINS)
            items = PinsItems();
        else
            items = LayOut(info, bottom);
        win::RegisterDialog(Page(info, std::move(items), bottom));
    }
}
