// The block transfer dispatcher: the identity blocks first on the first
// unpack of an opened image, never on a pack; a failing identity block stops
// the step; the alias coding after the personality-alias block.
#include "tests/document/doc_fixture.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using ::testing::ElementsAre;

// Records the document's own per-block transfers it is asked for.
class SpyDoc : public CTavikDoc {
public:
    // Entries go in call order. The tests compare this order as well as the counts.
    std::vector<std::string> log;
    // Set before the open, this makes block (1,0) answer 0, the dispatcher's failure value,
    // without running the real transfer.
    bool failTrack = false;

    // The entry is logged before the base call, so the blocks the identity step transfers from
    // inside that call stand after "identity" in the log.
    int TransferIdentityBlocks(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                               CcgXchgInfo* info) override
    {
        log.push_back("identity");
        return CTavikDoc::TransferIdentityBlocks(id, layout, direction, b, c, info);
    }
    int TransferRadInfoBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                             CcgXchgInfo* info) override
    {
        log.push_back("(0,0)");
        return CTavikDoc::TransferRadInfoBlock(id, layout, direction, b, c, info);
    }
    int TransferRadInfoTrackBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                  CcgXchgInfo* info) override
    {
        log.push_back("(1,0)");
        return failTrack ? 0 : CTavikDoc::TransferRadInfoTrackBlock(id, layout, direction, b, c, info);
    }
    // A stub: it answers success without the real transfer, so a test sees that the block was
    // asked for but no data of it moves.
    int TransferSigCfgBlock(const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) override
    {
        log.push_back("(6,2)");
        return 1;
    }
    // Also a stub, which matters for the alias test: whatever happens to the aliases around block
    // (6,1) there comes from the dispatcher, not from this block's own transfer.
    int TransferCnvPerAliasBlock(const CcgBlockID&, CcgCpLayout*, int, int, int, CcgXchgInfo*) override
    {
        log.push_back("(6,1)");
        return 1;
    }
    // The count is clamped to the log's size, so a log that is too short gives a readable mismatch
    // instead of an iterator past the end.
    std::vector<std::string> First(size_t n) const
    {
        return std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(std::min(n, log.size())));
    }
};

// Gives each test its own codeplug file in a temporary folder, and records message boxes for the
// whole test so that a failing open does not wait for a user.
class DocTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        path = folder.File("cp.cpg");
        MakeCodeplugFile(path);
    }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string path;
};

TEST_F(DocTransfer, IdentityBlocksComeFirstOnOpen)
{
    SpyDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    // The identity step transfers (0,0), (1,0) and (6,2). The regular pass then starts from the
    // beginning, which is why (0,0) and (1,0) appear a second time.
    EXPECT_THAT(doc.First(6), ElementsAre("identity", "(0,0)", "(1,0)", "(6,2)", "(0,0)", "(1,0)"));
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "identity"), 1);
    EXPECT_EQ(doc.GetDocState().openInProgress, 0);
    EXPECT_EQ(doc.GetDocState().dbJustCreated, 0);
}

TEST_F(DocTransfer, WithoutControlHeadTheIdentityStepHasThreeBlocks)
{
    // The edit is made in the file before the open, because the choice of identity blocks depends
    // on what is unpacked from it. With this ergotype (6,2) drops out and the regular pass follows
    // directly.
    EditFileImage(path, [](std::vector<uint8_t>& image) { image[91 + 2] = 0x41; });   // ergotype index 5
    SpyDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_THAT(doc.First(4), ElementsAre("identity", "(0,0)", "(1,0)", "(0,0)"));
}

TEST_F(DocTransfer, FailingIdentityBlockStopsTheStepAndTheOpen)
{
    SpyDoc doc;
    doc.failTrack = true;
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    // The whole log is compared, not a prefix: after the failing (1,0) neither (6,2) nor a regular
    // pass may follow.
    EXPECT_THAT(doc.log, ElementsAre("identity", "(0,0)", "(1,0)"));
}

TEST_F(DocTransfer, PacksNeverTriggerTheIdentityStep)
{
    SpyDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetDocState().openInProgress, 1);   // nothing unpacked yet
    EXPECT_EQ(doc.GetDocState().dbJustCreated, 1);
    ASSERT_TRUE(doc.OnSaveDocument(folder.File("new.cpg").c_str()));
    // The open flag was still 1 when the save began, so it is the pack direction alone that keeps
    // the identity step away.
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "identity"), 0);
    EXPECT_THAT(doc.First(2), ElementsAre("(0,0)", "(1,0)"));
}

TEST_F(DocTransfer, BlockOutsideTheTableTransfersNothing)
{
    SpyDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // TransferBlock is called directly here, outside an open or save, so the test itself makes the
    // document's context current first.
    doc.MakeContextCurrent();
    EXPECT_EQ(doc.TransferBlock(CcgBlockID(3, 3), nullptr, UDC_PACK, 0, 0, nullptr), 0);
}

// Conventional personalities with the given aliases, in place of the feature's.
void AddPersonalities(CTavikDoc& doc, std::initializer_list<std::string> aliases)
{
    // The prototype carries just the alias field 4207. Records are numbered from 1, so r starts
    // there and the first alias lands in record 1.
    Am_Object proto = qelValueHolder.Create("per");
    proto.Add_Part(4207, qelStringObj.Create());
    CDbRecSet set = CDbRecSet::Make(0, 16, proto, "per");
    set.AddRecordsAtEnd(static_cast<int>(aliases.size()));
    int r = 1;
    for (const std::string& alias : aliases)
        set.GetRecord(r++).Get_Object(4207).Set(SLOT_VALUE, Am_Value(alias));
    Part(doc, MDF_PART);
    doc.GetDatabase().Add_Part(4200, set);
}

std::string Alias(CTavikDoc& doc, int record)
{
    return CDbRecSet(Part(doc, 4200)).GetRecord(record).Get_Object(4207).Get(SLOT_VALUE).AsString();
}

TEST_F(DocTransfer, PersonalityAliasesAreRaisedAndCutWithRussianSupport)
{
    // Every unpack, and every pack that coded the aliases for the radio (the
    // flag is set), leaves the database with cp1251 texts.
    struct Case {
        int russian;
        int direction;
        // The value of the global flag before the transfer. It is expected to be 0 afterwards in
        // every row, converted or not.
        std::uint8_t flag;
        bool converted;
    };
    // The last row has the flag set but no Russian support, and the trial pack with flag 0 has the
    // support but no coded aliases; both must leave the texts alone.
    const Case cases[] = {{1, UDC_UNPACK, 0, true},      {1, UDC_PACK, 1, true},        {1, UDC_PACK_TRIAL, 1, true},
                          {1, UDC_PACK_TRIAL, 0, false}, {1, UDC_UNPACK_IMPORT, 0, true}, {1, UDC_UNPACK_7, 0, true},
                          {0, UDC_UNPACK, 1, false}};
    for (const Case& c : cases) {
        SpyDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.GetModelCaps().russianSupport = c.russian;
        // Three kinds of alias: two radio-coded bytes, 0x8F 0x90, that become 0xCF 0xD0; twenty
        // letters that are cut to fourteen; and an empty text that must stay empty.
        AddPersonalities(doc, {"\x8F\x90", "Abcdefghijklmnopqrst", ""});
        // The flag is global, so each case sets it anew, right before the transfer that reads and
        // clears it.
        g_bAliasConversionActive = c.flag;
        doc.MakeContextCurrent();
        EXPECT_EQ(doc.TransferBlock(CcgBlockID(6, 1), nullptr, c.direction, 0, 0, nullptr), 1);
        EXPECT_EQ(g_bAliasConversionActive, 0);
        EXPECT_EQ(Alias(doc, 1), c.converted ? "\xCF\xD0" : "\x8F\x90") << c.direction;
        EXPECT_EQ(Alias(doc, 2), c.converted ? "Abcdefghijklmn" : "Abcdefghijklmnopqrst") << c.direction;
        EXPECT_EQ(Alias(doc, 3), "");
    }
}

}} // namespace
