// Pages that bind their controls: what a control shows, what an edit of it
// writes, how it follows its field, and what it does with a refused value or
// a missing field.
#include "tests/ud/ud_fixture.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

class ObjPage : public CudNonRecPage {
public:
    ObjPage() : CudNonRecPage(DLG_NONREC, PART_OBJ) {}
    BOOL ConnectDB(const CDbParentArray& parents) override
    {
        CDbObjAccessPtr access = GetOrMakeObjAccess(PART_OBJ, parents);
        taken.clear();
        taken.push_back(ConnectCtrl(11, F_TEXT, access));
        taken.push_back(ConnectCtrl(12, F_BOOL, access));
        taken.push_back(ConnectCtrl(13, F_LIST, access));
        taken.push_back(ConnectCtrl(14, F_RANGE, access, nullptr, WM_XCHG_CONNECT_RANGE));
        taken.push_back(ConnectCtrl(16, F_DEPENDENT, access));
        taken.push_back(ConnectCtrl(17, F_CHOICES, access));
        taken.push_back(ConnectCtrl(18, F_MISSING, access));
        taken.push_back(ConnectCtrl(19, F_CHECKED, access));
        taken.push_back(ConnectCtrl(20, F_REAL, access, nullptr, WM_XCHG_CONNECT_RANGE));
        taken.push_back(ConnectCtrl(22, F_GUARDED, access));
        return TRUE;
    }
    std::vector<BOOL> taken;
};

class ObjSheet : public CudNonRecPSheet {
public:
    explicit ObjSheet(CWnd* parent) : CudNonRecPSheet(9001, 0, parent, 0)
    {
        AddPage(page = new ObjPage);
        Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
    }
    void PostNcDestroy() override
    {
        CUiPSheet::PostNcDestroy();
        DeletePages();
        delete this;
    }
    ObjPage* page;
};

class NonRecPageTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        sheet = new ObjSheet(host);
        page = sheet->page;
        ASSERT_TRUE(page->m_hWnd);
    }
    Am_Value Value(Am_Slot_Key key) const { return doc->Field(key).Get(SLOT_VALUE); }
    // Types over an edit's text and moves the focus away, as the user would.
    void TypeInto(int id, const std::string& text)
    {
        win::input::ReplaceText(Item(page, id), text);
        win::input::Focus(Item(page, 12));
    }
    ObjSheet* sheet = nullptr;
    ObjPage* page = nullptr;
};

TEST_F(NonRecPageTest, ControlsShowTheirFields)
{
    EXPECT_EQ(Text(page, 11), "Альфа");
    EXPECT_EQ(::SendMessage(Item(page, 12), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    win::Window* combo = win::WindowFromHandle(Item(page, 13));
    ASSERT_EQ(combo->combo.items.size(), 3u);
    EXPECT_EQ(combo->combo.items[1].text, "ОВЧ");
    EXPECT_EQ(combo->combo.curSel, 0);
    EXPECT_EQ(Text(page, 14), "50");
    EXPECT_EQ(Text(page, 20), "2.5");
    // A text edit takes no more than the field's length.
    EXPECT_EQ(win::WindowFromHandle(Item(page, 11))->edit.limit, 8u);
}

TEST_F(NonRecPageTest, EditsWriteTheirFields)
{
    TypeInto(11, "Бета");
    EXPECT_EQ(Value(F_TEXT).AsString(), "Бета");

    win::input::Click(Item(page, 12));
    EXPECT_TRUE(Value(F_BOOL).AsBool());

    win::input::ChooseItem(Item(page, 13), 2);
    EXPECT_EQ(CDbListInfo(doc->Field(F_LIST)).GetIndex(), 3);
    EXPECT_EQ(Value(F_LIST).AsString(), "УВЧ");

    TypeInto(14, "85");
    EXPECT_EQ(Value(F_RANGE).AsInt(), 85);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(NonRecPageTest, RangeSpinStepsThroughTheEntries)
{
    win::input::Spin(Item(page, 15), 1);
    EXPECT_EQ(Value(F_RANGE).AsInt(), 55);
    EXPECT_EQ(Text(page, 14), "55");
    win::input::Spin(Item(page, 15), -3);
    EXPECT_EQ(Value(F_RANGE).AsInt(), 40);
    // The end of the range stops the steps (no wrap).
    doc->Field(F_RANGE).Set(SLOT_VALUE, 100);
    win::input::Spin(Item(page, 15), 1);
    EXPECT_EQ(Value(F_RANGE).AsInt(), 100);
    EXPECT_EQ(Text(page, 14), "100");
    // Decimals: the real range steps by 0.5 and shows one decimal.
    win::input::Spin(Item(page, 21), 2);
    EXPECT_DOUBLE_EQ(Value(F_REAL).AsDouble(), 3.5);
    EXPECT_EQ(Text(page, 20), "3.5");
}

TEST_F(NonRecPageTest, ControlsFollowTheirFieldsLive)
{
    // Applicability: field 105 applies only while 102 is set.
    EXPECT_FALSE(Enabled(page, 16));
    doc->Field(F_BOOL).Set(SLOT_VALUE, true);
    EXPECT_TRUE(Enabled(page, 16));
    EXPECT_EQ(::SendMessage(Item(page, 12), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Choices: the list of 106 grows with 102.
    EXPECT_EQ(win::WindowFromHandle(Item(page, 17))->combo.items.size(), 3u);
    doc->Field(F_BOOL).Set(SLOT_VALUE, false);
    EXPECT_FALSE(Enabled(page, 16));
    EXPECT_EQ(win::WindowFromHandle(Item(page, 17))->combo.items.size(), 2u);
    // Values written elsewhere show at once.
    doc->Field(F_TEXT).Set(SLOT_VALUE, "Гамма");
    EXPECT_EQ(Text(page, 11), "Гамма");
    CDbListInfo(doc->Field(F_LIST)).SetIndex(2);
    EXPECT_EQ(win::WindowFromHandle(Item(page, 13))->combo.curSel, 1);
    doc->Field(F_TEXT).Set(SLOT_EDITABLE, false);
    EXPECT_TRUE(win::WindowFromHandle(Item(page, 11))->edit.readOnly);
}

TEST_F(NonRecPageTest, InvalidValueIsMarked)
{
    EXPECT_EQ(::GetProp(Item(page, 19), UD_PROP_INVALID), nullptr);
    TypeInto(19, "20");
    EXPECT_EQ(Value(F_CHECKED).AsInt(), 20);
    EXPECT_NE(::GetProp(Item(page, 19), UD_PROP_INVALID), nullptr);
    EXPECT_TRUE(doc->HasInvalidField());
    doc->Field(F_CHECKED).Set(SLOT_VALUE, 3);
    EXPECT_EQ(::GetProp(Item(page, 19), UD_PROP_INVALID), nullptr);
    EXPECT_FALSE(doc->HasInvalidField());
}

TEST_F(NonRecPageTest, RefusedValuesAreNotStoredAndTheUserIsTold)
{
    struct Case {
        int ctrl;
        Am_Slot_Key field;
        const char* typed;
        const char* message;
        const char* shownAfter;
    };
    const Case cases[] = {
        {14, F_RANGE, "abc", "Введите целое число.", "50"},
        {14, F_RANGE, "1000", "Введите целое число от 0 до 100.", "50"},
        {14, F_RANGE, "52", "Введите целое число от 0 до 100.", "50"}, // off the grid of 5
        {20, F_REAL, "11.5", "Введите число от 1.0 до 10.0.", "2.5"},
        {19, F_CHECKED, "7x", "Введите целое число.", "5"},
        {22, F_GUARDED, "13", "Значение не принято.", "1"},    // a formula fails on it
    };
    for (const Case& c : cases) {
        boxes->shown.clear();
        Am_Value before = Value(c.field);
        TypeInto(c.ctrl, c.typed);
        EXPECT_EQ(Value(c.field), before) << c.typed;
        ASSERT_EQ(Shown().size(), 1u) << c.typed;
        EXPECT_EQ(Shown()[0], c.message) << c.typed;
        // The focus went back to the control that refused the value, the
        // text typed kept and selected to be corrected.
        EXPECT_EQ(Text(page, c.ctrl), c.typed) << c.typed;
        EXPECT_EQ(::GetFocus(), Item(page, c.ctrl)) << c.typed;
        DWORD start = 0, end = 0;
        ::SendMessage(Item(page, c.ctrl), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u) << c.typed;
        EXPECT_EQ(end, std::string(c.typed).size()) << c.typed;
        // Leaving it again refuses it again; the field's own value typed
        // back is nothing to give, and the focus goes on.
        win::input::Focus(Item(page, 12));
        EXPECT_EQ(Shown().size(), 2u) << c.typed;
        EXPECT_EQ(::GetFocus(), Item(page, c.ctrl)) << c.typed;
        win::input::ReplaceText(Item(page, c.ctrl), c.shownAfter);
        win::input::Focus(Item(page, 12));
        EXPECT_EQ(Shown().size(), 2u) << c.typed;
        EXPECT_EQ(::GetFocus(), Item(page, 12)) << c.typed;
    }
    // A value taken lets the focus go on.
    TypeInto(14, "55");
    EXPECT_EQ(Value(F_RANGE).AsInt(), 55);
    EXPECT_EQ(::GetFocus(), Item(page, 12));
    // Too long a text (pasted past the limit) is refused as well.
    boxes->shown.clear();
    ::SetWindowText(Item(page, 11), "Очень длинный");
    win::input::Focus(Item(page, 11));
    win::input::Focus(Item(page, 12));
    EXPECT_EQ(Value(F_TEXT).AsString(), "Альфа");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Введите не более 8 символов.");
    EXPECT_EQ(Text(page, 11), "Очень длинный");
    EXPECT_EQ(::GetFocus(), Item(page, 11));
}

// A list whose stored value is its chosen entry requires a choice: while it
// applies, nothing selected shows it invalid and makes the document hold an
// invalid field. A list that does not require one may stand empty, and one
// that does not apply is not asked for a choice.
TEST_F(NonRecPageTest, AListThatRequiresAChoiceIsInvalidWithNothingSelected)
{
    const Am_Object list = doc->Field(F_LIST);
    auto shownInvalid = [&] { return ::GetProp(Item(page, 13), UD_PROP_INVALID) != nullptr; };
    CDbListInfo(list).RemoveSelection();
    EXPECT_FALSE(shownInvalid());
    EXPECT_FALSE(doc->HasInvalidField());

    list.Set(SLOT_CHOICE_REQUIRED, true);
    CDbListInfo(list).SetIndex(2);
    EXPECT_FALSE(shownInvalid());
    CDbListInfo(list).RemoveSelection();
    EXPECT_TRUE(shownInvalid());
    EXPECT_TRUE(doc->HasInvalidField());
    EXPECT_EQ(doc->GetInvalidFields(), std::vector<Am_Object>{list});

    list.Set(SLOT_APPLICABLE, false);
    EXPECT_FALSE(shownInvalid());
    EXPECT_FALSE(doc->HasInvalidField());
    list.Set(SLOT_APPLICABLE, true);
    EXPECT_TRUE(shownInvalid());
    win::input::ChooseItem(Item(page, 13), 1);
    EXPECT_EQ(CDbListInfo(list).GetIndex(), 2);
    EXPECT_FALSE(shownInvalid());
    EXPECT_FALSE(doc->HasInvalidField());
}

TEST_F(NonRecPageTest, ControlOfAMissingFieldRefusesAndStaysDisabled)
{
    ASSERT_EQ(page->taken.size(), 10u);
    EXPECT_FALSE(page->taken[6]);
    EXPECT_FALSE(Enabled(page, 18));
    bool logged = false;
    for (const std::string& line : log) logged = logged || line.find("Falied to connect ctrl 18 with slotID 199") != std::string::npos;
    EXPECT_TRUE(logged);
    // Every other control took its record.
    for (size_t i = 0; i < page->taken.size(); ++i) {
        if (i != 6) {
            EXPECT_TRUE(page->taken[i]) << i;
        }
    }
}

TEST_F(NonRecPageTest, ControlKindMustFitTheField)
{
    // A check box takes no list field, an edit with a spin no text field.
    CDbObjAccessPtr access = page->GetOrMakeObjAccess(PART_OBJ, {});
    EXPECT_FALSE(page->ConnectCtrl(12, F_LIST, access));
    EXPECT_FALSE(page->ConnectCtrl(14, F_TEXT, access, nullptr, WM_XCHG_CONNECT_RANGE));
    EXPECT_FALSE(Enabled(page, 12));
    // Without a path there is no access and the controls stay disabled.
    EXPECT_FALSE(page->ConnectCtrl(11, F_TEXT, nullptr));
    EXPECT_FALSE(Enabled(page, 11));
}

TEST_F(NonRecPageTest, FormattedNumbers)
{
    CDbObjAccessPtr access = page->GetOrMakeObjAccess(PART_OBJ, {});
    ASSERT_TRUE(page->ConnectCtrl(19, F_CHECKED, access, "%04X"));
    EXPECT_EQ(Text(page, 19), "0005");
    TypeInto(19, "00a");
    EXPECT_EQ(Value(F_CHECKED).AsInt(), 10);
    EXPECT_EQ(Text(page, 19), "000A");
    ASSERT_TRUE(page->ConnectCtrl(20, F_REAL, access, "%4.2f", WM_XCHG_CONNECT_RANGE));
    EXPECT_EQ(Text(page, 20), "2.50");
}

TEST_F(NonRecPageTest, RadioGroupShowsAndWritesAListIndex)
{
    CDbObjAccessPtr access = page->GetOrMakeObjAccess(PART_OBJ, {});
    ASSERT_TRUE(page->ConnectCtrl(41, F_LIST, access, nullptr, WM_XCHG_CONNECT_RANGE));
    EXPECT_EQ(::SendMessage(Item(page, 41), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessage(Item(page, 43), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    win::input::Click(Item(page, 43));
    EXPECT_EQ(CDbListInfo(doc->Field(F_LIST)).GetIndex(), 3);
    EXPECT_EQ(::SendMessage(Item(page, 41), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The combo bound to the same field follows.
    EXPECT_EQ(win::WindowFromHandle(Item(page, 13))->combo.curSel, 2);
    CDbListInfo(doc->Field(F_LIST)).SetIndex(2);
    EXPECT_EQ(::SendMessage(Item(page, 42), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessage(Item(page, 43), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The check box after the group is not part of it.
    EXPECT_EQ(::SendMessage(Item(page, 44), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(NonRecPageTest, BindingLocksOutNotificationsAndHelpGoesToThePage)
{
    EXPECT_EQ(AfxGetThreadState()->m_hLockoutNotifyWindow, nullptr);
    win::ScopedRecordingHelp help;
    EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(help.requests[0].context, 0x20000u + DLG_NONREC);
}

}} // namespace
