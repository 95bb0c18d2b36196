// The phone-system, phone-list and call-list windows on the headless window
// model: the pages and the columns each model gets, what the cells show and
// take, and the representations.
#include "tests/tones/pilvan_fixture.h"

#include "common/edit_masks.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/winmsg.h"
#include "platform/win/winuser.h"
#include "ltr/ltrper_db.h"
#include "tones/calllist.h"
#include "tones/phone.h"
#include "tones/phone_windows.h"
#include "tones/tones.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

// Model property 4312: 4 is the Main control head.
constexpr int kErgoMain = 4;

// Returns the texts in list order, which lets callers check order as well as content. A combo with
// no items, or a handle that answers CB_ERR (-1), gives an empty vector because the loop never
// runs.
std::vector<std::string> ComboItems(HWND combo)
{
    std::vector<std::string> items;
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Every control of every page is bound to the field of its table, with the
// mask of its table.
void ExpectBound(CPropertySheet* sheet)
{
    // Leaves the last page active, so a caller that goes on to work with another page must select
    // it again.
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        // As in MFC, a page may get its window only when it is first activated. The page's m_hWnd
        // is therefore read after this call, for GetDlgItem below.
        sheet->SetActivePage(i);
        for (const TonesControl& c : GetTonesPageControls(page->m_nIDTemplate)) {
            HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            // A failed ASSERT ends only this helper. The calling test carries on with its own
            // checks.
            ASSERT_NE(control, nullptr) << c.ctrlId;
            CudBoundCtrl* bound = CudBoundCtrl::FromHandle(control);
            ASSERT_TRUE(bound && bound->Binding().IsConnected()) << page->m_nIDTemplate << " " << c.ctrlId;
            EXPECT_EQ(bound->Binding().GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            // A control that is not a CUiEdit ends up with a null mask. It passes only if its
            // table row asks for neither DtmfDigits nor Num, since dynamic_cast on null gives null
            // and fails both of those checks.
            CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
            CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
            if (c.mask == TonesMask::DtmfDigits)
                EXPECT_NE(dynamic_cast<CMaskDtmfDigits*>(mask), nullptr) << c.ctrlId;
            else if (c.mask == TonesMask::Num)
                EXPECT_NE(dynamic_cast<CUiMaskNum*>(mask), nullptr) << c.ctrlId;
            else
                EXPECT_EQ(mask, nullptr) << c.ctrlId;
        }
    }
}

// Gives each test a visible host window, a temporary folder and a recorder for message boxes. The
// document stays null until the test calls Open(), so PhnSys() and anything else that reads doc
// must come after it.
class PhoneWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        // The pointer is set before the ASSERT because a failure in SetUp skips the test body but
        // still runs TearDown, which uses host.
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    void TearDown() override
    {
        // The host goes first, then the queue is drained, and only then is the document released.
        // Posted messages that touch the document are thus handled while it still exists.
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        doc.reset();
    }
    // An opened codeplug of a Main-head model of version 3, with JX trunking
    // or without.
    void Open(bool jx, const std::function<void(CTavikDoc&)>& edit = {})
    {
        // The caller's edit runs last in this callback, so it sees the control head and JX flag
        // already set and may override them. The two variants use different file names, so one
        // test can open both in the same folder.
        doc = OpenPilvanDoc(folder.File(jx ? "jx.cpg" : "plain.cpg"), {}, [&](CTavikDoc& d) {
            SetVersionThree(d);
            Part(d, MDF_PART).Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, kErgoMain);
            Part(d, MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, jx);
            if (edit)
                edit(d);
        });
        // The tests build their tables from the host alone and call QelGetWinIDMap() without a
        // document, so the document under test has to be the current one.
        AfxMakeDocumentCurrent(doc.get());
        // Forgets boxes shown while opening, so the checks at the end of a test count only what
        // the test itself caused.
        boxes.shown.clear();
    }
    // Records count from 1, while grid rows count from 0: record 2 is grid row 1.
    Am_Object PhnSys(int n, Am_Slot_Key key) { return Field(*doc, PHNSYS_RECSET, n, key); }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::unique_ptr<CTavikDoc> doc;
    CWnd* host = nullptr;
};

TEST_F(PhoneWindows, WithoutJxTheSheetHasTwoBoundPages)
{
    Open(false);
    auto* sheet = new CPhnSysPSheet(ID_FUNC_PHNSYS, IDS_PHNSYS_WINDOW, PHNSYS_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Соединение", "Конфигурация тона"}));
    ExpectBound(sheet);
    // ExpectBound left the tone page active, so the connect page is selected again before its
    // controls are used.
    sheet->SetActivePage(0);
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PHNSYS_CONNECT, 6006)), "1.0");   // the de-access delay
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PHNSYS_CONNECT, 6004)), "Авто без задержки");
    // The code edits take digits, "*" and "#" only.
    HWND access = Control(sheet, IDD_PHNSYS_CONNECT, 6028);
    ASSERT_TRUE(win::input::Type(access, "1A*#2 "));
    EXPECT_EQ(win::GetText(access), "1*#2");
    // Moving the focus away commits the typed text. The record is read only after that.
    win::input::Focus(Control(sheet, IDD_PHNSYS_CONNECT, 6029));
    EXPECT_EQ(Text(PhnSys(1, PHNSYS_ACCESS_CODE)), "1*#2");
    // The hidden controls are bound to nothing.
    HWND hidden = Control(sheet, IDD_PHNSYS_CONNECT, 6031);
    // Checked first because IsWindowVisible also returns FALSE for a null handle, so a missing
    // control would otherwise pass as hidden.
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(::IsWindowVisible(hidden));
    // The millisecond edits take digits only; the range decides the rest.
    sheet->SetActivePage(1);
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PHNSYS_TONE, 6027)), "1000");
    HWND tone = Control(sheet, IDD_PHNSYS_TONE, 6025);
    // The old value is cleared first so that the typed digits stand alone. The mask then drops the
    // "x" from "2x00", leaving 200.
    ASSERT_TRUE(win::input::ReplaceText(tone, ""));
    ASSERT_TRUE(win::input::Type(tone, "2x00"));
    win::input::Focus(Control(sheet, IDD_PHNSYS_TONE, 6026));
    EXPECT_EQ(PhnSys(1, PHNSYS_TONE_DUR).Get(SLOT_VALUE).AsInt(), 200);
    sheet->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PhoneWindows, WithJxTheBaseChannelPageFollowsThePersonality)
{
    // Prepares a second personality whose group 2 has an alias, with a group 3 that can be deleted
    // later. The loops add only the records that are missing, so they work from any smaller
    // starting count.
    Open(true, [](CTavikDoc& d) {
        const CDbRecSet jx(Part(d, LTRPER_RECSET));
        while (jx.GetNumberOfRecords() < 2)
            ASSERT_TRUE(jx.AddRecordsAtEnd(1));
        const CDbRecSet groups(jx.GetRecord(2).Get_Object(LTRPER_GROUP_RECSET));
        while (groups.GetNumberOfRecords() < 3)
            ASSERT_TRUE(groups.AddRecordsAtEnd(1));
        groups.GetRecord(2).Get_Object(LTRGRP_ALIAS).Set(SLOT_VALUE, std::string("BASE 2"));
    });
    auto* sheet = new CPhnSysPSheet(ID_FUNC_PHNSYS, IDS_PHNSYS_WINDOW, PHNSYS_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Соединение", "Конфигурация тона", "Базовый канал"}));
    ExpectBound(sheet);
    sheet->SetActivePage(2);
    HWND per = Control(sheet, IDD_PHNSYS_BASE, 9640);
    HWND group = Control(sheet, IDD_PHNSYS_BASE, 9646);
    // ElementsAre is exact: the entry for none comes first, followed by one entry for each
    // personality, so there must be exactly two personalities here.
    EXPECT_THAT(ComboItems(per), ::testing::ElementsAre("Без базового", "Транкинг JX-1", "Транкинг JX-2"));
    EXPECT_EQ(win::GetText(per), "Без базового");
    EXPECT_FALSE(PhnSys(1, PHNSYS_BASE_GRP).Get(SLOT_APPLICABLE).AsBool());
    ASSERT_TRUE(win::input::ChooseItemText(per, "Транкинг JX-2"));
    // List indexes count from 1 and the entry for none takes 1, so personality 2 has index 3.
    EXPECT_EQ(Index(PhnSys(1, PHNSYS_LTR_PER)), 3);
    EXPECT_TRUE(PhnSys(1, PHNSYS_BASE_GRP).Get(SLOT_APPLICABLE).AsBool());
    // A superset check, because the list may hold entries besides the three group numbers.
    EXPECT_THAT(ComboItems(group), ::testing::IsSupersetOf({"1", "2", "3"}));
    // Group 2 of JX-2 shows its alias, and stays while it exists.
    CDbRecRefIndex(PhnSys(1, PHNSYS_BASE_GRP)).SetIndex(2);
    EXPECT_EQ(Text(PhnSys(1, PHNSYS_BASE_GRP_ALIAS)), "BASE 2");
    // The group was changed through the record, not through the combo, so this shows that the
    // alias edit follows the data.
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PHNSYS_BASE, 9633)), "BASE 2");
    // Removes only group 3. The reference to group 2 must survive a change in the list it points
    // into.
    ASSERT_TRUE(CDbRecSet(CDbRecSet(Part(*doc, LTRPER_RECSET)).GetRecord(2).Get_Object(LTRPER_GROUP_RECSET))
                    .DeleteRecords(3, 1));
    EXPECT_EQ(Index(PhnSys(1, PHNSYS_BASE_GRP)), 2);
    // Back to none: the JX-only list says "Нет", the group does not apply.
    ASSERT_TRUE(win::input::ChooseItemText(per, "Без базового"));
    EXPECT_EQ(Index(PhnSys(1, PHNSYS_LTR_PER)), 1);
    EXPECT_FALSE(PhnSys(1, PHNSYS_BASE_GRP).Get(SLOT_APPLICABLE).AsBool());
    sheet->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PhoneWindows, TheSystemTableHasNineteenColumns)
{
    Open(false);
    CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_PHNSYS);
    ASSERT_NE(rep, nullptr);
    const auto columns = rep->GetColumnReps();
    ASSERT_EQ(columns.size(), 19u);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        auto* c = static_cast<const CUiTblColumnCtrlRep*>(columns[i]);
        // Compared position by position, so the representations must be registered in the same
        // order as the rows of GetPhnSysColumns().
        EXPECT_EQ(c->GetColumn(), GetPhnSysColumns()[i].column);
        EXPECT_EQ(c->GetNameId(), GetPhnSysColumns()[i].nameId);
        EXPECT_EQ(c->GetColumnType(), GetPhnSysColumns()[i].type) << i + 1;
        EXPECT_EQ(c->GetFlag(), GetPhnSysColumns()[i].flag) << i + 1;
    }
    EXPECT_EQ(PhoneString(static_cast<int>(GetPhnSysColumns()[5].nameId)), "Задержка после кода разъединения");

    ASSERT_TRUE(Set(*doc, PHNSYS_RECSET).AddRecordsAtEnd(1));
    auto* table = new CPhnSysTblDlg(host);
    HWND grid = table->GetGridHwnd();
    ASSERT_EQ(win::GridRowCount(grid), 2);
    EXPECT_EQ(win::GridGetCellText(grid, 0, 2), "Буферный");
    EXPECT_EQ(win::GridGetCellText(grid, 0, 5), "1.0");
    EXPECT_EQ(win::GridGetCellText(grid, 1, 14), "1000");
    // Columns 9 and 10 name slot keys no phone system holds: empty, read-only.
    for (int column : {9, 10}) {
        // GetCellField counts rows and columns from 1, the grid helpers from 0. Row 1, column 9
        // here is the same cell as row 0, column 8 below.
        EXPECT_FALSE(table->GetCellField(1, column).Valid()) << column;
        EXPECT_EQ(win::GridGetCellText(grid, 0, column - 1), "") << column;
        EXPECT_FALSE(win::input::EditGridCell(grid, 0, column - 1, "1")) << column;
    }
    // The code columns take DTMF characters only.
    EXPECT_TRUE(win::input::EditGridCell(grid, 1, 0, "9B#*0"));
    // The "B" is dropped without failing the edit, so "9B#*0" is stored as "9#*0", in record 2 for
    // grid row 1.
    EXPECT_EQ(Text(PhnSys(2, PHNSYS_ACCESS_CODE)), "9#*0");
    table->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PhoneWindows, ThePhoneListTakesDialCharactersAndNames)
{
    Open(false);
    CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_PHONELIST);
    ASSERT_NE(rep, nullptr);
    ASSERT_EQ(rep->GetColumnReps().size(), 2u);
    ASSERT_TRUE(Set(*doc, PHONELIST_RECSET).AddRecordsAtEnd(1));
    auto* table = new CPhoneListTblDlg(host);
    HWND grid = table->GetGridHwnd();
    ASSERT_EQ(win::GridRowCount(grid), 2);
    EXPECT_TRUE(win::input::EditGridCell(grid, 0, 0, "555-12A34 P#"));
    // The dial mask is wider than the code mask: the hyphen and "P" stay, while "A" and the space
    // are dropped.
    EXPECT_EQ(Text(Field(*doc, PHONELIST_RECSET, 1, PHONELIST_NUMBER)), "555-1234P#");
    EXPECT_TRUE(win::input::EditGridCell(grid, 1, 1, "OFFICE 2"));
    EXPECT_EQ(Text(Field(*doc, PHONELIST_RECSET, 2, PHONELIST_ALIAS)), "OFFICE 2");
    // GetMask counts columns from 1: the number is column 1 and the name column 2.
    EXPECT_NE(dynamic_cast<CMaskDialString*>(table->GetMask(1)), nullptr);
    EXPECT_NE(dynamic_cast<CMaskText*>(table->GetMask(2)), nullptr);
    table->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PhoneWindows, TheCallListOnlyShows)
{
    Open(false);
    ASSERT_TRUE(Set(*doc, PILVANCALL_RECSET).AddRecordsAtEnd(1));
    Call(*doc, 2, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("ДИСП"));
    const CDbRecSet list = Set(*doc, CALLLIST_RECSET);
    auto* table = new CCallListTblDlg(host);
    HWND grid = table->GetGridHwnd();
    ASSERT_EQ(win::GridRowCount(grid), list.GetNumberOfRecords());
    ASSERT_EQ(win::GridColumnCount(grid), 2);
    std::vector<std::string> rows;
    // Joins both cells of a row so that a name is matched together with its own type, not with a
    // type from another row.
    for (int r = 0; r < win::GridRowCount(grid); ++r)
        rows.push_back(win::GridGetCellText(grid, r, 0) + "|" + win::GridGetCellText(grid, r, 1));
    EXPECT_THAT(rows, ::testing::Contains("ДИСП|Pilvan"));
    EXPECT_THAT(rows, ::testing::Contains("DTMF Call 1|DTMF"));
    EXPECT_FALSE(win::input::EditGridCell(grid, 0, 0, "X"));
    EXPECT_FALSE(table->CanAppend());
    EXPECT_FALSE(table->CanDelete());
    // A new call shows at once.
    const int before = win::GridRowCount(grid);
    // The record goes into the DTMF call set, not the call list itself, and must still add exactly
    // one row. The queue is pumped before counting so that any posted refresh has arrived.
    ASSERT_TRUE(Set(*doc, DTMFCALL_RECSET).AddRecordsAtEnd(1));
    win::PumpMessages();
    EXPECT_EQ(win::GridRowCount(grid), before + 1);
    table->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PhoneWindows, TheListTablesAnswerHelpWithTheirTopics)
{
    Open(false);
    win::ScopedRecordingHelp help;
    auto* phones = new CPhoneListTblDlg(host);
    auto* calls = new CCallListTblDlg(host);
    EXPECT_EQ(::SendMessage(phones->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    // The hit test returns -2 rather than 1, yet it also records a help request, which is why two
    // are expected below.
    EXPECT_EQ(::SendMessage(calls->m_hWnd, WM_HELPHITTEST, 0, 0), -2);
    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(help.requests[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(help.requests[0].context, 0x209CAu);
    EXPECT_EQ(help.requests[1].context, 140092u);
    phones->DestroyWindow();
    calls->DestroyWindow();
}

TEST_F(PhoneWindows, RepresentationsFollowTheModelAndTheirOrder)
{
    for (const bool jx : {false, true}) {
        Open(jx);
        // Starts from an empty map so that the order of registration can be tested from nothing.
        doc->GetWinIDMap().RemoveAll();
        RegisterPhnSysTblWinReps(*doc);
        EXPECT_THAT(boxes.Texts(),
                    ::testing::ElementsAre("Главное окно должно быть зарегистрировано до регистрации другого представления"));
        // The refused table registration must also leave no window representation behind. The
        // sheet is then registered first, and the same table call succeeds.
        EXPECT_EQ(QelGetWinIDMap().GetWinRep(ID_FUNC_PHNSYS), nullptr);
        RegisterPhnSysWinReps(*doc);
        RegisterPhnSysTblWinReps(*doc);
        CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_PHNSYS);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetPageReps().size(), jx ? 3u : 2u) << jx;
        EXPECT_EQ(sheet->GetPageReps()[0]->GetName(), "Телефонное соединение");
        // Four controls and five groups of an edit and its spin.
        EXPECT_EQ(sheet->GetPageReps()[1]->GetAllCtrlReps().size(), 19u);
        EXPECT_NE(QelGetWinIDMap().GetTableRep(ID_FUNC_PHNSYS), nullptr);
        RegisterPhoneListWinReps(*doc);
        RegisterCallListWinReps(*doc);
        CUiWinRep* calls = QelGetWinIDMap().GetTableRep(ID_FUNC_CALLLIST);
        ASSERT_NE(calls, nullptr);
        EXPECT_EQ(calls->GetName(), "Список вызовов");
        EXPECT_EQ(calls->GetColumnReps().size(), 2u);
        // Closes this document before the next pass opens the other variant.
        doc.reset();
    }
}

}} // namespace
