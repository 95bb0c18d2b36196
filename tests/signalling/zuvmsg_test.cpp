// Zuv messages and statuses without their windows: the two record sets, the
// base personality following its personality through inserts and deletes,
// the receive-only clearing, the base group and alias list, and blocks (4,4)
// and (4,5) through codeplug files. Most cases run for both twins.
#include "tests/signalling/sigcfg_fixture.h"

#include "common/pack_lib.h"
#include "platform/udc/udc_xchg.h"
#include "platform/ui/ui_doc.h"
#include "signalling/signalling.h"
#include "signalling/zuvmsg.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr Am_Slot_Key kCnvRxOnly = 4201;
constexpr Am_Slot_Key kCnvAlias = 4207;
constexpr Am_Slot_Key kGroupSet = 5133;
constexpr Am_Slot_Key kGroupAlias = 5134;
constexpr Am_Slot_Key kGroupNumber = 5135;

const ZuvMsgKeys& Keys(bool status) { return status ? kZuvStatusKeys : kZuvMsgKeys; }
CcgBlockID BlockOf(bool status) { return status ? CcgBlockID(4, 5) : CcgBlockID(4, 4); }

class ZuvMsgTwin : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    const ZuvMsgKeys& K() const { return Keys(GetParam()); }
    CDbRecSet Set(CTavikDoc& doc) const { return CDbRecSet(Part(doc, K().set)); }
    Am_Object Rec(CTavikDoc& doc, int n) const { return Set(doc).GetRecord(n); }
    Am_Object Fld(CTavikDoc& doc, int n, Am_Slot_Key key) const { return Rec(doc, n).Get_Object(key); }
    std::string PerText(CTavikDoc& doc, int n) const { return Fld(doc, n, K().basePer).Get(SLOT_VALUE).AsString(); }
    int PerIndex(CTavikDoc& doc, int n) const { return Fld(doc, n, K().basePer).Get(SLOT_LIST_INDEX).AsInt(); }
    bool ChoosePer(CTavikDoc& doc, int n, const std::string& text) const
    {
        const Am_Object per = Fld(doc, n, K().basePer);
        const int i = CDbListInfo(per).GetIndexForValue(Am_Value(text));
        if (i == 0)
            return false;
        per.Set(SLOT_LIST_INDEX, i);
        return true;
    }
    std::vector<std::string> ChoicesOf(CTavikDoc& doc, int n, Am_Slot_Key key) const
    {
        std::vector<std::string> out;
        for (const Am_Value& v : Fld(doc, n, key).Get(SLOT_CHOICE_LIST).AsList().Items())
            out.push_back(v.AsString());
        return out;
    }
    std::string Name(int n) const { return Format(K().recordFormat, n); }
    static std::string Format(const char* format, int n)
    {
        char text[32];
        std::snprintf(text, sizeof text, format, n);
        return text;
    }
    doctest::TempFolder folder;
    win::ScopedRecordingMessageBoxes boxes;
};

std::string Cnv(int n) { return "Конвенциональн-" + std::to_string(n); }
std::string Jx(int n) { return "Транкинг JX-" + std::to_string(n); }

// ---- Record sets

TEST_P(ZuvMsgTwin, BothSetsExistOnEveryModelButAreNamedOnlyWithTheCapability)
{
    for (bool capable : {false, true}) {
        Model m;
        m.msgStatus = capable;
        auto doc = MakeDoc(m);
        doc->MakeContextCurrent();
        const CDbRecSet set = Set(*doc);
        ASSERT_TRUE(set.Valid()) << capable;
        EXPECT_EQ(set.GetNumberOfRecords(), 1);
        EXPECT_EQ(set.GetMaxRecords(), 16);
        EXPECT_EQ(Am_Get_Slot_Key_Name(K().set).empty(), !capable);
        EXPECT_EQ(Am_Get_Slot_Key_Name(K().basePer).empty(), !capable);
        if (capable) {
            EXPECT_EQ(Am_Get_Slot_Key_Name(K().text), win::LoadString(K().nameId) + "-Имя (Псевдоним)");
            EXPECT_EQ(Am_Get_Slot_Key_Name(K().perIndex), K().perIndexName);
        }
        // A fresh record: its generated text, no base personality, the
        // defaults of the Part.
        EXPECT_EQ(Fld(*doc, 1, K().text).Get(SLOT_VALUE).AsString(), Name(1));
        EXPECT_EQ(PerText(*doc, 1), "Без базового");
        EXPECT_FALSE(Fld(*doc, 1, K().ekto).Get(SLOT_VALUE).AsBool());
        EXPECT_TRUE(Fld(*doc, 1, K().ack).Get(SLOT_VALUE).AsBool());
        if (K().tone) {
            EXPECT_EQ(Fld(*doc, 1, K().tone).Get(SLOT_VALUE).AsString(), "Станд.");
        } else {
            EXPECT_FALSE(Rec(*doc, 1).Get_Object(kZuvMsgKeys.tone).Valid());
        }
        // The block goes into a saved codeplug only with the capability.
        const std::string path = folder.File("caps.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(doctest::FileImage(path), error)) << error;
        Bytes bytes;
        EXPECT_EQ(up.GetBlockBytes(BlockOf(GetParam()), bytes), capable);
    }
}

TEST_P(ZuvMsgTwin, GeneratedTextsFollowTheRecordNumberUntilTheUserTypesOne)
{
    Model m;
    m.msgStatus = true;
    auto doc = MakeDoc(m);
    ASSERT_TRUE(Set(*doc).AddRecordsAtEnd(3));
    EXPECT_EQ(Fld(*doc, 3, K().text).Get(SLOT_VALUE).AsString(), Name(3));
    EXPECT_EQ(Name(3), GetParam() ? "Zuv Status 3" : "Zuv Msg 3 ");
    Fld(*doc, 4, K().text).Set(SLOT_VALUE, std::string("ДЕЖУРНЫЙ"));
    ASSERT_TRUE(Set(*doc).DeleteRecords(2));
    EXPECT_EQ(Fld(*doc, 2, K().text).Get(SLOT_VALUE).AsString(), Name(2));
    EXPECT_EQ(Fld(*doc, 3, K().text).Get(SLOT_VALUE).AsString(), "ДЕЖУРНЫЙ");
    // An invalid text: empty, or a character the model refuses.
    Fld(*doc, 1, K().text).Set(SLOT_VALUE, std::string());
    EXPECT_FALSE(Fld(*doc, 1, K().text).Get(SLOT_VALID).AsBool());
    Fld(*doc, 1, K().text).Set(SLOT_VALUE, std::string("OK"));
    EXPECT_TRUE(Fld(*doc, 1, K().text).Get(SLOT_VALID).AsBool());
}

// ---- The base personality through inserts and deletes

// Conventional personalities 1-5 (and JX 1-3 on Zuv-on-LTR models), one
// record on a personality, one edit of the personalities: where the record
// is then.
TEST_P(ZuvMsgTwin, TheBasePersonalityFollowsItsPersonality)
{
    enum class Op { DeleteCnv, InsertCnv, DeleteJx, InsertJx, MoveCnv };
    const struct {
        const char* name;
        std::string chosen;
        Op op;
        int at;
        int count;
        std::string after;   // the text then; "Без базового" when it vanished
        int position;        // in the list of 1 + conventional + JX choices
    } cases[] = {
        {"delete before", Cnv(4), Op::DeleteCnv, 2, 1, Cnv(3), 4},
        {"delete it", Cnv(4), Op::DeleteCnv, 4, 1, "Без базового", 1},
        {"delete two before", Cnv(4), Op::DeleteCnv, 1, 2, Cnv(2), 3},
        {"insert before", Cnv(4), Op::InsertCnv, 3, 1, Cnv(5), 6},
        {"insert two before", Cnv(4), Op::InsertCnv, 1, 2, Cnv(6), 7},
        {"insert after", Cnv(4), Op::InsertCnv, 5, 1, Cnv(4), 5},
        {"move it first", Cnv(4), Op::MoveCnv, 4, 1, Cnv(1), 2},
        {"JX: insert after", Jx(2), Op::InsertJx, 3, 1, Jx(2), 8},
        {"JX: insert first", Jx(2), Op::InsertJx, 1, 1, Jx(3), 9},
        {"JX: delete before", Jx(2), Op::DeleteJx, 1, 1, Jx(1), 7},
        {"JX: delete it", Jx(2), Op::DeleteJx, 2, 1, "Без базового", 1},
        {"conventional edit, JX record", Jx(2), Op::DeleteCnv, 1, 1, Jx(2), 7},
    };
    for (const auto& c : cases) {
        Model m;
        m.msgStatus = true;
        m.zuvLtr = true;
        auto doc = MakeDoc(m);
        const CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
        const CDbRecSet jx(Part(*doc, LTRPER_RECSET));
        ASSERT_TRUE(cnv.AddRecordsAtEnd(5 - cnv.GetNumberOfRecords())) << c.name;
        ASSERT_TRUE(jx.AddRecordsAtEnd(3 - jx.GetNumberOfRecords())) << c.name;
        ASSERT_TRUE(ChoosePer(*doc, 1, c.chosen)) << c.name;
        boxes.shown.clear();
        switch (c.op) {
        case Op::DeleteCnv: ASSERT_TRUE(cnv.DeleteRecords(c.at, c.count)) << c.name; break;
        case Op::InsertCnv: ASSERT_TRUE(cnv.InsertRecords(c.at, c.count)) << c.name; break;
        case Op::DeleteJx: ASSERT_TRUE(jx.DeleteRecords(c.at, c.count)) << c.name; break;
        case Op::InsertJx: ASSERT_TRUE(jx.InsertRecords(c.at, c.count)) << c.name; break;
        case Op::MoveCnv: ASSERT_TRUE(cnv.MoveRecords(c.at, c.count, 1)) << c.name; break;
        }
        EXPECT_EQ(PerText(*doc, 1), c.after) << c.name;
        EXPECT_EQ(PerIndex(*doc, 1), c.position) << c.name;
        // A personality that vanished leaves the declared none, as every
        // reference with a none does: no formula raises a box of its own.
        EXPECT_THAT(boxes.Texts(), IsEmpty()) << c.name;
    }
}

// Several records on several personalities, several personalities at once:
// every record stays on its own.
TEST_P(ZuvMsgTwin, EveryRecordKeepsItsOwnPersonality)
{
    Model m;
    m.msgStatus = true;
    m.zuvLtr = true;
    auto doc = MakeDoc(m);
    const CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
    const CDbRecSet jx(Part(*doc, LTRPER_RECSET));
    ASSERT_TRUE(cnv.AddRecordsAtEnd(6 - cnv.GetNumberOfRecords()));
    ASSERT_TRUE(jx.AddRecordsAtEnd(2 - jx.GetNumberOfRecords()));
    ASSERT_TRUE(Set(*doc).AddRecordsAtEnd(4));
    const std::string chosen[] = {Cnv(2), Cnv(3), Cnv(4), Cnv(6), Jx(2)};
    for (int r = 1; r <= 5; ++r)
        ASSERT_TRUE(ChoosePer(*doc, r, chosen[r - 1])) << r;
    boxes.shown.clear();
    ASSERT_TRUE(cnv.DeleteRecords(2, 2));    // 2 and 3 go; 4 and 6 become 2 and 4
    // The records that lost their personality show its none; nothing is raised.
    EXPECT_EQ(PerText(*doc, 1), "Без базового");
    EXPECT_EQ(PerText(*doc, 2), "Без базового");
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    ASSERT_TRUE(jx.InsertRecords(1, 2));     // JX 2 becomes 4
    ASSERT_TRUE(cnv.InsertRecords(1, 1));    // every conventional one moves up by one
    const std::string expected[] = {"Без базового", "Без базового", Cnv(3), Cnv(5), Jx(4)};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(PerText(*doc, r), expected[r - 1]) << r;
    // The hidden codes that the next save writes follow.
    boxes.shown.clear();
    ASSERT_EQ(PrepareZuvBasePerForPack(K()), 0);
    EXPECT_EQ(Fld(*doc, 5, K().type).Get(SLOT_VALUE).AsInt(), 1);
    EXPECT_EQ(Fld(*doc, 5, K().perIndex).Get(SLOT_VALUE).AsInt(), 3);
    EXPECT_EQ(Fld(*doc, 4, K().perIndex).Get(SLOT_VALUE).AsInt(), 4);
    EXPECT_EQ(Fld(*doc, 2, K().perIndex).Get(SLOT_VALUE).AsInt(), 255);
    EXPECT_EQ(Fld(*doc, 1, K().perIndex).Get(SLOT_VALUE).AsInt(), 255);
}

// A receive-only personality cannot carry a message: a record that names it
// loses its choice when it is chosen and when a personality becomes one.
TEST_P(ZuvMsgTwin, AReceiveOnlyPersonalityLosesItsRecords)
{
    Model m;
    m.msgStatus = true;
    auto doc = MakeDoc(m);
    const CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
    ASSERT_TRUE(cnv.AddRecordsAtEnd(3 - cnv.GetNumberOfRecords()));
    ASSERT_TRUE(Set(*doc).AddRecordsAtEnd(1));
    ASSERT_TRUE(ChoosePer(*doc, 1, Cnv(2)));
    ASSERT_TRUE(ChoosePer(*doc, 2, Cnv(3)));
    cnv.GetRecord(2).Get_Object(kCnvRxOnly).Set(SLOT_VALUE, true);
    EXPECT_EQ(PerIndex(*doc, 1), 0);
    EXPECT_EQ(PerText(*doc, 2), Cnv(3));
    ASSERT_TRUE(ChoosePer(*doc, 2, Cnv(2)));
    EXPECT_EQ(PerIndex(*doc, 2), 0);
    // Nothing chosen is written as no base personality.
    ASSERT_EQ(PrepareZuvBasePerForPack(K()), 0);
    EXPECT_EQ(Fld(*doc, 1, K().perIndex).Get(SLOT_VALUE).AsInt(), 255);
}

// On a Zuv-on-LTR model a JX base personality offers its groups and a
// conventional one makes the group not apply; the alias list is a blank and
// the conventional aliases, or the JX personality's group aliases.
TEST_P(ZuvMsgTwin, TheBaseGroupAndTheAliasList)
{
    Model m;
    m.msgStatus = true;
    m.zuvLtr = true;
    auto doc = MakeDoc(m);
    const CDbRecSet cnv(Part(*doc, CNVPER_RECSET));
    const CDbRecSet jx(Part(*doc, LTRPER_RECSET));
    ASSERT_TRUE(cnv.AddRecordsAtEnd(3 - cnv.GetNumberOfRecords()));
    ASSERT_TRUE(jx.AddRecordsAtEnd(3 - jx.GetNumberOfRecords()));
    for (int k = 1; k <= 3; ++k)
        cnv.GetRecord(k).Get_Object(kCnvAlias).Set(SLOT_VALUE, "КАНАЛ " + std::to_string(k));
    const CDbRecSet groups(jx.GetRecord(3).Get_Object(kGroupSet));
    ASSERT_TRUE(groups.AddRecordsAtEnd(2));
    for (int g = 1; g <= groups.GetNumberOfRecords(); ++g)
        groups.GetRecord(g).Get_Object(kGroupAlias).Set(SLOT_VALUE, "ГРУППА " + std::to_string(g));

    ASSERT_TRUE(ChoosePer(*doc, 1, Jx(3)));
    const Am_Object group = Fld(*doc, 1, K().group);
    EXPECT_TRUE(group.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_EQ(CDbRecSet(group.Get_Object(SLOT_REC_REF_RECSET)), groups);
    group.Set(SLOT_LIST_INDEX, 3);
    EXPECT_EQ(ChoicesOf(*doc, 1, K().alias).size(), 1u + groups.GetNumberOfRecords());
    EXPECT_EQ(Fld(*doc, 1, K().alias).Get(SLOT_VALUE).AsString(), "ГРУППА 3");

    // JX personality 3 becomes 4: the same group stays chosen.
    ASSERT_TRUE(jx.InsertRecords(1));
    EXPECT_EQ(PerText(*doc, 1), Jx(4));
    EXPECT_EQ(group.Get(SLOT_LIST_INDEX).AsInt(), 3);

    ASSERT_TRUE(ChoosePer(*doc, 1, Cnv(2)));
    EXPECT_FALSE(group.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_THAT(ChoicesOf(*doc, 1, K().alias), ::testing::ElementsAre(" ", "КАНАЛ 1", "КАНАЛ 2", "КАНАЛ 3"));
    EXPECT_EQ(Fld(*doc, 1, K().alias).Get(SLOT_VALUE).AsString(), "КАНАЛ 2");

    // While the aliases are being converted the alias list keeps its choices.
    g_bAliasConversionActive = 1;
    cnv.GetRecord(1).Get_Object(kCnvAlias).Set(SLOT_VALUE, std::string("ДРУГОЙ"));
    g_bAliasConversionActive = 0;
    EXPECT_EQ(ChoicesOf(*doc, 1, K().alias)[1], "КАНАЛ 1");
}

// A JX text whose number names no personality: the group does not apply and
// its stored index is 0.
TEST_P(ZuvMsgTwin, AJxNumberPastThePersonalitiesHasNoGroup)
{
    Model m;
    m.msgStatus = true;
    m.zuvLtr = true;
    auto doc = MakeDoc(m);
    Fld(*doc, 1, K().basePer).Set(SLOT_VALUE, Jx(9));
    EXPECT_FALSE(Fld(*doc, 1, K().group).Get(SLOT_APPLICABLE).AsBool());
    boxes.shown.clear();
    EXPECT_EQ(PrepareZuvGroupForPack(K()), 0);
    EXPECT_EQ(Fld(*doc, 1, K().grpIndex).Get(SLOT_VALUE).AsInt(), 0);
}

// ---- Before pack

// A text that names no personality packs as none and is said, with the
// record as the tree names it; an applicable group with nothing selected
// has no code, and the pack refuses it by the one rule of every reference.
TEST_P(ZuvMsgTwin, AnUnreadableTextPacksAsNoneAndIsSaid)
{
    Model m;
    m.msgStatus = true;
    m.zuvLtr = true;
    auto doc = MakeDoc(m);
    ASSERT_TRUE(Set(*doc).AddRecordsAtEnd(2));
    const struct {
        std::string text;
        int type;
        int index;
        bool said;
    } cases[] = {
        {"Без базового", 0, 255, false}, {Cnv(3), 0, 2, false}, {Jx(2), 1, 1, false},
        {"", 0, 255, false},             {"Неизвестно", 0, 255, true}, {"Конвенциональн-0", 0, 255, true},
    };
    for (const auto& c : cases) {
        Fld(*doc, 2, K().basePer).Set(SLOT_VALUE, c.text);
        Fld(*doc, 2, K().perIndex).Set(SLOT_VALUE, 7);
        boxes.shown.clear();
        EXPECT_EQ(PrepareZuvBasePerForPack(K()), c.said ? 1 : 0) << c.text;
        EXPECT_EQ(Fld(*doc, 2, K().type).Get(SLOT_VALUE).AsInt(), c.type) << c.text;
        EXPECT_EQ(Fld(*doc, 2, K().perIndex).Get(SLOT_VALUE).AsInt(), c.index) << c.text;
        if (c.said) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
            EXPECT_THAT(boxes.shown[0].text, HasSubstr(K().packError));
            const std::string name = udcRecordName(Set(*doc).GetRecord(2));
            EXPECT_THAT(name, HasSubstr(win::LoadString(K().nameId) + " 2 "));
            EXPECT_THAT(boxes.shown[0].text, HasSubstr(name + ": \"" + c.text + "\""));
        } else {
            EXPECT_THAT(boxes.Texts(), IsEmpty()) << c.text;
        }
    }
    // A group that applies with nothing selected.
    ASSERT_TRUE(CDbRecSet(Part(*doc, LTRPER_RECSET)).AddRecordsAtEnd(1));
    ASSERT_TRUE(ChoosePer(*doc, 3, Jx(2)));
    Fld(*doc, 3, K().group).Set(SLOT_LIST_INDEX, 0);
    boxes.shown.clear();
    EXPECT_EQ(PrepareZuvGroupForPack(K()), 0);
    EXPECT_EQ(Fld(*doc, 3, K().grpIndex).Get(SLOT_VALUE).AsInt(), -1);
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    const Am_Object record = Set(*doc).GetRecord(3);
    const cgDbXchgTransform t({2712}, {K().grpIndex}, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    const unsigned long said = udcPackRefusalsSaid();
    EXPECT_EQ(PackReferenceCode(&t, record, Am_Object(), nullptr, 1).Length(), 0u);
    EXPECT_EQ(udcPackRefusalsSaid(), said + 1);
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(NothingChosenText(2712, record)));
    // Chosen again, it packs.
    Fld(*doc, 3, K().group).Set(SLOT_LIST_INDEX, 1);
    PrepareZuvGroupForPack(K());
    const Am_Value_List packed = PackReferenceCode(&t, record, Am_Object(), nullptr, 1);
    ASSERT_EQ(packed.Length(), 1u);
    EXPECT_EQ(packed.Get_First().AsInt(), 0);
}

// ---- Blocks

// The entries of a record-set block: the last count * size bytes.
std::vector<Bytes> Entries(const Bytes& image, const CcgBlockID& id, size_t size, size_t count)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    if (!up.GetBlockBytes(id, bytes) || bytes.size() < size * count)
        return {};
    std::vector<Bytes> out;
    for (size_t e = 0; e < count; ++e) {
        const auto first = bytes.end() - static_cast<long>((count - e) * size);
        out.emplace_back(first, first + static_cast<long>(size));
    }
    return out;
}

std::map<std::string, std::string> Records(CTavikDoc& doc, const ZuvMsgKeys& k)
{
    std::map<std::string, std::string> out;
    const CDbRecSet set(Part(doc, k.set));
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        for (Am_Slot_Key key : {k.text, k.basePer, k.ekto, k.ack, k.tone, k.group}) {
            const Am_Object f = set.GetRecord(r).Get_Object(key);
            if (f.Valid())
                out[std::to_string(r) + "/" + std::to_string(key)] =
                    f.Get(SLOT_VALUE).AsString() + " #" + std::to_string(f.Get(SLOT_LIST_INDEX).AsInt());
        }
    return out;
}

// Records on no, conventional and JX-with-group base personalities, tones,
// Cyrillic texts: the bytes of the entries, and a reopened file that shows
// the same records.
TEST_P(ZuvMsgTwin, TheBlockRoundTrip)
{
    for (bool ltr : {true, false}) {
        Model m;
        m.msgStatus = true;
        m.zuvLtr = ltr;
        const std::string path = folder.File("msg.cpg");
        std::map<std::string, std::string> before;
        MakeCodeplug(path, m, [&](CTavikDoc& doc) {
            Part(doc, MDF_PART).Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
            doc.GetModelCaps().russianSupport = 1;
            const CDbRecSet cnv(Part(doc, CNVPER_RECSET));
            ASSERT_TRUE(cnv.AddRecordsAtEnd(3 - cnv.GetNumberOfRecords()));
            if (ltr) {
                const CDbRecSet jx(Part(doc, LTRPER_RECSET));
                ASSERT_TRUE(jx.AddRecordsAtEnd(2 - jx.GetNumberOfRecords()));
                ASSERT_TRUE(CDbRecSet(jx.GetRecord(2).Get_Object(kGroupSet)).AddRecordsAtEnd(3));
            }
            ASSERT_TRUE(Set(doc).AddRecordsAtEnd(2));
            Fld(doc, 1, K().text).Set(SLOT_VALUE, std::string("ПРИЕМ OK"));
            ASSERT_TRUE(ChoosePer(doc, 2, Cnv(3)));
            Fld(doc, 2, K().ekto).Set(SLOT_VALUE, true);
            Fld(doc, 2, K().ack).Set(SLOT_VALUE, false);
            if (ltr) {
                ASSERT_TRUE(ChoosePer(doc, 3, Jx(2)));
                Fld(doc, 3, K().group).Set(SLOT_LIST_INDEX, 4);
            }
            if (K().tone) {
                Fld(doc, 2, K().tone).Set(SLOT_LIST_INDEX, 8);   // "Оповещение 7"
                Fld(doc, 3, K().tone).Set(SLOT_LIST_INDEX, 2);   // "Оповещение 1"
            }
            before = Records(doc, K());
        });
        const size_t size = K().entryBytes;
        const std::vector<Bytes> e = Entries(doctest::FileImage(path), BlockOf(GetParam()), size, 3);
        ASSERT_EQ(e.size(), 3u) << ltr;
        // Record 1: no base personality; its text with the capitals coded.
        EXPECT_EQ(e[0][1], 255) << ltr;
        EXPECT_EQ(e[0][3] & 0x07, 0) << ltr;
        const std::string text(e[0].begin() + K().textByte, e[0].begin() + K().textByte + 8);
        EXPECT_EQ(text, std::string("\x8F\x90\x88\x85\x8C OK")) << ltr;
        if (K().tone) {
            EXPECT_EQ(e[0][4], 255) << ltr;
            EXPECT_EQ(e[1][4], 6) << ltr;
            EXPECT_EQ(e[2][4], 0) << ltr;
        }
        // Record 2: conventional 3, the two flags.
        EXPECT_EQ(e[1][1], 2) << ltr;
        EXPECT_EQ(e[1][2] & 0x30, 0x10) << ltr;
        if (ltr) {
            EXPECT_EQ(e[1][3] & 0x07, 0) << ltr;
            // Record 3: JX 2 on its group 4.
            EXPECT_EQ(e[2][1], 1);
            EXPECT_EQ(e[2][3] & 0x07, 1);
            EXPECT_EQ(e[2][3] >> 4, 3);
        }
        boxes.shown.clear();
        auto doc = Open(path);
        EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), IsEmpty()) << ltr;
        EXPECT_EQ(Records(*doc, K()), before) << ltr;
    }
}

// Without Zuv on LTR byte 3 is not the transfer's: what the radio holds
// there stays.
TEST_P(ZuvMsgTwin, WithoutZuvOnLtrByteThreeIsKept)
{
    Model m;
    m.msgStatus = true;
    const std::string path = folder.File("byte3.cpg");
    MakeCodeplug(path, m);
    EditEntry(path, BlockOf(GetParam()), K().entryBytes, [](uint8_t* entry) { entry[3] = 0xA5; });
    auto doc = Open(path);
    const std::string saved = folder.File("byte3b.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    const auto e = Entries(doctest::FileImage(saved), BlockOf(GetParam()), K().entryBytes, 1);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0][3], 0xA5);
}

// Stored codes the records cannot show: each loads to a defined state, kept
// as read, and the one report of the load names them.
TEST_P(ZuvMsgTwin, StoredCodesPastTheirListsLoadDefinedAndAreSaidOnce)
{
    Model m;
    m.msgStatus = true;
    m.zuvLtr = true;
    const std::string path = folder.File("bad.cpg");
    MakeCodeplug(path, m, [&](CTavikDoc& doc) {
        const CDbRecSet jx(Part(doc, LTRPER_RECSET));
        ASSERT_TRUE(jx.AddRecordsAtEnd(2 - jx.GetNumberOfRecords()));
        ASSERT_TRUE(Set(doc).AddRecordsAtEnd(3));
        ASSERT_TRUE(ChoosePer(doc, 4, Jx(2)));
    });
    const size_t size = K().entryBytes;
    const bool status = GetParam();
    doctest::EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(BlockOf(status), info));
        Bytes bytes;
        ASSERT_TRUE(up.GetBlockBytes(BlockOf(status), bytes));
        uint8_t* first = image.data() + info.headerAddress + bytes.size() - 4 * size;
        first[0 * size + 3] = 0x05;      // record 1: type 5
        first[1 * size + 1] = 40;        // record 2: conventional 41
        first[2 * size + 1] = 2;         // record 3: JX 3 of 2
        first[2 * size + 3] = 0x01;
        first[3 * size + 3] = 0xE1;      // record 4: JX 2, group 15 of 1
        if (!status)
            first[0 * size + 4] = 9;     // record 1: a tone past "Оповещение 7"
        first[1 * size + K().textByte] = 0x01;   // record 2: a character no text may hold
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
    boxes.shown.clear();
    auto doc = Open(path);
    // One report for the load: the personalities, the kept values and the
    // group, each named once.
    const std::vector<std::string> shown = doctest::OtherThanButtonCheck(boxes.Texts());
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    const std::string& report = shown[0];
    EXPECT_TRUE(ReportNames(report, K().text, 2)) << report;
    if (!status) {
        EXPECT_TRUE(ReportNames(report, K().tone, 1)) << report;
    }
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(ReportNames(report, K().basePer, r)) << r << report;
    EXPECT_TRUE(ReportNames(report, K().group, 4)) << report;
    EXPECT_THAT(report, ::testing::Not(HasSubstr("без изменений")));
    EXPECT_FALSE(Fld(*doc, 2, K().text).Get(SLOT_VALID).AsBool());
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(PerText(*doc, r), "Без базового") << r;
        EXPECT_FALSE(Fld(*doc, r, K().basePer).Get(SLOT_VALID).AsBool()) << r;
    }
    EXPECT_EQ(PerText(*doc, 4), Jx(2));
    // A group the personality lacks stays as read and reads invalid.
    EXPECT_EQ(Fld(*doc, 4, K().group).Get(SLOT_LIST_INDEX).AsInt(), 15);
    EXPECT_TRUE(uiIsFieldInvalid(Fld(*doc, 4, K().group)));
    // What the radio holds goes back unchanged.
    const std::string saved = folder.File("bad2.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    const auto e = Entries(doctest::FileImage(saved), BlockOf(status), size, 4);
    ASSERT_EQ(e.size(), 4u);
    if (!status) {
        EXPECT_EQ(e[0][4], 9);
    }
    EXPECT_EQ(e[0][3], 0x05);
    EXPECT_EQ(e[3][3], 0xE1);
    // Choosing a personality makes the field valid again.
    ASSERT_TRUE(ChoosePer(*doc, 1, Jx(1)));
    EXPECT_TRUE(Fld(*doc, 1, K().basePer).Get(SLOT_VALID).AsBool());
}

INSTANTIATE_TEST_SUITE_P(ZuvMsgAndStatus, ZuvMsgTwin, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Status" : "Message";
                         });

}} // namespace
