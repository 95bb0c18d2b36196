// A mobile radio with Zuv on LTR whose block (4,1) holds an individual, a
// group, a fleet and an all call on a conventional, a JX-with-group and no
// base personality: read, one call's group ID changed in the table, written
// back; only that entry of the block changes.
#include "tests/signalling/zuvcall_fixture.h"
#include "tests/signalling/sig_radio_fixture.h"

#include "platform/ud/ud.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "signalling/zuvcall_windows.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace zuvtest;

// Runs a full round trip against a simulated radio. A codeplug built on disk supplies both the
// radio's image and the baseline entries; a second document then reads the radio, takes one edit
// through the table's grid, and writes back. The verdict comes from the simulator's image rather
// than from the document, so encoding, decoding, the grid binding and the write path all have to
// agree. Each stage relies on the one before it.
class ZuvCallRadio : public SigRadioTest {};

TEST_F(ZuvCallRadio, AReadRadioWrittenBackChangesOnlyTheEditedCall)
{
    const std::string path = folder.File("radio.cpg");
    Model m;
    m.zuvLtr = true;
    MakeCodeplug(path, m, [](CTavikDoc& doc) {
        const Am_Object mdf = Part(doc, MDF_PART);
        mdf.Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, 4);
        mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 4);
        doc.MakeContextCurrent();
        // The personalities must exist before the calls choose them: ChooseFor returns false for a
        // text that is not offered, and the calls below go up to conventional 3 and to group 2 of
        // JX 1.
        AddCnvPersonalities(doc, 3);
        AddJxPersonality(doc, 1, 3);
        Grow(doc, ZUVCALL_RECSET, 4);
        const struct {
            const char* type;
            const char* base;
            int group;
        } calls[] = {
            {"Индивид.", "Конвенциональн-2", 0},
            {"Группа", "Транкинг JX-1", 2},
            {"Парк", "Без базового", 0},
            {"Общий вызов", "Конвенциональн-3", 0},
        };
        for (int n = 1; n <= 4; ++n) {
            const auto& c = calls[n - 1];
            ASSERT_TRUE(ChooseFor(doc, n, ZUVCALL_ID_TYPE, c.type));
            ASSERT_TRUE(ChooseFor(doc, n, ZUVCALL_BASE_PER, c.base));
            // Zero means the call has no base group to set; only call 2 has one.
            if (c.group) {
                ASSERT_TRUE(CDbRecRefIndex(CallField(doc, n, ZUVCALL_BASE_GRP)).SetIndex(c.group));
            }
        }
        CallField(doc, 1, ZUVCALL_INDIV_ID).Set(SLOT_VALUE, 0x1234L);
        CallField(doc, 2, ZUVCALL_FLEET_ID).Set(SLOT_VALUE, 3L);
        CallField(doc, 2, ZUVCALL_GROUP_ID).Set(SLOT_VALUE, 0x45L);
        CallField(doc, 3, ZUVCALL_FLEET_ID).Set(SLOT_VALUE, 5L);
    });
    const Bytes image = doctest::FileImage(path);
    const std::vector<Bytes> before = CallEntries(image, 21);
    ASSERT_EQ(before.size(), 4u);
    // Call 2 is entry 1. Its fleet 3 shows in the low digit of E3 and its group 45 fills the next
    // byte, so a new group ID should touch byte 5 alone.
    ASSERT_EQ(before[1][4], 0xE3);
    ASSERT_EQ(before[1][5], 0x45);
    StartSim(image);

    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    ASSERT_EQ(Calls(doc).GetNumberOfRecords(), 4);
    EXPECT_EQ(CallText(doc, 2, ZUVCALL_BASE_PER), "Транкинг JX-1");
    EXPECT_EQ(CallIndex(doc, 2, ZUVCALL_BASE_GRP), 2);

    AfxMakeDocumentCurrent(&doc);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                              nullptr));
    auto* table = new CZuvCallTblDlg(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, &host);
    HWND grid = table->GetGridHwnd();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(win::GridRowCount(grid), 4);
    EXPECT_EQ(win::GridGetCellText(grid, 1, 11), "45");   // call 2, column 12: the group ID
    // The cell takes hex digits, so "46" is stored as 0x46, not decimal 46.
    ASSERT_TRUE(win::input::EditGridCell(grid, 1, 11, "46"));
    EXPECT_EQ(CallField(doc, 2, ZUVCALL_GROUP_ID).Get(SLOT_VALUE).AsLong(), 0x46);
    table->DestroyWindow();
    host.DestroyWindow();
    win::PumpMessages();
    AfxMakeDocumentCurrent(nullptr);

    boxes.shown.clear();
    // Answers OK to each message box the write raises.
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    std::vector<Bytes> expected = before;
    // The comparison covers whole entries, so a change to any other byte of the four calls fails
    // too.
    expected[1][5] = 0x46;
    EXPECT_EQ(CallEntries(sim->Image(), 21), expected);
}

}} // namespace
