// Codeplug versions and radio models: the version table, names and text
// parsing, the model list and the acceptance of a model GUID, and the
// identification of a loaded image.
#include "document/doc_versions.h"

#include "identity/identity_image.h"
#include "identity/model_caps.h"
#include "platform/cg/cg.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// "111.00" gives 11, which the first two digits and the last two would both produce, so this case
// does not settle which pair is read. A missing point, no digit before it, or a stray character
// there gives 255.
TEST(DocVersions, VersionTextToNumber)
{
    struct Case {
        const char* text;
        int version;
    };
    const Case cases[] = {
        {"6.00", 6},   {"11.00", 11}, {"10.00", 10}, {"1.0", 1},  {"111.00", 11},
        {"3", 255},    {".5", 255},   {"", 255},     {"a.00", 255}, {"1a.00", 255}, {" 6.00", 255}, {"x6.00", 255},
    };
    // The text is printed in quotes so that a failure on the empty string or on the leading space
    // can be recognised.
    for (const Case& c : cases)
        EXPECT_EQ(GetVersionIndexFromString(c.text), c.version) << '"' << c.text << '"';
}

TEST(DocVersions, VersionNames)
{
    EXPECT_EQ(GetVersionName(0), "0.00");
    EXPECT_EQ(GetVersionName(6), "6.00");
    EXPECT_EQ(GetVersionName(8), "8.00");   // named although the table has no row
    EXPECT_EQ(GetVersionName(11), "11.00");
    // Names run from 0 to 11; numbers on either side of that range get the unknown text. The 255
    // below matters because the parser returns it for unreadable text.
    EXPECT_EQ(GetVersionName(12), "Неизвестная версия");
    EXPECT_EQ(GetVersionName(255), "Неизвестная версия");   // -1 as a signed byte
    EXPECT_EQ(GetVersionName(-3), "Неизвестная версия");
}

TEST(DocVersions, VersionTable)
{
    // This is the highest version number, not a row count or index: version 11 sits in row 7.
    EXPECT_EQ(GetMaxVersion(), 11);
    struct Case {
        int version;
        int row;
        unsigned stringId;
    };
    // Version 7 must fall back to row 0 although a row 7 exists, which shows that the lookup goes
    // by version and not by index.
    const Case cases[] = {{1, 1, 57369}, {2, 2, 57370}, {3, 3, 57371}, {4, 4, 57395}, {5, 5, 57387},
                          {6, 6, 57394}, {11, 7, 57396}, {7, 0, 57368}, {0, 0, 57368}, {255, 0, 57368}};
    const CodeplugVersionRow* table = GetCodeplugVersionTable();
    for (const Case& c : cases) {
        const CodeplugVersionRow& row = FindVersionRow(c.version);
        // Comparing addresses requires a reference into the table itself; an equal copy of the row
        // would fail.
        EXPECT_EQ(&row, &table[c.row]) << c.version;
        EXPECT_EQ(row.stringId, c.stringId) << c.version;
        EXPECT_EQ(GetSupportedVersion(c.version), c.row == 0 ? 255 : c.version);
    }
    EXPECT_STREQ(table[4].text, "\"Версия блока параметров 4.0\"");
    EXPECT_STREQ(table[5].text, "Версия блока параметров 5.0");
    EXPECT_STREQ(table[0].text, "Неизвестный номер версии блока параметров");
}

TEST(DocVersions, FixedTexts)
{
    EXPECT_EQ(GetModelCaption(), "Модель радиостанции");
    EXPECT_EQ(GetCodeplugFormatVersion(), "03.00");
    EXPECT_TRUE(IsVersionAccepted());
}

TEST(DocVersions, ModelListAppends)
{
    // Two entries are there beforehand, so the four models must land at indexes 2 to 5 and leave
    // "a" and "b" in place.
    std::vector<GUID> guids(2);
    std::vector<std::string> names{"a", "b"};
    GetModelList(guids, names);
    ASSERT_EQ(guids.size(), 6u);
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[2], "Порт. Tavik");
    EXPECT_EQ(names[3], "Моб. Tavik");
    EXPECT_EQ(names[4], "Нов. порт. Tavik");
    EXPECT_EQ(names[5], "Нов. моб. Tavik");
    EXPECT_EQ(guids[2].Data1, 0x3B7D2A90u);
    EXPECT_EQ(guids[5].Data1, 0x5F21D7B4u);
    EXPECT_EQ(guids[5].Data4[7], 0xE2);

    std::vector<GUID> moreGuids;
    std::vector<CString> texts;
    GetModelList(moreGuids, texts);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].str(), "Моб. Tavik");
    // The lists here started empty, so index 1 matches index 3 of the lists that started with two
    // entries.
    EXPECT_EQ(moreGuids[1], guids[3]);
}

TEST(DocVersions, ModelAcceptance)
{
    // The recorder lives for the whole test and is not cleared, so the counts add up: none, then
    // one, then two.
    win::ScopedRecordingMessageBoxes boxes;
    for (int i = 0; i < kRadioModelCount; ++i)
        EXPECT_TRUE(IsModelSupported(GetRadioModels()[i].guid, 0));
    EXPECT_TRUE(boxes.shown.empty());

    EXPECT_TRUE(IsModelSupported(GetFifthModelGuid(), 5));
    EXPECT_TRUE(boxes.shown.empty());
    // The same GUID passes with 5 and is refused with 4, so the answer depends on the second
    // argument too.
    EXPECT_FALSE(IsModelSupported(GetFifthModelGuid(), 4));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Неподдерживаемая модель.");
    EXPECT_EQ(boxes.shown[0].type, MB_OK | MB_ICONERROR);

    GUID other = GetRadioModels()[0].guid;
    // Flipping the lowest bit always changes the byte, whatever it held, and a 5 does not help a
    // GUID that is not known.
    other.Data4[7] ^= 1;   // one byte differs
    EXPECT_FALSE(IsModelSupported(other, 5));
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(DocVersions, ImageIdentification)
{
    // 0x11 reads as 1 * 10 + 1 = 11. 0x07 is well-formed but gives 255 because version 7 has no
    // row in the table.
    struct Case {
        unsigned byte;
        int version;
    };
    // The byte is binary-coded decimal: 0x0B is no version 11, 0x1A no 20.
    for (const Case& c : {Case{0x11, 11}, Case{0x06, 6}, Case{0x01, 1}, Case{0x07, 255}, Case{0x00, 255},
                          Case{0xFF, 255}, Case{0x0B, 255}, Case{0x1A, 255}, Case{0xA1, 255}}) {
        identity_test::IdentityBytes bytes;
        bytes.Info(30, c.byte);
        bytes.Mdf(2, 0x30);
        auto image = identity_test::LoadIdentityImage(bytes);
        // A fresh record for each case keeps a capability decoded earlier from satisfying the
        // check below.
        ModelCaps caps;
        EXPECT_EQ(IdentifyImageVersion(*image, caps), c.version) << c.byte;
        // The capabilities are decoded whatever the version.
        EXPECT_EQ(caps.ergoType, 3) << c.byte;
    }
}

TEST(DocVersions, IdentificationDecodesIntoTheGivenRecordOnly)
{
    identity_test::IdentityBytes bytes;
    bytes.Info(30, 0x05);
    auto image = identity_test::LoadIdentityImage(bytes);
    ModelCaps current;
    // The defaults go into the current record and leave its origCpVer at 1. If identification
    // wrote there instead of into its argument, the last check would see 5.
    ScopedCurrentModelCaps use(current);
    SetModelCapsDefaults();
    ModelCaps candidate;
    EXPECT_EQ(IdentifyImageVersion(*image, candidate), 5);
    EXPECT_EQ(candidate.origCpVer, 5);
    EXPECT_EQ(current.origCpVer, 1);
}

TEST(DocVersions, CurrentVersionIndexIsOneMoreThanTheImageByte)
{
    // The index is not the version number: a byte of 5 gives 6 here, while identifying an image
    // with 0x05 gives version 5.
    CcgQelUpCp image;
    image.SetImageVersionByte(5);
    EXPECT_EQ(GetCurrentVersionIndex(image), 6);
}

}} // namespace
