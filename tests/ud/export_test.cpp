// The export selection sheet: the user picks a parent record and some of
// its child records.
#include "tests/ud/ud_fixture.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

// Picks records in a modal sheet and reads the choice back. Each test describes one page, hands
// the sheet to Run, whose script works the page's controls and sends IDOK, and then asks
// GetRecordNumber for the records and their parent.
constexpr UINT STR_PARENT = 9585;

class ExportTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        win::RegisterString(STR_PARENT, "Сайт транкинга JX");
        win::RegisterString(9587, "Ретрансляторы");
    }
    // Runs the sheet with an action on its page; answers the sheet's result.
    INT_PTR Run(CudExpPs& sheet, const std::function<void(HWND page)>& act)
    {
        // The script is filled before DoModal, which does not return until the sheet closes;
        // anything done to the page has to come from inside that call.
        win::ScopedModalScript script;
        script.Add([&](HWND hwnd) {
            auto* s = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(hwnd));
            ASSERT_NE(s, nullptr);
            act(s->GetActivePage()->m_hWnd);
        });
        return sheet.DoModal();
    }
};

TEST_F(ExportTest, ChosenParentAndRecordsAreGivenBack)
{
    const CudExpPageInfo info{9587, R_CHILDREN, STR_PARENT};
    CudExpPs sheet(STR_PARENT, &info, 1);
    std::vector<std::string> parents;
    INT_PTR result = Run(sheet, [&](HWND page) {
        HWND combo = ::GetDlgItem(page, UD_EXP_PARENT_COMBO);
        for (const auto& item : win::WindowFromHandle(combo)->combo.items) parents.push_back(item.text);
        // The combo counts from 0, so item 1 is the second parent, and GetRecordNumber answers
        // parent 2.
        win::input::ChooseItem(combo, 1);
        win::input::Click(::GetDlgItem(page, UD_EXP_SELECT_ALL));
        ::SendMessage(::GetParent(page), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(parents, (std::vector<std::string>{"Сайт транкинга JX 1", "Сайт транкинга JX 2", "Сайт транкинга JX 3"}));
    std::vector<int> records;
    int parent = 0;
    ASSERT_TRUE(sheet.GetRecordNumber(R_CHILDREN, records, parent));
    EXPECT_EQ(parent, 2);
    EXPECT_EQ(records, (std::vector<int>{1, 2}));
    // The sheet was given a page for R_CHILDREN alone, so another part has no choice to report.
    EXPECT_FALSE(sheet.GetRecordNumber(PART_SET, records, parent));
}

TEST_F(ExportTest, NothingChosenIsReported)
{
    const CudExpPageInfo info{9587, R_CHILDREN, STR_PARENT};
    CudExpPs sheet(STR_PARENT, &info, 1);
    Run(sheet, [](HWND page) { ::SendMessage(::GetParent(page), WM_COMMAND, IDOK, 0); });
    // Starting from a filled vector shows that the failing call empties it.
    std::vector<int> records{7};
    int parent = 9;
    EXPECT_FALSE(sheet.GetRecordNumber(R_CHILDREN, records, parent));
    EXPECT_TRUE(records.empty());
}

}} // namespace
