// A radio with messages, statuses and Zuv on LTR: its blocks (4,4) and (4,5)
// hold Cyrillic texts and records on a JX personality with a group, a
// conventional personality and none. It is read, one message text is edited
// in the table and it is written back: only that text changes.
#include "tests/signalling/sigcfg_fixture.h"
#include "tests/signalling/sig_radio_fixture.h"

#include "platform/ud/ud.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "signalling/signalling.h"
#include "signalling/zuvmsg_windows.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

// Runs a whole read, edit and write cycle against a simulated radio and compares the stored blocks
// byte for byte. A codeplug file is built first and its image becomes the radio's memory; a
// document then reads that memory, a table window edits one cell, and the document writes back.
// The blocks taken from the image before the read are the baseline for those found in the
// simulator afterwards, so they must be captured before the simulator starts. The fixture adds
// nothing to its base, which supplies the folder, the message boxes and the simulator.
class ZuvMsgRadio : public SigRadioTest {};

// Failures here are non-fatal expectations and the function still returns, so a caller has to
// check the size before indexing the result.
Bytes BlockBytes(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    EXPECT_TRUE(up.GetBlockBytes(id, bytes));
    return bytes;
}

// List positions count from 1, so a result of 0 means the text is not among the choices; the list
// is then left untouched.
bool Choose(const Am_Object& list, const std::string& text)
{
    const int i = CDbListInfo(list).GetIndexForValue(Am_Value(text));
    return i > 0 && CDbListInfo(list).SetIndex(i);
}

TEST_F(ZuvMsgRadio, AReadRadioWrittenBackChangesOnlyTheEditedText)
{
    const std::string path = folder.File("radio.cpg");
    Model m;
    m.msgStatus = true;
    m.zuvLtr = true;
    MakeCodeplug(path, m, [](CTavikDoc& doc) {
        Part(doc, MDF_PART).Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
        doc.GetModelCaps().russianSupport = 1;
        const CDbRecSet cnv(Part(doc, CNVPER_RECSET));
        // Adding the difference gives exactly three personalities, however many a new document
        // starts with.
        ASSERT_TRUE(cnv.AddRecordsAtEnd(3 - cnv.GetNumberOfRecords()));
        const CDbRecSet jx(Part(doc, LTRPER_RECSET));
        ASSERT_TRUE(jx.AddRecordsAtEnd(2 - jx.GetNumberOfRecords()));
        ASSERT_TRUE(CDbRecSet(jx.GetRecord(2).Get_Object(5133)).AddRecordsAtEnd(3));
        for (const ZuvMsgKeys* k : {&kZuvMsgKeys, &kZuvStatusKeys}) {
            const CDbRecSet set(Part(doc, k->set));
            // A new set already holds one record, so two more make three; record 1 keeps its
            // default of no base personality.
            ASSERT_TRUE(set.AddRecordsAtEnd(2));
            set.GetRecord(1).Get_Object(k->text).Set(SLOT_VALUE, std::string("ВЫЗОВ"));
            set.GetRecord(2).Get_Object(k->text).Set(SLOT_VALUE, std::string("НА МЕСТЕ"));
            ASSERT_TRUE(Choose(set.GetRecord(2).Get_Object(k->basePer), "Конвенциональн-3"));
            ASSERT_TRUE(Choose(set.GetRecord(3).Get_Object(k->basePer), "Транкинг JX-2"));
            set.GetRecord(3).Get_Object(k->group).Set(SLOT_LIST_INDEX, 3);
        }
    });
    const Bytes image = doctest::FileImage(path);
    const Bytes messages = BlockBytes(image, CcgBlockID(4, 4));
    const Bytes statuses = BlockBytes(image, CcgBlockID(4, 5));
    ASSERT_GE(messages.size(), 3 * 19u);
    // The entries are the last bytes of the block, so they are located from its end. Each takes 19
    // bytes: 5 of codes, then 14 of text.
    const size_t first = messages.size() - 3 * 19;
    ASSERT_EQ(messages[first + 5], 0x82);   // "В" as the radio codes it
    StartSim(image);

    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
    const CDbRecSet read(Part(doc, kZuvMsgKeys.set));
    ASSERT_EQ(read.GetNumberOfRecords(), 3);
    EXPECT_EQ(read.GetRecord(1).Get_Object(kZuvMsgKeys.text).Get(SLOT_VALUE).AsString(), "ВЫЗОВ");
    EXPECT_EQ(read.GetRecord(3).Get_Object(kZuvMsgKeys.basePer).Get(SLOT_VALUE).AsString(), "Транкинг JX-2");
    EXPECT_EQ(read.GetRecord(3).Get_Object(kZuvMsgKeys.group).Get(SLOT_LIST_INDEX).AsInt(), 3);

    AfxMakeDocumentCurrent(&doc);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                              nullptr));
    auto* table = new CZuvMsgTblDlg(ID_FUNC_ZUVMSG, IDS_ZUVMSG, kZuvMsgKeys.set, &host);
    HWND grid = table->GetGridHwnd();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(win::GridRowCount(grid), 3);
    // Grid rows count from 0, so row 1 is record 2.
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), "НА МЕСТЕ");
    ASSERT_TRUE(win::input::EditGridCell(grid, 1, 0, "ОТБОЙ"));
    EXPECT_EQ(read.GetRecord(2).Get_Object(kZuvMsgKeys.text).Get(SLOT_VALUE).AsString(), "ОТБОЙ");
    table->DestroyWindow();
    host.DestroyWindow();
    win::PumpMessages();
    AfxMakeDocumentCurrent(nullptr);

    // Boxes from the read are dropped so that a failure message lists just those of the write, and
    // each box the write raises is answered with OK.
    boxes.shown.clear();
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    Bytes expected = messages;
    const std::string edited = "\x8E\x92\x81\x8E\x89";   // "ОТБОЙ" as the radio codes it
    // Skips record 1's 19 bytes and the 5 code bytes of record 2.
    const size_t text = first + 19 + 5;
    // "НА МЕСТЕ" takes 8 of the 14 bytes, so the last one is filler.
    const uint8_t pad = messages[text + 13];   // what fills a text shorter than 14
    // All 14 bytes are filled before the copy; otherwise the last three letters of the longer old
    // text would remain after the five new ones.
    std::fill(expected.begin() + static_cast<long>(text), expected.begin() + static_cast<long>(text + 14), pad);
    std::copy(edited.begin(), edited.end(), expected.begin() + static_cast<long>(text));
    const Bytes written = BlockBytes(sim->Image(), CcgBlockID(4, 4));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(BlockBytes(sim->Image(), CcgBlockID(4, 5)), statuses);
}

}} // namespace
