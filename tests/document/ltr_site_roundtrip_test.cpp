// JX sites and universal-ID lists through the whole document: a codeplug
// file opened and saved keeps every field and the bytes of blocks (5,3) to
// (5,6); a radio read, one repeater edited and the radio written changes
// that repeater's entry only.
#include "tests/document/doc_fixture.h"
#include "tests/document/record_fixture.h"
#include "tests/document/roads_fixture.h"

#include "conventional/cnvper_db.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Builds one codeplug file with two sites and two universal-ID lists, then sends it through a save
// and reopen, and through a read and write against a simulated radio that runs as a child process.
// The fixture makes the file anew for each of its tests, by saving a new document, opening it,
// filling in the records and saving it again. Results are compared both as described fields and as
// raw block bytes, so a change that leaves the fields alike is still found. The child's
// environment is this process's own, taken from the variable declared here.
extern char** environ;

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

// Serves both to cut the compared bytes out of an image and to check whether the blocks are
// present at all.
const CcgBlockID kLtrBlocks[] = {{5, 3}, {5, 4}, {5, 5}, {5, 6}};
// Length in bytes of one repeater's entry in block (5,5). It bounds how far apart the changed
// bytes may lie after a single edit.
constexpr size_t kRptrEntrySize = 7;

// Records are counted from 1 in these helpers, unlike GetRowEntry in the last test, which counts
// rows and entries from 0.
Am_Object Site(CTavikDoc& doc, int n) { return Rec(Part(doc, LTRSITE_RECSET), n); }
Am_Object Repeater(CTavikDoc& doc, int site, int n) { return Rec(Site(doc, site).Get_Part(LTRSITE_RPTR_RECSET), n); }
Am_Object UnivId(CTavikDoc& doc, int list, int n)
{
    return Rec(Rec(Part(doc, LTRUNIVID_RECSET), list).Get_Part(LTRUNIVID_ITEM_RECSET), n);
}


std::vector<std::string> DescribeLtr(CTavikDoc& doc)
{
    std::vector<std::string> out;
    // The key goes in front of each line, so that a site field cannot be taken for a universal-ID
    // field when two descriptions are compared.
    for (Am_Slot_Key key : {LTRSITE_RECSET, LTRUNIVID_RECSET})
        DescribeSet(CDbRecSet(Part(doc, key)), std::to_string(key) + ":", out);
    return out;
}

// A JX-capable 800 MHz codeplug with Russian aliases, as a new codeplug
// saved and opened again (so that its frequency fields are of its band).
void MakeJxCodeplug(const std::string& path)
{
    auto fresh = NewDocument(GetRadioModels()[0].guid);
    const Am_Object mdf = Part(*fresh, MDF_PART);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
    const Am_Object info = Part(*fresh, RADINFO_PART);
    info.Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, 4);
    // Base and limits must suit the band: each frequency used in these tests, from 806.0125 to
    // 860.05, lies between 806 and 870.
    info.Get_Object(RADINFO_BASE_FREQ).Set(SLOT_VALUE, 806.0);
    info.Get_Object(RADINFO_LOWER_LIMIT).Set(SLOT_VALUE, 806.0);
    info.Get_Object(RADINFO_UPPER_LIMIT).Set(SLOT_VALUE, 870.0);
    Put(Repeater(*fresh, 1, 1), LTRSITE_RPTR_RX_FREQ, 851.0125);
    Put(Repeater(*fresh, 1, 1), LTRSITE_RPTR_TX_FREQ, 806.0125);
    // The new codeplug's conventional personalities were made for its first
    // band: move them onto the 800 MHz band too, or they cannot be packed.
    const CDbRecSet personalities(Part(*fresh, CNVPER_RECSET));
    // Record numbers run from 1 up to and including the count.
    for (int r = 1; r <= personalities.GetNumberOfRecords(); ++r) {
        Put(personalities.GetRecord(r), CNVPER_RX_FREQ, 851.0125);
        Put(personalities.GetRecord(r), CNVPER_TX_FREQ, 806.0125);
    }
    ASSERT_TRUE(fresh->OnSaveDocument(path.c_str()));

    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    // Site 1: repeaters 1 and 3 assigned, 2 not; site 2 of its own.
    Put(Repeater(doc, 1, 3), LTRSITE_RPTR_ASSIGNED, true);
    Put(Repeater(doc, 1, 3), LTRSITE_RPTR_RX_FREQ, 852.0);
    Put(Repeater(doc, 1, 3), LTRSITE_RPTR_TX_FREQ, 807.0);
    PutIndex(Repeater(doc, 1, 3), LTRSITE_RPTR_COMPRESSION, 2);
    Put(Repeater(doc, 1, 3), LTRSITE_RPTR_INTERCONNECT, true);
    // A new codeplug has one site, so this makes the second one.
    ASSERT_TRUE(CDbRecSet(Part(doc, LTRSITE_RECSET)).AddRecordsAtEnd(1));
    const Am_Object site2 = Site(doc, 2);
    PutIndex(site2, LTRSITE_AREA, 2);
    Put(site2, LTRSITE_DATA_DELAY, 20);
    Put(site2, LTRSITE_ACCESS_NAME_2, 99);
    PutIndex(site2, LTRSITE_DATA_DEV_WIDE, 2);
    for (int r = 1; r <= 2; ++r) {
        Put(Repeater(doc, 2, r), LTRSITE_RPTR_ASSIGNED, true);
        // Gives 860.025 and 860.05 MHz, with the transmit side 45 MHz lower at 815.025 and 815.05.
        // The two repeaters differ, so swapped entries would show up.
        Put(Repeater(doc, 2, r), LTRSITE_RPTR_RX_FREQ, 860.0 + 0.025 * r);
        Put(Repeater(doc, 2, r), LTRSITE_RPTR_TX_FREQ, 815.0 + 0.025 * r);
        PutIndex(Repeater(doc, 2, r), LTRSITE_RPTR_RX_REF_FREQ, r + 1);
    }
    // Two universal-ID lists with Cyrillic aliases.
    ASSERT_TRUE(CDbRecSet(Part(doc, LTRUNIVID_RECSET)).AddRecordsAtEnd(1));
    PutIndex(UnivId(doc, 1, 1), LTRUNIVID_RX_ID, 18);
    Put(UnivId(doc, 1, 1), LTRUNIVID_ALIAS, std::string("ДИСПЕТЧЕР"));
    // The list index is one above the ID: 251 reads back as the value 250.
    PutIndex(UnivId(doc, 2, 4), LTRUNIVID_RX_ID, 251);
    Put(UnivId(doc, 2, 4), LTRUNIVID_ALIAS, std::string("ОХРАНА-2"));
    Put(UnivId(doc, 2, 4), LTRUNIVID_TX_INHIBIT, true);
    // Overwrites the first save, so the path ends up holding only the filled-in codeplug.
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
}

class LtrSiteRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("jx.cpg");
        MakeJxCodeplug(source);
        // Making the codeplug may show messages; they are not part of what a test checks.
        boxes.shown.clear();
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string source;
};

TEST_F(LtrSiteRoundTrip, OpenSaveOpenKeepsEveryFieldAndTheBlockBytes)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    EXPECT_EQ(CDbRecSet(Part(doc, LTRSITE_RECSET)).GetNumberOfRecords(), 2);
    // An unassigned repeater between two assigned ones must stay in its place, or repeater 3 would
    // move up to number 2.
    EXPECT_FALSE(Repeater(doc, 1, 2).Get_Object(LTRSITE_RPTR_ASSIGNED).Get(SLOT_VALUE).AsBool());
    EXPECT_TRUE(Repeater(doc, 1, 3).Get_Object(LTRSITE_RPTR_ASSIGNED).Get(SLOT_VALUE).AsBool());
    // Compared with a tolerance, because 860.05 has no exact binary form.
    EXPECT_NEAR(Repeater(doc, 2, 2).Get_Object(LTRSITE_RPTR_RX_FREQ).Get(SLOT_VALUE).AsDouble(), 860.05, 1e-9);
    EXPECT_EQ(Repeater(doc, 1, 3).Get_Object(LTRSITE_RPTR_EXPANSION).Get(SLOT_VALUE).AsString(),
              "Полное расширение");
    EXPECT_EQ(Repeater(doc, 2, 1).Get_Object(LTRSITE_RPTR_CHAN_BW).Get(SLOT_VALUE).AsString(), "25");
    EXPECT_EQ(UnivId(doc, 1, 1).Get_Object(LTRUNIVID_ALIAS).Get(SLOT_VALUE).AsString(), "ДИСПЕТЧЕР");
    EXPECT_EQ(UnivId(doc, 2, 4).Get_Object(LTRUNIVID_ALIAS).Get(SLOT_VALUE).AsString(), "ОХРАНА-2");
    EXPECT_EQ(UnivId(doc, 2, 4).Get_Object(LTRUNIVID_RX_ID).Get(SLOT_VALUE).AsInt(), 250);

    // A second file, so that the source stays untouched for the byte comparison.
    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(BlockBytes(FileImage(saved), kLtrBlocks), BlockBytes(FileImage(source), kLtrBlocks));

    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    // Equal bytes alone would not show that the saved file loads the same way, so the fields are
    // compared as well.
    EXPECT_EQ(DescribeLtr(again), DescribeLtr(doc));
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

TEST_F(LtrSiteRoundTrip, TheBlocksGoOnlyIntoJxCodeplugsOfMoreThanOnePersonality)
{
    // Both conditions are needed: JX with a limit of one personality leaves the blocks out just as
    // a radio without JX does.
    const struct {
        const char* name;
        bool jx;
        int maxLtrPers;
        bool present;
    } cases[] = {{"not JX", false, 15, false}, {"one JX personality", true, 1, false}, {"JX", true, 15, true}};
    for (const auto& c : cases) {
        auto doc = NewDocument(GetRadioModels()[0].guid);
        Part(*doc, MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, c.jx);
        // Set straight on the document before saving, because the save decides from it which
        // blocks go into the file.
        doc->GetModelCaps().maxLtrPers = c.maxLtrPers;
        const std::string path = folder.File(std::string(c.name) + ".cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << c.name;
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(FileImage(path), error)) << error;
        for (const CcgBlockID& id : kLtrBlocks) {
            CcgImageBlockInfo info;
            // The result of the lookup tells whether the image holds the block, so the contents of
            // info are not used.
            EXPECT_EQ(up.GetBlockInfo(id, info), c.present) << c.name << " " << id.ToString();
        }
    }
}

// The simulated radio as a program of its own (tools/radiosim), holding the
// image of a codeplug file and saving what is written to it.
class RadiosimProcess {
public:
    // Starts the tool with its standard output on a pipe and takes the first line it prints as the
    // device path. Returns false when the tool is not there, cannot be started or prints no path.
    bool Start(const std::string& cpg, const std::string& save)
    {
        const std::string tool = std::string(TAVIK_BINARY_DIR_PATH) + "/tools/radiosim/radiosim";
        if (::access(tool.c_str(), X_OK) != 0)
            return false;
        int out[2];
        if (::pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child writes into the pipe as its standard output and has no use for the read end.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{tool, "--cpg", cpg, "--save", save};
        // Holds pointers into the strings of args, so args must not change or go away before the
        // spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (!spawned) {
            ::close(out[0]);
            // The pid has no defined value after a failed spawn; 0 keeps the destructor from
            // signalling some other process.
            pid_ = 0;
            return false;
        }
        char c;
        // Reads byte by byte so as to stop right at the newline. The parent has closed its own
        // write end, so a child that exits without printing ends the loop too and leaves the path
        // empty.
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            path_ += c;
        ::close(out[0]);
        return !path_.empty();
    }
    ~RadiosimProcess()
    {
        // The test for a positive pid matters: kill with pid 0 would signal the whole process
        // group, this test included. Waiting afterwards keeps the ended child from staying on as a
        // zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& DevicePath() const { return path_; }

private:
    pid_t pid_ = 0;
    std::string path_;
};

// A document whose write road goes straight to packing and writing: the
// checks around a write are not what this test looks at.
class WritingDoc : public CTavikDoc {
public:
    // Leaves both reference arguments as the caller set them.
    int CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                               const std::vector<uint8_t>*) override
    {
        return 1;
    }
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

Bytes ReadWhenThere(const std::filesystem::path& path)
{
    // The radio's file is written by another process, so it may appear late. Waits up to 100 times
    // 50 ms, about 5 seconds; if it never appears, the result is empty.
    for (int i = 0; i < 100 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST_F(LtrSiteRoundTrip, ARadioWriteChangesTheEditedRepeaterOnly)
{
    const auto written = folder.Path() / "radio.img";
    RadiosimProcess radio;
    if (!radio.Start(win::Cp1251ToUtf8(source), written.string()))
        GTEST_SKIP() << "radiosim not built";
    // The port setting is shared beyond this document, so the old value is kept and put back once
    // the write is done.
    const std::string previousPort = dev::GetPortSetting();
    dev::SetPortSetting(radio.DevicePath());

    WritingDoc doc;
    doc.SetCurUUID(GetRadioModels()[0].guid);
    // Opening this device name reads the radio and not a file, so the port must already point at
    // the simulated one.
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    doc.MakeContextCurrent();
    // The source file has 852.0 here, so the write has exactly one new value to carry.
    Put(Repeater(doc, 1, 3), LTRSITE_RPTR_RX_FREQ, 853.5);
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    dev::SetPortSetting(previousPort);

    const auto before = BlockBytes(FileImage(source), kLtrBlocks);
    const auto after = BlockBytes(ReadWhenThere(written), kLtrBlocks);
    ASSERT_EQ(after.size(), before.size());
    for (const CcgBlockID& id : {CcgBlockID(5, 3), CcgBlockID(5, 4), CcgBlockID(5, 6)})
        EXPECT_EQ(after.at(id), before.at(id)) << id.ToString();
    // (5,5): same length, and only the bytes of site 1, repeater 3 differ.
    const Bytes& b = before.at(CcgBlockID(5, 5));
    const Bytes& a = after.at(CcgBlockID(5, 5));
    ASSERT_EQ(a.size(), b.size());
    // Positions of the differing bytes in ascending order, so front and back give the extent of
    // the change.
    std::vector<size_t> changed;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed.push_back(i);
    ASSERT_FALSE(changed.empty());
    // Seven bytes in a row span a difference of at most 6: changes at 10 and 16 pass, at 10 and 17
    // they do not.
    EXPECT_LT(changed.back() - changed.front(), kRptrEntrySize) << ::testing::PrintToString(changed);
    // The entries of a row follow its header: the changed entry is the third
    // of the first row, as the layout reads it.
    CcgQelUp up;
    std::string error;
    // Opened only to supply the unpack layout for the written image.
    CTavikDoc reader;
    ASSERT_TRUE(reader.OnOpenDocument(source.c_str()));
    ASSERT_TRUE(up.LoadImage(ReadWhenThere(written), error)) << error;
    ASSERT_TRUE(up.UnpackImage(*reader.GetUnpackLayout(), error)) << error;
    // Row 0 and entry 2, both counted from 0, are site 1 and repeater 3.
    const std::string entry = up.GetUnpackedBlock(CcgBlockID(5, 5))->GetRowEntry(0, 2)->GetRawBytes();
    // 853.5 MHz, 47.5 MHz above the base: 7600 steps of 6.25 kHz.
    EXPECT_EQ(static_cast<uint8_t>(entry[3]) * 256u + static_cast<uint8_t>(entry[4]), 7600u);
}

}} // namespace
