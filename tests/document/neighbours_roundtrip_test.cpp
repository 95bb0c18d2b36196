// The radio-configuration neighbours through the document's roads: a mobile
// Main codeplug holding all six blocks saved and opened keeps every field;
// the run-time state goes back as the fixed values; a radio read and written
// back keeps the blocks but for the run-time state and an edited field; an
// option-board import survives save and open.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "document/obd_import.h"
#include "radiocfg/auxctrl.h"
#include "radiocfg/ctrlhead.h"
#include "radiocfg/dynrad.h"
#include "radiocfg/editmode.h"
#include "radiocfg/optnboard.h"
#include "radiocfg/voicestor.h"
#include "platform/dev/radio_sim.h"

#include <fstream>
#include <map>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

// Unpacks a whole image and hands back the bytes of one block. A block the image does not hold
// leaves the vector empty, and the tests use that to check for presence. A failed load is reported
// as a test failure but does not stop the caller.
Bytes BlockOf(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    up.GetBlockBytes(id, bytes);
    return bytes;
}

// A mobile Main codeplug of the extended family with edit mode: the layout
// of the normal mode holds all six blocks once the option board is chosen.
std::unique_ptr<CTavikDoc> NewMobileMain()
{
    // The capabilities and the model are set before OnNewDocument builds the database; the part
    // fields are set after it, because they do not exist until then. The list indices here count
    // from 1.
    auto doc = std::make_unique<CTavikDoc>();
    ModelCaps& caps = doc->GetModelCaps();
    caps.origCpVer = 2;
    caps.portable = 0;
    caps.ergoType = 3;
    caps.displayType = 2;
    caps.editModeCapable = 1;
    doc->SetCurUUID(GetRadioModels()[1].guid);
    EXPECT_TRUE(doc->OnNewDocument());
    const Am_Object mdf = Part(*doc, MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    mdf.Get_Object(MDF_EDIT_MODE).Set(SLOT_VALUE, true);
    Part(*doc, RADINFO_PART).Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("02"));
    doc->SetSaveAsVersionIndex(2);
    Part(*doc, RADCFG_OBJ).Get_Object(4183).Set(SLOT_VALUE, 250);
    Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_OPTNBOARD_TYPE).Set(SLOT_VALUE, Am_Value("Простой интерфейс"));
    return doc;
}

// Flattens the given parts into one map from field key to value and list index, so two documents
// can be compared as plain text. The index is kept beside the value so that a list field whose
// text matches but whose position differs still shows up. The parts passed together need distinct
// keys, as a repeated key would overwrite the earlier entry.
std::map<std::string, std::string> Fields(CTavikDoc& doc, std::initializer_list<Am_Slot_Key> parts)
{
    std::map<std::string, std::string> out;
    for (Am_Slot_Key part : parts) {
        const Am_Object object = Part(doc, part);
        for (Am_Slot_Key key : object.Get_Part_Keys()) {
            const Am_Object f = object.Get_Object(key);
            out[std::to_string(key)] = f.Get(SLOT_VALUE).AsString() + " #" + std::to_string(f.Get(SLOT_LIST_INDEX).AsInt());
        }
    }
    return out;
}

class NeighboursRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(NeighboursRoundTrip, AMobileMainCodeplugKeepsEveryField)
{
    auto doc = NewMobileMain();
    // Settings away from their defaults.
    Part(*doc, CTRLHEAD_OBJ).Get_Object(CTRLHEAD_KIND).Set(SLOT_LIST_INDEX, 3);
    Part(*doc, CTRLHEAD_OBJ).Get_Object(CTRLHEAD_BACKLIGHT).Set(SLOT_VALUE, false);
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_DISABLE_ALERTS).Set(SLOT_LIST_INDEX, 2);
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_BRIGHTNESS).Set(SLOT_LIST_INDEX, 4);
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_PASSWORD).Set(SLOT_VALUE, 1234L);
    // Saving writes the last zone and channel as 0 whatever the document holds, so they are set to
    // 0 here; another number would differ after opening. The option-board enable below is set to
    // true for the same reason, as it is written as 1.
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_LAST_ZONE).Set(SLOT_VALUE, 0);
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_LAST_CHANNEL).Set(SLOT_VALUE, 0);
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_OPTNBOARD_ENABLE).Set(SLOT_VALUE, true);
    CDbRange(Part(*doc, EDITMODE_OBJ).Get_Object(EDITMODE_LOWER)).SetValue(Am_Value(410.5));
    CDbRange(Part(*doc, EDITMODE_OBJ).Get_Object(EDITMODE_TX_OFFSET)).SetValue(Am_Value(5.0));
    Part(*doc, EDITMODE_OBJ).Get_Object(EDITMODE_PASSWORD).Set(SLOT_VALUE, 4321);
    Part(*doc, AUXCTRL_OBJ).Get_Object(AUXCTRL_1_ON_ID).Set(SLOT_VALUE, 0xABCDL);
    Part(*doc, AUXCTRL_OBJ).Get_Object(AUXCTRL_1_ON_MSG).Set(SLOT_VALUE, Am_Value(std::string("ВКЛ 1")));
    // A duration can hold this text in place of a number, so the round trip has to bring back the
    // text as well.
    CDbRange(Part(*doc, AUXCTRL_OBJ).Get_Object(AUXCTRL_2_DURATION)).SetValue(Am_Value(kAuxCtrlToggleText));
    const std::initializer_list<Am_Slot_Key> parts = {CTRLHEAD_OBJ, DYNRAD_OBJ, EDITMODE_OBJ, AUXCTRL_OBJ};
    // The snapshot is taken before saving, so a field that the save itself changes would show up
    // as a difference as well.
    const auto before = Fields(*doc, parts);
    const std::string path = folder.File("mobile.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    const Bytes image = FileImage(path);
    // The presence of the six blocks is checked apart from the fields, so a block left out of the
    // image is reported by its own number.
    for (const CcgBlockID& id : {CcgBlockID(1, 4), CcgBlockID(2, 5), CcgBlockID(2, 6), CcgBlockID(3, 0),
                                 CcgBlockID(3, 1), CcgBlockID(3, 2)})
        EXPECT_FALSE(BlockOf(image, id).empty()) << id.ToString();

    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    const auto after = Fields(opened, parts);
    // The comparison runs from the saved side: a key lost on opening is reported as missing, while
    // an extra key in the opened document is not looked at.
    for (const auto& [key, text] : before) {
        const auto it = after.find(key);
        EXPECT_TRUE(it != after.end() && it->second == text)
            << key << ": " << win::Cp1251ToUtf8(text) << " / "
            << (it == after.end() ? "missing" : win::Cp1251ToUtf8(it->second));
    }
    // The bytes of the blocks: the control head's kind and backlight, the
    // disable-alert bits.
    const Bytes head = BlockOf(image, CcgBlockID(3, 1));
    // The entry is the last 7 bytes of the block, behind its header. The size must be checked
    // first, because end() - 7 on a shorter vector would point before its start.
    ASSERT_GE(head.size(), 7u);
    const Bytes headEntry(head.end() - 7, head.end());
    // List index 3 is stored counting from zero, as 2, in the low four bits; the backlight that
    // was switched off leaves bit 0x04 of byte 2 clear.
    EXPECT_EQ(headEntry[0] & 0x0F, 2);
    EXPECT_EQ(headEntry[2] & 0x04, 0);
    const Bytes dyn = BlockOf(image, CcgBlockID(1, 4));
    ASSERT_GE(dyn.size(), 14u);
    const Bytes dynEntry(dyn.end() - 14, dyn.end());
    EXPECT_EQ(dynEntry[0] & 0x03, 0x01);   // "Подсветка/СД": 9543 = 1, 9542 = 0
    EXPECT_EQ(dynEntry[0] & 0x04, 0x04);   // the option-board enable written as 1
    EXPECT_EQ(dynEntry[5] & 0x03, 3);      // brightness "Выс."
    EXPECT_EQ(dynEntry[7] & 0x40, 0);      // the password switch of a mobile: 0
    // The password takes 14 bits, high part first: 1234 is 0x04D2, so the low six bits of byte 7
    // hold 0x04 and byte 8 holds 0xD2. The mask 0x3F keeps the switch in bit 0x40 out of the
    // number.
    EXPECT_EQ(((dynEntry[7] & 0x3F) << 8) | dynEntry[8], 1234);
    const Bytes edit = BlockOf(image, CcgBlockID(3, 2));
    ASSERT_GE(edit.size(), 10u);
    const Bytes editEntry(edit.end() - 10, edit.end());
    // The offset is a big-endian count of 5 kHz steps: 5.0 MHz / 0.005 MHz = 1000, stored as 0x03
    // 0xE8.
    EXPECT_EQ(editEntry[6] * 256 + editEntry[7], 1000);   // 5.0 MHz offset
}

TEST_F(NeighboursRoundTrip, ANewPortableHasNoMobileBlocks)
{
    // Block (1, 4) has to be there, which shows that the image was saved and read properly and
    // that the empty results for the other two blocks mean something.
    auto doc = NewDocument(GetRadioModels()[0].guid);
    const std::string path = folder.File("portable.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes image = FileImage(path);
    EXPECT_TRUE(BlockOf(image, CcgBlockID(3, 1)).empty());
    EXPECT_TRUE(BlockOf(image, CcgBlockID(3, 0)).empty());
    EXPECT_FALSE(BlockOf(image, CcgBlockID(1, 4)).empty());
    // The database keeps the control-head field with its value even though a portable's image has
    // no block for it.
    EXPECT_TRUE(Part(*doc, CTRLHEAD_OBJ).Get_Object(CTRLHEAD_BACKLIGHT).Get(SLOT_VALUE).AsBool());
}

TEST_F(NeighboursRoundTrip, AnOptionBoardImportSurvivesSaveAndOpen)
{
    // The first two data bytes are the record size and the record count, here 3 and 2, followed by
    // 3 * 2 = 6 bytes of records.
    auto doc = NewMobileMain();
    // Two records of three bytes.
    const Bytes data = {3, 2, 0x12, 0xAB, 0xF0, 0x00, 0x9C, 0x7E};
    const std::filesystem::path obd = folder.Path() / "board.obd";
    {
        std::ofstream out(obd, std::ios::binary);
        const std::string header(CFhFileHandler::GetHeaderSize(), '\x5A');
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    doc->MakeContextCurrent();
    ASSERT_TRUE(ImportOptnBoardFile(obd, doc->GetDatabase(), doc->GetDocState().optnBoardEntryWidth));
    // The entry width counts hex characters, two for a byte, so records of three bytes give 6.
    EXPECT_EQ(doc->GetOptnBoardEntryWidth(), 6);
    EXPECT_TRUE(Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_OPTNBOARD_CFG_DOWNLOAD).Get(SLOT_APPLICABLE).AsBool());
    // Records are numbered from 1, hence the loop bounds.
    auto texts = [](CTavikDoc& d) {
        std::vector<std::string> out;
        const CDbRecSet set(Part(d, OPTNBOARD_RECORDS));
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
            out.push_back(set.GetRecord(r).Get_Object(OPTNBOARD_TEXT).Get(SLOT_VALUE).AsString());
        return out;
    };
    const std::vector<std::string> imported = texts(*doc);
    // Bytes 12 AB F0 read as the digits 12ABF0, and a digit above 9 becomes the character '0' plus
    // its value: A is ':', B is ';', F is '?'. The second record, 00 9C 7E, gives 009<7> in the
    // same way.
    ASSERT_EQ(imported, (std::vector<std::string>{"12:;?0", "009<7>"}));
    const std::string path = folder.File("board.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    // The opened document was not given a width, so 6 has to come back from the saved image.
    EXPECT_EQ(opened.GetOptnBoardEntryWidth(), 6);
    EXPECT_EQ(texts(opened), imported);
}

// Replaces two steps of the device roads with fixed answers, so the test depends on the blocks and
// not on the identity of the simulated radio. The two results differ, 0 from one and 1 from the
// other, yet both let the read and the write go on.
class SimWriteDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

class NeighboursRadioRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(NeighboursRadioRoundTrip, AReadRadioWrittenBackKeepsTheBlocksButTheRunTimeStateAndTheEdit)
{
    auto made = NewMobileMain();
    // Option-board data on the radio: one record of two bytes.
    const std::filesystem::path obd = folder.Path() / "radio.obd";
    {
        std::ofstream out(obd, std::ios::binary);
        const std::string header(CFhFileHandler::GetHeaderSize(), '\x5A');
        // The braces build a string of four characters: record size 2, count 1, then the two data
        // bytes.
        const std::string data = {2, 1, '\x4F', '\xA1'};
        out << header << data;
    }
    made->MakeContextCurrent();
    ASSERT_TRUE(ImportOptnBoardFile(obd, made->GetDatabase(), made->GetDocState().optnBoardEntryWidth));
    const std::string path = folder.File("radio.cpg");
    ASSERT_TRUE(made->OnSaveDocument(path.c_str()));
    // The radio's run-time state: scanning, last zone 3, channel 7.
    EditFileImage(path, [&](Bytes& image) {
        // The image is unpacked just to find where the data of block (1, 4) starts; the changes
        // are then made in the raw bytes at that address. An ASSERT in here leaves the lambda and
        // not the whole test.
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(CcgBlockID(1, 4), info));
        image[info.dataAddress + 0] |= 0x80;
        image[info.dataAddress + 2] = 3;
        image[info.dataAddress + 3] = 7;
        // The checksum is made anew after the edits, so it matches the changed bytes. It covers
        // the range that starts at offset 128, with the length taken from the big-endian word at
        // base + 4. Since the checksum field at base + 6 lies inside that range, it must be zero
        // while the sum is taken.
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
    // This copy, taken after the edit, is both what the simulated radio holds and the reference
    // for the comparisons below.
    const Bytes image = FileImage(path);
    StartSim(image);

    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    // The name stands for a serial port, so opening it reads the simulated radio and not a file on
    // disk.
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    const CDbRecSet board(Part(doc, OPTNBOARD_RECORDS));
    ASSERT_EQ(board.GetNumberOfRecords(), 1);
    EXPECT_EQ(board.GetRecord(1).Get_Object(OPTNBOARD_TEXT).Get(SLOT_VALUE).AsString(), "4?:1");
    Part(doc, CTRLHEAD_OBJ).Get_Object(CTRLHEAD_KIND).Set(SLOT_LIST_INDEX, 2);
    // The write may ask questions, and the responder answers OK to whatever box appears, so the
    // test does not depend on their number.
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    // These blocks were neither edited nor hold run-time state, so they must come back byte for
    // byte, headers included.
    for (const CcgBlockID& id : {CcgBlockID(2, 5), CcgBlockID(2, 6), CcgBlockID(3, 0), CcgBlockID(3, 2)})
        EXPECT_EQ(BlockOf(sim->Image(), id), BlockOf(image, id)) << id.ToString();
    Bytes head = BlockOf(image, CcgBlockID(3, 1));
    ASSERT_GE(head.size(), 7u);
    // List index 2 is stored as 1 in the low four bits. The high four bits are carried over from
    // the radio's byte, so the comparison also shows that the write left them alone.
    head[head.size() - 7] = static_cast<uint8_t>((head[head.size() - 7] & 0xF0) | 1);   // "Практич."
    EXPECT_EQ(BlockOf(sim->Image(), CcgBlockID(3, 1)), head);
    Bytes dyn = BlockOf(image, CcgBlockID(1, 4));
    ASSERT_GE(dyn.size(), 14u);
    const size_t at = dyn.size() - 14;
    // The mask clears bit 0x80 alone; the other seven bits of the byte must come back as they were
    // read.
    dyn[at + 0] &= 0x7F;   // the scan state written as 0
    dyn[at + 2] = 0;       // last zone and channel written as 0
    dyn[at + 3] = 0;
    EXPECT_EQ(BlockOf(sim->Image(), CcgBlockID(1, 4)), dyn);
}

}} // namespace
