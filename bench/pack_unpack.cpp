// Pack and unpack of a full 8128-byte codeplug image: every block of the
// block table present, record sets at their largest counts, each entry laid
// out in byte fields that the converter moves one by one (a plain copy for
// most, a pack/unpack function pair for every fourth), as the features do.
//
//   bench_pack_unpack                       # timings
//   valgrind --tool=callgrind --toggle-collect='*PackAll*'
//       bench_pack_unpack --benchmark_filter=Pack       # instructions
#include "platform/cg/cg.h"
#include "platform/db/db.h"
#include "platform/udc/udc_xchg.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The kind decides three things for a block: how its database part is built, which layout class
// describes it, and how Transfer addresses it. OBJECT is a single part and RECORDS one set.
// CHILDREN is a set whose records hold a child set, and TEXT is a string field on the records of a
// set.
enum Kind { OBJECT, RECORDS, CHILDREN, TEXT };

struct BlockSpec {
    int byte, bit;
    Kind kind;
    int fmt;
    // For TEXT, 0 selects 4-bit characters, which changes the field width in BuildLayout and the
    // fill character in FillDatabase.
    unsigned entrySize;    // bytes (TEXT: 1 per character)
    unsigned perRow;       // 2-D: entries per row
    int records;           // records of the set, or rows
    int children;          // CHILDREN: child records per row; TEXT: text length
    // When this is 0 or more, the text lives on the records of that earlier row's set and
    // `records` is not read. Block 1,3 lists 16 records, but its text is set on the 12 records of
    // row 4.
    int parentBlock = -1;  // TEXT/CHILDREN over the records of another block's set (index in the table)
};

// The block table with sizes of the real blocks and the largest counts that
// fit 8000 bytes of read-write region.
const std::vector<BlockSpec>& Specs()
{
    // Row order matters: part keys come from the position, parentBlock is a position, and a parent
    // must stand before the texts that refer to it. Inserting a row shifts the parentBlock values
    // needed after it. Reading two rows: block 4,0 is 64 records of 2 bytes, 128 bytes of entries;
    // block 5,1 is 6 rows of 16 entries of 7 bytes, 672 bytes.
    static const std::vector<BlockSpec> shapes = {
        {0, 0, OBJECT, 4, 82, 1, 1, 0},   {0, 1, OBJECT, 4, 14, 1, 1, 0},   {1, 0, OBJECT, 4, 9, 1, 1, 0},
        {1, 1, OBJECT, 4, 64, 1, 1, 0},   {1, 2, CHILDREN, 21, 2, 16, 12, 16}, {1, 3, TEXT, 18, 1, 14, 16, 14, 4},
        {1, 4, OBJECT, 4, 14, 1, 1, 0},   {1, 5, TEXT, 18, 0, 16, 24, 16},  {1, 6, TEXT, 18, 1, 14, 24, 14, 7},
        {1, 7, RECORDS, 4, 24, 1, 8, 0},  {2, 0, CHILDREN, 23, 2, 16, 8, 16}, {2, 1, RECORDS, 6, 7, 1, 8, 0},
        {2, 2, OBJECT, 4, 30, 1, 1, 0},   {2, 3, OBJECT, 4, 30, 1, 1, 0},   {2, 4, OBJECT, 4, 12, 1, 1, 0},
        {2, 5, TEXT, 8, 0, 32, 8, 32},    {2, 6, RECORDS, 4, 6, 1, 16, 0},  {2, 7, OBJECT, 4, 21, 1, 1, 0},
        {3, 0, OBJECT, 4, 66, 1, 1, 0},   {3, 1, OBJECT, 4, 7, 1, 1, 0},    {3, 2, OBJECT, 4, 10, 1, 1, 0},
        {4, 0, RECORDS, 4, 2, 1, 64, 0},  {4, 1, RECORDS, 6, 22, 1, 12, 0}, {4, 2, RECORDS, 6, 22, 1, 12, 0},
        {4, 3, RECORDS, 6, 23, 1, 12, 0}, {4, 4, RECORDS, 6, 10, 1, 16, 0}, {4, 5, RECORDS, 6, 10, 1, 16, 0},
        {4, 6, RECORDS, 4, 3, 1, 16, 0},  {4, 7, OBJECT, 4, 11, 1, 1, 0},   {5, 0, RECORDS, 4, 32, 1, 15, 0},
        {5, 1, CHILDREN, 21, 7, 16, 6, 16}, {5, 2, TEXT, 18, 1, 14, 15, 14, 29}, {5, 3, CHILDREN, 18, 2, 4, 8, 4},
        {5, 4, CHILDREN, 18, 7, 20, 2, 20}, {5, 5, CHILDREN, 18, 7, 20, 2, 20}, {5, 6, RECORDS, 4, 9, 1, 2, 0},
        {6, 0, RECORDS, 6, 24, 1, 32, 0}, {6, 1, TEXT, 18, 1, 14, 48, 14, 36}, {6, 2, OBJECT, 4, 16, 1, 1, 0},
        {6, 3, RECORDS, 4, 30, 1, 8, 0},  {6, 4, RECORDS, 4, 19, 1, 8, 0},  {6, 5, RECORDS, 4, 22, 1, 4, 0},
        {6, 6, OBJECT, 4, 9, 1, 1, 0},
    };
    return shapes;
}

// Keys: part key 1000 + 10 * block index; field k of an entry: 20000 + k;
// child set under a record: part key + 1; codeplug field k: 30000 + k.
Am_Slot_Key PartKey(size_t i) { return static_cast<Am_Slot_Key>(1000 + 10 * i); }
// Text keys count down from here by block index while byte fields count up from 20000. Row 5 gets
// 19994, so a text added to another block's records meets neither their fields nor a second text.
constexpr Am_Slot_Key kTextField = 19999;
unsigned FieldCount(const BlockSpec& s) { return s.kind == TEXT ? 1 : s.entrySize; }

// Inverse of PackMinusOne: a raw byte of 7 becomes the value 8. The two must change together, or
// an unpacked database no longer equals the packed one.
Am_Value_List UnpackPlusOne(const CcgUpStdBlock*, const CcgUpEntry* e, const cgDbXchgTransform* t, unsigned char,
                            const CcgQelUp*, unsigned char)
{
    Am_Value_List l;
    l.Add(Am_Value(e->GetField(t->GetCgKey())->GetData() + 1));
    return l;
}

// Looks up the field by the transform's database key and returns a list with one value, the stored
// one less 1. Stored values have to be at least 1 to stay non-negative, which FillDatabase
// ensures.
Am_Value_List PackMinusOne(const cgDbXchgTransform* t, const Am_Object& first, const Am_Object& second,
                           const CudcQelDoc*, unsigned short)
{
    // The second object holds the field when it is valid; otherwise the field is read from the
    // first.
    const Am_Object& own = second.Valid() ? second : first;
    Am_Value_List l;
    l.Add(Am_Value(own.Get_Object(t->GetDbKey()).Get(SLOT_VALUE).AsInt() - 1));
    return l;
}

Am_Object MakeRecordProto(const BlockSpec& s)
{
    Am_Object proto = qelValueHolder.Create("record");
    for (unsigned k = 0; k < FieldCount(s); ++k)
        proto.Add_Part(static_cast<Am_Slot_Key>(20000 + k), qelIntObj.Create());
    return proto;
}

// Builds the tree with its prototypes and registers the key paths, but adds no records;
// FillDatabase does that. Earlier paths are dropped first, so the map describes just the returned
// root.
Am_Object BuildDatabase(CDbPathMap& paths)
{
    Am_Edit_Scope scope;
    Am_Object root = qelValueHolder.Create("База данных");
    paths.RemoveAll();
    paths.SetRoot(root);
    const auto& shapes = Specs();
    for (size_t i = 0; i < shapes.size(); ++i) {
        const BlockSpec& s = shapes[i];
        const Am_Slot_Key key = PartKey(i);
        switch (s.kind) {
        case OBJECT: {
            Am_Object obj = MakeRecordProto(s);
            root.Add_Part(key, obj);
            // The second argument is 0 for a single object and 1 for a record set; the third is
            // the key of the enclosing set, or 0 at the top level.
            paths.AddPathInfo(key, 0, 0);
            break;
        }
        case RECORDS:
            root.Add_Part(key, CDbRecSet::Make(0, 255, MakeRecordProto(s), "set"));
            paths.AddPathInfo(key, 1, 0);
            break;
        case CHILDREN: {
            Am_Object parent = qelValueHolder.Create("parent");
            // The child set goes into the parent prototype before the outer set is made from it,
            // so that every parent record has a child set under key + 1.
            parent.Add_Part(static_cast<Am_Slot_Key>(key + 1), CDbRecSet::Make(0, 255, MakeRecordProto(s), "child"));
            root.Add_Part(key, CDbRecSet::Make(0, 255, parent, "parents"));
            paths.AddPathInfo(key, 1, 0);
            paths.AddPathInfo(static_cast<Am_Slot_Key>(key + 1), 1, key);
            break;
        }
        case TEXT: {
            if (s.parentBlock >= 0) {
                // A text field of the records of another block's set.
                CDbRecSet owner(root.Get_Part(PartKey(static_cast<size_t>(s.parentBlock))));
                // The owner set was made by an earlier row and still has no added records, so
                // extending its prototype now reaches the records added later. No path is
                // registered, because the owner's row already did so.
                owner.GetPrototype().Add_Part(static_cast<Am_Slot_Key>(kTextField - i), qelStringObj.Create());
            } else {
                Am_Object proto = qelValueHolder.Create("text");
                proto.Add_Part(static_cast<Am_Slot_Key>(kTextField - i), qelStringObj.Create());
                root.Add_Part(key, CDbRecSet::Make(0, 255, proto, "texts"));
                paths.AddPathInfo(key, 1, 0);
            }
            break;
        }
        }
    }
    return root;
}

// Works in two passes. The first creates the records and fills the byte fields; the second sets
// the texts, some of which sit on records that the first pass had to add.
void FillDatabase(const Am_Object& root)
{
    Am_Edit_Scope scope;
    const auto& shapes = Specs();
    auto fill = [](const Am_Object& rec, const BlockSpec& s, int seed) {
        // Values stay within 1 to 200, so they fit a byte both as they are and less 1. Seed 3 with
        // field 5 gives (3 + 35) % 200 + 1 = 39.
        for (unsigned k = 0; k < FieldCount(s); ++k)
            rec.Get_Object(static_cast<Am_Slot_Key>(20000 + k)).Set(SLOT_VALUE, Am_Value(int((seed + k * 7) % 200 + 1)));
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        const BlockSpec& s = shapes[i];
        Am_Object part = root.Get_Part(PartKey(i));
        if (s.kind == OBJECT) {
            fill(part, s, int(i));
        } else if (s.kind == RECORDS) {
            CDbRecSet set(part);
            set.AddRecordsAtEnd(s.records);
            for (int r = 1; r <= s.records; ++r)
                fill(set.GetRecord(r), s, r);
        } else if (s.kind == CHILDREN) {
            CDbRecSet set(part);
            set.AddRecordsAtEnd(s.records);
            for (int r = 1; r <= s.records; ++r) {
                CDbRecSet kids(set.GetRecord(r).Get_Object(static_cast<Am_Slot_Key>(PartKey(i) + 1)));
                kids.AddRecordsAtEnd(s.children);
                // The seed mixes row and child, so neighbouring rows differ: row 2, child 3 starts
                // from 65.
                for (int c = 1; c <= s.children; ++c)
                    fill(kids.GetRecord(c), s, r * 31 + c);
            }
        }
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        const BlockSpec& s = shapes[i];
        if (s.kind != TEXT)
            continue;
        CDbRecSet set(s.parentBlock >= 0 ? root.Get_Part(PartKey(static_cast<size_t>(s.parentBlock)))
                                         : root.Get_Part(PartKey(i)));
        // A text with its own set adds its records here, since the first pass skips TEXT. This
        // also serves row 8, whose owner is the text set of row 7, filled one step earlier.
        if (s.parentBlock < 0)
            set.AddRecordsAtEnd(s.records);
        // Four bits can tell just 16 characters apart, so the narrow texts are made of a digit
        // rather than a letter.
        const std::string text(static_cast<size_t>(s.children), s.entrySize ? 'A' : '5');
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
            set.GetRecord(r).Get_Object(static_cast<Am_Slot_Key>(kTextField - i)).Set(SLOT_VALUE, Am_Value(text));
    }
}

// Creates a new layout on every call. The fixture keeps its own in a unique_ptr, while Image hands
// a fresh one to its base class.
CcgCpLayout* BuildLayout()
{
    auto* layout = new CcgCpLayout(1, 0, 8128, new CcgConfigLayout("bench", 0, 0, 1), 2);
    // The two regions split the 8128 bytes at 128. Blocks with byte number 0 go to the read-only
    // one, the others to the read-write one.
    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    auto* rw = new CcgRegionLayout(128, 8127, CcgLayoutOptions(0), 0);
    const auto& shapes = Specs();
    for (size_t i = 0; i < shapes.size(); ++i) {
        const BlockSpec& s = shapes[i];
        const unsigned abs = CcgBlockID(s.byte, s.bit).GetAbsoluteBitNum();
        auto* entry = new CcgEntryLayout;
        CcgBlockLayout* b;
        if (s.kind == TEXT) {
            const bool nibble = s.entrySize == 0;
            entry->AddField(30000, new CcgCharFieldLayout(0, 7, nibble ? 4 : 8));
            b = new CcgTwoDimBlockLayout(abs, entry, s.fmt, nibble ? 1 : 0, 1, static_cast<unsigned char>(s.perRow),
                                         static_cast<unsigned short>(nibble ? 4 : 1), "text");
        } else {
            // One 8-bit field per entry byte, under the same 30000 + k keys that Transfer pairs
            // with the database keys 20000 + k.
            for (unsigned k = 0; k < s.entrySize; ++k)
                entry->AddField(30000 + k, new CcgNumFieldLayout(k, 8, 7));
            if (s.kind == CHILDREN)
                b = new CcgTwoDimBlockLayout(abs, entry, s.fmt, 0, 0, static_cast<unsigned char>(s.perRow),
                                             static_cast<unsigned short>(s.entrySize), "rows");
            else
                b = new CcgOneDimBlockLayout(abs, entry, s.fmt, 0, s.kind == RECORDS ? 1 : 0, s.entrySize, "block");
        }
        (s.byte == 0 ? ro : rw)->AddBlockLayout(b);
    }
    layout->AddReadOnlyRegionLayout(ro);
    layout->AddReadWriteRegionLayout(rw);
    return layout;
}

// Linear search by block id; returns the table size when no row matches.
size_t SpecIndex(const CcgBlockID& id)
{
    const auto& shapes = Specs();
    for (size_t i = 0; i < shapes.size(); ++i)
        if (CcgBlockID(shapes[i].byte, shapes[i].bit) == id)
            return i;
    return shapes.size();
}

// Moves one block either way by registering its field pairs with a converter and then running it
// on the right database part. Unpacking reads `image`; packing uses `layout` and `packer`, so
// callers pass null for what their direction does not need. The id must be a block of the table,
// as those in BuildLayout's layout are.
int Transfer(const CcgBlockID& id, CcgCpLayout* layout, int direction, const CcgQelUp* image,
             CudcQelDbToImage* packer)
{
    const size_t i = SpecIndex(id);
    const BlockSpec& s = Specs()[i];
    std::unique_ptr<CudcDbCgXchg> x;
    // Typed views of the converter that x owns. Exactly one gets set, and it picks the final call
    // below.
    CudcCgToDb* up = nullptr;
    CudcDbToCg* down = nullptr;
    if (udcIsUnpackDirection(direction))
        x.reset(up = new CudcCgToDb(image->GetUnpackedBlock(id), image, 2, direction));
    else
        x.reset(down = new CudcDbToCg(id, layout->GetPackOptions(id), layout->GetBlockLayout(id), nullptr, direction));
    Am_Slot_Key key = PartKey(i), parent = 0;
    int dim = BLOCK_DIM_ONE, text = 0;
    if (s.kind == TEXT) {
        x->Add(30000, static_cast<Am_Slot_Key>(kTextField - i));
        // A text is addressed by the string field itself, with the set holding it as parent. Block
        // 1,3 is row 5, so its key is 19994 and its parent 1040.
        key = static_cast<Am_Slot_Key>(kTextField - i);
        parent = s.parentBlock >= 0 ? PartKey(static_cast<size_t>(s.parentBlock)) : PartKey(i);
        dim = BLOCK_DIM_TWO;
        text = 1;
    } else {
        for (unsigned k = 0; k < s.entrySize; ++k) {
            const Am_Slot_Key db = static_cast<Am_Slot_Key>(20000 + k);
            // Fields 3, 7, 11 and so on take the function pair. An entry of 9 bytes has two such
            // fields, and one of 3 bytes or fewer has none.
            if (k % 4 == 3)
                x->Add(30000 + k, db, UnpackPlusOne, PackMinusOne, "UnpackPlusOne", "PackMinusOne", 0);
            else
                x->Add(30000 + k, db);
        }
        // The entries are the child records, so the child set becomes the key and the outer set
        // its parent: 1041 under 1040 for row 4.
        if (s.kind == CHILDREN) {
            parent = key;
            key = static_cast<Am_Slot_Key>(key + 1);
            dim = BLOCK_DIM_TWO;
        }
    }
    if (up)
        return up->InitDbObjectForBlock(key, 1, dim, {}, parent, text);
    CcgPackedBlock* block = down->CreateBlockForDbObject(key, 1, dim, {}, parent, text, layout->GetCpSpaceMap());
    // Without a block the result is 0 and the packer is not called.
    return block ? packer->AddToPackCpDb(id, block) : 0;
}

class Packer : public CudcQelDbToImage {
public:
    int AppPackBlock(const CcgBlockID& id, CcgCpLayout* layout, int, int, CcgXchgInfo*) override
    {
        return Transfer(id, layout, UDC_PACK, nullptr, this);
    }
};

class Image : public CcgQelUpCp {
public:
    int AppGetImageVersion() override { return 1; }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char, unsigned char, const std::string&) override
    {
        return BuildLayout();
    }
    int AppUnpackBlock(const CcgBlockID& id, int, int, CcgXchgInfo*) override
    {
        return Transfer(id, GetUnpackLayout(), UDC_UNPACK, this, nullptr);
    }
};

struct Fixture {
    Fixture()
    {
        root = BuildDatabase(ctx.paths);
        // Transfer passes keys and no root object, so the context whose paths were just built must
        // be current before anything is packed.
        ctx.MakeCurrent();
        FillDatabase(root);
        layout.reset(BuildLayout());
        Packer p;
        if (!p.PackAll(layout.get()))
            std::fprintf(stderr, "pack failed\n");
        image = p.GetPackedImage();
    }
    CDbDocumentContext ctx;
    Am_Object root;
    std::unique_ptr<CcgCpLayout> layout;
    std::vector<uint8_t> image;
};

// Built on first use and shared by the benchmarks, so the setup cost stays out of their timed
// loops.
Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void BM_Pack(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // Needed on every entry, because BM_Unpack switches to its own context and leaves the current
    // path map null.
    f.ctx.MakeCurrent();
    size_t bytes = 0;
    for (auto _ : state) {
        Packer p;
        if (!p.PackAll(f.layout.get()))
            state.SkipWithError("pack failed");
        bytes = p.GetPackedImage().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["image_bytes"] = static_cast<double>(bytes);
    // The counter reads a big-endian 16-bit value at offsets 132 and 133, four bytes into the
    // read-write region; the size test keeps that read inside the image.
    if (f.image.size() > 134)
        state.counters["rw_used"] = static_cast<double>(cgGetBE16(f.image.data() + 128 + 4));
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMicrosecond);

void BM_Unpack(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // Building the empty target database is not timed. Each iteration needs a new one, since
        // unpacking fills the sets.
        state.PauseTiming();
        auto target = std::make_unique<CDbDocumentContext>();
        Am_Object root = BuildDatabase(target->paths);
        target->MakeCurrent();
        Image img;
        state.ResumeTiming();
        if (!img.PrepareUnpack(f.image, "bench") || !img.UnpackBlocks(0, 0))
            state.SkipWithError("unpack failed");
        state.PauseTiming();
        root.Destroy();
        // Clears the current map before `target`, which owns it, is destroyed at the end of the
        // iteration.
        dbSetCurrentPathMap(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMicrosecond);

// The image alone: placing the packed blocks, and checking and splitting them.
void BM_ImageOnly(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // A new object per iteration, so loading and splitting start from nothing. No database is
        // involved, and the fixture's layout is reused.
        CcgQelUp up;
        std::string error;
        if (!up.LoadImage(f.image, error) || !up.UnpackImage(*f.layout, error))
            state.SkipWithError("image refused");
        benchmark::DoNotOptimize(up.GetUnpackedBlock(CcgBlockID(6, 0)));
    }
}
BENCHMARK(BM_ImageOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
