// The checks around a write: the acceptance matrix of model properties,
// band and version, the password of the receiving radio (compared, never
// shown or logged), the emergency-revert, knob and keypad rules, the
// adaptation for one write and its undoing, the identity compare after the
// write; then the framework's write road against the simulated radio with
// the document's checks, and its faults.
#include <gtest/gtest.h>

#include "common/doc_state.h"
#include "document/roads_fixture.h"
#include "document/write_checks.h"
#include "identity/identity_image.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/db/db.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/win/msgbox.h"

using roadstest::Bytes;

namespace { namespace TAVIK_TEST_FILE {

// The database and the simulated radio both start from these values, so a test that changes
// nothing has a matching pair.
const char* const kSerial = "492TKD0001";
const char* const kModel = "H25KDF9PW5AN";
const char* const kPassword = "PASS1234";

// ---- The document's database: what the checks read.
Am_Object ValueField(const Am_Value& value)
{
    // The prototype follows the value's type; whatever is neither bool nor string, doubles such as
    // 403.0 included, goes on the integer prototype.
    const Am_Object& proto = value.IsBool() ? qelBoolObj : value.IsString() ? qelStringObj : qelIntObj;
    return proto.Create().Set(SLOT_VALUE, value);
}

// The index counts from 1, as elsewhere in this database: index 3 of the band list selects its
// third item.
Am_Object ListField(std::initializer_list<const char*> items, int index)
{
    Am_Value_List list;
    for (const char* item : items)
        list.Add(Am_Value(item));
    return CDbListInfo::Make(list, index);
}

// A record set whose records hold the given fields (and child sets).
CDbRecSet RecSet(int count, int maxCount, const std::vector<std::pair<Am_Slot_Key, Am_Object>>& fields)
{
    // A field may itself be a record set. That is how zones and sites get their child sets: the
    // child is simply a part of the record prototype.
    Am_Object proto = qelValueHolder.Create();
    for (const auto& [key, field] : fields)
        proto.Add_Part(key, field);
    // The count is the set's minimum, so that a record's own copy of a child
    // set holds as many records as the prototype's.
    return CDbRecSet::Make(count, maxCount, proto);
}

// Builds the smallest database the checks can run on, with values that agree with a default
// RadioState. Tests then change one thing and expect one consequence.
struct WriteDb {
    WriteDb()
    {
        root = qelValueHolder.Create("root");
        mdf = DefineMdfDb();
        root.Add_Part(MDF_PART, mdf);
        info = qelValueHolder.Create("info");
        info.Add_Part(6302, ValueField(kSerial));
        info.Add_Part(6303, ValueField(kModel));
        info.Add_Part(6308, ValueField(375.0));
        info.Add_Part(6309, ValueField(403.0));
        info.Add_Part(6310, ValueField(470.0));
        // Index 3 is the band the radio reports as 2, since the radio's byte counts from 0 and the
        // list from 1.
        info.Add_Part(6314, ListField({"Низк.", "ОВЧ", "УВЧ", "800", "900", "220", "700"}, 3));
        info.Add_Part(6336, ValueField("06"));
        info.Add_Part(6337, ValueField("00"));
        root.Add_Part(6301, info);
        radcfg = qelValueHolder.Create("radcfg");
        radcfg.Add_Part(4109, ListField({"нет", "клавиатура", "DTMF"}, 1));
        radcfg.Add_Part(4121, ValueField(0));
        root.Add_Part(4100, radcfg);
        Am_Object cnvBtn = qelValueHolder.Create("cnvbtn");
        // Items 3 and 4 both mean a continuous channel selector but are worded differently. The
        // knob rule compares texts, and a test below uses exactly this pair.
        cnvBtn.Add_Part(4401, ListField({"Выбр. канал (фиксир.)", "Выбор зоны (фиксир.)", "Выбор канала (непрерывн.)",
                                         "Выбр. канал (непрерывн.)"},
                                        3));
        root.Add_Part(4400, cnvBtn);
        Am_Object ltrBtn = qelValueHolder.Create("ltrbtn");
        ltrBtn.Add_Part(4501, ListField({"Выбр. канал (фиксир.)", "Выбор зоны (фиксир.)", "Выбор канала (непрерывн.)",
                                         "Выбр. канал (непрерывн.)"},
                                        3));
        root.Add_Part(4500, ltrBtn);
        // Both channels lie inside the limits 403 to 470, so no frequency stands in the way of a
        // write until a test moves one.
        personalities = RecSet(2, 16, {{4216, ValueField(450.0)}, {4217, ValueField(455.0)}});
        root.Add_Part(4200, personalities);
        // Two zones exist. The zone count case of the matrix depends on this number, as it offers
        // a radio with room for one.
        zones = RecSet(2, 16, {{5401, RecSet(0, 99, {{5402, ValueField(0)}})}});
        root.Add_Part(5400, zones);
        root.Add_Part(5100, RecSet(0, 15, {{5102, ValueField(0)}}));
        sites = RecSet(1, 15, {{5301, RecSet(2, 20, {{5314, ValueField(450.0)}, {5315, ValueField(455.0)}})}});
        root.Add_Part(5300, sites);
    }
    // Destroys the whole tree under the root. Hosts and checks keep handles into it, so a WriteDb
    // has to outlive them and is declared before them throughout.
    ~WriteDb() { root.Destroy(); }

    // Puts a raw model-properties entry into the database fields, the reverse of
    // EncodeDocModelProps, so that a test can describe the document by its bytes.
    void SetMdfFromEntry(const Bytes& entry)
    {
        std::size_t count = 0;
        const MdfFieldInfo* fields = GetMdfFields(count);
        for (std::size_t i = 0; i < count; ++i) {
            const MdfFieldInfo& f = fields[i];
            // Shifts the field down to bit 0 and masks it to its width. With msb 7 and bits 2 the
            // shift is 6 and the mask 3, so a byte 0x40 gives 1.
            const unsigned v = (entry[f.byte] >> (f.msb + 1 - f.bits)) & ((1u << f.bits) - 1u);
            const Am_Object field = mdf.Get_Part(f.slot);
            // Stored values count from 0 and list indexes from 1, so a stored 1 selects item 2.
            if (f.kind == MdfFieldInfo::List)
                field.Set(SLOT_LIST_INDEX, static_cast<int>(v) + 1);
            else if (f.kind == MdfFieldInfo::Bool)
                field.Set(SLOT_VALUE, v != 0);
            else
                field.Set(SLOT_VALUE, static_cast<int>(v));
        }
    }
    Am_Value Info(Am_Slot_Key key) const { return info.Get_Part(key).Get(SLOT_VALUE); }
    void SetInfo(Am_Slot_Key key, const Am_Value& v) const { info.Get_Part(key).Set(SLOT_VALUE, v); }
    Am_Value Mdf(Am_Slot_Key key) const { return mdf.Get_Part(key).Get(SLOT_VALUE); }
    // Record numbers start at 1: Per(1, ...) reads the first personality.
    Am_Value Per(int n, Am_Slot_Key key) const { return personalities.GetRecord(n).Get_Part(key).Get(SLOT_VALUE); }

    Am_Object root, mdf, info, radcfg;
    CDbRecSet personalities, zones, sites;
};

// The document's side of the check.
struct TestHost : CWriteCheckHost {
    // Keeps a handle to the database root, not a copy of its values, so later changes a test makes
    // to the database are what the checks see.
    explicit TestHost(const WriteDb& db) : root(db.root) {}
    Am_Object GetDatabase() override { return root; }
    int GetCallingDirection() override { return direction; }
    int GetCallingFileType() override { return fileType; }
    bool HasEmergencyRevertConflict() override { return conflict; }
    // The three preparations leave their names in one string, so a test can check both which of
    // them ran and in what order.
    void PreparePhoneListForPack() override { calls += "phone "; }
    void PrepareVoiceStorForPack() override { calls += "voice "; }
    void WriteSummaryTextFiles() override { calls += "summary "; }
    // Answers are used up one per question. With none left the answer is a refusal, so an
    // unexpected question makes the check fail instead of passing unnoticed.
    bool AskRadioPassword(const std::string& expected) override
    {
        asked.push_back(expected);
        if (passwordAnswers.empty())
            return false;
        const bool answer = passwordAnswers.front();
        passwordAnswers.pop_front();
        return answer;
    }
    // The last identity is kept and repeated for further queries, so {""} stands for a radio that
    // stays silent however often it is asked.
    std::string QueryRadioIdentity() override
    {
        ++identityQueries;
        if (identities.empty())
            return {};
        const std::string answer = identities.front();
        if (identities.size() > 1)
            identities.pop_front();
        return answer;
    }

    Am_Object root;
    int direction = 1;
    int fileType = 4;
    bool conflict = false;
    std::string calls;
    std::vector<std::string> asked;
    std::deque<bool> passwordAnswers;
    std::deque<std::string> identities;
    int identityQueries = 0;
};

// ---- The receiving radio's image.
struct RadioState {
    // Filled by the fixtures from the document's own encoding, so properties match unless a test
    // changes one side.
    Bytes entry;             // its model-properties entry (14 bytes)
    int origVersion = 0x06;  // BCD
    int mainVersion = 0x06;  // BCD, (1,0) byte 0; -1: no (1,0)
    // Also BCD. An adapted write lends it to field 6337 of the document, where 0x12 is seen as
    // "12".
    int addVersion = 0x12;
    int band = 2;
    // The base is in steps of 0.025 MHz and the limits are offsets from it in steps of 0.005:
    // 15000 gives 375, 5600 adds 28 for 403, 19000 adds 95 for 470.
    unsigned baseWord = 15000, lowWord = 5600, highWord = 19000;  // 375, 403, 470 MHz
    std::string model = kModel;
    std::string serial = kSerial;
    bool passwordSet = false;
    std::string password = kPassword;
    int keypad = 0;
    bool withRadCfg = true;
};

// Lays a RadioState out as the bytes the radio would send. The tests change the state and let this
// function place the values.
identity_test::IdentityBytes RadioBytes(const RadioState& s)
{
    identity_test::IdentityBytes b;
    // The serial has ten bytes; a longer text is cut and a shorter one leaves the remaining bytes
    // as they were.
    for (std::size_t i = 0; i < s.serial.size() && i < 10; ++i)
        b.Info(static_cast<unsigned>(i), static_cast<unsigned char>(s.serial[i]));
    b.ModelNumber(s.model);
    b.Info(30, static_cast<unsigned>(s.origVersion));
    b.Info(39, static_cast<unsigned>(s.band));
    // Words go out high byte first: 15000 is 0x3A98, so byte 40 gets 0x3A and byte 41 gets 0x98.
    b.Info(40, s.baseWord >> 8);
    b.Info(41, s.baseWord & 0xFF);
    b.Info(42, s.lowWord >> 8);
    b.Info(43, s.lowWord & 0xFF);
    b.Info(44, s.highWord >> 8);
    b.Info(45, s.highWord & 0xFF);
    // 1128 is 0x0468, stored as 0x04 and 0x68. It has to agree with the size of the image built
    // here, so a fixture of another size needs another number.
    b.Info(62, 1128 >> 8);  // the codeplug's size: the fixture's image
    b.Info(63, 1128 & 0xFF);
    for (std::size_t i = 0; i < s.entry.size() && i < 14; ++i)
        b.Mdf(static_cast<unsigned>(i), s.entry[i]);
    // A negative version leaves the block out altogether, which is different from a block holding
    // version 0.
    if (s.mainVersion >= 0)
        b.rwBlocks[CcgBlockID(1, 0)] = std::string{static_cast<char>(s.mainVersion), static_cast<char>(s.addVersion)};
    if (s.withRadCfg) {
        // The block ends with the password: bytes 38 to 45 of 46, eight characters at most.
        // Shorter passwords leave zeros behind them.
        std::string cfg(46, '\0');
        cfg[1] = static_cast<char>(s.keypad);
        // The password bytes are written either way; this bit alone says whether the radio is
        // protected.
        cfg[37] = s.passwordSet ? 0x02 : 0x00;
        for (std::size_t i = 0; i < s.password.size() && i < 8; ++i)
            cfg[38 + i] = s.password[i];
        b.rwBlocks[CcgBlockID(1, 1)] = cfg;
    }
    return b;
}

// Sets up a document and a radio that agree in everything the checks compare. The members are
// declared so that the database outlives the host and the host outlives the checks.
class WriteChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The strings must be registered before a check runs, as the expected messages are
        // compared by their loaded text.
        RegisterWriteCheckStrings();
        caps.origCpVer = 6;  // the long model-properties entry
        caps.portable = 1;
        // The scopes are declared after the caps and state they make current, so on teardown they
        // are released first.
        capsScope = std::make_unique<ScopedCurrentModelCaps>(caps);
        stateScope = std::make_unique<ScopedCurrentDocState>(state);
        // Encoded last, once the caps that decide the entry's length are in place. The radio then
        // starts with the same fourteen bytes as the document.
        radio.entry = checks.EncodeDocModelProps(14);
    }
    // Runs the check against the radio; the message texts shown, in order.
    int Check(int m = 1, int k = 0)
    {
        // The image is built anew on every call, so a test may change the radio between two
        // checks.
        image = identity_test::LoadIdentityImage(RadioBytes(radio));
        // Cleared first, so that the values a test finds afterwards were set by this very check.
        o1 = o2 = 0;
        return checks.CheckBeforeDeviceWrite(0, m, k, 0, image.get(), o1, o2, nullptr);
    }
    std::string Text(UINT id) const { return win::LoadString(id); }

    ModelCaps caps;
    TavikDocState state;
    std::unique_ptr<ScopedCurrentModelCaps> capsScope;
    std::unique_ptr<ScopedCurrentDocState> stateScope;
    WriteDb db;
    TestHost host{db};
    CWriteChecks checks{host};
    RadioState radio;
    std::unique_ptr<CcgQelUp> image;
    std::uint8_t o1 = 0, o2 = 0;
};

TEST_F(WriteChecks, AnIdenticalRadioIsAcceptedWithoutQuestionOrAdaptation)
{
    win::ScopedRecordingMessageBoxes boxes;
    // The counter is static and other tests move it, so its value is read just before the check
    // and not assumed.
    const int before = CWriteChecks::WriteCounter();
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(boxes.shown.empty()) << testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(checks.PropsIdentical());
    EXPECT_TRUE(checks.BandIdentical());
    EXPECT_FALSE(checks.AdaptedWrite());
    EXPECT_EQ(o1, 1);
    // The second output is the counter after this write, cut to a byte: from 255 it goes to 0.
    EXPECT_EQ(o2, static_cast<std::uint8_t>(before + 1));
    EXPECT_EQ(host.calls, "voice summary ");  // no keypad: the phone list is not prepared
    EXPECT_EQ(GetCallingFileType(), 4);
    EXPECT_EQ(checks.RadioSerial(), kSerial);
    EXPECT_EQ(checks.RadioModel(), kModel);
    EXPECT_DOUBLE_EQ(checks.RadioLow(), 403.0);
    EXPECT_DOUBLE_EQ(checks.RadioHigh(), 470.0);
}

// Each row edits the document's entry, the radio's entry or both, starting from equal bytes, and
// names the messages and the outcome that must follow.
TEST_F(WriteChecks, ModelPropertiesMatrix)
{
    struct Case {
        const char* name;
        std::function<void(Bytes& doc, Bytes& radio)> change;
        std::vector<UINT> messages;
        // Replies for the message boxes in order of appearance. A row that is refused outright has
        // none, as its message is not a question.
        std::deque<int> answers;
        int accepted;
        // Expected of PropsSubset. It is true in the refused rows as well, so it does not by
        // itself mean that the write may go on.
        bool subset;
    };
    // The radio may have more than the archive, at the price of one question, but not less. The
    // radio check uses the top two bits of byte 5 like flags: archive 0x40 fits a radio with 0xC0
    // but not one with 0x80.
    const Case cases[] = {
        {"edit-mode bit differs", [](Bytes& d, Bytes&) { d[6] ^= 0x04; }, {}, {}, 1, false},
        {"byte 8 bit 0x40 differs", [](Bytes&, Bytes& r) { r[8] ^= 0x40; }, {}, {}, 1, false},
        {"the radio has Pilvan, the archive not", [](Bytes& d, Bytes& r) { d[1] &= ~0x08; r[1] |= 0x08; },
         {IDS_WRITE_UPDATED_COPY}, {IDOK}, 1, true},
        {"... and the user cancels the updated copy", [](Bytes& d, Bytes& r) { d[1] &= ~0x08; r[1] |= 0x08; },
         {IDS_WRITE_UPDATED_COPY}, {IDCANCEL}, 0, true},
        {"the archive has Pilvan, the radio not", [](Bytes& d, Bytes& r) { d[1] |= 0x08; r[1] &= ~0x08; },
         {IDS_WRITE_UNSUPPORTED}, {}, 0, true},
        {"JX differs", [](Bytes& d, Bytes& r) { d[1] |= 0x02; r[1] &= ~0x02; }, {IDS_WRITE_UNSUPPORTED}, {}, 0, true},
        {"another ergotype", [](Bytes&, Bytes& r) { r[2] ^= 0x10; }, {IDS_WRITE_UNSUPPORTED}, {}, 0, true},
        {"fewer zones in the radio than the archive uses",
         [](Bytes& d, Bytes& r) {
             // The ergotype in the high nibble is kept and the radio gets the same byte, so the
             // zone count is the only difference: room for 1 against the 2 zones in the database.
             d[2] = static_cast<std::uint8_t>((d[2] & 0xF0) | 1);  // a display: zones are counted
             r[2] = d[2];
             r[0] = 1;
         },
         {IDS_WRITE_UNSUPPORTED}, {}, 0, true},
        {"radio check decode in the archive, encode in the radio",
         [](Bytes& d, Bytes& r) { d[5] = (d[5] & 0x3F) | 0x40; r[5] = (r[5] & 0x3F) | 0x80; },
         {IDS_WRITE_UNSUPPORTED}, {}, 0, true},
        {"radio check decode in the archive, both in the radio",
         [](Bytes& d, Bytes& r) { d[5] = (d[5] & 0x3F) | 0x40; r[5] = (r[5] & 0x3F) | 0xC0; },
         {IDS_WRITE_UPDATED_COPY}, {IDOK}, 1, true},
        {"radio check none in the archive", [](Bytes& d, Bytes& r) { d[5] &= 0x3F; r[5] = (r[5] & 0x3F) | 0x80; },
         {IDS_WRITE_UPDATED_COPY}, {IDOK}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each row, because an accepted write leaves the radio's properties
        // in it until they are given back.
        WriteDb fresh;
        TestHost freshHost(fresh);
        CWriteChecks freshChecks(freshHost);
        Bytes doc = freshChecks.EncodeDocModelProps(14);
        // Both sides start as the same bytes. The changed document entry must reach the database
        // before the check, since the check reads the fields and not this array.
        Bytes r = doc;
        c.change(doc, r);
        fresh.SetMdfFromEntry(doc);
        radio.entry = r;
        image = identity_test::LoadIdentityImage(RadioBytes(radio));
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = c.answers;
        EXPECT_EQ(freshChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), c.accepted);
        std::vector<std::string> expected;
        for (UINT id : c.messages)
            expected.push_back(Text(id));
        // Comparing the complete list also catches an extra message and a wrong order.
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(freshChecks.PropsSubset(), c.subset);
        if (c.accepted && c.subset) {
            EXPECT_TRUE(freshChecks.AdaptedWrite());
        }
    }
}

// The document keeps the long entry through caps.origCpVer 6, while the radio's own version byte
// announces the short one. The refusal comes without a question.
TEST_F(WriteChecks, ALongerArchiveEntryThanTheRadiosIsRefused)
{
    radio.origVersion = 0x05;  // a version with the short entry
    win::ScopedRecordingMessageBoxes boxes;
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_ENTRY_LONGER)});
}

TEST_F(WriteChecks, BandMatrix)
{
    struct Case {
        const char* name;
        int band;
        // The document's limits, and the 4216 frequency given to its second personality. The
        // radio's limits stay at 403 and 470 in every row.
        double docLow, docHigh, perRx;
        std::vector<UINT> messages;
        std::deque<int> answers;
        int accepted;
        bool within;
    };
    // Limits that differ can be adapted as long as the channels fit. 400 to 480 passes with a
    // channel on 450, but 475 lies above the radio's 470 and refuses the write.
    const Case cases[] = {
        {"another band", 1, 403.0, 470.0, 450.0, {IDS_WRITE_BAND_MISMATCH}, {}, 0, false},
        {"archive limits inside the radio's", 2, 410.0, 460.0, 450.0, {IDS_WRITE_UPDATED_COPY}, {IDOK}, 1, true},
        {"limits outside, channels inside", 2, 400.0, 480.0, 450.0, {IDS_WRITE_UPDATED_COPY}, {IDOK}, 1, true},
        {"a channel outside", 2, 400.0, 480.0, 475.0, {IDS_WRITE_FREQ_OUTSIDE}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDb fresh;
        TestHost freshHost(fresh);
        CWriteChecks freshChecks(freshHost);
        fresh.SetInfo(6309, c.docLow);
        fresh.SetInfo(6310, c.docHigh);
        // The second record is changed and the first stays at 450, so the check has to look beyond
        // the first personality to find the bad channel.
        fresh.personalities.GetRecord(2).Get_Part(4216).Set(SLOT_VALUE, c.perRx);
        radio.band = c.band;
        image = identity_test::LoadIdentityImage(RadioBytes(radio));
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = c.answers;
        EXPECT_EQ(freshChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), c.accepted);
        std::vector<std::string> expected;
        for (UINT id : c.messages)
            expected.push_back(Text(id));
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(freshChecks.BandWithin(), c.within);
        if (c.accepted) {
            // Written with the radio's limits, and given back afterwards.
            EXPECT_DOUBLE_EQ(fresh.Info(6309).AsDouble(), 403.0);
            EXPECT_DOUBLE_EQ(fresh.Info(6310).AsDouble(), 470.0);
            // The radio's additional version, 0x12 in BCD, is lent together with the limits.
            EXPECT_EQ(fresh.Info(6337).AsString(), "12");
            // This call is what undoes an adaptation. Without it the document would keep the
            // radio's limits and version.
            freshChecks.UpdateDbAfterDeviceRead(0, 0);
            EXPECT_DOUBLE_EQ(fresh.Info(6309).AsDouble(), c.docLow);
            EXPECT_DOUBLE_EQ(fresh.Info(6310).AsDouble(), c.docHigh);
            EXPECT_EQ(fresh.Info(6337).AsString(), "00");
        }
    }
}

TEST_F(WriteChecks, VersionMatrix)
{
    struct Case {
        const char* name;
        // Two characters, one per nibble, each made by adding the nibble to '0'. So 0xFA becomes
        // "?:" (0x3F, 0x3A) and 0xFE becomes "?>" (0x3F, 0x3E).
        const char* docVersion;
        int radioVersion;
        bool adapted;  // archive limits inside the radio's
        std::vector<UINT> messages;
        std::deque<int> answers;
        int accepted;
    };
    // Versions are not ordered by their number: archive 05 against radio 06 counts as newer and
    // may go on after OK, while 06 against 04 counts as older and is refused. 06 and 03 share a
    // family and raise no question.
    const Case cases[] = {
        {"same family", "06", 0x03, false, {}, {}, 1},
        {"archive family above the radio's, OK", "05", 0x06, false, {IDS_WRITE_ARCHIVE_NEWER}, {IDOK}, 1},
        {"archive family above the radio's, Cancel", "05", 0x06, false, {IDS_WRITE_ARCHIVE_NEWER}, {IDCANCEL}, 0},
        {"archive family below the radio's", "06", 0x04, false, {IDS_WRITE_ARCHIVE_OLDER}, {}, 0},
        {"adapted write, families differ", "05", 0x06, true, {IDS_WRITE_MAIN_VERSION}, {}, 0},
        {"adapted write, same family", "06", 0x06, true, {IDS_WRITE_UPDATED_COPY}, {IDOK}, 1},
        // A version byte whose nibbles are not decimal digits, read from the
        // radio written back: the document holds the characters the unpack
        // made of them.
        {"nibbles above 9 read from the same radio (FA)", "?:", 0xFA, false, {}, {}, 1},
        {"nibbles above 9 read from the same radio (FE)", "?>", 0xFE, false, {}, {}, 1},
        {"nibbles above 9 against a radio of a lower family", "?>", 0x04, false, {IDS_WRITE_ARCHIVE_NEWER}, {IDOK}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDb fresh;
        TestHost freshHost(fresh);
        CWriteChecks freshChecks(freshHost);
        fresh.SetInfo(6336, c.docVersion);
        // Raising the lower limit from 403 to 420 keeps it inside the radio's range and forces an
        // adapted write. Then a differing family is refused outright instead of being asked about.
        if (c.adapted)
            fresh.SetInfo(6309, 420.0);
        radio.mainVersion = c.radioVersion;
        image = identity_test::LoadIdentityImage(RadioBytes(radio));
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = c.answers;
        EXPECT_EQ(freshChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), c.accepted);
        std::vector<std::string> expected;
        for (UINT id : c.messages)
            expected.push_back(Text(id));
        EXPECT_EQ(boxes.Texts(), expected);
    }
}

TEST_F(WriteChecks, ModelNumbersAreComparedWithoutTheRegionPrefix)
{
    {
        // The radio's text differs at both ends, with "LA" in front and "AN" behind, and still
        // counts as the same model as "H25KDF9PW5".
        radio.model = "LAH25KDF9PW5AN";
        win::ScopedRecordingMessageBoxes boxes;
        db.SetInfo(6303, "H25KDF9PW5");
        EXPECT_EQ(Check(), 1);
        EXPECT_TRUE(boxes.shown.empty());
    }
    {
        // The document keeps the shortened number from the block above. H45 against H25 differs
        // after the prefix, in the part that counts.
        radio.model = "H45KDF9PW5AN";
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_MODEL_MISMATCH)});
        EXPECT_EQ(boxes.shown[0].type & MB_ICONMASK, MB_ICONERROR);
    }
}

TEST_F(WriteChecks, TheRadiosPasswordIsComparedByThePromptAndNeverShownOrLogged)
{
    std::vector<std::string> log;
    // The sink holds a reference to the local log, so the previous sink has to be put back before
    // this test returns.
    const win::LogSink previous = win::SetLogSink([&log](const std::string& line) { log.push_back(line); });
    radio.passwordSet = true;
    {
        win::ScopedRecordingMessageBoxes boxes;
        host.passwordAnswers = {false};
        EXPECT_EQ(Check(), 0);
        // The prompt is handed the radio's password and makes the comparison itself; the check
        // gets back just yes or no.
        EXPECT_EQ(host.asked, std::vector<std::string>{kPassword});
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_NEED_PASSWORD)});
        EXPECT_EQ(host.calls, "");  // refused before anything was prepared
    }
    {
        win::ScopedRecordingMessageBoxes boxes;
        host.passwordAnswers = {true};
        EXPECT_EQ(Check(), 1);
        EXPECT_TRUE(boxes.shown.empty());
    }
    {
        // A radio of the first version family has no password.
        radio.mainVersion = 0x04;
        // The document gets the same version, so no version message interferes. The password bit
        // is still set in the radio, and no answer is queued, so a question would refuse the
        // write.
        db.SetInfo(6336, "04");
        host.asked.clear();
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(Check(), 1);
        EXPECT_TRUE(host.asked.empty());
    }
    win::SetLogSink(previous);
    // Covers the lines of all three checks, the refused one included.
    for (const std::string& line : log)
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

TEST_F(WriteChecks, WithoutAPasswordPromptAProtectedRadioIsNotWritten)
{
    struct DefaultPromptHost : TestHost {
        using TestHost::TestHost;
        // Goes past the scripted answers of TestHost to the base class, which is the behaviour
        // under test.
        bool AskRadioPassword(const std::string& expected) override
        {
            return CWriteCheckHost::AskRadioPassword(expected);
        }
    } defaults(db);
    CWriteChecks defaultChecks(defaults);
    radio.passwordSet = true;
    image = identity_test::LoadIdentityImage(RadioBytes(radio));
    win::ScopedRecordingMessageBoxes boxes;
    // The protected radio is refused because nobody can confirm the password. The same checks
    // object then accepts it once a prompt is installed.
    EXPECT_EQ(defaultChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), 0);

    struct Prompt : IRadioPasswordPrompt {
        bool Verify(const std::string& expected) override { return expected == kPassword; }
    } prompt;
    // The prompt is registered globally while the object is a local, so it must be taken out again
    // before the test ends.
    SetRadioPasswordPrompt(&prompt);
    EXPECT_EQ(defaultChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), 1);
    SetRadioPasswordPrompt(nullptr);
}

TEST_F(WriteChecks, EmergencyRevertKnobAndKeypadRules)
{
    {
        // Reset at the end of the block, because the later blocks share this host and would be
        // refused for the same reason.
        host.conflict = true;
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_EMER_REVERT_CNV)});
        // The help number is derived from the message: 0x30000 plus the string's id.
        EXPECT_EQ(boxes.shown[0].helpId, 0x30000u + IDS_WRITE_EMER_REVERT_CNV);
        host.conflict = false;
    }
    {
        // Talk groups on the knob with a knob that is fixed: asked; Cancel refuses.
        db.radcfg.Get_Part(4121).Set(SLOT_VALUE, 1);
        // Item 1 is a fixed selector, which does not go with talk groups on the knob. The user may
        // accept it: the same state passes with OK below.
        CDbListInfo(db.root.Get_Part(4400).Get_Part(4401)).SetIndex(1);
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = {IDCANCEL};
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_KNOB_TALKGROUP)});
        boxes.answers = {IDOK};
        EXPECT_EQ(Check(), 1);
        // Both knobs continuous, but their texts differ: not continuous.
        CDbListInfo(db.root.Get_Part(4400).Get_Part(4401)).SetIndex(3);
        // Item 4 against item 3 in the other list: both are continuous, yet the rule wants equal
        // texts.
        CDbListInfo(db.root.Get_Part(4500).Get_Part(4501)).SetIndex(4);
        db.SetMdfFromEntry([&] {
            Bytes e = checks.EncodeDocModelProps(14);
            // Sets the bit that the properties matrix calls JX in the document.
            e[1] |= 0x02;
            return e;
        }());
        // The radio follows the document's new entry; otherwise the differing bit would refuse the
        // write before the knob question is reached.
        radio.entry = checks.EncodeDocModelProps(14);
        // The earlier messages of this block are dropped, so that the comparison below sees the
        // new one alone.
        boxes.shown.clear();
        boxes.answers = {IDCANCEL};
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_KNOB_TALKGROUP)});
        db.radcfg.Get_Part(4121).Set(SLOT_VALUE, 0);
    }
    {
        // The archive uses keypad functions the radio lacks.
        WriteDb fresh;
        TestHost freshHost(fresh);
        CWriteChecks freshChecks(freshHost);
        // Item 2 is a keypad, while the radio's byte says 0. A fresh database is used, so the knob
        // settings changed above play no part.
        CDbListInfo(fresh.radcfg.Get_Part(4109)).SetIndex(2);
        radio.entry = freshChecks.EncodeDocModelProps(14);
        image = identity_test::LoadIdentityImage(RadioBytes(radio));
        win::ScopedRecordingMessageBoxes boxes;
        boxes.answers = {IDCANCEL};
        EXPECT_EQ(freshChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_KEYPAD_MISSING)});
        // And the other way round.
        CDbListInfo(fresh.radcfg.Get_Part(4109)).SetIndex(1);
        radio.keypad = 3;
        // The image is a snapshot of the radio's state, so the new keypad value takes effect just
        // by building it again.
        image = identity_test::LoadIdentityImage(RadioBytes(radio));
        boxes.shown.clear();
        boxes.answers = {IDOK};
        EXPECT_EQ(freshChecks.CheckBeforeDeviceWrite(0, 1, 0, 0, image.get(), o1, o2, nullptr), 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Text(IDS_WRITE_KEYPAD_UNUSED)});
    }
}

// The document's limit is moved so that a normal check would adapt it. A framework number of 0 for
// m or -2 for k must refuse before that happens, even with OK waiting as the answer.
TEST_F(WriteChecks, ARefusalOfTheFrameworksNumbersAdaptsNothing)
{
    db.SetInfo(6309, 410.0);
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {IDOK};
    EXPECT_EQ(Check(0, 0), 0);
    EXPECT_FALSE(checks.AdaptedWrite());
    EXPECT_DOUBLE_EQ(db.Info(6309).AsDouble(), 410.0);
    EXPECT_EQ(Check(1, -2), 0);
    EXPECT_DOUBLE_EQ(db.Info(6309).AsDouble(), 410.0);
}

TEST_F(WriteChecks, TheModelPropertiesOfTheRadioAreLentForOneWrite)
{
    Bytes doc = checks.EncodeDocModelProps(14);
    doc[1] &= ~0x08;  // no Pilvan in the archive
    db.SetMdfFromEntry(doc);
    radio.entry = doc;
    radio.entry[1] |= 0x08;
    // Byte 0 is the zone limit, changed along with the Pilvan bit so that an integer field and a
    // bool field are both seen to be lent.
    radio.entry[0] = 32;
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {IDOK};
    ASSERT_EQ(Check(), 1);
    EXPECT_TRUE(db.Mdf(MDF_PILVAN).AsBool());
    EXPECT_EQ(db.Mdf(MDF_MAX_ZONES).AsInt(), 32);
    checks.UpdateDbAfterDeviceRead(0, 0);
    EXPECT_FALSE(db.Mdf(MDF_PILVAN).AsBool());
    EXPECT_EQ(db.Mdf(MDF_MAX_ZONES).AsInt(), doc[0]);
    // Encoding everything again compares all fourteen bytes, so a field that was lent and not
    // given back is found even if no line above names it.
    EXPECT_EQ(checks.EncodeDocModelProps(14), doc);
}

TEST_F(WriteChecks, ConventionalFrequenciesLentForAWriteComeBackAsTheyWere)
{
    // An archive without conventional mode for a radio with it: the
    // personalities go out on the radio's lower limit, and come back with
    // their own frequencies (not all on the upper limit).
    Bytes doc = checks.EncodeDocModelProps(14);
    // Bit 0x01 of byte 1 is the conventional mode: off in the archive and on in the radio.
    doc[1] &= ~0x01;
    db.SetMdfFromEntry(doc);
    radio.entry = doc;
    radio.entry[1] |= 0x01;
    db.SetInfo(6309, 410.0);
    // The first record gets a frequency of its own, so a restore that gave every record the same
    // value could not pass.
    db.personalities.GetRecord(1).Get_Part(4216).Set(SLOT_VALUE, 421.5);
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {IDOK};
    ASSERT_EQ(Check(), 1);
    // During the write both frequencies of the personalities stand on 403, the radio's lower limit
    // and not the document's 410.
    EXPECT_DOUBLE_EQ(db.Per(1, 4216).AsDouble(), 403.0);
    EXPECT_DOUBLE_EQ(db.Per(2, 4217).AsDouble(), 403.0);
    checks.UpdateDbAfterDeviceRead(0, 0);
    EXPECT_DOUBLE_EQ(db.Per(1, 4216).AsDouble(), 421.5);
    EXPECT_DOUBLE_EQ(db.Per(1, 4217).AsDouble(), 455.0);
    EXPECT_DOUBLE_EQ(db.Per(2, 4216).AsDouble(), 450.0);
    EXPECT_DOUBLE_EQ(db.Info(6309).AsDouble(), 410.0);
    // Undoing twice changes nothing more.
    db.SetInfo(6309, 415.0);
    // The first undo has used up the saved values. If they were applied again, the 415 set in
    // between would go back to 410.
    checks.UpdateDbAfterDeviceRead(0, 0);
    EXPECT_DOUBLE_EQ(db.Info(6309).AsDouble(), 415.0);
}

TEST_F(WriteChecks, IdentityCompareAfterTheWrite)
{
    win::ScopedRecordingMessageBoxes boxes;
    // The compare needs a check before it, as that is where the serial of the receiving radio is
    // taken from.
    ASSERT_EQ(Check(), 1);
    struct Case {
        const char* name;
        std::deque<std::string> answers;
        int flag;
        int result;
        // One query if the first answer matches. Otherwise the count is 11, even when the right
        // serial comes third, as in the second row.
        int queries;
    };
    // Result 0 means the same radio, 1 another or none. With flag 1 the answer is 0 without a
    // query, although the identity on offer is a wrong one.
    const Case cases[] = {
        {"the same radio answers at once", {kSerial}, 0, 0, 1},
        {"the same radio answers at last", {"", "", kSerial}, 0, 0, 11},
        {"another radio", {"492TKD0099"}, 0, 1, 11},
        {"no answer", {""}, 0, 1, 11},
        {"the framework asks for no compare", {"492TKD0099"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        host.identities = c.answers;
        host.identityQueries = 0;
        EXPECT_EQ(checks.VerifyDeviceIdentity(0, 0, "", c.flag), c.result) << c.name;
        EXPECT_EQ(host.identityQueries, c.queries) << c.name;
    }
}

// ---- The framework's write road against the simulated radio

// A device document whose checks are ours and whose packed codeplug is given.
class WriteDoc : public CudcDrQelDoc {
public:
    // The host is built before the checks that use it, following the order of the members below.
    // It refers back to this document, so a WriteDoc must stay where it was made.
    WriteDoc(WriteDb& db, Bytes packed) : m_host(*this, db), m_checks(m_host), m_packed(std::move(packed)) {}
    int CheckBeforeDeviceWrite(int a, int m, int k, int d, CcgQelUp* radio, unsigned char& o1, unsigned char& o2,
                               const std::vector<uint8_t>* raw) override
    {
        calls += "check ";
        std::uint8_t x = 0, y = 0;
        const int accepted = m_checks.CheckBeforeDeviceWrite(a, m, k, d, radio, x, y, raw);
        o1 = x;
        o2 = y;
        return accepted;
    }
    // Hands out the prepared bytes instead of packing the database, so a test knows exactly what
    // the radio should hold afterwards.
    BOOL PackCodeplug(std::vector<uint8_t>& image) override
    {
        calls += "pack ";
        image = m_packed;
        return TRUE;
    }
    int VerifyDeviceIdentity(int a, int b, std::string text, int flag) override
    {
        calls += "verify ";
        return m_checks.VerifyDeviceIdentity(a, b, text, flag);
    }
    int UpdateDbAfterDeviceRead(int a, int b) override
    {
        // No space after this word: it is the last step, and the expected strings of the tests end
        // with it.
        calls += "restore";
        return m_checks.UpdateDbAfterDeviceRead(a, b);
    }
    std::string calls;
    std::vector<std::string> asked;

private:
    struct Host : CWriteCheckHost {
        Host(WriteDoc& doc, WriteDb& db) : doc(doc), db(db) {}
        Am_Object GetDatabase() override { return db.root; }
        // Direction and file type come from what the document was told by SetQelCallingAppInfo, as
        // opposed to the fixed values in TestHost.
        int GetCallingDirection() override { return doc.GetQelCallingAppInfo().direction; }
        int GetCallingFileType() override { return doc.GetQelCallingAppInfo().fileType; }
        bool HasEmergencyRevertConflict() override { return false; }
        void PreparePhoneListForPack() override {}
        void PrepareVoiceStorForPack() override {}
        void WriteSummaryTextFiles() override {}
        // Plays a user who knows a single password, SECRET01. A radio protected with another one
        // is therefore refused, and the question is recorded in either case.
        bool AskRadioPassword(const std::string& expected) override
        {
            doc.asked.push_back(expected);
            return expected == "SECRET01" ? answer : false;
        }
        WriteDoc& doc;
        WriteDb& db;
        bool answer = true;
    } m_host;
    CWriteChecks m_checks;
    Bytes m_packed;

public:
    void AnswerPassword(bool ok) { m_host.answer = ok; }
};

class WriteRoadSim : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        RegisterWriteCheckStrings();
        caps.origCpVer = 6;
        caps.portable = 1;
        capsScope = std::make_unique<ScopedCurrentModelCaps>(caps);
        stateScope = std::make_unique<ScopedCurrentDocState>(state);
        // A throwaway database with the default contents, used to encode an entry that matches.
        // The caps have to be current by then, because they decide its length.
        WriteDb probe;
        TestHost probeHost(probe);
        radio.entry = CWriteChecks(probeHost).EncodeDocModelProps(14);
    }
    // Starts the radio of `radio` and makes the document to write: the same
    // identity with other read-write contents.
    void Start()
    {
        // The radio's state is turned into bytes here, so a test has to set up the radio before it
        // calls Start.
        StartSim(identity_test::IdentityImage(RadioBytes(radio)));
        RadioState packed = radio;
        packed.keypad = radio.keypad;
        auto bytes = RadioBytes(packed);
        // A block the radio does not hold yet. It makes the written image differ from the one
        // before, so a write that never happened cannot look like a success.
        bytes.rwBlocks[CcgBlockID(2, 5)] = std::string(30, '\x5C');
        doc = std::make_unique<WriteDoc>(db, identity_test::IdentityImage(bytes));
        doc->SetQelCallingAppInfo(2, 4);
        written = identity_test::IdentityImage(bytes);
    }

    ModelCaps caps;
    TavikDocState state;
    std::unique_ptr<ScopedCurrentModelCaps> capsScope;
    std::unique_ptr<ScopedCurrentDocState> stateScope;
    WriteDb db;
    RadioState radio;
    std::unique_ptr<WriteDoc> doc;
    Bytes written;

    // Runs the write against a radio that fails the road; nothing is written.
    void ExpectNotWritten(const std::string& calls, const std::string& firstMessage)
    {
        // Taken before the road runs and compared at the end: a refusal must leave every byte of
        // the radio as it was.
        const Bytes before = sim->Image();
        win::ScopedRecordingMessageBoxes boxes;
        EXPECT_FALSE(doc->OnQelWriteDevice());
        EXPECT_EQ(doc->calls, calls);
        ASSERT_FALSE(boxes.shown.empty());
        // An empty text means that some message has to appear but its wording is not checked.
        if (!firstMessage.empty()) {
            EXPECT_EQ(boxes.Texts().front(), firstMessage);
        }
        EXPECT_EQ(sim->Image(), before);
        // The password must not be empty here, since searching for an empty text succeeds at
        // position 0 and would fail this check.
        for (const std::string& text : boxes.Texts())
            EXPECT_EQ(text.find(radio.password), std::string::npos);
    }
};

TEST_F(WriteRoadSim, AMatchingRadioIsCheckedWrittenComparedAndTheAdaptationUndone)
{
    radio.passwordSet = true;
    radio.password = "SECRET01";
    db.SetInfo(6309, 410.0);  // archive limits inside the radio's: an adapted write
    Start();
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {IDOK};
    EXPECT_TRUE(doc->OnQelWriteDevice());
    // The order is part of the contract: no packing before the check has accepted, and no
    // restoring before the identity is compared, since the lent values belong to the whole write.
    EXPECT_EQ(doc->calls, "check pack verify restore");
    EXPECT_EQ(doc->asked, std::vector<std::string>{"SECRET01"});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{win::LoadString(IDS_WRITE_UPDATED_COPY)});
    EXPECT_EQ(sim->Image(), written);
    EXPECT_DOUBLE_EQ(db.Info(6309).AsDouble(), 410.0);  // given back after the write
}

// The restore step runs after a refusal too, while pack and verify are left out.
TEST_F(WriteRoadSim, ARadioOfAnotherModelIsNotWritten)
{
    radio.model = "H45KDF9PW5AN";
    Start();
    ExpectNotWritten("check restore", win::LoadString(IDS_WRITE_MODEL_MISMATCH));
}

TEST_F(WriteRoadSim, AWrongPasswordIsNotWritten)
{
    radio.passwordSet = true;
    radio.password = "OTHER999";
    Start();
    ExpectNotWritten("check restore", win::LoadString(IDS_WRITE_NEED_PASSWORD));
    // Exactly one question, with no second try after the wrong answer.
    EXPECT_EQ(doc->asked, std::vector<std::string>{"OTHER999"});
}

TEST_F(WriteRoadSim, ARadioThatDoesNotAnswerIsNotWritten)
{
    Start();
    // Drops the answers from the very start, so the road ends before the check. Nothing was lent,
    // and no restore is expected either.
    sim->AddFault(dev::SimFault::Drop, 0, 1000);
    ExpectNotWritten("", "");
}

TEST_F(WriteRoadSim, AWriteThatBreaksOffStillUndoesTheAdaptation)
{
    db.SetInfo(6309, 410.0);
    Start();
    // The radio disappears after one written block, with the adaptation already in the database.
    // There is nobody left to verify, but the restore must still follow.
    sim->VanishAfterWriteBlocks(1, false);
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers = {IDOK};
    EXPECT_FALSE(doc->OnQelWriteDevice());
    EXPECT_EQ(doc->calls, "check pack restore");
    EXPECT_DOUBLE_EQ(db.Info(6309).AsDouble(), 410.0);
}

}} // namespace
