// Window representations: the trees the document registers, the window-id
// map, the order rule of alternate views, and the ties of fields to controls.
#include "platform/mfc/mfc.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <memory>

namespace { namespace TAVIK_TEST_FILE {

// The Qel functions take no map and work on the current one, so each test gets a fresh map made
// current. It is unset in TearDown because the map dies with the fixture.
class WinRepTest : public ::testing::Test {
protected:
    void SetUp() override { uiSetCurrentWinIDMap(&map); }
    void TearDown() override { uiSetCurrentWinIDMap(nullptr); }
    CUiWinIDMap map;
    win::ScopedRecordingMessageBoxes boxes;
};

// A sheet of the radio-information kind: two pages, edits and a group.
CUiPsRep* MakeSheet(UINT windowId)
{
    // Pages attach themselves to the sheet passed to their constructor, whereas controls have to
    // be added with AddCtrlRep.
    auto* sheet = new CUiPsRep(windowId, windowId, 9113, nullptr);
    auto* general = new CUiPageRep(windowId, 2260, 9125, sheet);
    general->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_EDIT, 2412, 2766, general, nullptr, 0));
    general->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_EDIT, 2291, 9114, general, nullptr, 0));
    auto* band = new CUiPageRep(windowId, 2262, 9248, sheet);
    // The group has the same control id as its edit, 4043. Its members name both the page and the
    // group, and are added to the group, which is then added to the page as one control.
    auto* group = new CUiGrpCtrlRep(9361, CUiGrpCtrlRep::GT_EDIT_SPIN, 4043, band, nullptr, 4246);
    group->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_EDIT, 4043, 0, band, group, 4246));
    group->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_SPIN, 4042, 0, band, group, 0));
    band->AddCtrlRep(group);
    band->AddCtrlRep(new CUiSCtrlRep(CUiCtrlRep::CT_COMBO, 4454, 9561, band, nullptr, 4453));
    return sheet;
}

// Registers a sheet and a table, then reads both back through the map. The null registration is
// refused and leaves the count at 2.
TEST_F(WinRepTest, RegisteredTreesAreFoundByWindowId)
{
    EXPECT_TRUE(QelAddWinRep(MakeSheet(33885)));
    auto* oneTouch = new CUiTblDlgRep(33900, UI_TBL_TEMPLATE_ID, 2700, nullptr);
    // Column 2 is added before column 1 on purpose: GetColumnReps must sort by column number, so
    // the flag 1 of column 1 is expected first and the checkbox second.
    oneTouch->AddCtrlRep(new CUiTblColumnCtrlRep(2, 9999, UI_COL_CHECKBOX, oneTouch, 0));
    oneTouch->AddCtrlRep(new CUiTblColumnCtrlRep(1, 9998, UI_COL_GENERAL, oneTouch, 1));
    EXPECT_TRUE(QelAddWinRep(oneTouch));
    EXPECT_FALSE(QelAddWinRep(nullptr));

    EXPECT_EQ(QelGetWinIDMap().GetCount(), 2u);
    EXPECT_EQ(map.GetWindowIds(), (std::vector<UINT>{33885, 33900}));
    const CUiWinIDMapEntry* entry = nullptr;
    ASSERT_TRUE(map.Lookup(33885, entry));
    CUiWinRep* sheet = entry->m_pWinRep;
    EXPECT_EQ(sheet->GetRepKind(), UI_REP_SHEET);
    ASSERT_EQ(sheet->GetPageReps().size(), 2u);
    CUiWinRep* band = sheet->FindPageRep(2262);
    ASSERT_NE(band, nullptr);
    // Members of a group come before the group, in order.
    std::vector<UINT> ids;
    for (const CUiCtrlRep* c : band->GetAllCtrlReps()) ids.push_back(c->GetCtrlId());
    // The first 4043 is the edit and the second its group; the combo 4454 follows as a control of
    // its own.
    EXPECT_EQ(ids, (std::vector<UINT>{4043, 4042, 4043, 4454}));
    // The owner is the page, even for a control that sits in a group.
    EXPECT_EQ(band->GetAllCtrlReps()[0]->GetOwnerWinRep(), band);

    // A table window: its columns in column order, its kinds kept.
    CUiWinRep* table = map.GetTableRep(33900);
    ASSERT_EQ(table, oneTouch);
    auto cols = table->GetColumnReps();
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(static_cast<const CUiTblColumnCtrlRep*>(cols[0])->GetFlag(), 1);
    EXPECT_EQ(static_cast<const CUiTblColumnCtrlRep*>(cols[1])->GetColumnType(), UI_COL_CHECKBOX);
    // A registered sheet with no table hung on it gives null here, just as a missing window would.
    EXPECT_EQ(map.GetTableRep(33885), nullptr);
}

// Takes the lookup through its three outcomes: an empty map gives null silently, a map without
// this window gives null and a message, and a registered window gives its representation.
TEST_F(WinRepTest, AlternateViewNeedsItsMainRepresentationFirst)
{
    // An empty map gives no message.
    EXPECT_EQ(QelGetMainWinRepForAltView(34000), nullptr);
    EXPECT_TRUE(boxes.shown.empty());

    QelAddWinRep(MakeSheet(33885));
    EXPECT_EQ(QelGetMainWinRepForAltView(34000), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Главное окно должно быть зарегистрировано до регистрации другого представления");
    EXPECT_EQ(boxes.shown[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OK));

    // Registered in order, the table view hangs on the sheet and is not in the map.
    QelAddWinRep(MakeSheet(34000));
    CUiWinRep* main = QelGetMainWinRepForAltView(34000);
    ASSERT_NE(main, nullptr);
    // Passing main as the parent is what hangs the table on it. GetTableRep(34000) then reaches
    // the table through the sheet, while the map still counts just the two sheets.
    auto* alt = new CUiDlgRep(34000, UI_TBL_TEMPLATE_ID, 9419, main);
    alt->AddCtrlRep(new CUiTblColumnCtrlRep(1, 9285, UI_COL_GENERAL, alt, 0));
    EXPECT_EQ(main->GetAltViewRep(), alt);
    EXPECT_EQ(map.GetTableRep(34000), alt);
    EXPECT_EQ(map.GetCount(), 2u);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// What a window registration writes with the helpers: a control, an edit
// with its spin in a group, and a table hung on the main representation
// whose column groups are numbered on without gaps.
TEST_F(WinRepTest, HelpersBuildControlsGroupsAndHungTables)
{
    auto* sheet = new CUiPsRep(34100, 34100, 9113, nullptr);
    auto* page = new CUiPageRep(34100, 2262, 9248, sheet);
    // The ids are the group's name, the edit, the spin and the label, the same values MakeSheet
    // writes out by hand.
    CUiGrpCtrlRep* group = UiAddEditSpin(page, 9361, 4043, 4042, 4246);
    UiAddCtrl(page, CUiCtrlRep::CT_COMBO, 4454, 9561, 4453);
    // The same tree as the one built by hand for the radio-information band page.
    const std::unique_ptr<CUiPsRep> handMade(MakeSheet(34101));
    const CUiWinRep* byHand = handMade->FindPageRep(2262);
    const std::vector<const CUiCtrlRep*> made = page->GetAllCtrlReps();
    const std::vector<const CUiCtrlRep*> expected = byHand->GetAllCtrlReps();
    ASSERT_EQ(made.size(), expected.size());
    // Both lists are flattened the same way, so equal positions compare the edit, the spin, the
    // group and the combo in turn. The owner is checked against page, since the two trees have
    // different ones.
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->GetRepKind(), expected[i]->GetRepKind());
        EXPECT_EQ(made[i]->GetCtrlId(), expected[i]->GetCtrlId());
        EXPECT_EQ(made[i]->GetNameId(), expected[i]->GetNameId());
        EXPECT_EQ(made[i]->GetLabelId(), expected[i]->GetLabelId());
        EXPECT_EQ(made[i]->GetOwnerWinRep(), page);
    }
    EXPECT_EQ(group->GetGroupType(), CUiGrpCtrlRep::GT_EDIT_SPIN);

    // Without its main representation a table is not registered, and says why.
    EXPECT_EQ(UiHangTableRep(34100, 9419), nullptr);
    // The map is still empty here, and unlike QelGetMainWinRepForAltView this helper reports that
    // case too.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, UI_MSG_MAIN_DIALOG_FIRST);

    QelAddWinRep(sheet);
    CUiDlgRep* table = UiHangTableRep(34100, 9419);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(map.GetTableRep(34100), table);
    // The leading 0 is a place for the column number, which UiAppendNumberedColumns fills in.
    const UiFieldColumn first[] = {{0, 9285, UI_COL_GENERAL, UI_COLFLAG_PLAIN, 4207},
                                   {0, 9292, UI_COL_GENERAL, UI_COLFLAG_LIST, 4208}};
    const UiFieldColumn more[] = {{0, 9302, UI_COL_CHECKBOX, UI_COLFLAG_PLAIN, 4209}};
    std::vector<UiFieldColumn> columns;
    // Numbering goes on from what the vector already holds: the first group becomes columns 1 and
    // 2, the second continues with 3.
    UiAppendNumberedColumns(columns, first);
    UiAppendNumberedColumns(columns, more);
    UiAddColumns(table, columns);
    const std::vector<const CUiCtrlRep*> reps = table->GetColumnReps();
    ASSERT_EQ(reps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto* column = static_cast<const CUiTblColumnCtrlRep*>(reps[static_cast<std::size_t>(i)]);
        EXPECT_EQ(column->GetColumn(), i + 1);
        EXPECT_EQ(column->GetNameId(), columns[static_cast<std::size_t>(i)].nameId);
        EXPECT_EQ(column->GetColumnType(), columns[static_cast<std::size_t>(i)].columnType);
        EXPECT_EQ(column->GetFlag(), columns[static_cast<std::size_t>(i)].flag);
    }
    // Still the one message from the refused attempt; hanging the table after its sheet adds none.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// A second representation for a window id takes the place of the first, so the map keeps one id. A
// control added twice is refused the second time and stays in the list once.
TEST_F(WinRepTest, ReRegistrationReplacesAndControlsBelongOnce)
{
    QelAddWinRep(MakeSheet(33885));
    auto* other = new CUiDlgRep(33885, 3002, 2259, nullptr);
    QelAddWinRep(other);
    EXPECT_EQ(map.GetWinRep(33885), other);
    EXPECT_EQ(map.GetWindowIds().size(), 1u);

    auto* ctrl = new CUiSCtrlRep(CUiCtrlRep::CT_CHECK, 2397, 9112, other, nullptr, 0);
    EXPECT_TRUE(other->AddCtrlRep(ctrl));
    EXPECT_FALSE(other->AddCtrlRep(ctrl));
    EXPECT_EQ(other->GetCtrlReps().size(), 1u);
}

// The slot is set on the prototype alone. The record made from it inherits part 4207, and looking
// up the record's own part must lead back to the prototype's slot. Field 4208 was never tied, so
// it finds nothing.
TEST_F(WinRepTest, FieldsAreTiedToControlsThroughPrototypes)
{
    Am_Object proto = qelValueHolder.Create("proto");
    proto.Add_Part(4207, qelStringObj.Create());
    Am_Object record = proto.Create("record");
    CUiCtrlRepSlot slot;
    slot.windowId = 34000;
    slot.ctrlId = 2299;
    slot.dialogId = 4500;
    map.SetCtrlRepSlot(proto, 4207, slot);
    CUiCtrlRepSlot found;
    ASSERT_TRUE(map.FindCtrlRepSlot(record.Get_Part(4207), found));
    EXPECT_EQ(found.windowId, 34000u);
    EXPECT_EQ(found.ctrlId, 2299u);
    EXPECT_EQ(found.dialogId, 4500u);
    EXPECT_FALSE(map.FindCtrlRepSlot(record, 4208, found));
}

// Runs without the fixture, because here the maps belong to the documents: making a document
// current switches the map that the Qel functions use.
TEST(WinRepDocuments, EachDocumentHasItsOwnMap)
{
    CUiDoc first, second;
    first.MakeContextCurrent();
    QelAddWinRep(new CUiDlgRep(1, 2, 3));
    second.MakeContextCurrent();
    EXPECT_TRUE(QelGetWinIDMap().IsEmpty());
    first.MakeContextCurrent();
    EXPECT_EQ(QelGetWinIDMap().GetCount(), 1u);
    // A new database registers its windows again.
    first.DeleteContents();
    EXPECT_TRUE(QelGetWinIDMap().IsEmpty());
    // The documents are locals, so the current map is unset before they and their maps go.
    uiSetCurrentWinIDMap(nullptr);
}

}} // namespace
