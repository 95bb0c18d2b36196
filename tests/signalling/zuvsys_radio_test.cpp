// A mobile radio with request-to-talk, messages and statuses and remote
// monitor, three Zuv systems in block (6,3): read, one DOS duration changed
// in the table, written back; only that byte of the block changes.
#include "tests/signalling/sigcfg_fixture.h"
#include "tests/signalling/sig_radio_fixture.h"

#include "platform/ud/ud.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

// Takes a codeplug of three systems through a simulated radio: it is built as a file, loaded into
// the simulator, read through a device document, edited in the table's grid and written back. The
// block bytes taken before the read are the reference, and the last comparison covers the whole
// block, so another field altered by the read or the write would show up too. The table works on
// the current document, which is therefore set before the window exists and reset after it is
// gone.
class ZuvSysRadio : public SigRadioTest {};

// The checks here are EXPECT ones because an ASSERT cannot be used in a function that returns a
// value. Callers therefore check the size of the result before they index it.
Bytes ZuvSysBlock(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    EXPECT_TRUE(up.GetBlockBytes(CcgBlockID(6, 3), bytes));
    return bytes;
}

TEST_F(ZuvSysRadio, AReadRadioWrittenBackChangesOnlyTheEditedDuration)
{
    const std::string path = folder.File("radio.cpg");
    Model m;
    m.version = 2;
    m.msgStatus = true;
    MakeCodeplug(path, m, [](CTavikDoc& doc) {
        Part(doc, MDF_PART).Get_Object(MDF_ZUV_RTT).Set(SLOT_VALUE, true);
        doc.GetModelCaps().zuvRttCapable = 1;
        CDbRecSet set(Part(doc, ZUVSYS_RECSET));
        ASSERT_TRUE(set.AddRecordsAtEnd(2));
        for (int r = 1; r <= 3; ++r) {
            const Am_Object sys = set.GetRecord(r);
            sys.Get_Object(ZUVSYS_PRIMARY_ID).Set(SLOT_VALUE, static_cast<long>(0x1000 * r + 1));
            sys.Get_Object(ZUVSYS_GROUP_ID).Set(SLOT_VALUE, static_cast<long>(0x100 * r));
            CDbRange(sys.Get_Object(ZUVSYS_DOS_AUTO_MUTE)).SetValue(Am_Value(100 * r));
            sys.Get_Object(ZUVSYS_RTT_ENABLE).Set(SLOT_VALUE, r == 2);
            sys.Get_Object(ZUVSYS_MSG_DEC).Set(SLOT_VALUE, r != 3);
        }
    });
    const Bytes image = doctest::FileImage(path);
    const Bytes before = ZuvSysBlock(image);
    ASSERT_GE(before.size(), 90u);
    // Entries are 30 bytes and sit at the end of the block, so they are counted back from it:
    // system 3 begins 30 bytes before the end, system 2 begins 60.
    const size_t second = before.size() - 60;   // the entry of system 2
    ASSERT_EQ(before[second + 4], 8);           // 200 ms
    StartSim(image);

    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    ASSERT_EQ(CDbRecSet(Part(doc, ZUVSYS_RECSET)).GetNumberOfRecords(), 3);
    EXPECT_TRUE(IsZuvSysRemMonAvailable());

    AfxMakeDocumentCurrent(&doc);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                              nullptr));
    auto* table = new CZuvSysTblDlg(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, &host);
    HWND grid = table->GetGridHwnd();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(win::GridRowCount(grid), 3);
    // Grid rows and columns count from 0, so row 1 is system 2.
    EXPECT_EQ(win::GridGetCellText(grid, 1, 15), "200");   // column 16: DOS auto-mute
    ASSERT_TRUE(win::input::EditGridCell(grid, 1, 15, "450"));
    EXPECT_EQ(
        CDbRecSet(Part(doc, ZUVSYS_RECSET)).GetRecord(2).Get_Object(ZUVSYS_DOS_AUTO_MUTE).Get(SLOT_VALUE).AsLong(),
        450);
    table->DestroyWindow();
    host.DestroyWindow();
    win::PumpMessages();
    AfxMakeDocumentCurrent(nullptr);

    boxes.shown.clear();
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    Bytes expected = before;
    // The code is the duration in 25 ms steps: 200 / 25 = 8 before, 450 / 25 = 18 now.
    expected[second + 4] = 18;
    EXPECT_EQ(ZuvSysBlock(sim->Image()), expected);
}

}} // namespace
