// Block (6,1): the personality aliases, with the Cyrillic coding of radios
// with Russian support, through the converter document's roads.
#include "cnvper_doc.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;
using Bytes = std::vector<uint8_t>;

TEST(CnvPerAliasBlock, CharacterCoding)
{
    ModelCaps caps;
    ScopedCurrentModelCaps current(caps);
    struct Case {
        unsigned char db;
        unsigned char radio;
    };
    // Capitals А (0xC0) .. Я (0xDF) move; small letters, Latin and digits do not.
    const Case cases[] = {{0xC0, 0x80}, {0xCF, 0x8F}, {0xDF, 0x9F}, {0xE0, 0xE0}, {0xFF, 0xFF},
                          {'A', 'A'},   {'z', 'z'},   {'5', '5'},   {0xBF, 0xBF}};
    for (int russian : {0, 1}) {
        caps.russianSupport = russian;
        for (const Case& c : cases) {
            const unsigned char radio = russian ? c.radio : c.db;
            EXPECT_EQ(CnvPerAliasCharToRadio(c.db), radio) << russian << " " << int(c.db);
            EXPECT_EQ(CnvPerAliasCharFromRadio(radio), c.db) << russian << " " << int(c.db);
        }
    }
}

class CnvPerAliasBlockDoc : public ::testing::Test {
protected:
    // A new codeplug of a radio with a display, its alias-length and
    // Russian-support flags in its model properties, and the image of it.
    Bytes PackWithAlias(bool russian, bool mainErgo, const std::string& alias)
    {
        doc.caps.maxCnvPers = 16;
        doc.caps.displayType = 1;
        doc.caps.russianSupport = russian ? 1 : 0;
        doc.caps.ergoType = mainErgo ? 3 : 0;
        doc.New();
        doc.Field(MDF_PART, MDF_RUSSIAN).Set(SLOT_VALUE, Am_Value(russian));
        doc.Field(MDF_PART, MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, Am_Value(mainErgo ? 4 : 1));
        doc.Per(1, CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String(alias)));
        return doc.Pack();
    }
    std::string Row(const Bytes& image)
    {
        CcgQelUp up;
        std::string error;
        EXPECT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        EXPECT_TRUE(up.GetBlockInfo(kAliasBlock, info));
        return std::string(image.begin() + info.dataAddress, image.begin() + info.dataAddress + info.entriesPerRow);
    }

    win::ScopedRecordingMessageBoxes boxes;
    CnvPerDoc doc;
};

TEST_F(CnvPerAliasBlockDoc, RussianCapitalsTravelInTheRadiosCoding)
{
    struct Case {
        bool russian;
        const char* alias;
        std::string stored;   // the row's leading bytes
        const char* loaded;
    };
    const Case cases[] = {
        {true, "ПРИВЕТ", "\x8F\x90\x88\x82\x85\x92", "ПРИВЕТ"},
        {true, "Привет Ok", "\x8F\xF0\xE8\xE2\xE5\xF2 Ok", "Привет Ok"},
        {false, "ПРИВЕТ", "ПРИВЕТ", "ПРИВЕТ"},
        {false, "\x8F\x90", "\x8F\x90", "\x8F\x90"},   // without Russian support every byte passes
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        const Bytes image = PackWithAlias(c.russian, false, c.alias);
        ASSERT_FALSE(image.empty()) << c.alias;
        EXPECT_EQ(Row(image).substr(0, c.stored.size()), c.stored) << c.alias;
        CnvPerDoc opened;
        ASSERT_TRUE(opened.Open(image)) << c.alias;
        EXPECT_EQ(opened.caps.russianSupport != 0, c.russian) << c.alias;
        EXPECT_EQ(opened.Per(1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), c.loaded) << c.alias;
        EXPECT_EQ(doc.Per(1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), c.alias) << "the database keeps cp1251";
    }
}

TEST_F(CnvPerAliasBlockDoc, AnAliasLongerThanTheModelTakesIsCut)
{
    const Bytes image = PackWithAlias(true, false, "АБВГДЕЖЗИЙКЛМНОП");
    ASSERT_FALSE(image.empty());
    CnvPerDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(opened.Per(1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "АБВГДЕЖЗИЙКЛМН");
    EXPECT_EQ(opened.Pack(), image);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;

// Every kind of pack converts, not only the save's: an export of both blocks
// carries the capitals in the radio's coding and the signalling system the
// list names now, and the database is not rewritten for it.
TEST_F(CnvPerAliasBlockDoc, AnExportConvertsToo)
{
    doc.extra = [](Am_Object& root) {
        root.Get_Part(MDF_PART).Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, Am_Value(true));
        root.Add_Part(6501, CDbRecSet::Make(2, 8, qelValueHolder.Create("zuv")));
    };
    ASSERT_FALSE(PackWithAlias(true, false, "ПРИВЕТ").empty());
    // Chosen after the save's pack: only the export can carry it.
    doc.Per(1, CNVPER_RX_HSS).Set(SLOT_VALUE, Am_Value(Am_String("ZUV-2")));
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "export"));
    doc.ClearPackCpDb();
    ASSERT_EQ(TransferCnvPerAliasBlock(doc, kAliasBlock, layout.get(), UDC_PACK_EXPORT, 0, 0, nullptr), 1);
    ASSERT_EQ(TransferCnvPerBlock(doc, kPerBlock, layout.get(), UDC_PACK_EXPORT, 0, 0, nullptr), 1);
    const CcgPackedBlock* aliases = doc.GetPackedBlock(kAliasBlock);
    ASSERT_NE(aliases, nullptr);
    std::string row;
    for (size_t j = 0; j < aliases->GetRowUsed(0); ++j)
        row.push_back(static_cast<char>(*aliases->EntryData(aliases->RowEntryIndex(0, j))));
    EXPECT_EQ(row, "\x8F\x90\x88\x82\x85\x92");
    EXPECT_EQ(doc.Per(1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "ПРИВЕТ");
    ASSERT_NE(doc.GetPackedBlock(kPerBlock), nullptr);
    const uint8_t* entry = doc.GetPackedBlock(kPerBlock)->EntryData(0);
    EXPECT_EQ(entry[14] >> 4, 1) << "a Zuv receive system";
    EXPECT_EQ(entry[15], 1) << "system 2";
}

}} // namespace
