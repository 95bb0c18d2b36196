// An editable combo bound to a text field takes no more of a text than the
// field holds, as an edit bound to it does: typed, the rest is refused; a
// paste that would not fit is refused whole, with a message.
#include "tests/ud/ud_fixture.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

constexpr UINT DLG_COMBOS = 3011;
constexpr int kTextEdit = 11, kTextCombo = 12, kListCombo = 13;

void RegisterCombosPage()
{
    using namespace win::dlg;
    win::DialogTemplate page;
    page.id = DLG_COMBOS;
    page.caption = "Поля";
    page.cx = 200;
    page.cy = 100;
    page.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    page.items = {
        Edit(kTextEdit, 10, 10, 80, 14),
        Combo(kTextCombo, 10, 30, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        Combo(kListCombo, 10, 50, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
    };
    win::RegisterDialog(page);
}

class CombosPage : public CudNonRecPage {
public:
    CombosPage() : CudNonRecPage(DLG_COMBOS, PART_OBJ) {}
    BOOL ConnectDB(const CDbParentArray& parents) override
    {
        CDbObjAccessPtr access = GetOrMakeObjAccess(PART_OBJ, parents);
        ConnectCtrl(kTextEdit, F_TEXT, access);
        ConnectCtrl(kTextCombo, F_TEXT, access);
        ConnectCtrl(kListCombo, F_LIST, access);
        return TRUE;
    }
};

class CombosSheet : public CudNonRecPSheet {
public:
    explicit CombosSheet(CWnd* parent) : CudNonRecPSheet(9002, 0, parent, 0)
    {
        AddPage(page = new CombosPage);
        Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
    }
    void PostNcDestroy() override
    {
        CUiPSheet::PostNcDestroy();
        DeletePages();
        delete this;
    }
    CombosPage* page;
};

class ComboLimitTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        RegisterCombosPage();
        sheet = new CombosSheet(host);
        page = sheet->page;
        ASSERT_TRUE(page->m_hWnd);
    }
    CombosSheet* sheet = nullptr;
    CombosPage* page = nullptr;
};

TEST_F(ComboLimitTest, AnEditableComboTakesNoMoreThanItsTextFieldHolds)
{
    // The text field holds at most 8 characters; a list field has no limit of its own.
    EXPECT_EQ(win::WindowFromHandle(Item(page, kTextEdit))->edit.limit, 8u);
    EXPECT_EQ(win::WindowFromHandle(Item(page, kTextCombo))->combo.limit, 8);
    EXPECT_EQ(win::WindowFromHandle(Item(page, kListCombo))->combo.limit, 0);
    for (int id : {kTextEdit, kTextCombo}) {
        const HWND control = Item(page, id);
        win::input::ReplaceText(control, "123456789");
        EXPECT_EQ(win::GetText(control), "12345678") << id;
        boxes->shown.clear();
        win::input::ReplaceText(control, "1");
        win::input::PressKey(VK_END);
        win::ClipboardText() = "23456789";
        win::input::Type(control, "\x16");
        EXPECT_EQ(win::GetText(control), "1") << id;
        ASSERT_EQ(Shown().size(), 1u) << id;
        EXPECT_NE(Shown()[0].find("не более 8"), std::string::npos) << Shown()[0];
        win::ClipboardText() = "2345678";
        win::input::Type(control, "\x16");
        EXPECT_EQ(win::GetText(control), "12345678") << id;
    }
    win::ClipboardText().clear();
}

}} // namespace ::TAVIK_TEST_FILE
