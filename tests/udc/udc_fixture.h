// A small radio for converter tests: a database with a non-record object, a
// record set, a set of parents with child sets and text fields, a layout
// with a block of every shape, and a transfer function per block written the
// way the features write theirs.
#pragma once

#include "platform/cg/cg.h"
#include "platform/db/db.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <memory>
#include <string>
#include <vector>

namespace fixture {

// Block ids.
const CcgBlockID kInfo(0, 0), kMdf(0, 1), kCfg(1, 1), kPer(6, 0), kPerAlias(6, 1), kZoneChan(1, 2),
    kZoneAlias(1, 3);

// Part and field keys.
enum : Am_Slot_Key {
    INFO = 6301, INFO_SERIAL = 6302, INFO_SIZE = 6315,
    MDF = 4300, MDF_LANG = 4301,
    CFG = 4100, CFG_FLAG = 4101, CFG_INT = 4102, CFG_LONG = 4103, CFG_TEXT = 4104, CFG_YEAR = 4105, CFG_LIST = 4106,
    PER = 4200, PER_CODE = 4201, PER_NIBBLE = 4202, PER_ALIAS = 4207,
    ZONE = 5400, ZONE_ALIAS = 5403, ZONE_TYPE = 5404, CHAN = 5401, CHAN_TYPE = 5410, CHAN_PTR = 5411,
};

// Codeplug field keys.
enum : unsigned {
    CG_SERIAL = 9114, CG_SIZE = 9590, CG_LANG = 9431,
    CG_FLAG = 9350, CG_INT = 9351, CG_LONG = 9352, CG_TEXT = 9353, CG_YEAR = 9354, CG_LIST = 9355,
    // The configuration layout has this field but TransferBlock registers nothing for it, which
    // gives tests a codeplug field with no database counterpart.
    CG_UNREGISTERED = 9356,
    CG_CODE = 9401, CG_NIBBLE = 9402,
    // Both alias blocks use CG_ALIAS for their characters. The block id, not the key, decides
    // whether the text belongs to a personality or to a zone.
    CG_ALIAS = 9285, CG_TYPE = 9477, CG_PTR = 9480,
};

// Makes a separate instance of the shared prototype, so a value set in one field does not show up
// in the others.
inline Am_Object Field(const Am_Object& proto) { return proto.Create(); }

// The database: 6301 and 4300 (identity), 4100 (a non-record object), 4200
// (1-16 personalities), 5400 (1-8 zones, each with 0-16 channels).
inline Am_Object BuildDatabase(CDbPathMap& paths, int maxPer = 16, int maxZones = 8)
{
    Am_Object root = qelValueHolder.Create("База данных");
    Am_Object info = qelValueHolder.Create("info");
    info.Add_Part(INFO_SERIAL, Field(qelStringObj));
    info.Add_Part(INFO_SIZE, Field(qelIntObj));
    root.Add_Part(INFO, info);
    Am_Object mdf = qelValueHolder.Create("mdf");
    mdf.Add_Part(MDF_LANG, Field(qelIntObj));
    root.Add_Part(MDF, mdf);

    Am_Object cfg = qelValueHolder.Create("cfg");
    cfg.Add_Part(CFG_FLAG, Field(qelBoolObj));
    cfg.Add_Part(CFG_INT, Field(qelIntObj));
    cfg.Add_Part(CFG_LONG, Field(qelLongObj));
    cfg.Add_Part(CFG_TEXT, Field(qelStringObj));
    cfg.Add_Part(CFG_YEAR, Field(qelStringObj));
    Am_Value_List items;
    items.Add(Am_Value("Нет")).Add(Am_Value("Один")).Add(Am_Value("Два")).Add(Am_Value("Три"));
    cfg.Add_Part(CFG_LIST, CDbListInfo::Make(items, 1));
    root.Add_Part(CFG, cfg);

    // The alias is an ordinary field of the personality record here, although the codeplug keeps
    // it in a block of its own, apart from the code and the nibble.
    Am_Object perProto = qelValueHolder.Create("Персональность");
    perProto.Add_Part(PER_CODE, Field(qelIntObj));
    perProto.Add_Part(PER_NIBBLE, Field(qelIntObj));
    perProto.Add_Part(PER_ALIAS, Field(qelStringObj));
    // The set starts with its minimum of one record, so tests that add two end up with three.
    root.Add_Part(PER, CDbRecSet::Make(1, maxPer, perProto, "RecSet персональностей"));

    Am_Object chanProto = qelValueHolder.Create("Канал");
    chanProto.Add_Part(CHAN_TYPE, Field(qelIntObj));
    chanProto.Add_Part(CHAN_PTR, Field(qelIntObj));
    Am_Object zoneProto = qelValueHolder.Create("Зона");
    zoneProto.Add_Part(ZONE_ALIAS, Field(qelStringObj));
    zoneProto.Add_Part(ZONE_TYPE, Field(qelIntObj));
    // Prototypes are completed from the inside out. The channel set is part of the zone prototype
    // before the zone set is made from it, which is how each zone comes to have its own set of 0
    // to 16 channels.
    zoneProto.Add_Part(CHAN, CDbRecSet::Make(0, 16, chanProto, "RecSet каналов"));
    CDbRecSet zones = CDbRecSet::Make(1, maxZones, zoneProto, "RecSet зон");
    zones.InstallChildRecDeletionDependencyBecauseParentIsDeleted(CHAN);
    root.Add_Part(ZONE, zones);

    // Clearing first lets the same map be used again for a rebuilt database without keeping paths
    // of the old one.
    paths.RemoveAll();
    paths.SetRoot(root);
    paths.AddPathInfo(INFO, 0, 0);
    paths.AddPathInfo(MDF, 0, 0);
    paths.AddPathInfo(CFG, 0, 0);
    paths.AddPathInfo(PER, 1, 0);
    paths.AddPathInfo(ZONE, 1, 0);
    // The second argument is 1 for the three record sets and 0 for the single objects. The third
    // names the parent set, and CHAN alone has one, because its sets sit inside zone records.
    paths.AddPathInfo(CHAN, 1, ZONE);
    return root;
}

// Builds an entry from key and field pairs in a single expression, so that the block definitions
// below can nest it in their constructor calls.
inline CcgEntryLayout* Entry(std::initializer_list<std::pair<unsigned, CcgFieldLayout*>> fields)
{
    auto* e = new CcgEntryLayout;
    for (const auto& [key, f] : fields)
        e->AddField(key, f);
    return e;
}

// The layout: every block of the fixture (the zone-alias block only with
// zoneAlias), in a read-write region of rwSize.
inline CcgCpLayout* BuildLayout(int rwSize = 8000, unsigned aliasLen = 14, bool zoneAlias = true)
{
    // The total size is the 128 read-only bytes plus rwSize. With the default 8000 that is 8128:
    // region bounds are inclusive, so read-only runs from 0 to 127 and read-write from 128 to
    // 8127.
    auto* layout = new CcgCpLayout(1, 0, 128 + rwSize, new CcgConfigLayout("fixture", 0, 0, 1), 2);
    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    ro->AddBlockLayout(new CcgOneDimBlockLayout(
        kInfo.GetAbsoluteBitNum(),
        Entry({{CG_SERIAL, new CcgStrFieldLayout(0, 7, 8, 10)}, {CG_SIZE, new CcgNumFieldLayout(62, 16, 7)}}),
        BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, 82, "Информация о радиостанции"));
    ro->AddBlockLayout(new CcgOneDimBlockLayout(kMdf.GetAbsoluteBitNum(),
                                                Entry({{CG_LANG, new CcgNumFieldLayout(3, 4, 3)}}), BLOCK_FMT_4,
                                                UNIT_TYPE_BYTES, 0, 9, "Свойства модели"));
    layout->AddReadOnlyRegionLayout(ro);

    auto* rw = new CcgRegionLayout(128, 128 + rwSize - 1, CcgLayoutOptions(0), 0);
    // Number fields give byte offset, length in bits and starting bit. CG_FLAG takes bit 7 of byte
    // 0 and CG_INT the seven bits from 6 down, so the two share a byte and CG_INT ends at 127.
    // CG_YEAR packs four 4-bit digits into bytes 11 and 12, which is why CG_LIST starts at 13.
    // Moving or widening a field must keep them from overlapping.
    rw->AddBlockLayout(new CcgOneDimBlockLayout(
        kCfg.GetAbsoluteBitNum(),
        Entry({{CG_FLAG, new CcgNumFieldLayout(0, 1, 7)},
               {CG_INT, new CcgNumFieldLayout(0, 7, 6)},
               {CG_LONG, new CcgNumFieldLayout(1, 16, 7)},
               {CG_TEXT, new CcgStrFieldLayout(3, 7, 8, 8)},
               {CG_YEAR, new CcgStrFieldLayout(11, 7, 4, 4)},
               {CG_LIST, new CcgNumFieldLayout(13, 8, 7)},
               {CG_UNREGISTERED, new CcgNumFieldLayout(14, 8, 7)}}),
        BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, 20, "Конфигурация радиостанции"));
    // CG_CODE fills a byte and holds up to 255. CG_NIBBLE is the upper half of the next byte and
    // holds up to 15.
    rw->AddBlockLayout(new CcgOneDimBlockLayout(
        kPer.GetAbsoluteBitNum(),
        Entry({{CG_CODE, new CcgNumFieldLayout(0, 8, 7)}, {CG_NIBBLE, new CcgNumFieldLayout(1, 4, 7)}}),
        BLOCK_FMT_6, UNIT_TYPE_BYTES, 1, 8, "Конвенциональная персональность"));
    // An alias is a row of one-character entries, aliasLen of them for each personality. The cast
    // keeps the low 8 bits of aliasLen, so 300 would become 44; pass at most 255.
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(kPerAlias.GetAbsoluteBitNum(),
                                                Entry({{CG_ALIAS, new CcgCharFieldLayout(0, 7, 8)}}), BLOCK_FMT_18,
                                                UNIT_TYPE_BYTES, 1, static_cast<unsigned char>(aliasLen), 1,
                                                "Псевдоним конв. персональности"));
    // The 16 entries of a row match the channel set's maximum in BuildDatabase. CG_TYPE has 3
    // bits, so channel types run from 0 to 7.
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(
        kZoneChan.GetAbsoluteBitNum(),
        Entry({{CG_TYPE, new CcgNumFieldLayout(0, 3, 2)}, {CG_PTR, new CcgNumFieldLayout(1, 8, 7)}}), BLOCK_FMT_21,
        UNIT_TYPE_BYTES, 0, 16, 2, "Блок назначения персональности"));
    // Leaving the block out changes the layout alone; TransferBlock still knows its id.
    if (zoneAlias)
        rw->AddBlockLayout(new CcgTwoDimBlockLayout(kZoneAlias.GetAbsoluteBitNum(),
                                                    Entry({{CG_ALIAS, new CcgCharFieldLayout(0, 7, 8)}}),
                                                    BLOCK_FMT_18, UNIT_TYPE_BYTES, 1,
                                                    static_cast<unsigned char>(aliasLen), 1, "Псевдоним зоны"));
    layout->AddReadWriteRegionLayout(rw);
    return layout;
}

// ---- Pack and unpack functions of the fixture

struct Calls {
    std::vector<std::pair<int, int>> unpackRowEntry; // (row, entry) seen by UnpackChanType
    std::vector<int> packEntry;                      // entry numbers seen by PackChanType
    bool refusePack = false;
    // Has an effect only together with refusePack, since PackListToIndex looks at it inside that
    // branch.
    bool sayRefusal = false;   // the refused pack says why itself
    bool warnPack = false;     // the list's pack tells of what it writes (a box with OK alone)
    bool refuseUnpack = false;
    // Looked at after refuseUnpack, so when both are set the unpack returns an empty list and does
    // not abort.
    bool abortUnpack = false;
};
inline Calls& calls()
{
    // A static inside an inline function is one object for the whole program, so the test files
    // that include this header share it. Tests reset it by assigning a fresh Calls.
    static Calls c;
    return c;
}

inline Am_Value_List UnpackIntInc(const CcgUpStdBlock*, const CcgUpEntry* e, const cgDbXchgTransform* t,
                                  unsigned char, const CcgQelUp*, unsigned char)
{
    Am_Value_List l;
    // An empty list is how a transfer function says it has no value to give.
    if (calls().refuseUnpack)
        return l;
    const CcgUpField* f = e->GetField(t->GetCgKey());
    // This call has to leave the function, because f may be null and is used right after it. A
    // forced abort reports key 9999, which no block of this fixture has.
    if (!f || calls().abortUnpack)
        udcAbortUnpackMissingField(calls().abortUnpack ? 9999 : t->GetCgKey());
    l.Add(Am_Value(f->GetData() + 1));
    return l;
}

inline Am_Value_List PackListToIndex(const cgDbXchgTransform* t, const Am_Object& first, const Am_Object&,
                                     const CudcQelDoc*, unsigned short)
{
    Am_Value_List l;
    // The box comes before the refusal check, so with both switches on it is shown even though
    // nothing is packed.
    if (calls().warnPack)
        win::MessageBox("Список записан как выбран.", {}, win::MB_OK | win::MB_ICONWARNING);
    if (calls().refusePack) {
        if (calls().sayRefusal)
            udcRefusePack("Тип канала не выбран.");
        return l;
    }
    // The codeplug counts list choices from 0 and the database from 1. Index 3 is written as 2,
    // and UnpackIntInc adds the 1 back.
    l.Add(Am_Value(CDbListInfo(first.Get_Object(t->GetDbKey())).GetIndex() - 1));
    return l;
}

inline Am_Value_List UnpackChanType(const CcgUpStdBlock*, const CcgUpEntry* e, const cgDbXchgTransform* t,
                                    unsigned char row, const CcgQelUp*, unsigned char entryNo)
{
    calls().unpackRowEntry.emplace_back(row, entryNo);
    const int v = e->GetField(t->GetCgKey())->GetData();
    // Entry numbers start at 1. The first entry of row 2 with value 5 also sets zone 2's type to
    // 5; later entries of the row leave it alone, and a zone that is not there is passed over.
    if (entryNo == 1) // the zone's type is its first channel's
        if (Am_Object zone = dbIsRecThere(ZONE, row); zone.Valid())
            zone.Get_Object(ZONE_TYPE).Set(SLOT_VALUE, v);
    Am_Value_List l;
    l.Add(Am_Value(v));
    return l;
}

inline Am_Value_List PackChanType(const cgDbXchgTransform* t, const Am_Object& zone, const Am_Object& chan,
                                  const CudcQelDoc*, unsigned short entryNo)
{
    calls().packEntry.push_back(entryNo);
    Am_Value_List l;
    // In a two-dimensional block the first object is the parent and the second the child, so the
    // value is read from chan. PackListToIndex serves a one-dimensional block and reads the first.
    // ZONE_TYPE is not packed, as unpacking derives it from the first channel.
    l.Add(Am_Value(chan.Get_Object(t->GetDbKey()).Get(SLOT_VALUE).AsInt()));
    (void)zone;
    return l;
}

// The transfer of one block, the shape every feature's transfer has.
inline int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, const CcgQelUp* image,
                         CudcQelDbToImage* packer, CcgXchgInfo* info = nullptr, const CudcQelDoc* doc = nullptr)
{
    // x owns the transfer object and is used for the registrations both directions share. Exactly
    // one of up and down is set, and it serves the final call, which differs by direction.
    std::unique_ptr<CudcDbCgXchg> x;
    CudcCgToDb* up = nullptr;
    CudcDbToCg* down = nullptr;
    if (udcIsUnpackDirection(direction)) {
        up = new CudcCgToDb(image ? image->GetUnpackedBlock(id) : nullptr, image, 2, direction);
        x.reset(up);
    } else {
        down = new CudcDbToCg(id, layout->GetPackOptions(id), layout->GetBlockLayout(id), doc, direction);
        x.reset(down);
    }
    Am_Slot_Key key = 0, parentSet = 0;
    int dim = BLOCK_DIM_ONE, stringFlag = 0;
    // Each branch registers its fields once for both directions, so pack and unpack cannot drift
    // apart. A new block needs a branch here as well as a layout in BuildLayout.
    if (id == kInfo) {
        x->Add(CG_SERIAL, INFO_SERIAL);
        x->Add(CG_SIZE, INFO_SIZE);
        key = INFO;
    } else if (id == kMdf) {
        x->Add(CG_LANG, MDF_LANG);
        key = MDF;
    } else if (id == kCfg) {
        x->Add(CG_FLAG, CFG_FLAG);
        x->Add(CG_INT, CFG_INT);
        x->Add(CG_LONG, CFG_LONG);
        x->Add(CG_TEXT, CFG_TEXT);
        x->Add(CG_YEAR, CFG_YEAR);
        x->Add(CG_LIST, CFG_LIST, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
        key = CFG;
    } else if (id == kPer) {
        x->Add(CG_CODE, PER_CODE);
        x->Add(CG_NIBBLE, PER_NIBBLE);
        key = PER;
    } else if (id == kPerAlias) {
        x->Add(CG_ALIAS, PER_ALIAS);
        // For an alias block the key is the text field itself and parentSet the set whose records
        // hold it. stringFlag marks that the characters of a row form one string; the channel
        // block below leaves it 0 because its key is a real child set.
        key = PER_ALIAS;
        dim = BLOCK_DIM_TWO;
        parentSet = PER;
        stringFlag = 1;
    } else if (id == kZoneChan) {
        x->Add(CG_TYPE, CHAN_TYPE, UnpackChanType, PackChanType, "unpackChanPerType", "packChanPerType", 0);
        x->Add(CG_PTR, CHAN_PTR);
        key = CHAN;
        dim = BLOCK_DIM_TWO;
        parentSet = ZONE;
    } else if (id == kZoneAlias) {
        x->Add(CG_ALIAS, ZONE_ALIAS);
        key = ZONE_ALIAS;
        dim = BLOCK_DIM_TWO;
        parentSet = ZONE;
        stringFlag = 1;
    } else {
        // An id with no branch fails before any database object or block is touched.
        return 0;
    }
    if (up)
        return up->InitDbObjectForBlock(key, 1, dim, {}, parentSet, stringFlag, info);
    CcgPackedBlock* block =
        down->CreateBlockForDbObject(key, 1, dim, {}, parentSet, stringFlag, layout->GetCpSpaceMap(), info);
    // A trial pack counts as done whether or not a block came of it, so this test must stay ahead
    // of the null check.
    if (udcIsTrialPack(direction))
        return 1;
    if (!block)
        return 0;
    return packer ? packer->AddToPackCpDb(id.GetAbsoluteBitNum(), block) : 1;
}

// A packer and an image base that transfer through TransferBlock.
class Packer : public CudcQelDbToImage {
public:
    // Public so that a test can run the same packer in another direction, such as a trial pack.
    int direction = UDC_PACK;
    int AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int, int, CcgXchgInfo* info) override
    {
        return TransferBlock(id, layout, direction, nullptr, this, info);
    }
};

class Image : public CcgQelUpCp {
public:
    int direction = UDC_UNPACK;
    int AppGetImageVersion() override { return 1; }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char, unsigned char, const std::string&) override
    {
        // Any version and model get the default layout, unlike TestDoc, which gives none for a
        // version of 0 or below.
        return BuildLayout();
    }
    int AppUnpackBlock(const CcgBlockID& id, int, int, CcgXchgInfo* info) override
    {
        return TransferBlock(id, GetUnpackLayout(), direction, this, nullptr, info);
    }
};

} // namespace fixture
