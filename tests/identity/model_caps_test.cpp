// Model capabilities: the decode from identity bytes, the version families,
// the derived predicates, the listed model numbers, and the capability
// record of each document kept apart from the others.
#include "identity/model_caps.h"

#include "identity/identity_image.h"

#include <gtest/gtest.h>

using identity_test::IdentityBytes;
using identity_test::LoadIdentityImage;

namespace { namespace TAVIK_TEST_FILE {

// Each test works on a record of its own, made current for its duration.
class ModelCapsTest : public ::testing::Test {
protected:
    // Must stand before the scoped object below: members are destroyed in reverse order, so the
    // record is released as current before it disappears.
    ModelCaps caps;
    ScopedCurrentModelCaps current{caps};
};

TEST_F(ModelCapsTest, DocumentDefaultsAreTheNineValues)
{
    // Set beforehand to a value the defaults must not touch, which the last check looks for.
    caps.regionId = 3;
    SetModelCapsDefaults();
    EXPECT_EQ(caps.origCpVer, 1);
    EXPECT_EQ(caps.maxCnvPers, 16);
    EXPECT_EQ(caps.maxLtrPers, 15);
    EXPECT_EQ(caps.displayType, 1);
    EXPECT_EQ(caps.ergoType, 1);
    EXPECT_EQ(caps.portable, 1);
    EXPECT_EQ(caps.micKeypadCfg, 2);
    EXPECT_EQ(caps.maxCallStackEntries, 15);
    EXPECT_EQ(caps.radioFeFlag, 0);
    EXPECT_EQ(caps.regionId, 3);  // not one of the nine
}

// Shows which setters cut their argument to a byte: 0x103 becomes 3, 0x1FF becomes 255 and 0x100
// becomes 0, while the Russian support and base frequency values keep all their bits. The version
// 255 is read back as a signed byte, hence -1.
TEST_F(ModelCapsTest, SettersKeepTheLowByteOrTheWholeInt)
{
    SetModelErgoType(0x103);
    SetModelMaxCnvPers(0x1FF);
    SetModelPortable(0x100);
    SetModelRussianSupport(0x100);
    SetModelBaseFreqRaw(0x12345);
    SetModelOrigCpVer(255);
    EXPECT_EQ(caps.ergoType, 3);
    EXPECT_EQ(caps.maxCnvPers, 255);
    EXPECT_EQ(caps.portable, 0);
    EXPECT_EQ(caps.russianSupport, 0x100);
    EXPECT_EQ(GetModelBaseFreqRaw(), 0x12345);
    EXPECT_EQ(GetModelOrigCpVer(), -1);
}

TEST(ModelCapsBits, LowBitMaskAndBitFieldRead)
{
    // The argument is the number of the highest bit, not a width: 5 gives the six bits 0 to 5,
    // which is 0x3F.
    EXPECT_EQ(LowBitMask(0), 1u);
    EXPECT_EQ(LowBitMask(5), 0x3Fu);
    EXPECT_EQ(LowBitMask(7), 255u);

    IdentityBytes bytes;
    // 0x2B is 0010 1011 in binary. The reads below name the highest bit and the width: bit 5 alone
    // gives 1, four bits from bit 3 give 1011, or 0x0B, and eight from bit 7 give the whole byte.
    bytes.Mdf(3, 0x2B);
    auto image = LoadIdentityImage(bytes);
    EXPECT_EQ(ReadImageBits(*image, CcgBlockID(0, 1), 3, 5, 1), 1);
    EXPECT_EQ(ReadImageBits(*image, CcgBlockID(0, 1), 3, 3, 4), 0x0B);
    EXPECT_EQ(ReadImageBits(*image, CcgBlockID(0, 1), 3, 7, 8), 0x2B);
    bool ok = true;
    // A block the image does not hold reads as 0, just like a stored zero; only the flag tells the
    // two apart.
    EXPECT_EQ(ReadImageBits(*image, CcgBlockID(2, 3), 0, 7, 8, &ok), 0);
    EXPECT_FALSE(ok);
}

// Fills the blocks with values that differ between neighbouring fields, so that a read at a wrong
// place shows. In byte 1 the flags alternate between 1 and 0, and a shift by one bit would reverse
// them all.
TEST_F(ModelCapsTest, DecodesEveryFieldFromTheIdentityBlocks)
{
    IdentityBytes bytes;
    bytes.Info(30, 0x06);
    // The high byte comes first: 0x12 and 0x34 give 0x1234.
    bytes.Info(40, 0x12);
    bytes.Info(41, 0x34);
    bytes.Info(81, 2);
    bytes.ModelNumber("LATP25LDC9AA");
    bytes.Mdf(1, 0b10101010);    // rtt, -, zuv ltr, -, pilvan, -, ltr, (conventional)
    // The upper four bits hold the ergotype and the lower four the display type.
    bytes.Mdf(2, 0x32);          // ergotype 3, display 2
    bytes.Mdf(3, 0x20);          // portable
    bytes.Mdf(4, 0b10100110);    // one touch, rindo 2, call alert 2
    // Read as two-bit codes this is 3, 1, 0 and 1; the 0 in third place is not checked below.
    bytes.Mdf(5, 0b11010001);    // radio check 3, remote monitor 1, emergency 1
    bytes.Mdf(6, (9 << 3) | 0x04);   // 9 JX personalities, edit mode
    bytes.Mdf(7, 48);
    bytes.Mdf(8, 0b10101011);    // reband, russian, narrowband, fixed zone, aoba
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end. The expected microphone code 3 comes from 0xA3, so the upper bits of that byte have to
    // be masked off.
    bytes.rwBlocks[CcgBlockID(1, 1)] = std::string("\x00\xA3\x00\x00", 4);
    bytes.rwBlocks[CcgBlockID(2, 2)] = std::string("\x04\x00", 2);
    bytes.rwBlocks[CcgBlockID(2, 3)] = std::string("\x02\x00", 2);
    auto image = LoadIdentityImage(bytes);

    EXPECT_TRUE(DecodeModelCaps(*image));
    EXPECT_EQ(caps.origCpVer, 6);
    EXPECT_EQ(caps.baseFreqRaw, 0x1234);
    EXPECT_EQ(caps.regionId, 2);
    EXPECT_EQ(caps.modelNumber, "LATP25LDC9AA");
    EXPECT_EQ(caps.zuvRttCapable, 1);
    EXPECT_EQ(caps.zuvMsgStatusCapable, 0);
    EXPECT_EQ(caps.zuvLtrCapable, 1);
    EXPECT_EQ(caps.dtmfCapable, 0);
    EXPECT_EQ(caps.pilvanCapable, 1);
    EXPECT_EQ(caps.zuvCnvCapable, 0);
    EXPECT_EQ(caps.ltrCapable, 1);
    EXPECT_EQ(caps.ergoType, 3);
    EXPECT_EQ(caps.displayType, 2);
    EXPECT_EQ(caps.portable, 1);
    EXPECT_EQ(caps.oneTouchCapable, 1);
    EXPECT_EQ(caps.rindoMode, 2);
    EXPECT_EQ(caps.callAlertMode, 2);
    EXPECT_EQ(caps.radioCheckMode, 3);
    EXPECT_EQ(caps.remoteMonitorMode, 1);
    EXPECT_EQ(caps.emerMode, 1);
    EXPECT_EQ(caps.maxLtrPers, 9);
    EXPECT_EQ(caps.editModeCapable, 1);
    EXPECT_EQ(caps.maxCnvPers, 48);
    EXPECT_EQ(caps.rebandCapable700, 1);
    EXPECT_EQ(caps.russianSupport, 1);
    EXPECT_EQ(caps.borvikCapable, 0);
    EXPECT_EQ(caps.narrowbandOnly, 1);
    EXPECT_EQ(caps.emerFilterCapable, 0);
    EXPECT_EQ(caps.fixedZoneCapable, 1);
    EXPECT_EQ(caps.aobaCapable, 1);
    EXPECT_EQ(caps.micKeypadCfg, 3);
    EXPECT_EQ(caps.ltrKnobCode, 4);
    EXPECT_EQ(caps.cnvKnobCode, 2);
    // Holds for the decoded record as a whole: region 2, JX capable, a display, and a model number
    // that is listed once its LA prefix is left out.
    EXPECT_TRUE(ModelIsListedLatAm());
}

// Each half of the byte is a decimal digit, so 0x11 is 1 * 10 + 1 = 11. Digits above 9 are not
// refused: 0xFF gives 15 * 10 + 15 = 165, which as a signed byte is 165 - 256 = -91.
TEST_F(ModelCapsTest, VersionByteIsBcd)
{
    struct Case {
        unsigned byte;
        int stored;
        int signedVersion;
    };
    // 0xFF has to stay the last case, because the checks after the loop use the version it leaves
    // in the record.
    for (const Case& c : {Case{0x11, 11, 11}, Case{0x06, 6, 6}, Case{0x01, 1, 1}, Case{0xFF, 165, -91}}) {
        IdentityBytes bytes;
        bytes.Info(30, c.byte);
        auto image = LoadIdentityImage(bytes);
        DecodeModelCaps(*image);
        EXPECT_EQ(caps.origCpVer, c.stored) << c.byte;
        EXPECT_EQ(GetModelOrigCpVer(), c.signedVersion) << c.byte;
    }
    // 0xFF reads as 165, negative as a signed byte: no version family.
    EXPECT_FALSE(ModelCpVerHasExtFields());
    EXPECT_FALSE(ModelCpVerIsThirdFamily());
    EXPECT_FALSE(ModelCpVerHasLongMdfEntry());
}

TEST_F(ModelCapsTest, ModelNumberEndsAtAZeroByte)
{
    IdentityBytes bytes;
    bytes.ModelNumber("AB12");
    auto image = LoadIdentityImage(bytes);
    DecodeModelCaps(*image);
    EXPECT_EQ(caps.modelNumber, "AB12");
    // Eighteen characters are given and sixteen fit, so the field has no zero byte and the decode
    // must stop at its end.
    bytes.ModelNumber("0123456789ABCDEFGH");
    DecodeModelCaps(*LoadIdentityImage(bytes));
    EXPECT_EQ(caps.modelNumber, "0123456789ABCDEF");
}

TEST_F(ModelCapsTest, BlocksTheImageLacksLeaveTheirFieldsAlone)
{
    SetModelCapsDefaults();
    // A marker that the decode would have to overwrite; 7 rather than 0 tells a field left alone
    // from one that was cleared.
    caps.cnvKnobCode = 7;
    IdentityBytes bytes;   // no (1,1), (2,2), (2,3)
    DecodeModelCaps(*LoadIdentityImage(bytes));
    EXPECT_EQ(caps.micKeypadCfg, 2);
    EXPECT_EQ(caps.cnvKnobCode, 7);
    // The default was 1 and the block holds zeros, so the 0 proves that the decode ran and skipped
    // only the absent blocks.
    EXPECT_EQ(caps.ergoType, 0);   // (0,1) is there: decoded
}

// The three families overlap and none follows from another: version 4 has only the long entry, 5
// only the extended fields, 3 lacks the long entry, and 6 and 9 belong to all three.
TEST_F(ModelCapsTest, VersionFamilies)
{
    struct Case {
        int version;
        bool ext, third, longMdf;
    };
    const Case cases[] = {
        {1, false, false, false}, {2, true, false, false}, {3, true, true, false},  {4, false, false, true},
        {5, true, false, false},  {6, true, true, true},   {11, true, false, true}, {255, false, false, false},
        {0, false, false, false}, {7, false, false, true}, {9, true, true, true},
    };
    for (const Case& c : cases) {
        SetModelOrigCpVer(c.version);
        EXPECT_EQ(ModelCpVerHasExtFields(), c.ext) << c.version;
        EXPECT_EQ(ModelCpVerIsThirdFamily(), c.third) << c.version;
        EXPECT_EQ(ModelCpVerHasLongMdfEntry(), c.longMdf) << c.version;
    }
}

TEST_F(ModelCapsTest, ChannelsPerZone)
{
    struct Case {
        int portable, ergo, ltr, aoba, maxCnv, expected;
    };
    // The AOBA and JX pair gives 99 for portables and mobiles alike, whatever the personality
    // count. Otherwise a mobile takes its conventional count held between 16 and 99, and a
    // portable gets 16 unless it is Main with JX.
    const Case cases[] = {
        {0, 1, 0, 0, 120, 99},  // mobile: clamped to 99
        {0, 1, 0, 0, 10, 16},   // mobile: at least 16
        {0, 1, 0, 0, 48, 48},
        {1, 1, 0, 0, 48, 16},   // portable, not Main JX: 16
        {1, 3, 1, 0, 48, 48},   // portable Main JX
        {1, 1, 1, 1, 8, 99},    // AOBA and JX: 99
        {0, 0, 1, 1, 20, 99},
    };
    // Every case sets all five values, so nothing is carried over from the case before.
    for (const Case& c : cases) {
        caps.portable = static_cast<uint8_t>(c.portable);
        caps.ergoType = c.ergo;
        caps.ltrCapable = static_cast<uint8_t>(c.ltr);
        caps.aobaCapable = static_cast<uint8_t>(c.aoba);
        caps.maxCnvPers = c.maxCnv;
        EXPECT_EQ(GetModelMaxChannelsPerZone(), c.expected) << c.portable << c.ergo << c.ltr << c.aoba << c.maxCnv;
    }
}

TEST_F(ModelCapsTest, MaxLtrPersonalitiesIsAtLeastOne)
{
    // A stored 0 is reported as 1, so callers of the getter do not meet a count of zero.
    caps.maxLtrPers = 0;
    EXPECT_EQ(GetModelMaxLtrPers(), 1);
    caps.maxLtrPers = 12;
    EXPECT_EQ(GetModelMaxLtrPers(), 12);
}

TEST_F(ModelCapsTest, EmergencyModeAvailability)
{
    struct Case {
        int portable, region, maxCnv, ltr, emer;
        bool expected;
    };
    // The first row is the one way to have the mode with emergency code 0. Each of the next four
    // rows changes one value of it, the count, JX, the region or the portable flag, and each loses
    // the mode. In the last three rows a code other than 0 is enough, whatever the rest.
    const Case cases[] = {
        {1, 3, 16, 0, 0, true},  {1, 3, 4, 0, 0, false}, {1, 3, 16, 1, 0, false}, {1, 5, 16, 0, 0, false},
        {0, 3, 16, 0, 0, false}, {1, 2, 16, 0, 1, true},  {0, 7, 4, 1, 2, true},    {0, 7, 4, 1, 3, true},
    };
    for (const Case& c : cases) {
        caps.portable = static_cast<uint8_t>(c.portable);
        caps.regionId = c.region;
        caps.maxCnvPers = c.maxCnv;
        caps.ltrCapable = static_cast<uint8_t>(c.ltr);
        caps.emerMode = static_cast<uint8_t>(c.emer);
        EXPECT_EQ(ModelHasEmerMode(), c.expected)
            << c.portable << " " << c.region << " " << c.maxCnv << " " << c.ltr << " " << c.emer;
    }
}

TEST_F(ModelCapsTest, ErgotypePredicates)
{
    struct Case {
        int portable, ergo;
        int aliasLen;
        bool mainErgo, noHead, mobileMenu, mobilePlain, mobilePref, mobilePrefOrMain, portablePrefOrMain;
    };
    // Ergotype 3 alone has the longer alias of 16 characters. On a mobile, 0 is the plain head, 1
    // to 3 are menu heads and 4 is no head; on a portable, all the mobile predicates are false
    // even for the same ergotype.
    const Case cases[] = {
        {0, 0, 14, false, false, false, true, false, false, false},
        {0, 1, 14, false, false, true, false, false, false, false},
        {0, 2, 14, false, false, true, false, true, true, false},
        {0, 3, 16, true, false, true, false, false, true, false},
        {0, 4, 14, false, true, false, false, false, false, false},
        {1, 2, 14, false, false, false, false, false, false, true},
        {1, 3, 16, true, false, false, false, false, false, true},
        {1, 5, 14, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        caps.portable = static_cast<uint8_t>(c.portable);
        caps.ergoType = c.ergo;
        // Adds the case to the message of any check that fails in this pass, since the checks
        // themselves do not name it.
        SCOPED_TRACE(testing::Message() << "portable " << c.portable << " ergo " << c.ergo);
        EXPECT_EQ(GetModelMaxAliasLen(), c.aliasLen);
        EXPECT_EQ(ModelIsMainErgo(), c.mainErgo);
        EXPECT_EQ(ModelHasNoControlHead(), c.noHead);
        EXPECT_EQ(ModelIsMobileMenuHead(), c.mobileMenu);
        EXPECT_EQ(ModelIsMobilePlainHead(), c.mobilePlain);
        EXPECT_EQ(ModelIsMobilePreferredHead(), c.mobilePref);
        EXPECT_EQ(ModelIsMobilePreferredOrMainHead(), c.mobilePrefOrMain);
        EXPECT_EQ(ModelIsPortablePreferredOrMain(), c.portablePrefOrMain);
    }
}

TEST_F(ModelCapsTest, HomeChannel)
{
    struct Case {
        int portable, ergo, ltr, cnvKnob, ltrKnob;
        bool button, home;
    };
    // A portable gets the button in three ways, each shown alone: Main with JX, conventional knob
    // code 2, or JX knob code 4. The fifth row has other knob codes and gets none. A mobile has no
    // button at all, yet has the home channel with ergotype 1, but not with the plain head.
    const Case cases[] = {
        {1, 1, 0, 0, 0, false, false}, {1, 3, 1, 0, 0, true, true},  {1, 1, 0, 2, 0, true, true},
        {1, 1, 0, 0, 4, true, true},    {1, 1, 0, 3, 1, false, false}, {0, 1, 0, 2, 2, false, true},
        {0, 0, 0, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        caps.portable = static_cast<uint8_t>(c.portable);
        caps.ergoType = c.ergo;
        caps.ltrCapable = static_cast<uint8_t>(c.ltr);
        caps.cnvKnobCode = static_cast<uint8_t>(c.cnvKnob);
        caps.ltrKnobCode = static_cast<uint8_t>(c.ltrKnob);
        EXPECT_EQ(ModelHasHomeChanBtn(), c.button) << c.portable << c.ergo << c.ltr << c.cnvKnob << c.ltrKnob;
        EXPECT_EQ(ModelHasHomeChan(), c.home) << c.portable << c.ergo << c.ltr << c.cnvKnob << c.ltrKnob;
    }
}

// The steps build on one another, so their order matters. The mode codes work as two bits: 1 is
// decode only, 2 is encode only and 3 is both, which is why code 3 passes both encode and decode
// checks.
TEST_F(ModelCapsTest, CallModes)
{
    caps.displayType = 1;
    caps.rindoMode = 1;
    caps.callAlertMode = 1;
    caps.radioCheckMode = 1;
    EXPECT_FALSE(ModelIsAnyCallEncCapable());
    EXPECT_FALSE(ModelHasRadioCall());
    caps.radioCheckMode = 2;
    EXPECT_TRUE(ModelIsRadioCheckEncCapable());
    EXPECT_TRUE(ModelHasRadioCall());
    // Radio check can still encode at this point, so the missing display alone takes the radio
    // call away.
    caps.displayType = 0;
    EXPECT_FALSE(ModelHasRadioCall());
    caps.callAlertMode = 3;
    EXPECT_TRUE(ModelIsRindoOrCallAlertEncCapable());
    caps.remoteMonitorMode = 1;
    EXPECT_TRUE(ModelIsRemoteMonitorDecCapable());
    EXPECT_FALSE(ModelIsRemoteMonitorEncCapable());
    caps.emerMode = 3;
    EXPECT_TRUE(ModelIsEmerDecCapable());
}

TEST_F(ModelCapsTest, ListedModelNumbers)
{
    struct Case {
        const char* number;
        bool listed;
    };
    // Ten characters are compared, taken after a known region prefix if there is one:
    // "LATP25LDC9AAXY" loses LA, and then TP25LDC9AA decides. "TP25LDC9A" has only nine and does
    // not match.
    const Case cases[] = {
        {"TP25LDC9AA", true},         // a listed number as it is
        {"LATP25LDC9AA", true},       // after a region prefix
        {"LATP25LDC9AAXY", true},     // characters after the ten do not count
        {"TP25LDC9AAXY", true},
        {"XXTP25LDC9AA", false},      // not a region prefix: compared from the start
        {"tp25ldc9aa", false},        // letter case counts
        {"TP25LDC9A", false},
        {"T", false},
        {"", false},
    };
    for (const Case& c : cases) {
        caps.modelNumber = c.number;
        EXPECT_EQ(IsModelNumberListed(ListedModelNumbers), c.listed) << c.number;
    }
    const char* const empty[] = {""};
    caps.modelNumber = "TP25LDC9AA";
    EXPECT_FALSE(IsModelNumberListed(empty));
}

TEST_F(ModelCapsTest, ListedLatinAmericanModel)
{
    caps.modelNumber = "TM45LDC9AB";
    caps.regionId = 2;
    caps.ltrCapable = 1;
    caps.displayType = 1;
    EXPECT_TRUE(ModelIsListedLatAm());
    caps.displayType = 0;
    EXPECT_FALSE(ModelIsListedLatAm());
    // The display is put back first, so that the region is the only condition that fails in the
    // next check.
    caps.displayType = 1;
    caps.regionId = 3;
    EXPECT_FALSE(ModelIsListedLatAm());
}

// Two documents of different models: each decodes into its own record and
// sees only its own capabilities, whichever was decoded last.
TEST(ModelCapsDocuments, TwoDocumentsDoNotSeeEachOther)
{
    // The two models differ in every value checked below, so a mix-up of the records cannot go
    // unnoticed.
    IdentityBytes portable;
    portable.Info(30, 0x06);
    portable.Mdf(2, 0x31);   // Main, one-line display
    portable.Mdf(3, 0x20);
    portable.Mdf(7, 16);
    IdentityBytes mobile;
    mobile.Info(30, 0x11);
    mobile.Mdf(2, 0x12);     // Popular, graphic display
    mobile.Mdf(3, 0x00);
    mobile.Mdf(7, 64);

    ModelCaps first, second;
    {
        // The scope ends before the next record is made current; the later blocks then read both
        // records after both decodes.
        ScopedCurrentModelCaps use(first);
        SetModelCapsDefaults();
        DecodeModelCaps(*LoadIdentityImage(portable));
    }
    {
        ScopedCurrentModelCaps use(second);
        SetModelCapsDefaults();
        DecodeModelCaps(*LoadIdentityImage(mobile));
    }
    {
        ScopedCurrentModelCaps use(first);
        EXPECT_TRUE(ModelIsMainErgo());
        EXPECT_EQ(GetModelMaxAliasLen(), 16);
        // Main alone is not enough for more than 16, since the JX bit is not set in these bytes.
        EXPECT_EQ(GetModelMaxChannelsPerZone(), 16);
        EXPECT_EQ(GetModelOrigCpVer(), 6);
        EXPECT_TRUE(ModelCpVerIsThirdFamily());
    }
    {
        ScopedCurrentModelCaps use(second);
        EXPECT_TRUE(ModelIsMobileMenuHead());
        EXPECT_EQ(GetModelMaxAliasLen(), 14);
        // A mobile uses its own count, and 64 lies between 16 and 99.
        EXPECT_EQ(GetModelMaxChannelsPerZone(), 64);
        EXPECT_EQ(GetModelOrigCpVer(), 11);
        EXPECT_FALSE(ModelCpVerIsThirdFamily());
    }
    // A new document's defaults touch only its own record.
    ModelCaps third;
    {
        ScopedCurrentModelCaps use(third);
        SetModelCapsDefaults();
    }
    // The defaults would have made this ergotype 1 and the portable flag below 1, so 3 and 0 show
    // that neither record was written.
    EXPECT_EQ(first.ergoType, 3);
    EXPECT_EQ(second.portable, 0);
}

TEST(ModelCapsDocuments, NoRecordMadeCurrentUsesTheProgramDefault)
{
    ModelCaps own;
    // Only the address is kept, because the test asks which record is current and not what it
    // holds.
    ModelCaps* before = &CurrentModelCaps();
    {
        ScopedCurrentModelCaps use(own);
        EXPECT_EQ(&CurrentModelCaps(), &own);
    }
    // Leaving the scope brings back the record that was current before it.
    EXPECT_EQ(&CurrentModelCaps(), before);
    SetCurrentModelCaps(&own);
    EXPECT_EQ(&CurrentModelCaps(), &own);
    // Null selects the program's default record again. It also keeps the local record from staying
    // current after the test has ended.
    SetCurrentModelCaps(nullptr);
    EXPECT_NE(&CurrentModelCaps(), &own);
}

}} // namespace
