// Test fixture: a converter document with the identity parts, stand-ins of
// the conventional personalities (4200, an alias each) and of the JX
// personalities (5100, each with its groups 5133 and their aliases 5134),
// and the scan lists (5800). It lays out the identity blocks and the scan
// blocks (2,1) and (2,0), runs the scan set-ups as the codeplug document
// does (the constraints for a new codeplug at once, for an opened one once
// its identity blocks are in; the after-load fix-ups; the all-groups
// formula last), packs to an image and opens one.
#pragma once

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "conventional/conventional.h"
#include "conventional/scan_db.h"
#include "identity/mdf_block.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_block.h"
#include "identity/radinfo_db.h"
#include "platform/udc/udc_qel_doc.h"
#include "tests/document/image_entries.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scantest {

const CcgBlockID kListBlock(2, 1), kMemberBlock(2, 0);
using Bytes = std::vector<uint8_t>;

inline void RegisterStringsOnce()
{
    static const bool done = [] {
        RegisterMdfStrings();
        RegisterRadInfoStrings();
        RegisterScanStrings();
        return true;
    }();
    (void)done;
}

class ScanDoc : public CudcQelDoc {
public:
    ScanDoc()
    {
        RegisterStringsOnce();
        caps.origCpVer = 1;
        caps.portable = 1;
        caps.ltrCapable = 1;
        caps.displayType = 1;
        caps.maxLtrPers = 15;
        caps.ergoType = 1;
    }
    ~ScanDoc() override
    {
        Am_Object root = GetDatabase();
        if (root.Valid())
            root.Destroy();
        if (&CurrentModelCaps() == &caps)
            SetCurrentModelCaps(nullptr);
        if (&CurrentDocState() == &state)
            SetCurrentDocState(nullptr);
    }

    void MakeContextCurrent() override
    {
        CudcQelDoc::MakeContextCurrent();
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
    }

    CcgCpLayout* CreateCodeplugLayout(const GUID&, signed char version, unsigned char model,
                                      const std::string& name) override
    {
        auto* layout = new CcgCpLayout(version, model, 128 + 2000, new CcgConfigLayout(name, 0, 0, 1), 2);
        auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
        ro->AddBlockLayout(BuildRadInfoBlockLayout(*this, CcgBlockID(0, 0), version, model, 0));
        ro->AddBlockLayout(BuildMdfBlockLayout(*this, CcgBlockID(0, 1), version, model, 0));
        layout->AddReadOnlyRegionLayout(ro);
        auto* rw = new CcgRegionLayout(128, 128 + 2000 - 1, CcgLayoutOptions(0), 0);
        rw->AddBlockLayout(BuildRadInfoTrackBlockLayout(*this, CcgBlockID(1, 0), version, model, 0));
        rw->AddBlockLayout(BuildScanBlockLayout(*this, kListBlock, version, model, 0));
        rw->AddBlockLayout(BuildScanMemBlockLayout(*this, kMemberBlock, version, model, 0));
        layout->AddReadWriteRegionLayout(rw);
        return layout;
    }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model, const std::string& name) override
    {
        return CreateCodeplugLayout(GUID(), static_cast<signed char>(version), model, name);
    }
    int AppGetImageVersion() override
    {
        DecodeModelCaps(*this, caps);
        return caps.origCpVer;
    }
    std::string AppGetBlockName(const CcgBlockID& id) const override
    {
        if (id == kListBlock)
            return "Инф. о списке сканирования";
        if (id == kMemberBlock)
            return "Пункт списка сканирования";
        return "block " + id.ToString();
    }

    Am_Object CreateDatabase(int a, int b) override
    {
        constraintsDone = false;
        RegisterMdfSlotKeys(a, b);
        RegisterRadInfoSlotKeys(a, b);
        RegisterScanSlotKeys(a, b);
        Am_Object root = qelValueHolder.Create("scan");
        root.Add_Part(MDF_PART, DefineMdfDb());
        SetDbRoot(root);
        const Am_Object mdf = root.Get_Part(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(caps.ltrCapable != 0));
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(caps.displayType != 0 ? 2 : 1));
        mdf.Get_Object(MDF_SCAN_PRIORITY).Set(SLOT_LIST_INDEX, Am_Value(priorityCapability));
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        root.Add_Part(SCAN_RECSET, DefineScanDb());
        root.Add_Part(kScanCnvPerPart, MakeCnvPersonalities());
        root.Add_Part(kScanLtrPerPart, MakeLtrPersonalities());
        if (GetQelCallingAppInfo().direction == UDC_NEW)
            SetupConstraints();
        return root;
    }
    void RegisterDbPaths(int, int) override
    {
        AddPathInfo(MDF_PART, 0, 0);
        AddPathInfo(RADINFO_PART, 0, 0);
        AddPathInfo(kScanCnvPerPart, 1, 0);
        AddPathInfo(kScanLtrPerPart, 1, 0);
        AddPathInfo(kScanLtrGroupSet, 1, kScanLtrPerPart);
        AddPathInfo(SCAN_RECSET, 1, 0);
        AddPathInfo(SCAN_MEM_RECSET, 1, SCAN_RECSET);
    }
    void SetupConstraints()
    {
        SetupScanRecRefSyncs();
        SetupScanConstraints();
        constraintsDone = true;
    }
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override
    {
        if (id == CcgBlockID(0, 0))
            return TransferRadInfoBlock(*this, id, layout, direction, b, c, info);
        if (id == CcgBlockID(0, 1))
            return TransferMdfBlock(*this, id, layout, direction, b, c, info);
        if (id == CcgBlockID(1, 0))
            return TransferRadInfoTrackBlock(*this, id, layout, direction, b, c, info);
        if (udcIsUnpackDirection(direction) && !constraintsDone)
            SetupConstraints();
        if (id == kListBlock)
            return TransferScanBlock(*this, id, layout, direction, b, c, info);
        if (id == kMemberBlock)
            return TransferScanMemBlock(*this, id, layout, direction, b, c, info);
        return 0;
    }
    BOOL AppAfterLoad() override
    {
        FixupScanAfterLoad();
        FixupScanMemAfterLoad();
        if (caps.ltrCapable) {
            FixupScanRecRefAfterLoad();
            FixupScanMemRecRefAfterLoad();
        }
        InstallAllGroups();
        return TRUE;
    }
    void InstallAllGroups()
    {
        const CDbRecSet lists(GetDatabase().Get_Part(SCAN_RECSET));
        SetFormulaOnChildRecSetField(lists, lists.GetPrototype(), SCAN_MEM_RECSET, SCAN_MEM_ALL_GROUPS, SLOT_VALUE,
                                     updateSysAllGrpScan);
    }

    void New()
    {
        ASSERT_TRUE(OnNewDocument());
        SetSaveAsVersionIndex(1);
        MakeContextCurrent();
        InstallAllGroups();
    }
    Bytes Pack()
    {
        Bytes image;
        EXPECT_TRUE(PackCodeplug(image));
        return image;
    }
    bool Open(Bytes image) { return OpenFromImage(std::move(image), 1) != FALSE; }

    CDbRecSet Set(Am_Slot_Key key)
    {
        MakeContextCurrent();
        return CDbRecSet(GetDatabase().Get_Part(key));
    }
    Am_Object List(int n) { return Set(SCAN_RECSET).GetRecord(n); }
    Am_Object Member(int list, int n) { return CDbRecSet(List(list).Get_Part(SCAN_MEM_RECSET)).GetRecord(n); }
    Am_Object CnvPer(int n) { return Set(kScanCnvPerPart).GetRecord(n); }
    Am_Object LtrPer(int n) { return Set(kScanLtrPerPart).GetRecord(n); }
    Am_Object Group(int per, int n) { return CDbRecSet(LtrPer(per).Get_Part(kScanLtrGroupSet)).GetRecord(n); }
    Am_Object Mdf()
    {
        MakeContextCurrent();
        return GetDatabase().Get_Part(MDF_PART);
    }

    // Conventional personalities "CNV n"; JX personalities with the given
    // numbers of groups, group g of personality p "JX p.g".
    int cnvCount = 3;
    std::vector<int> ltrGroups = {4, 16, 2};
    int priorityCapability = 3;

    ModelCaps caps;
    TavikDocState state;
    bool constraintsDone = false;

private:
    Am_Object MakeCnvPersonalities() const
    {
        Am_Object per = qelValueHolder.Create("cnv");
        per.Add_Part(kScanCnvPerAlias, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string())));
        const CDbRecSet set = CDbRecSet::Make(1, 30, per);
        set.AddRecordsAtEnd(cnvCount - 1);
        for (int n = 1; n <= cnvCount; ++n)
            set.GetRecord(n).Get_Object(kScanCnvPerAlias).Set(SLOT_VALUE, Am_Value("CNV " + std::to_string(n)));
        return set;
    }
    Am_Object MakeLtrPersonalities() const
    {
        Am_Object group = qelValueHolder.Create("group");
        group.Add_Part(kScanLtrGroupAlias, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string())));
        const CDbRecSet groups = CDbRecSet::Make(1, 16, group);
        Am_Object per = qelValueHolder.Create("ltr");
        per.Add_Part(kScanLtrGroupSet, groups);
        const CDbRecSet set = CDbRecSet::Make(1, 15, per);
        set.InstallChildRecDeletionDependencyBecauseParentIsDeleted(kScanLtrGroupSet);
        set.AddRecordsAtEnd(static_cast<int>(ltrGroups.size()) - 1);
        for (int p = 1; p <= static_cast<int>(ltrGroups.size()); ++p) {
            const CDbRecSet g(set.GetRecord(p).Get_Part(kScanLtrGroupSet));
            g.AddRecordsAtEnd(ltrGroups[p - 1] - 1);
            for (int n = 1; n <= ltrGroups[p - 1]; ++n)
                g.GetRecord(n).Get_Object(kScanLtrGroupAlias)
                    .Set(SLOT_VALUE, Am_Value("JX " + std::to_string(p) + "." + std::to_string(n)));
        }
        return set;
    }
};

// Field access.
inline Am_Value Value(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_VALUE); }
inline std::string Text(const Am_Object& record, Am_Slot_Key key) { return Value(record, key).AsString(); }
inline int Index(const Am_Object& record, Am_Slot_Key key)
{
    return record.Get_Object(key).Get(SLOT_LIST_INDEX).AsInt();
}
inline bool Applies(const Am_Object& record, Am_Slot_Key key)
{
    return record.Get_Object(key).Get(SLOT_APPLICABLE).AsBool();
}
inline void SetIndex(const Am_Object& record, Am_Slot_Key key, int index)
{
    record.Get_Object(key).Set(SLOT_LIST_INDEX, index);
}
inline void SetValue(const Am_Object& record, Am_Slot_Key key, const Am_Value& value)
{
    record.Get_Object(key).Set(SLOT_VALUE, value);
}
// Chooses a text of a list field (false when it is not among the choices).
inline bool Choose(const Am_Object& record, Am_Slot_Key key, const std::string& text)
{
    const CDbListInfo list(record.Get_Object(key));
    const int i = list.GetIndexForValue(Am_Value(text));
    return i > 0 && list.SetIndex(i);
}

// The raw entries of a block of an image, row by row.
using imagetest::Rows;
using imagetest::Entries;

// The image with the entries of one block changed by `edit` (row and entry
// from 1), or with its rows replaced.
inline Bytes EditEntries(ScanDoc& doc, const Bytes& image, const CcgBlockID& target,
                         const std::function<void(unsigned row, unsigned entry, std::string& raw)>& edit,
                         const Rows* replacement = nullptr)
{
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    EXPECT_TRUE(up.UnpackImage(*layout, error)) << error;
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    for (const CcgBlockID id : {CcgBlockID(0, 0), CcgBlockID(0, 1), CcgBlockID(1, 0), kListBlock, kMemberBlock}) {
        const CcgUpStdBlock* block = up.GetUnpackedBlock(id);
        if (!block)
            continue;
        auto packed = std::make_unique<CcgPackedBlock>(*layout->GetBlockLayout(id));
        if (replacement && id == target) {
            for (const std::vector<std::string>& row : *replacement) {
                if (block->GetDim() == BLOCK_DIM_TWO) {
                    packed->AddRow();
                    for (const std::string& raw : row)
                        EXPECT_TRUE(packed->AddRowEntry(&raw));
                } else {
                    for (const std::string& raw : row)
                        packed->AddEntry(&raw);
                }
            }
        } else if (block->GetDim() == BLOCK_DIM_TWO) {
            for (size_t r = 0; r < block->GetNumRows(); ++r) {
                packed->AddRow();
                for (size_t j = 0; j < block->GetRowEntryCount(r); ++j) {
                    std::string raw = block->GetRowEntry(r, j)->GetRawBytes();
                    if (id == target)
                        edit(static_cast<unsigned>(r + 1), static_cast<unsigned>(j + 1), raw);
                    EXPECT_TRUE(packed->AddRowEntry(&raw));
                }
            }
        } else {
            for (size_t i = 0; i < block->GetNumEntries(); ++i) {
                std::string raw = block->GetEntry(i)->GetRawBytes();
                if (id == target)
                    edit(static_cast<unsigned>(i + 1), 1, raw);
                packed->AddEntry(&raw);
            }
        }
        blocks[id] = std::move(packed);
    }
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, block] : blocks)
        view[id] = block.get();
    Bytes out;
    EXPECT_TRUE(cgBuildImage(*layout, view, out, error)) << error;
    return out;
}

inline unsigned Byte(const std::string& raw, size_t at) { return static_cast<uint8_t>(raw[at]); }
// Bits msb .. msb - width + 1 of a byte of an entry.
inline unsigned Bits(const std::string& raw, size_t at, unsigned msb, unsigned width)
{
    return (Byte(raw, at) >> (msb + 1 - width)) & ((1u << width) - 1);
}
inline void PutBits(std::string& raw, size_t at, unsigned msb, unsigned width, unsigned v)
{
    const unsigned shift = msb + 1 - width;
    const unsigned mask = ((1u << width) - 1) << shift;
    raw[at] = static_cast<char>((Byte(raw, at) & ~mask) | ((v << shift) & mask));
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override { doc = std::make_unique<ScanDoc>(); }
    void TearDown() override { doc.reset(); }
    // A new codeplug with `lists` scan lists.
    void New(int lists = 2)
    {
        doc->New();
        if (lists > 1) {
            ASSERT_TRUE(doc->Set(SCAN_RECSET).AddRecordsAtEnd(lists - 1));
        }
    }
    // The document opened again from the image (a new document object).
    void Reopen(const Bytes& image)
    {
        doc = std::make_unique<ScanDoc>();
        ASSERT_TRUE(doc->Open(image));
        doc->MakeContextCurrent();
    }

    std::unique_ptr<ScanDoc> doc;
    win::ScopedRecordingMessageBoxes boxes;
};

} // namespace scantest
