// The Zuv message and status windows on the headless window model: the
// record dialog's binding and mask, moving to another record, the record
// view, the table's columns, and a table registered before its record
// dialog. Each case runs for both twins.
#include "tests/signalling/sigcfg_fixture.h"

#include "common/edit_masks.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "signalling/signalling.h"
#include "signalling/zuvmsg_windows.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::BindingOf;

using namespace sigtest;

class ZuvMsgWindows : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        Model m;
        m.msgStatus = true;
        m.zuvLtr = WithZuvOnJx();
        doc = MakeDoc(m);
        AfxMakeDocumentCurrent(doc.get());
        doc->GetModelCaps().russianSupport = 1;
        ASSERT_TRUE(Set().AddRecordsAtEnd(1));
        doc->GetWinIDMap().RemoveAll();
        if (GetParam()) {
            RegisterZuvStatusWinReps(*doc);
            RegisterZuvStatusTblWinReps(*doc);
        } else {
            RegisterZuvMsgWinReps(*doc);
            RegisterZuvMsgTblWinReps(*doc);
        }
    }
    void TearDown() override
    {
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    virtual bool WithZuvOnJx() const { return true; }
    const ZuvMsgKeys& K() const { return GetParam() ? kZuvStatusKeys : kZuvMsgKeys; }
    CDbRecSet Set() const { return CDbRecSet(Part(*doc, K().set)); }
    Am_Object Fld(int record, Am_Slot_Key key) const { return Set().GetRecord(record).Get_Object(key); }
    CZuvTwinRecDlg* MakeDialog() const
    {
        if (GetParam())
            return new CZuvStatusRecDlg(K().window, K().nameId, K().set, 1, host);
        return new CZuvMsgRecDlg(K().window, K().nameId, K().set, 1, host);
    }
    CZuvTwinTblDlg* MakeTable() const
    {
        if (GetParam())
            return new CZuvStatusTblDlg(K().window, K().nameId, K().set, host);
        return new CZuvMsgTblDlg(K().window, K().nameId, K().set, host);
    }

    std::unique_ptr<SigDoc> doc;
    CWnd* host = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
};

// Every control of the template is bound to its field of the shown record;
// a new record shows its generated text and no base personality; moving to
// another record binds that one.
TEST_P(ZuvMsgWindows, TheRecordDialogBindsTheShownRecord)
{
    CZuvTwinRecDlg* dialog = MakeDialog();
    const std::vector<ZuvMsgControl>& controls = GetZuvMsgControls(K());
    ASSERT_EQ(controls.size(), GetParam() ? 7u : 8u);
    for (int record : {1, 2}) {
        if (record == 2)
            dialog->NavigateToRecord(2);
        for (const ZuvMsgControl& c : controls) {
            SCOPED_TRACE(testing::Message() << "record " << record << " control " << c.ctrlId);
            HWND control = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(c.ctrlId));
            ASSERT_NE(control, nullptr);
            CudCtrlBinding* binding = BindingOf(control);
            ASSERT_TRUE(binding && binding->IsConnected());
            EXPECT_EQ(binding->GetConnectInfo()->GetField(), Fld(record, c.fieldKey));
            EXPECT_EQ(binding->GetConnectInfo()->GetFormat(), nullptr);
        }
        const HWND text = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(controls[0].ctrlId));
        EXPECT_EQ(win::GetText(text), GetParam() ? "Zuv Status " + std::to_string(record)
                                                 : "Zuv Msg " + std::to_string(record) + " ");
        EXPECT_EQ(win::GetText(::GetDlgItem(dialog->m_hWnd, static_cast<int>(controls[3].ctrlId))),
                  "Без базового");
        EXPECT_NE(dynamic_cast<CMaskAlias*>(CUiEdit::FromDlgItem(dialog, static_cast<int>(controls[0].ctrlId))
                                                ->GetMask()),
                  nullptr);
    }
    boxes.shown.clear();
    // The mask keeps small Cyrillic letters out on a Russian model; capitals
    // and Latin go in.
    const HWND text = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(controls[0].ctrlId));
    ASSERT_TRUE(win::input::ReplaceText(text, "Пр1вет AB"));
    EXPECT_EQ(win::GetText(text), "П1 AB");
    ASSERT_TRUE(win::input::Focus(::GetDlgItem(dialog->m_hWnd, static_cast<int>(controls[5].ctrlId))));
    EXPECT_EQ(Fld(2, K().text).Get(SLOT_VALUE).AsString(), "П1 AB");
    EXPECT_EQ(Fld(1, K().text).Get(SLOT_VALUE).AsString(), GetParam() ? "Zuv Status 1" : "Zuv Msg 1 ");
    // Each refused letter is said.
    EXPECT_THAT(boxes.Texts(), ::testing::Each(::testing::StartsWith("Ввод строчных букв")));
    EXPECT_EQ(boxes.Texts().size(), 4u);
    dialog->DestroyWindow();
}

// The representations: the record dialog's controls with their labels, the
// table's columns (seven with the tone last, or six) on template 161 titled
// with the window's name.
TEST_P(ZuvMsgWindows, TheRepresentationsAndTheTableColumns)
{
    CUiWinRep* rep = QelGetWinIDMap().GetWinRep(K().window);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetTemplateId(), K().dialog);
    EXPECT_EQ(rep->GetNameId(), K().nameId);
    std::vector<UINT> ctrls;
    for (const auto& c : rep->GetCtrlReps())
        ctrls.push_back(c->GetCtrlId());
    if (GetParam())
        EXPECT_THAT(ctrls, ::testing::ElementsAre(2400, 2401, 2402, 2403, 9859, 2404, 2405));
    else
        EXPECT_THAT(ctrls, ::testing::ElementsAre(2392, 2393, 2394, 2395, 9857, 2397, 2398, 2399));

    CUiWinRep* table = QelGetWinIDMap().GetTableRep(K().window);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTemplateId(), UI_TBL_TEMPLATE_ID);
    EXPECT_EQ(table->GetNameId(), K().nameId);
    std::vector<UINT> names;
    for (const CUiCtrlRep* c : table->GetColumnReps())
        names.push_back(c->GetNameId());
    if (GetParam())
        EXPECT_THAT(names, ::testing::ElementsAre(9103, 9086, 9182, 9089, 9112, 9111));
    else
        EXPECT_THAT(names, ::testing::ElementsAre(9103, 9086, 9182, 9089, 9112, 9111, 9088));

    CZuvTwinTblDlg* grid = MakeTable();
    ASSERT_NE(grid->GetGridHwnd(), nullptr);
    EXPECT_EQ(win::GridRowCount(grid->GetGridHwnd()), 2);
    for (int row = 1; row <= 2; ++row)
        for (const ZuvMsgColumn& c : GetZuvMsgColumns(K()))
            EXPECT_EQ(grid->GetCellField(row, c.column), Fld(row, c.fieldKey)) << c.column;
    // The table's help is the record dialog's topic.
    EXPECT_EQ(::SendMessage(grid->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    grid->DestroyWindow();
}

// A table registered before its record dialog gets no representation and
// says why.
TEST_P(ZuvMsgWindows, ATableBeforeItsRecordDialogIsRefused)
{
    doc->GetWinIDMap().RemoveAll();
    boxes.shown.clear();
    if (GetParam())
        RegisterZuvStatusTblWinReps(*doc);
    else
        RegisterZuvMsgTblWinReps(*doc);
    EXPECT_THAT(boxes.Texts(),
                ::testing::ElementsAre("Главное окно должно быть зарегистрировано до регистрации другого представления"));
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(K().window), nullptr);
}

// The Zuv system of a record is what its block stores: applying with no
// system chosen, the record's system shows invalid in the dialog and counts
// among the document's invalid fields until one is chosen again.
TEST_P(ZuvMsgWindows, ASystemWithNothingChosenShowsInvalid)
{
    CZuvTwinRecDlg* dialog = MakeDialog();
    const Am_Object system = Fld(1, K().sysPtr);
    // As on a model whose radio calls encode (the fixture's do not).
    system.Set(SLOT_APPLICABLE, true);
    UINT ctrlId = 0;
    for (const ZuvMsgControl& c : GetZuvMsgControls(K()))
        if (c.fieldKey == K().sysPtr)
            ctrlId = c.ctrlId;
    const HWND control = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(ctrlId));
    ASSERT_NE(control, nullptr);
    const int chosen = system.Get(SLOT_LIST_INDEX).AsInt();
    ASSERT_GT(chosen, 0);
    EXPECT_EQ(::GetProp(control, UD_PROP_INVALID), nullptr);
    EXPECT_THAT(doc->GetInvalidFields(), ::testing::Not(::testing::Contains(system)));

    system.Set(SLOT_LIST_INDEX, 0);
    EXPECT_NE(::GetProp(control, UD_PROP_INVALID), nullptr);
    EXPECT_THAT(doc->GetInvalidFields(), ::testing::Contains(system));

    system.Set(SLOT_LIST_INDEX, chosen);
    EXPECT_EQ(::GetProp(control, UD_PROP_INVALID), nullptr);
    EXPECT_THAT(doc->GetInvalidFields(), ::testing::Not(::testing::Contains(system)));

    // A record added later requires its system as well.
    ASSERT_TRUE(Set().AddRecordsAtEnd(1));
    const Am_Object later = Fld(Set().GetNumberOfRecords(), K().sysPtr);
    later.Set(SLOT_APPLICABLE, true);
    later.Set(SLOT_LIST_INDEX, 0);
    EXPECT_THAT(doc->GetInvalidFields(), ::testing::Contains(later));
    dialog->DestroyWindow();
}

// Without Zuv on JX the records have no base group: its control and label
// are hidden and left unbound (no refused connection is logged), and every
// other control is bound as usual.
class ZuvMsgWindowsWithoutJx : public ZuvMsgWindows {
protected:
    bool WithZuvOnJx() const override { return false; }
    static bool Shown(HWND control) { return (::GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) != 0; }
};

TEST_P(ZuvMsgWindowsWithoutJx, TheGroupControlIsHiddenAndNotBound)
{
    std::vector<std::string> log;
    const win::LogSink previous = win::SetLogSink([&](const std::string& line) { log.push_back(line); });
    CZuvTwinRecDlg* dialog = MakeDialog();
    win::SetLogSink(previous);
    const std::vector<ZuvMsgControl>& controls = GetZuvMsgControls(K());
    for (const ZuvMsgControl& c : controls) {
        SCOPED_TRACE(testing::Message() << "control " << c.ctrlId);
        const HWND control = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(c.ctrlId));
        ASSERT_NE(control, nullptr);
        CudCtrlBinding* binding = BindingOf(control);
        const bool group = c.fieldKey == (GetParam() ? 7342 : 7328);
        EXPECT_EQ(Shown(control), !group);
        if (group) {
            EXPECT_FALSE(binding && binding->IsConnected());
            EXPECT_FALSE(Shown(::GetDlgItem(dialog->m_hWnd, static_cast<int>(c.labelId))));
        } else {
            ASSERT_TRUE(binding && binding->IsConnected());
            EXPECT_EQ(binding->GetConnectInfo()->GetField(), Fld(1, c.fieldKey));
        }
    }
    EXPECT_THAT(log, ::testing::IsEmpty());
    dialog->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(ZuvMsgAndStatus, ZuvMsgWindowsWithoutJx, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Status" : "Message"; });

INSTANTIATE_TEST_SUITE_P(ZuvMsgAndStatus, ZuvMsgWindows, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Status" : "Message";
                         });

}} // namespace
