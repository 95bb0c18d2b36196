// Radio information: the object and its display formulas, the date code of
// serial numbers, the layouts of (0,0) and (1,0), their pack and unpack
// functions and their transfers.
#include "tests/identity/identity_doc.h"

#include "identity/radinfo_formulas.h"
#include "platform/win/services.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>

namespace { namespace TAVIK_TEST_FILE {

using namespace identity_test;

// Goes through AsString(), so it serves the fields that hold text; the numeric fields in these
// tests are read with AsDouble(), AsInt() or AsLong() instead.
std::string Text(IdentityDoc& doc, Am_Slot_Key key) { return doc.Value(RADINFO_PART, key).AsString(); }

// A new mobile codeplug of the version: the model properties say so too.
void NewMobile(IdentityDoc& doc, int version)
{
    // The form and version are set before New(), so they are in place when the codeplug is
    // created. The model property and the version text can only be written afterwards, once the
    // fields exist.
    doc.caps.portable = 0;
    doc.version = version;
    doc.New();
    doc.Field(MDF_PART, MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    // Room for two digits and the terminator: version 6 is written as "06". A version of 100 or
    // more would be cut to its first two digits.
    char text[3];
    std::snprintf(text, sizeof text, "%02d", version);
    doc.Field(RADINFO_PART, RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value(text));
}

void SetText(IdentityDoc& doc, Am_Slot_Key key, const std::string& text)
{
    doc.Field(RADINFO_PART, key).Set(SLOT_VALUE, Am_Value(text));
}

SYSTEMTIME Moment(int year, int month, int day, int hour, int minute)
{
    // Zeroing the structure leaves seconds, milliseconds and the day of the week at 0.
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    return t;
}

TEST(RadioInformation, NewObjectShowsItsInitialValues)
{
    IdentityDoc doc;
    doc.New();
    EXPECT_EQ(Text(doc, RADINFO_ORIG_DATE), "Янв-2000");   // "A" and "A" in "000AAA0000"
    EXPECT_EQ(Text(doc, RADINFO_LATEST_DATE), "23-Дек-1998");
    EXPECT_EQ(Text(doc, RADINFO_ORIG_TIME), "00:00");
    EXPECT_EQ(Text(doc, RADINFO_LATEST_TIME), "00:00");
    EXPECT_EQ(Text(doc, RADINFO_ORIG_VER), "01.00");
    EXPECT_EQ(Text(doc, RADINFO_LATEST_VER), "01.00");
    EXPECT_EQ(Text(doc, RADINFO_ORIG_SOURCE), "Заводск.");
    EXPECT_EQ(Text(doc, RADINFO_LATEST_SOURCE), "Прграммир. радиостанции");
    EXPECT_EQ(Text(doc, RADINFO_BAND), "УВЧ");
    EXPECT_DOUBLE_EQ(doc.Value(RADINFO_PART, RADINFO_LOWER_LIMIT).AsDouble(), 403.0);
    EXPECT_DOUBLE_EQ(doc.Value(RADINFO_PART, RADINFO_UPPER_LIMIT).AsDouble(), 470.0);
    EXPECT_EQ(Text(doc, RADINFO_REGION), "Непрограммируемый Pym");
    EXPECT_EQ(Text(doc, RADINFO_FIRMWARE), "Неизвестно");
    EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_MAX_TX_POWER).AsInt(), 104);
    EXPECT_EQ(doc.Field(RADINFO_PART, RADINFO_ORIG_SOURCE_LIST).Get(SLOT_CHOICE_LIST).AsList().Length(), 256u);
    // Get_Nth counts from 0, so 255 is the last of the 256 items, while the number in the item's
    // text counts from 1.
    EXPECT_EQ(doc.Field(RADINFO_PART, RADINFO_ORIG_SOURCE_LIST).Get(SLOT_CHOICE_LIST).AsList().Get_Nth(255).AsString(),
              "Источник 256");
    EXPECT_EQ(doc.Field(RADINFO_PART, RADINFO_SERIAL).Get(SLOT_MAX_LENGTH).AsInt(), 10);
    EXPECT_FALSE(doc.Field(RADINFO_PART, RADINFO_SERIAL).Get(SLOT_EDITABLE).AsBool());
}

// The fifth character of the serial gives the year and the sixth the month: R and Z in
// "4921RZ0001" show December 2015. Digits there, or a serial too short to have them, as "00AAA",
// fall back to the stored day, month and year. Letters that are no code do not fall back; their
// part of the date stays empty, so "0000IA0000" shows a month without a year.
TEST(RadioInformation, FirstProgrammingDateFromSerialOrStoredParts)
{
    struct Case {
        const char* serial;
        const char* month;
        const char* shown;
    };
    const Case cases[] = {
        {"000AAA0000", "11", "Янв-2000"},     {"4921230001", "11", "21-Ноя-1997"},  {"4921RZ0001", "11", "Дек-2015"},
        {"000aaa0000", "11", "-"},            {"0000ИЯ0000", "11", "-"},           {"0000IO0000", "11", "-"},
        {"0000IA0000", "11", "Янв-"},         {"0000AI0000", "11", "-2000"},       {"00AAA", "11", "21-Ноя-1997"},
        {"4921230001", "13", "21-13-1997"},
    };
    for (const Case& c : cases) {
        IdentityDoc doc;
        doc.New();
        SetText(doc, RADINFO_SERIAL, c.serial);
        // A new document already stores month 11, so writing "11" directly would be no change.
        // Going through the empty string makes the next write a real one, even for the cases that
        // use 11.
        SetText(doc, RADINFO_ORIG_MONTH, "");   // a stored part changing makes it recompute
        SetText(doc, RADINFO_ORIG_MONTH, c.month);
        EXPECT_EQ(Text(doc, RADINFO_ORIG_DATE), c.shown) << c.serial;
    }
}

// The date depends on the stored parts but not on the serial. A new serial therefore shows only
// when one of those parts next changes, and code that needs the date up to date must not rely on
// setting the serial.
TEST(RadioInformation, SerialAloneDoesNotRecomputeTheFirstDate)
{
    IdentityDoc doc;
    doc.New();
    ASSERT_EQ(Text(doc, RADINFO_ORIG_DATE), "Янв-2000");
    SetText(doc, RADINFO_SERIAL, "4921230001");
    EXPECT_EQ(Text(doc, RADINFO_ORIG_DATE), "Янв-2000");
    // This write triggers the recomputation, which now sees the digits 2 and 3 in the code
    // positions and so uses the stored parts, including the new day.
    SetText(doc, RADINFO_ORIG_DAY, "05");
    EXPECT_EQ(Text(doc, RADINFO_ORIG_DATE), "05-Ноя-1997");
}

TEST(RadioInformation, MonthAndSerialCodes)
{
    EXPECT_EQ(MonthNumberToName("01"), "Янв");
    EXPECT_EQ(MonthNumberToName("12"), "Дек");
    // Only the two-digit form is recognised; other text comes back unchanged, which is also how
    // month "13" reaches the display in the date cases.
    EXPECT_EQ(MonthNumberToName("1"), "1");
    EXPECT_EQ(SerialYearCodeToYear('S'), "1992");
    EXPECT_EQ(SerialYearCodeToYear('H'), "2007");
    EXPECT_EQ(SerialYearCodeToYear('J'), "2008");
    EXPECT_EQ(SerialYearCodeToYear('I'), "");
    EXPECT_EQ(SerialYearCodeToYear('s'), "");
    // A month has more than one letter: B gives January here, as A does in a new document's
    // serial.
    EXPECT_EQ(SerialMonthCodeToMonth('B'), "Янв");
    EXPECT_EQ(SerialMonthCodeToMonth('J'), "Май");
    EXPECT_EQ(SerialMonthCodeToMonth('P'), "Июл");
    EXPECT_EQ(SerialMonthCodeToMonth('Z'), "Дек");
    EXPECT_EQ(SerialMonthCodeToMonth('O'), "");
}

TEST(RadioInformation, LayoutsHoldTheirFieldsWithoutFaults)
{
    win::ScopedRecordingMessageBoxes boxes;
    IdentityDoc doc;
    // Neither New() nor Open() runs in this test, so the context is made current by hand before
    // the layout builders are called directly.
    doc.MakeContextCurrent();
    // The capability and the version argument are changed together, so each layout is built from
    // two values that agree.
    doc.caps.origCpVer = 1;
    std::unique_ptr<CcgBlockLayout> old(BuildRadInfoBlockLayout(doc, CcgBlockID(0, 0), 1, 0, 0));
    doc.caps.origCpVer = 6;
    std::unique_ptr<CcgBlockLayout> ext(BuildRadInfoBlockLayout(doc, CcgBlockID(0, 0), 6, 0, 0));
    std::unique_ptr<CcgBlockLayout> track(BuildRadInfoTrackBlockLayout(doc, CcgBlockID(1, 0), 6, 0, 0));
    EXPECT_EQ(old->GetEntrySize(), 82u);
    EXPECT_FALSE(old->GetEntryLayout()->HasKey(2709));
    EXPECT_TRUE(ext->GetEntryLayout()->HasKey(2709));
    EXPECT_TRUE(ext->GetEntryLayout()->HasKey(2710));
    EXPECT_EQ(track->GetEntrySize(), 9u);
    // 9 bytes of 8 bits are 72, so one more field would need a larger entry.
    EXPECT_EQ(track->GetEntryLayout()->GetTotalFieldBits(), 72u);   // exactly full
    EXPECT_TRUE(boxes.shown.empty());
}

// Unpacks block (0,0) with the given raw words and band code.
struct BandCase {
    int band;
    // In steps of 0.025 MHz: 15000 is 375 MHz.
    unsigned baseRaw;
    // In steps of 0.005 MHz above the base, like the upper limit: 5600 steps are 28 MHz, and 375 +
    // 28 gives 403.
    unsigned lowerRaw;
    unsigned upperRaw;
    double lower;
    double upper;
};

TEST(RadioInformation, BandLimitsUnpackByBand)
{
    const BandCase cases[] = {
        {2, 15000, 5600, 19000, 403.0, 470.0},   // UHF
        {2, 15000, 5650, 19000, 403.0, 470.0},   // whole megahertz
        {2, 15000, 5601, 5609, 403.0, 403.0},    // raised to the next multiple of 10
        {0, 1000, 940, 1000, 29.7, 30.0},        // low band keeps the fraction
    };
    IdentityDoc source;
    source.New();
    const std::vector<uint8_t> base = source.Pack();
    for (const BandCase& c : cases) {
        // Each case patches its own copy, so no bytes carry over from the case before.
        std::vector<uint8_t> image = base;
        PatchRo(image, 39, static_cast<uint8_t>(c.band));
        // The words are stored high byte first: 15000 is 0x3A98, so 0x3A goes to byte 40 and 0x98
        // to byte 41.
        PatchRo(image, 40, static_cast<uint8_t>(c.baseRaw >> 8));
        PatchRo(image, 41, static_cast<uint8_t>(c.baseRaw));
        PatchRo(image, 42, static_cast<uint8_t>(c.lowerRaw >> 8));
        PatchRo(image, 43, static_cast<uint8_t>(c.lowerRaw));
        PatchRo(image, 44, static_cast<uint8_t>(c.upperRaw >> 8));
        PatchRo(image, 45, static_cast<uint8_t>(c.upperRaw));
        IdentityDoc doc;
        ASSERT_TRUE(doc.Open(image));
        // List indexes start at 1 and band codes at 0, so code 2 is item 3.
        EXPECT_EQ(doc.Index(RADINFO_PART, RADINFO_BAND), c.band + 1);
        EXPECT_NEAR(doc.Value(RADINFO_PART, RADINFO_BASE_FREQ).AsDouble(), c.baseRaw * 0.025, 1e-9);
        EXPECT_NEAR(doc.Value(RADINFO_PART, RADINFO_LOWER_LIMIT).AsDouble(), c.lower, 1e-9) << c.lowerRaw;
        EXPECT_NEAR(doc.Value(RADINFO_PART, RADINFO_UPPER_LIMIT).AsDouble(), c.upper, 1e-9) << c.upperRaw;
    }
}

// The lower limit is packed relative to the base as entered, not as packed. With 375.01 the base
// truncates to 15000 steps, yet the limit is 27.99 MHz above 375.01, which is 5598 steps rather
// than 5600.
TEST(RadioInformation, FrequenciesPackToTheirSteps)
{
    struct Case {
        double base;
        double lower;
        unsigned baseRaw;
        unsigned lowerRaw;
    };
    const Case cases[] = {
        {375.0, 403.0, 15000, 5600},
        {375.01, 403.0, 15000, 5598},      // a base off its 25 kHz grid truncates
        {137.025, 137.03, 5481, 1},        // a step a binary fraction short is still that step
        {136.0, 136.005, 5440, 1},
    };
    for (const Case& c : cases) {
        IdentityDoc doc;
        doc.New();
        doc.Field(RADINFO_PART, RADINFO_BASE_FREQ).Set(SLOT_VALUE, c.base);
        doc.Field(RADINFO_PART, RADINFO_LOWER_LIMIT).Set(SLOT_VALUE, c.lower);
        // The upper limit is moved as well because the initial 470 would be 334 MHz above a base
        // of 136, or 66800 steps, more than its two bytes can hold.
        doc.Field(RADINFO_PART, RADINFO_UPPER_LIMIT).Set(SLOT_VALUE, c.lower);
        const std::vector<uint8_t> image = doc.Pack();
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image[40] * 256u + image[41], c.baseRaw) << c.base;
        EXPECT_EQ(image[42] * 256u + image[43], c.lowerRaw) << c.lower;
    }
}

TEST(RadioInformation, RegionCodes)
{
    // The index is the code plus 2, wrapped to a byte: 7 gives 9, and 255 wraps round to 1.
    // Packing has to undo this exactly, which the last expectation of the loop checks.
    const std::pair<unsigned, int> cases[] = {{255, 1}, {0, 2}, {7, 9}};
    IdentityDoc source;
    source.New();
    const std::vector<uint8_t> base = source.Pack();
    for (const auto& [code, index] : cases) {
        std::vector<uint8_t> image = base;
        PatchRo(image, 81, static_cast<uint8_t>(code));
        IdentityDoc doc;
        ASSERT_TRUE(doc.Open(image));
        EXPECT_EQ(doc.Index(RADINFO_PART, RADINFO_REGION), index) << code;
        EXPECT_EQ(doc.Pack()[81], code);
    }
}

TEST(RadioInformation, TransmitPowerOnMobileRadiosWithTheExtendedFields)
{
    IdentityDoc source;
    NewMobile(source, 6);
    std::vector<uint8_t> image = source.Pack();
    // The pairs in this test fit watts = (raw / 25) squared: 104 W needs 254.95 and packs as 255,
    // while raw 71 gives 8.07 and reads as 8.
    EXPECT_EQ(image[74], 25);    // 1 W
    EXPECT_EQ(image[75], 255);   // 104 W
    PatchRo(image, 74, 0);
    PatchRo(image, 75, 71);
    {
        IdentityDoc doc;
        ASSERT_TRUE(doc.Open(image));
        EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_MIN_TX_POWER).AsInt(), 0);
        EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_MAX_TX_POWER).AsInt(), 8);
    }
    // A portable radio has no transmit-power transfer although its layout
    // holds the bytes: the fields keep what they had.
    PatchRo(image, 91 + 3, 0x20);
    {
        IdentityDoc doc;
        ASSERT_TRUE(doc.Open(image));
        EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_MIN_TX_POWER).AsInt(), 1);
        EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_MAX_TX_POWER).AsInt(), 104);
    }
}

TEST(RadioInformation, MobileRadioWithoutTheExtendedFieldsOpens)
{
    win::ScopedRecordingMessageBoxes boxes;
    IdentityDoc source;
    NewMobile(source, 1);
    const std::vector<uint8_t> image = source.Pack();
    IdentityDoc doc;
    EXPECT_TRUE(doc.Open(image));
    // The message is evaluated only when the expectation fails, that is when a box was shown, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxes.shown.empty()) << win::Cp1251ToUtf8(boxes.Texts().front());
    EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_MAX_TX_POWER).AsInt(), 104);
}

TEST(RadioInformation, PackStampsTheMomentAndTheSource)
{
    // Every part but the year is a single digit, so the expected texts also check the padding with
    // zeros. The clock stays fixed until the end of the test and so covers the pack.
    win::ScopedFixedClock clock(Moment(2026, 3, 7, 9, 5));
    IdentityDoc doc;
    doc.New();
    // Any item but 3 would do: packing sets the list to 3, and starting from 5 makes that visible.
    doc.Field(RADINFO_PART, RADINFO_LATEST_SOURCE_LIST).Set(SLOT_LIST_INDEX, 5);
    const std::vector<uint8_t> image = doc.Pack();
    EXPECT_EQ(Text(doc, RADINFO_LATEST_DATE), "07-Мар-2026");
    EXPECT_EQ(Text(doc, RADINFO_LATEST_TIME), "09:05");
    // Packing changes the document itself and not only the image it returns.
    EXPECT_EQ(doc.Index(RADINFO_PART, RADINFO_LATEST_SOURCE_LIST), 3);

    IdentityDoc opened;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(Text(opened, RADINFO_LATEST_YEAR), "2026");
    EXPECT_EQ(Text(opened, RADINFO_LATEST_MONTH), "03");
    EXPECT_EQ(Text(opened, RADINFO_LATEST_MINUTE), "05");
    EXPECT_EQ(opened.Index(RADINFO_PART, RADINFO_LATEST_SOURCE_LIST), 3);
}

TEST(RadioInformation, TrialPackKeepsTheLatestSource)
{
    IdentityDoc doc;
    doc.New();
    doc.Field(RADINFO_PART, RADINFO_LATEST_SOURCE_LIST).Set(SLOT_LIST_INDEX, 5);
    // Working out the free space packs the document on trial; unlike Pack(), it must leave the
    // user's item 5 alone.
    EXPECT_GE(doc.GetFreeSpacePercent(), 0);
    EXPECT_EQ(doc.Index(RADINFO_PART, RADINFO_LATEST_SOURCE_LIST), 5);
}

TEST(RadioInformation, IdentityRoundTrip)
{
    IdentityDoc source;
    source.New();
    SetText(source, RADINFO_SERIAL, "492TKD0001");
    SetText(source, RADINFO_MODEL, "H25KDF9PW5AN");
    SetText(source, RADINFO_CHASSIS, "CH00000001");
    SetText(source, RADINFO_ORIG_ADD_VER, "05");
    source.Field(RADINFO_PART, RADINFO_ORIG_SOURCE_LIST).Set(SLOT_LIST_INDEX, 200);
    const std::vector<uint8_t> image = source.Pack();
    IdentityDoc doc;
    ASSERT_TRUE(doc.Open(image));
    EXPECT_EQ(Text(doc, RADINFO_ORIG_VER), "01.05");
    // The source is read after its Pack(), which has stamped the latest date into it, so both
    // sides hold the same moment and no fixed clock is needed.
    for (Am_Slot_Key key : {RADINFO_SERIAL, RADINFO_MODEL, RADINFO_CHASSIS, RADINFO_PART_NUMBER, RADINFO_ORIG_VER,
                            RADINFO_ORIG_DATE, RADINFO_ORIG_SOURCE, RADINFO_LATEST_DATE, RADINFO_BAND})
        EXPECT_EQ(Text(doc, key), Text(source, key)) << key;
    EXPECT_EQ(Text(doc, RADINFO_ORIG_SOURCE), "Источник 200");
    EXPECT_EQ(doc.Value(RADINFO_PART, RADINFO_CP_SIZE).AsLong(), 16384);
}

}} // namespace
