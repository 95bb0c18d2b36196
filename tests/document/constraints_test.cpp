// Constraint set-up and post-load helpers of the document: the command-enable
// flags, the feature-presence predicates, the emergency-revert conflict test,
// the relinking of the call list and the call list of a new codeplug.
#include "tests/document/doc_fixture.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;

// A record set of `count` records, each with the fields given (text or int).
CDbRecSet MakeSet(int count, std::initializer_list<std::pair<Am_Slot_Key, Am_Value>> fields, int max = 64)
{
    Am_Object proto = qelValueHolder.Create("proto");
    for (const auto& [key, value] : fields) {
        // The value's type picks the field prototype: text gives a string field, true or false a
        // bool field, and what is left an int field. So {4201, Am_Value(false)} makes a bool field
        // and {6002, Am_Value(0)} an int one.
        Am_Object field = (value.IsString() ? qelStringObj : value.IsBool() ? qelBoolObj : qelIntObj).Create();
        field.Set(SLOT_VALUE, value);
        proto.Add_Part(key, field);
    }
    // The set starts with minimum 0 and maximum max (64 unless given), and the records come
    // afterwards. Tests that expect other limits later are therefore seeing the document's own
    // change.
    CDbRecSet set = CDbRecSet::Make(0, max, proto, "set");
    set.AddRecordsAtEnd(count);
    return set;
}

class DocConstraints : public ::testing::Test {
protected:
    // Runs before each test with a new document for the first radio model. The messages recorded
    // so far are dropped last, so a test that counts boxes sees only those it caused itself.
    void SetUp() override
    {
        RegisterStringsOnce();
        doc = NewDocument(GetRadioModels()[0].guid);
        doc->MakeContextCurrent();
        boxes.shown.clear();
    }
    // Adding under a key that is already taken replaces the part. The tests use this to swap an
    // empty set for one with a record.
    void Add(Am_Slot_Key key, const Am_Object& part) { doc->GetDatabase().Add_Part(key, part); }
    Am_Object Mdf(Am_Slot_Key key) { return Part(*doc, MDF_PART).Get_Object(key); }
    // List indexes count from 1, and 0 means that nothing is chosen. Only the field changes here;
    // the document flags follow at the next ComputeDocFlags().
    void Index(Am_Slot_Key key, int index) { Mdf(key).Set(SLOT_LIST_INDEX, index); }

    // Declared before doc, so it is built first and destroyed last: boxes raised while the
    // document is created or torn down are recorded too.
    win::ScopedRecordingMessageBoxes boxes;
    std::unique_ptr<CTavikDoc> doc;
};

TEST_F(DocConstraints, DocumentFlagsFromTheModelProperties)
{
    // The defaults: no display, Zuv on conventional, Pilvan, DTMF, PTT ID encode only.
    doc->ComputeDocFlags();
    // A copy of the flags, so it has to be fetched again after each ComputeDocFlags().
    TavikDocFlags f = doc->GetDocFlags();
    EXPECT_EQ(f.display, 0);
    EXPECT_EQ(f.callList, 0);
    EXPECT_EQ(f.zuv, 1);
    EXPECT_EQ(f.zuvCall, 0);    // the modes alone decide without a display
    EXPECT_EQ(f.dtmfCall, 0);
    EXPECT_EQ(f.pilvanCall, 0);
    EXPECT_EQ(f.conventional, 1);
    EXPECT_EQ(f.jx, 0);
    EXPECT_EQ(f.phone, 0);      // Popular without keypad

    // This one setting raises both the Zuv and the DTMF call flag, while callList stays 0 as long
    // as the display flag is 0.
    Index(MDF_RADIO_CHECK, 2);  // decode
    doc->ComputeDocFlags();
    f = doc->GetDocFlags();
    EXPECT_EQ(f.zuvCall, 1);
    EXPECT_EQ(f.dtmfCall, 1);
    EXPECT_EQ(f.callList, 0);

    // Three settings change before a single recomputation. The display turns callList on, now that
    // there are calls to list.
    Index(MDF_DISPLAY, 2);
    Index(MDF_RINDO, 3);        // encode
    Index(MDF_ERGOTYPE, 3);
    doc->ComputeDocFlags();
    f = doc->GetDocFlags();
    EXPECT_EQ(f.display, 1);
    EXPECT_EQ(f.callList, 1);
    EXPECT_EQ(f.pilvanCall, 1);
    EXPECT_EQ(f.phone, 1);
    EXPECT_EQ(doc->GetDocFlagCallList(), 1);

    // Only the ergotype differs from the previous step, so it alone takes the phone flag from 1
    // back to 0.
    Index(MDF_ERGOTYPE, 5);     // no control head: no phone whatever the keypad
    doc->ComputeDocFlags();
    EXPECT_EQ(doc->GetDocFlags().phone, 0);
}

TEST_F(DocConstraints, FeaturePresence)
{
    // The block predicates depend on the mode passed in: the LTR blocks belong to
    // UDC_MODE_ALL_BLOCKS but not to UDC_MODE_3.
    EXPECT_TRUE(doc->IncludeCnvBlocks(UDC_MODE_ALL_BLOCKS));
    EXPECT_TRUE(doc->IncludeLtrBlocks(UDC_MODE_ALL_BLOCKS));
    EXPECT_TRUE(doc->IncludeCnvBlocks(UDC_MODE_NORMAL));
    EXPECT_FALSE(doc->IncludeLtrBlocks(UDC_MODE_3));
    EXPECT_TRUE(doc->IsZuvCapable());
    EXPECT_TRUE(doc->IsPilvanCapable());

    // All three sets must be empty for the answer to be no; one record in 5600 is then enough to
    // turn it.
    Add(6501, MakeSet(0, {}));
    Add(4900, MakeSet(0, {}));
    Add(5600, MakeSet(0, {}));
    EXPECT_FALSE(doc->HasAnySignallingSystems());
    Add(5600, MakeSet(1, {}));
    EXPECT_TRUE(doc->HasAnySignallingSystems());

    EXPECT_FALSE(doc->IncludeDtmfCallBlock());   // no call capability, no display
    // No ComputeDocFlags() follows here or below, so the predicates have to notice a changed
    // setting by themselves.
    Index(MDF_PTT_ID, 2);                         // decode
    EXPECT_TRUE(doc->IncludeDtmfCallBlock());
    EXPECT_FALSE(doc->IncludeZuvCallBlock());    // no Zuv system

    // A 4900 record alone does not bring in the Pilvan call block. The call alert setting has to
    // give the capability as well.
    Add(4900, MakeSet(1, {}));
    EXPECT_FALSE(doc->IncludePilvanCallBlock());
    Index(MDF_CALL_ALERT, 3);
    EXPECT_TRUE(doc->IncludePilvanCallBlock());

    Add(6101, MakeSet(0, {}));
    Add(6201, MakeSet(0, {}));
    Add(6700, MakeSet(0, {}));
    // With the display on, only the three empty call sets hold the call list block back, and one
    // record in 6201 releases it.
    Index(MDF_DISPLAY, 2);
    EXPECT_FALSE(doc->IncludeCallListBlock());   // no calls
    Add(6201, MakeSet(1, {}));
    EXPECT_TRUE(doc->IncludeCallListBlock());

    Am_Object radCfg = qelValueHolder.Create("radcfg");
    Am_Value_List boards;
    boards.Add(Am_Value("Нет")).Add(Am_Value("Голосовая память"));
    radCfg.Add_Part(4138, CDbListInfo::Make(boards, 1));
    Add(4100, radCfg);
    EXPECT_FALSE(doc->IncludeOptnBoardBlock());
    // Changed through radCfg after it was added: the handle and the part in the database are the
    // same object, so the document sees index 2, a real board instead of "Нет".
    radCfg.Get_Object(4138).Set(SLOT_LIST_INDEX, 2);
    EXPECT_TRUE(doc->IncludeOptnBoardBlock());
}

TEST_F(DocConstraints, EmergencyRevertConflict)
{
    // The revert personality on its none, the first entry of its list.
    Am_Object sigCfg = qelValueHolder.Create("sigcfg");
    Am_Value_List reverts;
    reverts.Add(Am_Value("Без базового")).Add(Am_Value("Конвенциональн-1"));
    sigCfg.Add_Part(6433, CDbListInfo::Make(reverts, 1));
    Add(6401, sigCfg);
    // Both records start without a conflict: not receive only, and with a Zuv system for transmit.
    // Each step below spoils one condition in one record and restores it before the next, so each
    // result has a single cause.
    CDbRecSet cnv = MakeSet(2, {{4201, Am_Value(false)}, {4230, Am_Value("Zuv-1")}});
    Add(4200, cnv);
    EXPECT_FALSE(doc->HasEmergencyRevertConflict());   // every personality transmits on Zuv

    // One personality out of two is enough for a conflict, and it need not be the first.
    cnv.GetRecord(2).Get_Object(4201).Set(SLOT_VALUE, true);   // receive only
    EXPECT_TRUE(doc->HasEmergencyRevertConflict());
    cnv.GetRecord(2).Get_Object(4201).Set(SLOT_VALUE, false);
    cnv.GetRecord(1).Get_Object(4230).Set(SLOT_VALUE, Am_Value("DTMF-1"));
    EXPECT_TRUE(doc->HasEmergencyRevertConflict());
    // The text names a Zuv system again, so the conflict that remains comes only from the field
    // not being applicable.
    cnv.GetRecord(1).Get_Object(4230).Set(SLOT_VALUE, Am_Value("Zuv-2"));
    cnv.GetRecord(1).Get_Object(4230).Set(SLOT_APPLICABLE, false);
    EXPECT_TRUE(doc->HasEmergencyRevertConflict());
    cnv.GetRecord(1).Get_Object(4230).Set(SLOT_APPLICABLE, true);

    CDbRecSet jx = MakeSet(1, {{5121, Am_Value("Нет")}});
    Add(5100, jx);
    EXPECT_FALSE(doc->HasEmergencyRevertConflict());   // JX personalities count with Zuv on JX only
    // The JX record has stood on "Нет" since it was added. It starts to count only when the model
    // capability is on.
    doc->GetModelCaps().zuvLtrCapable = 1;
    EXPECT_TRUE(doc->HasEmergencyRevertConflict());

    // The JX conflict stays in place to the end of the test, so the negative results below come
    // from the revert field alone: not applicable, set to a real personality, or without a choice.
    sigCfg.Get_Object(6433).Set(SLOT_APPLICABLE, false);
    EXPECT_FALSE(doc->HasEmergencyRevertConflict());
    sigCfg.Get_Object(6433).Set(SLOT_APPLICABLE, true);
    sigCfg.Get_Object(6433).Set(SLOT_LIST_INDEX, 2);
    EXPECT_FALSE(doc->HasEmergencyRevertConflict());
    sigCfg.Get_Object(6433).Set(SLOT_LIST_INDEX, 0);   // nothing chosen is no none either
    EXPECT_FALSE(doc->HasEmergencyRevertConflict());
}

TEST_F(DocConstraints, CallListRelinkedAfterLoad)
{
    CDbRecSet zuv = MakeSet(2, {});
    CDbRecSet pilvan = MakeSet(1, {});
    Add(6101, zuv);
    Add(6201, pilvan);
    Add(6700, MakeSet(0, {}));
    // The empty text and the 0 only fix the field types, string for the type name and int for the
    // number. The loop below fills in the real entries.
    CDbRecSet list = MakeSet(3, {{6003, Am_Value("")}, {6002, Am_Value(0)}});
    // Each entry is a signalling type and a record number within that type's set. The middle type
    // is unknown, so it cannot be linked.
    const std::pair<const char*, int> entries[] = {{"Zuv", 2}, {"Неизвестный", 1}, {"Pilvan", 1}};
    for (int r = 1; r <= 3; ++r) {
        list.GetRecord(r).Get_Object(6003).Set(SLOT_VALUE, Am_Value(entries[r - 1].first));
        list.GetRecord(r).Get_Object(6002).Set(SLOT_VALUE, entries[r - 1].second);
    }
    Add(6001, list);
    doc->CheckCallListSigTypes();
    // One unknown type gives one message. The assertion stops the test here if there is none, as
    // the next line reads the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kCallListSigTypeText);
    // The link is the record itself, not a copy of its data: "Zuv" with 2 leads to record 2 of the
    // 6101 set.
    EXPECT_EQ(list.GetRecord(1).Get_Object(6011), zuv.GetRecord(2));
    EXPECT_FALSE(list.GetRecord(2).Get_Object(6011).Valid());
    EXPECT_EQ(list.GetRecord(3).Get_Object(6011), pilvan.GetRecord(1));
    // Both limits are pinned to the number of records, from 64 and 0 to 3. The entry without a
    // link is kept and counted.
    EXPECT_EQ(list.GetMaxRecords(), 3);
    EXPECT_EQ(list.GetMinRecords(), 3);
}

TEST_F(DocConstraints, NewCodeplugWithoutCallsHasAnEmptyCallList)
{
    Add(6101, MakeSet(0, {}));
    Add(6201, MakeSet(0, {}));
    Add(6700, MakeSet(0, {}));
    CDbRecSet list = MakeSet(0, {});
    Add(6001, list);
    doc->BuildCallListFromCalls();
    // The maximum was 64 from MakeSet, so 0 shows that the limits were rewritten even though there
    // was nothing to add.
    EXPECT_EQ(list.GetMaxRecords(), 0);
    EXPECT_EQ(list.GetMinRecords(), 0);
    EXPECT_EQ(list.GetNumberOfRecords(), 0);
}

TEST_F(DocConstraints, MobileLoadEndsWithTheLimitFlag)
{
    Am_Object accConn = qelValueHolder.Create("accconn");
    Add(7000, accConn);
    doc->GetModelCaps().portable = 0;
    doc->FixupDocAfterLoad();
    EXPECT_EQ(accConn.Get(SLOT_LIMIT_FLAG).AsInt(), 2);
    doc->GetModelCaps().portable = 1;
    // Cleared by hand, since the 2 left by the first pass would hide whether the portable pass
    // leaves the flag alone.
    accConn.Set(SLOT_LIMIT_FLAG, 0);
    doc->FixupDocAfterLoad();
    EXPECT_EQ(accConn.Get(SLOT_LIMIT_FLAG).AsInt(), 0);
}

// The single value holders are registered as non-record parts (the advanced
// Zuv emergency part among them), and their non-record access reaches the
// object in the database; every other part is a record set.
TEST_F(DocConstraints, SingleValueHoldersAreNonRecordParts)
{
    const Am_Slot_Key objects[] = {4600, 4400, 4500, 4300, 4700, 4100, 6301, 6401, 7000, 7100, 7200, 7600, 7700};
    CDbPathMap& paths = dbGetPathMap();
    // The total covers the whole path map, so registering or removing a part means changing this
    // number too.
    EXPECT_EQ(paths.GetCount(), 44u);
    for (Am_Slot_Key key : objects) {
        const CDbPath* path = paths.Find(key);
        // Has to stop the test on a missing path, because the next line dereferences it.
        ASSERT_NE(path, nullptr) << key;
        EXPECT_FALSE(path->isRecordSet) << key;
    }
    for (Am_Slot_Key key : {4200, 5401, 6501, 7501}) EXPECT_TRUE(paths.Find(key)->isRecordSet) << key;
    CDbObjAccess emer(paths.Find(7700));
    // The test adds no part 7700 itself, so a new document must already hold it, with a field 7704
    // below it.
    EXPECT_TRUE(emer.GetObject() == doc->GetDatabase().Get_Part(7700));
    EXPECT_TRUE(CDbFieldAccess(7704, std::make_shared<CDbObjAccess>(emer)).GetField().Valid());
}

}} // namespace
