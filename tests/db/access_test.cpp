// Paths, the per-document path map and accesses.
#include <gtest/gtest.h>

#include "platform/db/db.h"

namespace { namespace TAVIK_TEST_FILE {

constexpr Am_Slot_Key RADCFG = 4100, ZONES = 5400, CHANNELS = 5401, EMER = 7700, NAME = 5403, CHAN_ALIAS = 5406,
                      SETTING = 4163;

// One document: a root with a non-record object, a record set with a child
// set per record, and an object registered as a record set.
struct Document {
    // The context holds the path map that is registered below and, once current, answers the
    // global lookups. Zones start with three records, and each zone holds a channel set that
    // starts with one.
    CDbDocumentContext context;
    Am_Object root;
    Document() {
        root = qelValueHolder.Create("База данных TavikUiDbCg");
        Am_Object radcfg = qelValueHolder.Create("Конфигурация");
        radcfg.Add_Part(SETTING, qelIntObj.Create());
        Am_Object chan = qelValueHolder.Create("Канал");
        chan.Add_Part(CHAN_ALIAS, qelStringObj.Create());
        Am_Object zone = qelValueHolder.Create("Зона");
        zone.Add_Part(NAME, qelStringObj.Create()).Add_Part(CHANNELS, CDbRecSet::Make(1, 16, chan));
        Am_Object emer = qelValueHolder.Create("Авария");
        emer.Add_Part(7701, qelBoolObj.Create());
        root.Add_Part(RADCFG, radcfg).Add_Part(ZONES, CDbRecSet::Make(3, 16, zone)).Add_Part(EMER, emer);
        context.paths.SetRoot(root);
        // The arguments are the key, whether it is a record set, and the key of the parent set,
        // with 0 for none. CHANNELS names ZONES, so reaching a channel also takes the number of a
        // zone.
        context.paths.AddPathInfo(RADCFG, 0, 0);
        context.paths.AddPathInfo(ZONES, 1, 0);
        context.paths.AddPathInfo(CHANNELS, 1, ZONES);
        context.paths.AddPathInfo(EMER, 1, 0);   // registered as a set, though it is not one
    }
    ~Document() {
        // The current map and the key names are global pointers into this document's context, so
        // they are cleared before the members go.
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
        root.Destroy();
    }
    CDbRecSet Zones() const { return CDbRecSet(root.Get_Part(ZONES)); }
};

TEST(Paths, RegistrationAndRecordParents) {
    Document doc;
    doc.context.MakeCurrent();
    CDbPathMap& map = dbGetPathMap();
    EXPECT_EQ(&map, &doc.context.paths);
    EXPECT_EQ(map.GetCount(), 4u);
    const CDbPath* path = nullptr;
    ASSERT_TRUE(map.Lookup(CHANNELS, path));
    EXPECT_TRUE(path->isRecordSet);
    EXPECT_EQ(path->parentKey, ZONES);
    // One parent number is needed to reach a channel set: that of its zone.
    EXPECT_EQ(path->numRecordParents, 1);
    EXPECT_EQ(map.Find(ZONES)->numRecordParents, 0);
    // The pointer still holds the CHANNELS path from above; a failed lookup must reset it, not
    // leave the old one.
    EXPECT_FALSE(map.Lookup(4600, path));
    EXPECT_EQ(path, nullptr);
}

TEST(Paths, AccessesResolveLive) {
    Document doc;
    doc.context.MakeCurrent();
    CDbPathMap& map = dbGetPathMap();
    doc.Zones().GetRecord(2).Get_Part(NAME).Set(SLOT_VALUE, "Вторая");
    // Zone 2 now has 1 + 2 = 3 channels, which tells it apart from its neighbours when the parent
    // numbers are tried below.
    CDbRecSet(doc.Zones().GetRecord(2).Get_Part(CHANNELS)).AddRecordsAtEnd(2);

    // A non-record object.
    auto radcfg = std::make_shared<CDbObjAccess>(map.Find(RADCFG));
    EXPECT_TRUE(radcfg->GetObject() == doc.root.Get_Part(RADCFG));
    EXPECT_TRUE(radcfg->GetRecSet().IsNull());
    CDbFieldAccess setting(SETTING, radcfg);
    EXPECT_TRUE(setting.SetValue(42));
    EXPECT_EQ(doc.root.Get_Part(RADCFG).Get_Part(SETTING).Get(SLOT_VALUE).AsInt(), 42);
    EXPECT_EQ(setting.GetValue(SLOT_APPLICABLE), Am_Value(true));

    // A record, moved from record to record.
    auto zone = std::make_shared<CDbRecordAccess>(map.Find(ZONES), 2);
    // The field access shares the record access, so moving that one with SetRecNum redirects this
    // one too.
    CDbFieldAccess name(NAME, zone);
    EXPECT_EQ(name.GetValue(), Am_Value("Вторая"));
    zone->SetRecNum(1);
    EXPECT_EQ(name.GetValue(), Am_Value(""));
    // Only three zones exist. A number past the end is accepted here, and the failure shows later
    // as a null field and a refused write.
    zone->SetRecNum(9);
    EXPECT_TRUE(name.GetField().IsNull());
    EXPECT_FALSE(name.SetValue("x"));
    // The record moves: the access follows the number, not the record.
    zone->SetRecNum(2);
    // One record goes in ahead of record 1, so "Вторая" moves from 2 to 3 and number 2 now means
    // the former zone 1, whose name is empty.
    doc.Zones().InsertRecords(1, 1);
    EXPECT_EQ(name.GetValue(), Am_Value(""));
    zone->SetRecNum(3);
    EXPECT_EQ(name.GetValue(), Am_Value("Вторая"));

    // A child set under a record parent.
    auto chans = std::make_shared<CDbObjAccess>(map.Find(CHANNELS), CDbParentArray{3});
    EXPECT_EQ(chans->GetRecSet().GetNumberOfRecords(), 3);
    // Zone 1 is the record just inserted, with the single channel it starts with.
    chans->SetParentArray({1});
    EXPECT_EQ(chans->GetRecSet().GetNumberOfRecords(), 1);
    // The channel path needs one parent number and gets none, so nothing is resolved.
    chans->SetParentArray({});
    EXPECT_TRUE(chans->GetObject().IsNull());
    auto chan = std::make_shared<CDbRecordAccess>(map.Find(CHANNELS), 3, CDbParentArray{3});
    CDbFieldAccess alias(CHAN_ALIAS, chan);
    EXPECT_TRUE(alias.SetValue("К3"));
    EXPECT_EQ(dbIsRecThere(CHANNELS, 3, {3}).Get_Part(CHAN_ALIAS).Get(SLOT_VALUE), Am_Value("К3"));

    // Registered as a record set, but an object: the object itself is reached.
    auto emer = std::make_shared<CDbRecordAccess>(map.Find(EMER), 1);
    // The record number is of no use here, because there are no records to count.
    EXPECT_TRUE(emer->GetRecord() == doc.root.Get_Part(EMER));
    EXPECT_TRUE(CDbFieldAccess(7701, emer).GetField().Valid());

    // No path: no access.
    auto none = std::make_shared<CDbObjAccess>(map.Find(4600));
    // An unknown key gives an access without a path, and reading through it gives a null field.
    // The same holds for a field access with no parent access at all.
    EXPECT_FALSE(none->HasPath());
    EXPECT_TRUE(CDbFieldAccess(1, none).GetField().IsNull());
    EXPECT_TRUE(CDbFieldAccess(1, nullptr).GetField().IsNull());
}

TEST(Paths, LookupsOfTheCurrentDocument) {
    Document doc;
    doc.context.MakeCurrent();
    EXPECT_TRUE(dbIsObjectThere(RADCFG) == doc.root.Get_Part(RADCFG));
    EXPECT_TRUE(dbIsObjectThere(4600).IsNull());
    EXPECT_TRUE(dbIsRecThere(ZONES, 3) == doc.Zones().GetRecord(3));
    EXPECT_TRUE(dbIsRecThere(ZONES, 4).IsNull());
    // RADCFG exists, but as a plain object, so asking it for a record gives null.
    EXPECT_TRUE(dbIsRecThere(RADCFG, 1).IsNull());
    EXPECT_TRUE(dbIsRecThere(CHANNELS, 1, {2}).Valid());
    EXPECT_TRUE(dbIsRecThere(CHANNELS, 1).IsNull());   // its parent record is missing
}

// Each document reaches its own database; accesses keep the map they were made with.
TEST(Paths, DocumentsKeepTheirOwnMaps) {
    Document a, b;
    a.context.MakeCurrent();
    a.root.Get_Part(RADCFG).Get_Part(SETTING).Set(SLOT_VALUE, 1);
    // Key names belong to the current document as well, so this name goes to document a and is not
    // seen while b is current.
    Am_Register_Slot_Key(SETTING, "Настройка A");
    auto accessA = std::make_shared<CDbObjAccess>(dbGetPathMap().Find(RADCFG));
    b.context.MakeCurrent();
    b.root.Get_Part(RADCFG).Get_Part(SETTING).Set(SLOT_VALUE, 2);
    EXPECT_EQ(dbIsObjectThere(RADCFG).Get_Part(SETTING).Get(SLOT_VALUE).AsInt(), 2);
    // The access was made from a path in a's map and still reads 1, although b is current and its
    // setting is 2.
    EXPECT_EQ(CDbFieldAccess(SETTING, accessA).GetValue().AsInt(), 1);
    EXPECT_EQ(Am_Get_Slot_Key_Name(SETTING), "");
    a.context.MakeCurrent();
    EXPECT_EQ(dbIsObjectThere(RADCFG).Get_Part(SETTING).Get(SLOT_VALUE).AsInt(), 1);
    EXPECT_EQ(Am_Get_Slot_Key_Name(SETTING), "Настройка A");
    // With no current map a lookup gives a null object, even for a key that both documents have.
    dbSetCurrentPathMap(nullptr);
    EXPECT_TRUE(dbIsObjectThere(RADCFG).IsNull());
}

}} // namespace
