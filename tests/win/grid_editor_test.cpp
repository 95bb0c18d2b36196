// The grid's cell editor in the window model: opened on a cell, it holds
// the text typed until a commit hands it to the owner (Enter, a move to
// another cell, or the commit the program runs before a command). A value
// the owner refuses stays in the open editor with the grid's focus; one
// taken goes to the cell. The owner here takes numbers up to 500.
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

std::vector<UINT> g_codes; // the grid's notifications, in order
int g_refusals = 0;
int g_limit = 0;              // the rules the owner gives an editor it opens
DWORD g_rules = 0;
bool g_commitInside = false;  // the owner asks for a commit while it judges one
std::vector<bool> g_insideAnswers;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* nm = reinterpret_cast<const NMGRID*>(lParam);
        g_codes.push_back(nm->hdr.code);
        if (nm->hdr.code == GRN_BEGINEDIT) win::GridSetEditRules(nm->hdr.hwndFrom, g_limit, g_rules);
        if (nm->hdr.code == GRN_CHAR) return nm->ch < '0' || nm->ch > '9';
        if (nm->hdr.code == GRN_ENDEDIT && g_commitInside) {
            g_insideAnswers.push_back(win::CommitFocusedValue());
            g_insideAnswers.push_back(win::CommitValue(nm->hdr.hwndFrom));
            g_insideAnswers.push_back(win::OfferFocusedValue());
        }
        if (nm->hdr.code == GRN_ENDEDIT) {
            const bool taken = std::atoi(nm->pszText) <= 500;
            if (!taken) ++g_refusals;
            return taken ? 0 : 1;
        }
        return 0;
    }
    return CallWindowProc(win::WindowFromHandle(hwnd)->classProc, hwnd, message, wParam, lParam);
}

class GridEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_codes.clear();
        g_refusals = 0;
        g_limit = 0;
        g_rules = 0;
        g_commitInside = false;
        g_insideAnswers.clear();
        win::DialogTemplate t;
        t.id = 1;
        t.cx = 200;
        t.cy = 100;
        owner = win::CreateDialogWindow(t, nullptr, WS_VISIBLE, 0, [](HWND h) {
            SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnerProc));
        });
        grid = CreateWindowEx(0, WC_GRID, "", WS_VISIBLE | WS_CHILD | WS_TABSTOP, 0, 0, 200, 100, owner,
                              reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        win::GridColumn a, b;
        a.header = "A";
        b.header = "B";
        win::GridSetColumns(grid, {a, b});
        win::GridSetRowCount(grid, 3);
        for (int r = 0; r < 3; ++r) win::GridSetCellText(grid, r, 0, "100");
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        win::PumpMessages();
    }
    const win::GridState& State() const { return win::WindowFromHandle(grid)->grid; }
    int Count(UINT code) const { return static_cast<int>(std::count(g_codes.begin(), g_codes.end(), code)); }

    HWND owner = nullptr;
    HWND grid = nullptr;
};

// Typed text is the editor's until a commit: taken, it is the cell's and
// the editor closes; refused, the editor stays open on it, the cursor and
// the focus in the cell, whatever asked for the commit.
TEST_F(GridEditorTest, ARefusedValueStaysInTheOpenEditor)
{
    const struct {
        const char* name;
        std::function<bool(HWND)> commit; // answers whether the value was taken
    } commits[] = {
        {"Enter", [](HWND g) { return win::input::EnterGridEdit(g); }},
        {"another cell", [](HWND g) { return win::input::ClickGridCell(g, 1, 1); }},
        {"before a command", [](HWND g) { return win::GridCommitEdit(g); }},
    };
    for (const auto& c : commits) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(win::input::ClickGridCell(grid, 0, 0));
        ASSERT_TRUE(win::input::BeginGridEdit(grid, 0, 0));
        EXPECT_EQ(State().editText, "100"); // it starts from the cell's text
        ASSERT_TRUE(win::input::TypeInGridEditor(grid, "999"));
        EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "100");
        g_codes.clear();
        const int refusals = g_refusals;
        EXPECT_FALSE(c.commit(grid));
        EXPECT_EQ(g_refusals, refusals + 1);
        EXPECT_TRUE(State().editing);
        EXPECT_EQ(State().editText, "999");
        EXPECT_EQ(State().curRow, 0);
        EXPECT_EQ(State().curCol, 0);
        EXPECT_EQ(GetFocus(), grid);
        EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "100");
        EXPECT_EQ(Count(GRN_SELCHANGED), 0);
        EXPECT_EQ(Count(GRN_CELLCHANGED), 0);
        // Corrected: the same commit takes it.
        ASSERT_TRUE(win::input::TypeInGridEditor(grid, "450"));
        EXPECT_TRUE(c.commit(grid));
        EXPECT_FALSE(State().editing);
        EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "450");
        EXPECT_EQ(Count(GRN_CELLCHANGED), 1);
        win::GridSetCellText(grid, 0, 0, "100");
    }
}

// What the owner's character rule refuses is dropped at the commit; nothing
// typed, or the text put back as it was, commits without asking the owner;
// Escape drops the text; rows taken away or put in drop the editor.
TEST_F(GridEditorTest, TheEditorsEdges)
{
    ASSERT_TRUE(win::input::BeginGridEdit(grid, 1, 0));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "2x5"));
    EXPECT_TRUE(win::input::EnterGridEdit(grid));
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), "25");

    ASSERT_TRUE(win::input::BeginGridEdit(grid, 1, 0));
    g_codes.clear();
    EXPECT_TRUE(win::GridCommitEdit(grid));
    EXPECT_EQ(Count(GRN_ENDEDIT), 0);
    EXPECT_FALSE(State().editing);
    EXPECT_TRUE(win::GridCommitEdit(grid)); // nothing open: nothing to refuse

    ASSERT_TRUE(win::input::BeginGridEdit(grid, 1, 0));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "999"));
    EXPECT_TRUE(win::input::EscapeGridEdit(grid));
    EXPECT_FALSE(State().editing);
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), "25");
    EXPECT_TRUE(win::input::ClickGridCell(grid, 2, 0));

    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"row deleted", [this] { win::GridDeleteRow(grid, 0); }},
        {"row inserted", [this] { win::GridInsertRow(grid, 0); }},
        {"rows cut", [this] { win::GridSetRowCount(grid, 1); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        win::GridSetRowCount(grid, 3);
        const int row = 2;
        ASSERT_TRUE(win::input::BeginGridEdit(grid, row, 0));
        ASSERT_TRUE(win::input::TypeInGridEditor(grid, "999"));
        c.change();
        EXPECT_FALSE(State().editing);
        EXPECT_TRUE(win::GridCommitEdit(grid));
    }
}

// The editor keeps the rules its owner gives as it opens (those of an edit
// of the same field): a key past the limit, or a letter where only digits
// go, is not taken; a paste that does not fit, or that holds a letter there,
// is refused whole with the edit's message; what fits is taken.
TEST_F(GridEditorTest, TheEditorKeepsTheRulesItsOwnerGives)
{
    g_limit = 4;
    g_rules = ES_NUMBER;
    ASSERT_TRUE(win::input::BeginGridEdit(grid, 0, 0));
    EXPECT_EQ(State().editLimit, 4);
    const struct {
        const char* name;
        const char* typed;    // the editor's whole text after the user's change
        const char* kept;     // the text the editor keeps
        const char* message;  // part of the message shown ("" none)
    } cases[] = {
        {"a key", "1001", "1001", ""},
        {"a key past the limit", "10012", "1001", ""},
        {"a letter", "100a", "1001", ""},
        {"a key over the selection", "1005", "1005", ""},
        {"a paste that fits", "98", "98", ""},
        {"a paste past the limit", "1234567", "98", "не более 4 символов"},
        {"a paste with a letter", "1a2", "98", "только цифры"},
        {"taken away", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(win::input::TypeInGridEditor(grid, c.typed), std::string(c.typed) == c.kept);
        EXPECT_EQ(State().editText, c.kept);
        if (*c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_NE(boxes.shown[0].text.find(c.message), std::string::npos) << boxes.shown[0].text;
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
    // Asked for it, the caller shows the message itself.
    std::string refusal;
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_FALSE(win::input::TypeInGridEditor(grid, "77777", &refusal));
    EXPECT_NE(refusal.find("не более 4"), std::string::npos);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(win::input::EscapeGridEdit(grid));
    // An editor the owner gives no rules takes any text.
    g_limit = 0;
    g_rules = 0;
    ASSERT_TRUE(win::input::BeginGridEdit(grid, 0, 0));
    EXPECT_TRUE(win::input::TypeInGridEditor(grid, "1234567x"));
    EXPECT_EQ(State().editText, "1234567x");
}

// The program losing the activation: a value the owner takes goes to the
// cell; one it refuses, or would not take as typed, waits in the editor as
// typed, and the next commit (the user back) judges it as any commit does.
TEST_F(GridEditorTest, LeavingTheProgramLeavesARefusedValueWaiting)
{
    ASSERT_TRUE(win::input::BeginGridEdit(grid, 0, 0));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "450"));
    EXPECT_TRUE(win::input::Deactivate());
    EXPECT_FALSE(State().editing);
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "450");

    for (const char* typed : {"999", "2x5"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(win::input::BeginGridEdit(grid, 0, 0));
        ASSERT_TRUE(win::input::TypeInGridEditor(grid, typed));
        EXPECT_FALSE(win::input::Deactivate());
        EXPECT_TRUE(State().editing);
        EXPECT_EQ(State().editText, typed);
        EXPECT_EQ(GetFocus(), grid);
        EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "450");
    }
    // Back: the character rule drops the letter, and the rest is taken.
    EXPECT_TRUE(win::CommitFocusedValue());
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "25");
}

// A commit asked for while one runs (the owner judging it) does nothing and
// answers true, whatever asks: the one under way answers its own caller.
TEST_F(GridEditorTest, ACommitInsideACommitAnswersTrueAndDoesNothing)
{
    for (const char* typed : {"999", "300"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(win::input::BeginGridEdit(grid, 0, 0));
        ASSERT_TRUE(win::input::TypeInGridEditor(grid, typed));
        g_codes.clear();
        g_insideAnswers.clear();
        g_commitInside = true;
        const bool taken = win::CommitFocusedValue();
        g_commitInside = false;
        EXPECT_EQ(taken, std::string(typed) == "300");
        EXPECT_EQ(Count(GRN_ENDEDIT), 1);
        EXPECT_EQ(g_insideAnswers, std::vector<bool>({true, true, true}));
        EXPECT_FALSE(win::CommitIsQuiet());
        if (State().editing) {
            EXPECT_TRUE(win::input::EscapeGridEdit(grid));
        }
    }
}

} } // namespace
