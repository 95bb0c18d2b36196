// The menu, JX button and one-touch windows on the headless window model:
// the tabs and their order, every control bound to its field (a control id
// repeated on two pages binds each page's own field), a click or a choice
// reaching the database, the help topic asked for, and the representation
// trees (their page orders and the order of the controls, which is not always
// the binding order).
#include "tests/buttons/mobbtn_fixture.h"
#include "tests/buttons/onetouch_fixture.h"

#include "buttons/ltrbtn_windows.h"
#include "buttons/menu_windows.h"
#include "buttons/onetouch_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using uitest::BindingOf;

using namespace mobbtntest;

// Owns a document, a host window and at most one window under test. The sheet and the table read
// the current document, so Use sets it before a window is made. Message boxes and help requests
// are recorded by two members for as long as the fixture lives.
class ButtonWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Strings and dialog resources are registered before a sheet is created, since its caption
        // and pages are built from them.
        doctest::RegisterStringsOnce();
        RegisterLtrBtnWindowResources();
        RegisterMenuWindowResources();
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    void TearDown() override
    {
        // The order matters: the window under test goes before its host, queued messages are
        // handled while the document still exists, and the current-document pointer is cleared
        // before the document is freed.
        Close();
        host->DestroyWindow();
        // DestroyWindow ends the window but leaves a plain CWnd object allocated, so it is deleted
        // separately.
        delete host;
        win::PumpMessages();
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    void Close()
    {
        if (child)
            child->DestroyWindow();
        // Clearing both pointers makes a second Close harmless: Use closes before a new document
        // and TearDown closes again.
        child = nullptr;
        sheet = nullptr;
    }
    void Use(std::unique_ptr<CTavikDoc> made)
    {
        // The old window is closed first because the assignment below destroys the document its
        // controls are bound to.
        Close();
        doc = std::move(made);
        doc->MakeContextCurrent();
        AfxMakeDocumentCurrent(doc.get());
    }
    // Shows a sheet, every page visited once so that each is made and bound.
    void Show(std::unique_ptr<CTavikDoc> made, const std::function<CPropertySheet*(CWnd*)>& make)
    {
        Use(std::move(made));
        sheet = make(host);
        child = sheet;
        // Pages are visited from last to first, which leaves the first page active for the test.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
    }
    void ShowMenu(std::unique_ptr<CTavikDoc> made)
    {
        Show(std::move(made), [](CWnd* parent) { return new CMenuPSheet(ID_FUNC_MENU, IDS_MENU, parent, 0); });
    }
    void ShowLtr(std::unique_ptr<CTavikDoc> made)
    {
        Show(std::move(made),
             [](CWnd* parent) { return new CLtrBtnPSheet(ID_FUNC_LTRBTN, IDS_LTRBTN_CAPTION, parent, 0); });
    }
    // The dialog template ids in tab order, which is how the tests recognise a page.
    std::vector<UINT> PageIds() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            ids.push_back(sheet->GetPage(i)->m_nIDTemplate);
        return ids;
    }
    // Read from the headless window model, so these are the captions the tab control really holds.
    // Without a tab control the result is empty.
    std::vector<std::string> TabTitles() const
    {
        std::vector<std::string> titles;
        CTabCtrl* tab = sheet->GetTabControl();
        if (win::Window* w = tab ? win::WindowFromHandle(tab->m_hWnd) : nullptr)
            for (const win::TabItem& item : w->tab.items)
                titles.push_back(item.text);
        return titles;
    }
    // The page is part of the lookup because a control id may occur on several pages; 4383, for
    // instance, is on both 4527 and 4528. The result is null when the sheet does not have that
    // page.
    HWND Control(UINT dialogId, UINT id) const
    {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i)->m_nIDTemplate == dialogId)
                return ::GetDlgItem(sheet->GetPage(i)->m_hWnd, static_cast<int>(id));
        return nullptr;
    }
    Am_Object MenuField(Am_Slot_Key key) const { return doctest::Part(*doc, MENU_OBJ).Get_Object(key); }
    // Earlier requests are cleared first, so a test can expect exactly one after each call. The
    // message returns 1 when the window has handled it.
    LRESULT AskHelp(HWND window)
    {
        help.requests.clear();
        return ::SendMessage(window, WM_TAVIK_HELPREQUEST, 0, 0);
    }

    std::unique_ptr<CTavikDoc> doc;
    CWnd* host = nullptr;
    // Whatever window Close has to destroy, either a sheet or the one-touch table; sheet stays
    // null for the table.
    CWnd* child = nullptr;
    CPropertySheet* sheet = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

std::unique_ptr<CTavikDoc> Portable() { return doctest::NewDocument(GetRadioModels()[0].guid); }

// A portable radio with a display, Rindo and JX: the radio-call menu and the
// JX buttons apply.
std::unique_ptr<CTavikDoc> PortableWithRadioCallsAndJx()
{
    auto doc = Portable();
    const Am_Object mdf = doctest::Part(*doc, MDF_PART);
    // These properties are changed before the window exists, so the pages are bound to fields that
    // already apply.
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
    mdf.Get_Object(MDF_RINDO).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    return doc;
}

// The two vectors run in parallel: names[i] is the name id of controls[i].
struct RepPage {
    UINT dialog;
    UINT name;
    std::vector<UINT> controls;
    std::vector<UINT> names;
};

// Flattens the representation into plain ids, so that page order and control order can be compared
// as vectors.
std::vector<RepPage> Tree(const CUiWinRep* sheet)
{
    std::vector<RepPage> pages;
    for (const auto& page : sheet->GetPageReps()) {
        RepPage p{page->GetTemplateId(), page->GetNameId(), {}, {}};
        for (const CUiCtrlRep* c : page->GetAllCtrlReps()) {
            p.controls.push_back(c->GetCtrlId());
            p.names.push_back(c->GetNameId());
        }
        pages.push_back(p);
    }
    return pages;
}

// ---- Menu window

TEST_F(ButtonWindows, TheMenuSheetShowsSixPagesWithEveryCheckBoxBoundToItsSwitch)
{
    // Captions are compared exactly, including the space at the end of the first.
    const std::vector<std::string> titles = {"Меню верхнего уровня ", "Подменю Аудио/Звук",
                                             "Подменю Программируемые списки", "Подменю Радиовызов",
                                             "Подменю Доп. функции", "Голосовая память"};
    // The plus sign turns the lambda into a function pointer, the type Portable also decays to, so
    // that both fit in one braced list.
    for (auto make : {Portable, +[] { return NewMobileDocument(kMain); }}) {
        ShowMenu(make());
        EXPECT_EQ(PageIds(), (std::vector<UINT>{4527, 4528, 4530, 4532, 4529, 4533}));
        EXPECT_EQ(TabTitles(), titles);
        // The mask tests for three style bits that all have to be set and ignores the rest of the
        // style.
        EXPECT_EQ(::GetWindowLong(sheet->m_hWnd, GWL_STYLE) & 0x50040000, 0x50040000);
        // Collects field keys, not controls, so a switch shown by two check boxes would count once
        // in the total.
        std::set<Am_Slot_Key> shown;
        for (UINT page : PageIds()) {
            for (const MenuPageControl& c : GetMenuPageControls(page)) {
                HWND box = Control(page, c.ctrlId);
                ASSERT_NE(box, nullptr) << page << " " << c.ctrlId;
                EXPECT_EQ(win::GetText(box), c.text) << c.ctrlId;
                CudCtrlBinding* binding = BindingOf(box);
                ASSERT_NE(binding, nullptr) << page << " " << c.ctrlId;
                ASSERT_TRUE(binding->IsConnected()) << page << " " << c.ctrlId;
                EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << page << " " << c.ctrlId;
                // The box has to mirror the field in both respects: its check mark follows the
                // value, and its enabled state follows applicability.
                EXPECT_EQ(::SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED,
                          MenuField(c.fieldKey).Get(SLOT_VALUE).AsBool())
                    << c.ctrlId;
                EXPECT_EQ(::IsWindowEnabled(box) != 0, MenuField(c.fieldKey).Get(SLOT_APPLICABLE).AsBool())
                    << c.ctrlId;
                shown.insert(c.fieldKey);
            }
        }
        // 46 of the 49 switches have a check box.
        EXPECT_EQ(shown.size(), 46u);
        // These three make up the difference between the 49 switches and the 46 shown.
        for (Am_Slot_Key hidden : {4614, 4636, 4637})
            EXPECT_EQ(shown.count(hidden), 0u) << hidden;
    }
    // After the loop the sheet on screen is that of the Main mobile, so this caption is read
    // there.
    EXPECT_EQ(win::GetText(Control(4529, 4397)), "Пароль на вкл. р/станции");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// Control 4383 stands for field 4609 on the first page and 4618 on the second. If bindings were
// found by control id alone, a click on one page could change the other page's switch.
TEST_F(ButtonWindows, OneControlIdOnTwoMenuPagesBindsEachPagesOwnSwitch)
{
    ShowMenu(PortableWithRadioCallsAndJx());
    // Kept to prove after the click on the second page that the first page's switch has not moved.
    const bool edit = MenuField(4609).Get(SLOT_VALUE).AsBool();
    sheet->SetActivePage(1);
    HWND tonesOff = Control(4528, 4383);
    ASSERT_NE(tonesOff, nullptr);
    EXPECT_EQ(BindingOf(Control(4527, 4383))->GetConnectInfo()->GetFieldKey(), 4609u);
    EXPECT_EQ(BindingOf(tonesOff)->GetConnectInfo()->GetFieldKey(), 4618u);
    // The page was made active above, so the click lands on a visible control, as a user's would.
    ASSERT_TRUE(win::input::Click(tonesOff));
    EXPECT_TRUE(MenuField(4618).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(MenuField(4609).Get(SLOT_VALUE).AsBool(), edit);
    // Switching the radio-call menu off makes its options not applicable at once.
    sheet->SetActivePage(0);
    // The click turns field 4605 off, and the page at index 3, dialog 4532, holds the options that
    // depend on it. No reopening is needed: the disabled box and the field's applicability show
    // the change straight away.
    ASSERT_TRUE(win::input::Click(Control(4527, 4379)));
    EXPECT_FALSE(MenuField(4605).Get(SLOT_VALUE).AsBool());
    sheet->SetActivePage(3);
    EXPECT_FALSE(::IsWindowEnabled(Control(4532, 4405)));
    EXPECT_FALSE(MenuField(4641).Get(SLOT_APPLICABLE).AsBool());
    // The hidden switches keep their values.
    EXPECT_FALSE(MenuField(4614).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(MenuField(4636).Get(SLOT_VALUE).AsBool());
}

TEST_F(ButtonWindows, TheMenuHelpRequestOpensTheTopicOfTheActivePage)
{
    ShowMenu(Portable());
    // A topic is 0x20000 plus the dialog id of the page: 0x211AF is 0x20000 + 4527. The values
    // follow the tab order and so do not rise evenly, as dialog 4529 is the fifth tab.
    const UINT topics[] = {0x211AF, 0x211B0, 0x211B2, 0x211B4, 0x211B1, 0x211B5};
    for (int i = 0; i < 6; ++i) {
        sheet->SetActivePage(i);
        EXPECT_EQ(AskHelp(sheet->m_hWnd), 1);
        ASSERT_EQ(help.requests.size(), 1u) << i;
        EXPECT_EQ(help.requests[0].context, topics[i]) << i;
    }
}

TEST_F(ButtonWindows, TheMenuRepresentationListsTheVoicePageSecondAndStackBeforeMonitor)
{
    // The representation needs a current document but no window, so none is opened here.
    auto made = Portable();
    made->MakeContextCurrent();
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_MENU);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetNameId(), 9688u);
    const std::vector<RepPage> pages = Tree(rep);
    std::vector<UINT> dialogs, names;
    for (const RepPage& p : pages) {
        dialogs.push_back(p.dialog);
        names.push_back(p.name);
    }
    // The sheet has the voice page 4533 last, while the representation puts it second; the other
    // pages keep their order.
    EXPECT_EQ(dialogs, (std::vector<UINT>{4527, 4533, 4528, 4530, 4532, 4529}));
    EXPECT_EQ(names, (std::vector<UINT>{9231, 9237, 9232, 9233, 9235, 9236}));
    // On the radio-call page the representation has 4407 before 4406, whereas the binding table
    // compared below has 4406 first. The names move with their controls, so 2798 belongs to 4407.
    EXPECT_EQ(pages[4].controls, (std::vector<UINT>{4405, 4404, 4403, 4407, 4406}));
    EXPECT_EQ(pages[4].names, (std::vector<UINT>{9209, 9208, 9207, 2798, 2785}));
    std::vector<UINT> bound;
    for (const MenuPageControl& c : GetMenuPageControls(4532))
        bound.push_back(c.ctrlId);
    EXPECT_EQ(bound, (std::vector<UINT>{4405, 4404, 4403, 4406, 4407}));
    EXPECT_EQ(pages[0].controls.size(), 13u);
    EXPECT_EQ(pages[0].names[8], 9240u);
    EXPECT_EQ(pages[1].controls, (std::vector<UINT>{4407, 4408, 4406, 4409, 4410, 4398, 4399}));
    for (const auto& page : rep->GetPageReps())
        for (const CUiCtrlRep* c : page->GetAllCtrlReps())
            {
            // The cast gives null for any other kind of control, so it is asserted before the
            // control type is read.
            const auto* single = dynamic_cast<const CUiSCtrlRep*>(c);
            ASSERT_NE(single, nullptr) << c->GetCtrlId();
            EXPECT_EQ(single->GetCtrlType(), CUiCtrlRep::CT_CHECK) << c->GetCtrlId();
        }
}

// ---- JX button window

TEST_F(ButtonWindows, TheJxButtonPagesFollowTheRadio)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CTavikDoc>()> make;
        std::vector<UINT> pages;
    };
    // A mobile gets two pages with or without a display, and the Main ergotype adds 9023 as a
    // third.
    const Case cases[] = {
        {"portable", Portable, {4526, 4525, 4524}},
        {"mobile without display", [] { return NewMobileDocument(kPlain); }, {9014, 9019}},
        {"mobile with display", [] { return NewMobileDocument(kPopular); }, {9014, 9019}},
        {"mobile Main", [] { return NewMobileDocument(kMain); }, {9014, 9019, 9023}},
    };
    for (const Case& c : cases) {
        ShowLtr(c.make());
        EXPECT_EQ(PageIds(), c.pages) << c.what;
        for (UINT page : c.pages) {
            const std::vector<BtnPageControl>& controls = GetBtnPageControls(page);
            // An empty table would let the loop below pass without checking a single control.
            EXPECT_FALSE(controls.empty()) << page;
            for (const BtnPageControl& ctrl : controls) {
                HWND combo = Control(page, ctrl.ctrlId);
                ASSERT_NE(combo, nullptr) << c.what << " " << page << " " << ctrl.ctrlId;
                CudCtrlBinding* binding = BindingOf(combo);
                ASSERT_NE(binding, nullptr) << c.what << " " << ctrl.ctrlId;
                ASSERT_TRUE(binding->IsConnected()) << c.what << " " << ctrl.ctrlId;
                EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), ctrl.fieldKey) << c.what << " " << ctrl.ctrlId;
                const Am_Object field = doctest::Part(*doc, LTRBTN_OBJ).Get_Object(ctrl.fieldKey);
                EXPECT_EQ(win::GetText(combo), field.Get(SLOT_VALUE).AsString()) << c.what << " " << ctrl.ctrlId;
            }
        }
    }
    // The sheet still open here belongs to the last case, the Main mobile, so these are its three
    // tabs.
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Программируемые кнопки", "Кнопки микрофона",
                                                     "Функциональные кнопки"}));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(ButtonWindows, APortableJxChoiceReachesTheDatabaseAndTheSidePageAsksForItsTopic)
{
    ShowLtr(PortableWithRadioCallsAndJx());
    EXPECT_EQ(TabTitles(), (std::vector<std::string>{"Поворотн./верхняя кнопка", "Боковые кнопки", "Передние кнопки"}));
    sheet->SetActivePage(1);
    EXPECT_EQ(AskHelp(sheet->m_hWnd), 1);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].context, 0x211ADu);
    sheet->SetActivePage(2);
    EXPECT_EQ(AskHelp(sheet->m_hWnd), 1);
    // Still one request and not two, because AskHelp forgets the one made on the side page.
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].context, 0x211ACu);

    // A choice in the side button 1 short-press list reaches field 4504.
    sheet->SetActivePage(1);
    HWND side1Short = Control(4525, 4356);
    ASSERT_NE(side1Short, nullptr);
    const Am_Object field = doctest::Part(*doc, LTRBTN_OBJ).Get_Object(4504);
    EXPECT_TRUE(field.Get(SLOT_APPLICABLE).AsBool());
    // With fewer than two items there would be no other item to choose, and the test would prove
    // nothing.
    ASSERT_GE(::SendMessage(side1Short, CB_GETCOUNT, 0, 0), 2);
    // Picks an item that differs from the current one: 0 when item 1 is selected, otherwise 1. The
    // choice is therefore a real change.
    const int chosen = ::SendMessage(side1Short, CB_GETCURSEL, 0, 0) == 1 ? 0 : 1;
    ASSERT_TRUE(win::input::ChooseItem(side1Short, chosen));
    // The combo box counts from zero and the field from one, so item 1 is stored as index 2.
    EXPECT_EQ(field.Get(SLOT_LIST_INDEX).AsInt(), chosen + 1);
    EXPECT_EQ(win::GetText(side1Short), field.Get(SLOT_VALUE).AsString());
}

TEST_F(ButtonWindows, TheJxRepresentationHasThePortablePagesOrAllThreeMobilePages)
{
    auto portable = Portable();
    portable->MakeContextCurrent();
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRBTN);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetNameId(), 9239u);
    std::vector<RepPage> p = Tree(rep);
    // The size is asserted first because the lines below index the pages directly.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].dialog, 4526u);
    EXPECT_EQ(p[0].name, 9435u);
    EXPECT_EQ(p[0].controls, (std::vector<UINT>{4338, 4340, 4342}));
    EXPECT_EQ(p[1].dialog, 4525u);
    EXPECT_EQ(p[1].controls.size(), 6u);
    EXPECT_EQ(p[2].dialog, 4524u);
    EXPECT_EQ(p[2].names, (std::vector<UINT>{9280, 9091, 9281, 9101, 9184, 9102}));
    const CUiCtrlRep* top = rep->GetPageReps()[0]->GetAllCtrlReps()[0];
    EXPECT_EQ(top->GetLabelId(), 4337u);
    const auto* single = dynamic_cast<const CUiSCtrlRep*>(top);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetCtrlType(), CUiCtrlRep::CT_COMBO);

    // Both shapes give three pages, although the window of the plain mobile has just two: the
    // representation does not drop 9023 for it.
    for (const Shape& s : {kMain, kPlain}) {
        auto mobile = NewMobileDocument(s);
        mobile->MakeContextCurrent();
        const CUiWinRep* m = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRBTN);
        ASSERT_NE(m, nullptr);
        p = Tree(m);
        ASSERT_EQ(p.size(), 3u) << s.name;
        EXPECT_EQ(p[0].dialog, 9014u);
        EXPECT_EQ(p[0].name, 2687u);
        EXPECT_EQ(p[0].controls.size(), 8u);
        EXPECT_EQ(p[1].dialog, 9019u);
        EXPECT_EQ(p[1].controls, (std::vector<UINT>{2437, 2439, 2465, 2443, 2444, 2448}));
        EXPECT_EQ(p[2].dialog, 9023u);
        EXPECT_EQ(p[2].name, 2826u);
        EXPECT_EQ(p[2].names, (std::vector<UINT>{2819, 2820, 2821, 2822, 2823, 2824}));
    }
}

// ---- One-touch table

class OneTouchTable : public ButtonWindows {
protected:
    // The table is not a property sheet, so it goes through Use instead of Show. Storing it in
    // child lets Close destroy it like a sheet.
    void ShowTable(std::unique_ptr<CTavikDoc> made)
    {
        Use(std::move(made));
        table = new COneTouchTblDlg(ID_FUNC_ONETOUCH, IDS_ONETOUCH, ONETOUCH_RECSET, host);
        child = table;
        grid = table->GetGridHwnd();
        ASSERT_NE(grid, nullptr);
    }
    // Rows and columns count from one here and from zero in the grid, so Cell(1, 3) reads grid
    // cell (0, 2).
    std::string Cell(int row, int column) const { return win::GridGetCellText(grid, row - 1, column - 1); }
    COneTouchTblDlg* table = nullptr;
    HWND grid = nullptr;
};

TEST_F(OneTouchTable, EightRowsOfTypeNumberAndTextThatFollowTheChoices)
{
    using namespace onetouchtest;
    ShowTable(OneTouchDocument(true));
    EXPECT_EQ(win::GridRowCount(grid), 8);
    std::vector<std::string> headers;
    for (const win::GridColumn& c : win::WindowFromHandle(grid)->grid.columns)
        headers.push_back(c.header);
    EXPECT_EQ(headers, (std::vector<std::string>{"Тип вызова одним нажатием", "Номер вызова одним нажатием", "Текст"}));
    EXPECT_EQ(Cell(1, 1), "Не назначено");
    EXPECT_EQ(Cell(1, 3), "");

    // EditGridCell counts from zero, so this edits what Cell(1, 1) reads. Choosing the message
    // type also sets the number to 1, and the text column then shows the first message.
    ASSERT_TRUE(win::input::EditGridCell(grid, 0, 0, "Сообщение"));
    EXPECT_EQ(TypeOf(*doc, 1), 2);
    EXPECT_EQ(NumberOf(*doc, 1), 1);
    EXPECT_EQ(Cell(1, 3), "Msg 1");
    // The number is changed in the database and not in the grid, which shows that the open table
    // follows its fields.
    ChooseNumber(*doc, 1, 3);
    EXPECT_EQ(Cell(1, 3), "Msg 3");
    ASSERT_TRUE(win::input::EditGridCell(grid, 1, 0, "Статус"));
    EXPECT_EQ(Cell(2, 3), "Status 1");
    // The text cannot be typed over.
    EXPECT_FALSE(win::input::EditGridCell(grid, 1, 2, "Другой"));
    EXPECT_EQ(TextOf(*doc, 2), "Status 1");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());

    EXPECT_EQ(AskHelp(table->m_hWnd), 1);
    ASSERT_EQ(help.requests.size(), 1u);
    // This is 0x20000 + 2519, written in decimal.
    EXPECT_EQ(help.requests[0].context, 133591u);
    EXPECT_EQ(help.requests[0].command, static_cast<UINT>(HELP_CONTEXT));
}

// The table representation exists just for a radio with one-touch calls; for the plain portable
// the lookup returns null, so callers have to check it.
TEST_F(OneTouchTable, TheRepresentationIsATableOfThreeColumnsOnlyForOneTouchRadios)
{
    auto oneTouch = onetouchtest::OneTouchDocument(false);
    oneTouch->MakeContextCurrent();
    CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_ONETOUCH);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetNameId(), 2700u);
    std::vector<UINT> names;
    for (const CUiCtrlRep* c : rep->GetAllCtrlReps())
        names.push_back(c->GetNameId());
    EXPECT_EQ(names, (std::vector<UINT>{2696, 2697, 2695}));

    auto plain = Portable();
    plain->MakeContextCurrent();
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_ONETOUCH), nullptr);
}

}} // namespace
