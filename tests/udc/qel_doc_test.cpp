// The converter document's roads: new, save and open of a codeplug file, an
// opened file refused whole before a database is built, and a failed save
// that leaves the old file as it was.
#include "tests/udc/udc_fixture.h"

#include "platform/udc/udc_qel_doc.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace { namespace TAVIK_TEST_FILE {

using namespace fixture;

// A converter document over the fixture's small radio. It logs the direction of each block
// transfer and counts AppAfterLoad calls, so a test can tell how far a new, open or save got
// before it stopped.
class TestDoc : public CudcQelDoc {
public:
    int afterLoad = 0;
    std::vector<int> directions;

    // BuildDatabase empties the path map it is given, sets the new root in it and registers the
    // same six paths that RegisterDbPaths lists below. A part added to one list has to be added to
    // the other.
    Am_Object CreateDatabase(int, int) override { return BuildDatabase(GetDbContext().paths); }
    void RegisterDbPaths(int, int) override
    {
        AddPathInfo(INFO, 0, 0);
        AddPathInfo(MDF, 0, 0);
        AddPathInfo(CFG, 0, 0);
        AddPathInfo(PER, 1, 0);
        AddPathInfo(ZONE, 1, 0);
        AddPathInfo(CHAN, 1, ZONE);
    }
    CcgCpLayout* CreateCodeplugLayout(const GUID&, signed char version, unsigned char, const std::string&) override
    {
        // The version arrives as a signed char. AppCreateLayoutForUnpack casts an unsigned byte to
        // it, so a byte of 200 becomes -56 and gets null here, just as 0 does.
        return version > 0 ? BuildLayout() : nullptr;
    }
    int AppGetImageVersion() override { return 1; }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model,
                                          const std::string& name) override
    {
        return CreateCodeplugLayout(GetCurUUID(), static_cast<signed char>(version), model, name);
    }
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int, CcgXchgInfo* info) override
    {
        m_nTransferFlag = 1;
        directions.push_back(direction);
        // The document passes itself three times: as the image that unpack directions read blocks
        // from, as the packer that takes finished blocks in the other directions, and as the
        // document handed to the pack functions.
        return fixture::TransferBlock(id, layout, direction, this, this, info, this);
    }
    BOOL AppAfterLoad() override
    {
        ++afterLoad;
        return TRUE;
    }
};

class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the generated name over the six X characters in place, so it needs a
        // writable buffer that outlives the call, not a temporary.
        std::string tmpl = (fs::temp_directory_path() / "tavik-doc-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        // The error_code overload reports a failed removal through ec instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Paths go to the document in code page 1251, as its callers pass them. ReadAll and WriteAll
    // turn them back into UTF-8 before opening a stream, so both must be given paths made here.
    std::string File(const char* name) const { return win::Utf8ToCp1251((path_ / name).string()); }

private:
    fs::path path_;
};

// Reads through istreambuf_iterator, which skips no whitespace, so the bytes compare exactly. A
// file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& cp1251Path)
{
    std::ifstream in(win::Cp1251ToUtf8(cp1251Path), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& cp1251Path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(win::Cp1251ToUtf8(cp1251Path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Expects a fresh database: the personality set starts with one record, two are added, and the
// alias then goes to record 3. The 42 is also the value that FailingFormulaDoc's formula throws
// on.
void FillSome(const Am_Object& root)
{
    root.Get_Part(CFG).Get_Object(CFG_INT).Set(SLOT_VALUE, 42);
    root.Get_Part(CFG).Get_Object(CFG_TEXT).Set(SLOT_VALUE, "Склад");
    CDbRecSet per(root.Get_Part(PER));
    per.AddRecordsAtEnd(2);
    per.GetRecord(3).Get_Object(PER_ALIAS).Set(SLOT_VALUE, "Третий");
}

TEST(QelDoc, NewSaveAndOpenRoundTrip)
{
    // The call log and its switches are shared by the whole test program, so each test here starts
    // by resetting them. Otherwise a refusal switched on by an earlier test would fail this save.
    calls() = Calls();
    TempDir dir;
    const std::string path = dir.File("Кодплаг.cpg");
    {
        // The saving document lives in an inner scope and is gone before the file is opened, so
        // the values checked afterwards come from the file.
        TestDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(doc.GetQelCallingAppInfo().direction, 6);
        ASSERT_TRUE(doc.GetDatabase().Valid());
        FillSome(doc.GetDatabase());
        doc.SetCustomerInfo("Склад №2");
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        for (int d : doc.directions)
            EXPECT_EQ(d, UDC_PACK);
    }
    TestDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened.GetQelCallingAppInfo().direction, 2);
    EXPECT_EQ(opened.GetQelCallingAppInfo().fileType, 1);
    EXPECT_EQ(opened.GetTransferToDbOpType(), 2);
    EXPECT_EQ(opened.GetDocMode(), UDC_MODE_ALL_BLOCKS);
    EXPECT_EQ(opened.GetCustomerInfo(), "Склад №2");
    EXPECT_EQ(opened.afterLoad, 1);
    EXPECT_EQ(opened.m_nTransferFlag, 1);
    Am_Object root = opened.GetDatabase();
    EXPECT_EQ(root.Get_Part(CFG).Get_Object(CFG_INT).Get(SLOT_VALUE).AsInt(), 42);
    EXPECT_EQ(root.Get_Part(CFG).Get_Object(CFG_TEXT).Get(SLOT_VALUE).AsString(), "Склад");
    CDbRecSet per(root.Get_Part(PER));
    // A new database has one personality, so a count of 3 shows that the unpack enlarged the set
    // to fit the file.
    ASSERT_EQ(per.GetNumberOfRecords(), 3);
    EXPECT_EQ(per.GetRecord(3).Get_Object(PER_ALIAS).Get(SLOT_VALUE).AsString(), "Третий");
}

// A document whose database has a formula that fails once the codeplug's
// count reaches 42, as a formula may on values it was not made for.
class FailingFormulaDoc : public TestDoc {
public:
    Am_Object CreateDatabase(int b, int c) override
    {
        Am_Object root = TestDoc::CreateDatabase(b, c);
        // The formula reads CFG_INT through cc, which makes it depend on that slot. BuildDatabase
        // stores nothing there, so the database is created without trouble and the throw waits
        // until the 42 from the file is stored.
        root.Get_Part(CFG).Set(7777, Am_Formula(
                                         [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                             if (self.Get_Object(CFG_INT).Get(cc, SLOT_VALUE).AsInt() == 42)
                                                 throw std::runtime_error("сбой");
                                             return true;
                                         },
                                         "failsAt42"));
        return root;
    }
};

// The feature blocks are stored in one edit: a formula that fails on what
// they bring undoes it whole, the open is refused with a message naming the
// failure, and the object system is out of the edit for what comes next.
TEST(QelDoc, AFormulaFailingOnTheValuesReadRefusesTheOpenWithAMessage)
{
    calls() = Calls();
    TempDir dir;
    const std::string path = dir.File("Кодплаг.cpg");
    {
        // A plain TestDoc writes the file, so the file itself is good and the refusal below comes
        // from the formula alone. The last open of this test, again with a plain TestDoc, confirms
        // it.
        TestDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        FillSome(doc.GetDatabase());
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    {
        win::ScopedRecordingMessageBoxes boxes;
        FailingFormulaDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_NE(boxes.shown.back().text.find("отменена"), std::string::npos) << boxes.shown.back().text;
        EXPECT_NE(boxes.shown.back().text.find("failsAt42"), std::string::npos) << boxes.shown.back().text;
        // A refused open never reaches the AppAfterLoad hook, so work done there can count on a
        // fully stored database.
        EXPECT_EQ(doc.afterLoad, 0);
    }
    // The next edit is an edit of its own again: its change stays.
    Am_Object after = qelValueHolder.Create("после");
    after.Set(7778, 5);
    EXPECT_EQ(after.Get(7778).AsInt(), 5);
    EXPECT_FALSE(Am_Last_Edit_Failed());
    after.Destroy();
    TestDoc opened;
    EXPECT_TRUE(opened.OnOpenDocument(path.c_str()));
}

TEST(QelDoc, ADamagedFileIsRefusedBeforeADatabaseIsBuilt)
{
    calls() = Calls();
    TempDir dir;
    const std::string good = dir.File("good.cpg");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(good.c_str()));
    }
    const std::vector<uint8_t> bytes = ReadAll(good);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Cutting at 300 bytes needs a saved file at least that long. The case keeps the true
    // beginning of the file, so a check of its first bytes alone would not catch it.
    cases.push_back({"truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 300)});
    std::vector<uint8_t> garbled = bytes;
    // The index is 168 + 5 + 200 = 373, so the saved file must be longer than 373 bytes. One
    // flipped bit has to be enough for a refusal.
    garbled[168 + 5 + 200] ^= 0x01;
    cases.push_back({"garbled", garbled});
    cases.push_back({"foreign", std::vector<uint8_t>(500, 'x')});
    for (const Case& c : cases) {
        // A new recorder for each case keeps the expected count at exactly one message. WriteAll
        // truncates bad.cpg, so nothing of the previous case is left in it.
        win::ScopedRecordingMessageBoxes boxes;
        const std::string path = dir.File("bad.cpg");
        WriteAll(path, c.bytes);
        TestDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str())) << c.what;
        // No database and no recorded direction together show that the file was turned down before
        // CreateDatabase's result was kept and before any block was transferred.
        EXPECT_FALSE(doc.GetDatabase().Valid()) << c.what;
        EXPECT_TRUE(doc.directions.empty()) << c.what;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_NE(boxes.shown[0].type & win::MB_ICONERROR, 0u);
    }
}

TEST(QelDoc, AFailedSaveLeavesTheOldFile)
{
    calls() = Calls();
    win::ScopedRecordingMessageBoxes boxes;
    TempDir dir;
    const std::string path = dir.File("keep.cpg");
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::vector<uint8_t> before = ReadAll(path);
    // The database is changed after the first save, so a file rewritten by the failing save would
    // differ from the bytes in before.
    FillSome(doc.GetDatabase());
    // PackListToIndex now returns an empty list, which fails the configuration block and with it
    // the whole save.
    calls().refusePack = true;
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadAll(path), before);
    // The forced refusal is switched off again so that the next failure can come only from the
    // value 500. CG_INT is 7 bits wide and holds at most 127.
    calls().refusePack = false;
    doc.GetDatabase().Get_Part(CFG).Get_Object(CFG_INT).Set(SLOT_VALUE, 500); // does not fit 7 bits
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadAll(path), before);
}

// An export object with an image of the personality block only.
class TestExpImp : public CudcQelExpImp {
public:
    using CudcQelExpImp::CudcQelExpImp;
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model, const std::string&) override
    {
        auto* layout = new CcgCpLayout(version, model, 0xFFFF, new CcgConfigLayout("export", 0, 1, 1), 2);
        auto* rw = new CcgRegionLayout(0, 0xFFFF, CcgLayoutOptions(0), 0);
        // The field layouts are copied with new rather than shared, because full and everything
        // reached through per go away when this function returns. Copying also keeps the offsets
        // equal to those in BuildLayout.
        std::unique_ptr<CcgCpLayout> full(BuildLayout());
        const CcgBlockLayout* per = full->GetBlockLayout(kPer);
        auto* entry = new CcgEntryLayout;
        for (size_t i = 0; i < per->GetEntryLayout()->GetCount(); ++i) {
            // The cast holds because the personality block has number fields only. Adding a string
            // field to it in BuildLayout would break this loop.
            const auto* f = static_cast<const CcgNumFieldLayout*>(per->GetEntryLayout()->GetFieldAt(i));
            entry->AddField(per->GetEntryLayout()->GetKeyAt(i),
                            new CcgNumFieldLayout(f->GetByteOffset(), f->GetLengthInBits(), f->GetBitNumber()));
        }
        // The arguments 6, 0, 1 and 8 stand where BuildLayout passes BLOCK_FMT_6, UNIT_TYPE_BYTES,
        // 1 and 8 for the same block, so the two must change together.
        rw->AddBlockLayout(new CcgOneDimBlockLayout(kPer.GetAbsoluteBitNum(), entry, 6, 0, 1, 8, "per"));
        layout->AddReadWriteRegionLayout(rw);
        return layout;
    }
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int op, int, int, CcgXchgInfo* info) override
    {
        m_nTransferFlag = 1;
        // The pack functions get the document behind this export object, since the object is image
        // and packer but not a document itself.
        return fixture::TransferBlock(id, layout, op, this, this, info, GetDocument());
    }
};

class ExpImpDoc : public TestDoc {
public:
    CudcQelExpImp* CreateExpImp() override { return new TestExpImp(); }
};

TEST(QelDoc, ExportsChosenRecordsAndImportsThemAsNewOnes)
{
    calls() = Calls();
    TempDir dir;
    const std::string path = dir.File("site.lss");
    ExpImpDoc source;
    ASSERT_TRUE(source.OnNewDocument());
    FillSome(source.GetDatabase());
    CDbRecSet per(source.GetDatabase().Get_Part(PER));
    for (int i = 1; i <= 3; ++i)
        per.GetRecord(i).Get_Object(PER_CODE).Set(SLOT_VALUE, 100 + i);
    // The selection is passed by address in the export call, so it has to live until that call
    // returns.
    CudcExportTopRecInfo chosen(PER, std::vector<int>{2, 3});
    ASSERT_TRUE(source.QelExport({{kPer.GetAbsoluteBitNum(), &chosen}}, new TestExpImp(255, 255, &source),
                                 path.c_str(), "Сайт"));

    ExpImpDoc target;
    ASSERT_TRUE(target.OnNewDocument());
    ASSERT_TRUE(target.QelImport(path.c_str(), {}));
    CDbRecSet got(target.GetDatabase().Get_Part(PER));
    // The target's own first record stays and the two imported ones are appended: 1 + 2 = 3.
    // Source records 2 and 3, with codes 102 and 103, land at numbers 2 and 3 here.
    ASSERT_EQ(got.GetNumberOfRecords(), 3);
    EXPECT_EQ(got.GetRecord(2).Get_Object(PER_CODE).Get(SLOT_VALUE).AsInt(), 102);
    EXPECT_EQ(got.GetRecord(3).Get_Object(PER_CODE).Get(SLOT_VALUE).AsInt(), 103);

    // A damaged export file changes nothing.
    win::ScopedRecordingMessageBoxes boxes;
    std::vector<uint8_t> bytes = ReadAll(path);
    bytes[bytes.size() - 3] ^= 0x40;
    WriteAll(path, bytes);
    EXPECT_FALSE(target.QelImport(path.c_str(), {}));
    // An import that went through would have appended two more records and made this 5.
    EXPECT_EQ(got.GetNumberOfRecords(), 3);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}} // namespace
