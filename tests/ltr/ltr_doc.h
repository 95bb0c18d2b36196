// Test fixture: a converter document with the identity parts (model
// properties 4300, radio information 6301) and the JX trunking data (the
// personalities 5100 with their group aliases 5155, the universal-ID lists
// 5200 with their aliases 5211, the sites 5300). It lays out the identity
// blocks and blocks (5,3) to (5,6), runs the JX set-ups the way the codeplug
// document does (a new codeplug at once, an opened one after its identity
// blocks), packs to an image and opens one, with a capability record of its
// own.
#pragma once

#include "common/doc_state.h"
#include "common/freq_range.h"
#include "common/xfer_text.h"
#include "identity/mdf_block.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_block.h"
#include "identity/radinfo_db.h"
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"
#include "platform/udc/udc_qel_doc.h"
#include "tests/document/image_entries.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ltrtest {

inline void RegisterStringsOnce()
{
    static const bool done = [] {
        RegisterMdfStrings();
        RegisterRadInfoStrings();
        RegisterLtrStrings();
        return true;
    }();
    (void)done;
}

const CcgBlockID kUnivIdBlock(5, 3), kUnivIdAliasBlock(5, 4), kRptrBlock(5, 5), kSystemBlock(5, 6);
const CcgBlockID kLtrPerBlock(5, 0), kLtrGroupBlock(5, 1), kLtrGroupAliasBlock(5, 2);

class LtrDoc : public CudcQelDoc {
public:
    LtrDoc()
    {
        RegisterStringsOnce();
        caps.origCpVer = 1;
        caps.portable = 1;
        caps.maxLtrPers = 15;
        caps.displayType = 1;
        caps.ergoType = 1;
    }
    ~LtrDoc() override
    {
        Am_Object root = GetDatabase();
        if (root.Valid())
            root.Destroy();
        if (&CurrentModelCaps() == &caps)
            SetCurrentModelCaps(nullptr);
        if (&CurrentDocState() == &state)
            SetCurrentDocState(nullptr);
        if (&CurrentFrequencyBandLimits() == &limits)
            SetCurrentFrequencyBandLimits(nullptr);
    }

    void MakeContextCurrent() override
    {
        CudcQelDoc::MakeContextCurrent();
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
        SetCurrentFrequencyBandLimits(&limits);
    }

    CcgCpLayout* CreateCodeplugLayout(const GUID&, signed char version, unsigned char model,
                                      const std::string& name) override
    {
        auto* layout = new CcgCpLayout(version, model, 128 + 8000, new CcgConfigLayout(name, 0, 0, 1), 2);
        auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
        ro->AddBlockLayout(BuildRadInfoBlockLayout(*this, CcgBlockID(0, 0), version, model, 0));
        ro->AddBlockLayout(BuildMdfBlockLayout(*this, CcgBlockID(0, 1), version, model, 0));
        layout->AddReadOnlyRegionLayout(ro);
        auto* rw = new CcgRegionLayout(128, 128 + 8000 - 1, CcgLayoutOptions(0), 0);
        rw->AddBlockLayout(BuildRadInfoTrackBlockLayout(*this, CcgBlockID(1, 0), version, model, 0));
        if (withPersonalities) {
            rw->AddBlockLayout(BuildLTRPerBlockLayout(*this, kLtrPerBlock, version, model, 0));
            rw->AddBlockLayout(BuildLTRPerGroupBlockLayout(*this, kLtrGroupBlock, version, model, 0));
        }
        rw->AddBlockLayout(BuildLTRUnivIDBlockLayout(*this, kUnivIdBlock, version, model, 0));
        rw->AddBlockLayout(BuildLTRUnivIDAliasBlockLayout(*this, kUnivIdAliasBlock, version, model, 0));
        rw->AddBlockLayout(BuildLTRSiteRptrBlockLayout(*this, kRptrBlock, version, model, 0));
        rw->AddBlockLayout(BuildLTRSiteSystemBlockLayout(*this, kSystemBlock, version, model, 0));
        if (withPersonalities && ModelHasDisplay())
            rw->AddBlockLayout(BuildLTRPerGroupAliasBlockLayout(*this, kLtrGroupAliasBlock, version, model, 0));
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
        if (id == kUnivIdBlock)
            return LtrString(IDS_LTRUNIVID_BLOCK);
        if (id == kUnivIdAliasBlock)
            return LtrString(IDS_LTRUNIVID_ALIAS_BLOCK);
        if (id == kRptrBlock)
            return LtrString(IDS_LTRSITE_RPTR_BLOCK);
        if (id == kSystemBlock)
            return LtrString(IDS_LTRSITE_SYSTEM_BLOCK);
        if (id == kLtrPerBlock)
            return LtrString(IDS_LTRPER_BLOCK);
        if (id == kLtrGroupBlock)
            return LtrString(IDS_LTRGRP_BLOCK);
        if (id == kLtrGroupAliasBlock)
            return LtrString(IDS_LTRGRP_ALIAS_BLOCK);
        return "block " + id.ToString();
    }

    Am_Object CreateDatabase(int a, int b) override
    {
        constraintsDone = false;
        RegisterMdfSlotKeys(a, b);
        RegisterRadInfoSlotKeys(a, b);
        RegisterLTRPerSlotKeys(a, b);
        RegisterLTRPerGroupAliasSlotKeys(a, b);
        RegisterLTRUnivIDSlotKeys(a, b);
        RegisterLTRUnivIDAliasSlotKeys(a, b);
        RegisterLTRSiteSlotKeys(a, b);
        Am_Object root = qelValueHolder.Create("ltr");
        root.Add_Part(MDF_PART, DefineMdfDb());
        SetDbRoot(root);
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        if (radInfoEdit)
            radInfoEdit(root.Get_Part(RADINFO_PART));
        root.Add_Part(LTRSITE_RECSET, DefineLTRSiteDb());
        root.Add_Part(LTRUNIVID_ALIAS_RECSET, DefineLTRUnivIDAliasDb());
        root.Add_Part(LTRUNIVID_RECSET, DefineLTRUnivIDDb());
        root.Add_Part(LTRPER_GROUP_ALIAS_RECSET, DefineLTRPerGroupAliasDb());
        root.Add_Part(LTRPER_RECSET, DefineLTRPerDb());
        if (GetQelCallingAppInfo().direction == UDC_NEW)
            SetupConstraints();
        return root;
    }
    void RegisterDbPaths(int, int) override
    {
        AddPathInfo(MDF_PART, 0, 0);
        AddPathInfo(RADINFO_PART, 0, 0);
        AddPathInfo(LTRPER_RECSET, 1, 0);
        AddPathInfo(LTRPER_GROUP_RECSET, 1, LTRPER_RECSET);
        AddPathInfo(LTRPER_GROUP_ALIAS_RECSET, 1, 0);
        AddPathInfo(LTRUNIVID_RECSET, 1, 0);
        AddPathInfo(LTRUNIVID_ITEM_RECSET, 1, LTRUNIVID_RECSET);
        AddPathInfo(LTRUNIVID_ALIAS_RECSET, 1, 0);
        AddPathInfo(LTRSITE_RECSET, 1, 0);
        AddPathInfo(LTRSITE_RPTR_RECSET, 1, LTRSITE_RECSET);
    }
    void SetupConstraints()
    {
        SetupLTRSiteRanges();
        SetupLTRSiteConstraints();
        SetupLTRUnivIDConstraints();
        if (withPersonalities) {
            SetupLTRPerRecRefSyncs();
            SetupLTRPerConstraints();
            if (caps.borvikCapable) {
                SetupLTRPerBorvikZuvConstraints();
                SetupLTRPerBorvikPhoneConstraints();
                SetupLTRPerBorvikScanConstraints();
                SetupLTRPerBorvikDummyConstraints();
            }
        }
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
        // The JX set-ups run once the identity blocks are in.
        if (udcIsUnpackDirection(direction) && !constraintsDone)
            SetupConstraints();
        if (id == kUnivIdBlock)
            return TransferLTRUnivIDBlock(*this, id, layout, direction, b, c, info);
        if (id == kUnivIdAliasBlock)
            return TransferLTRUnivIDAliasBlock(*this, id, layout, direction, b, c, info);
        if (id == kRptrBlock)
            return TransferLTRSiteRptrBlock(*this, id, layout, direction, b, c, info);
        if (id == kSystemBlock)
            return TransferLTRSiteSystemBlock(*this, id, layout, direction, b, c, info);
        if (id == kLtrPerBlock)
            return TransferLTRPerBlock(*this, id, layout, direction, b, c, info);
        if (id == kLtrGroupBlock)
            return TransferLTRPerGroupBlock(*this, id, layout, direction, b, c, info);
        if (id == kLtrGroupAliasBlock)
            return TransferLTRPerGroupAliasBlock(*this, id, layout, direction, b, c, info);
        return 0;
    }
    BOOL AppAfterLoad() override
    {
        CopyFlatAliasesToChildRecs(LTRUNIVID_RECSET, LTRUNIVID_ITEM_RECSET, LTRUNIVID_ALIAS, LTRUNIVID_ALIAS_RECSET,
                                   LTRUNIVID_ALIAS_CP);
        if (withPersonalities) {
            CopyFlatAliasesToChildRecs(LTRPER_RECSET, LTRPER_GROUP_RECSET, LTRGRP_ALIAS, LTRPER_GROUP_ALIAS_RECSET,
                                       LTRGRP_ALIAS_CP);
            FixupLTRPerRefsAfterLoad();
        }
        return TRUE;
    }

    // A new codeplug (the radio information changed by radInfoEdit first).
    void New()
    {
        ASSERT_TRUE(OnNewDocument());
        SetSaveAsVersionIndex(1);
    }
    std::vector<uint8_t> Pack()
    {
        std::vector<uint8_t> image;
        EXPECT_TRUE(PackCodeplug(image));
        return image;
    }
    bool Open(std::vector<uint8_t> image) { return OpenFromImage(std::move(image), 1) != FALSE; }

    CDbRecSet Set(Am_Slot_Key key)
    {
        MakeContextCurrent();
        return CDbRecSet(GetDatabase().Get_Part(key));
    }
    Am_Object Site(int n) { return Set(LTRSITE_RECSET).GetRecord(n); }
    Am_Object Repeater(int site, int n) { return CDbRecSet(Site(site).Get_Part(LTRSITE_RPTR_RECSET)).GetRecord(n); }
    Am_Object Personality(int n) { return Set(LTRPER_RECSET).GetRecord(n); }
    Am_Object Group(int per, int n) { return CDbRecSet(Personality(per).Get_Part(LTRPER_GROUP_RECSET)).GetRecord(n); }
    Am_Object UnivId(int list, int n)
    {
        return CDbRecSet(Set(LTRUNIVID_RECSET).GetRecord(list).Get_Part(LTRUNIVID_ITEM_RECSET)).GetRecord(n);
    }
    Am_Object RadInfo()
    {
        MakeContextCurrent();
        return GetDatabase().Get_Part(RADINFO_PART);
    }

    ModelCaps caps;
    TavikDocState state;
    FrequencyBandLimits limits;
    std::function<void(const Am_Object& radInfo)> radInfoEdit;
    bool constraintsDone = false;
    // Blocks (5,0)-(5,2) and the JX personality set-ups as well.
    bool withPersonalities = false;
};

// A document with the JX personalities and their blocks.
class LtrPerDoc : public LtrDoc {
public:
    LtrPerDoc() { withPersonalities = true; }
};

// Field access.
inline Am_Value Value(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_VALUE); }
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

// The radio information of a band: index, base and limits (MHz).
inline std::function<void(const Am_Object&)> Band(int band, double base, double lower, double upper)
{
    return [=](const Am_Object& info) {
        info.Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, band);
        info.Get_Object(RADINFO_BASE_FREQ).Set(SLOT_VALUE, base);
        info.Get_Object(RADINFO_LOWER_LIMIT).Set(SLOT_VALUE, lower);
        info.Get_Object(RADINFO_UPPER_LIMIT).Set(SLOT_VALUE, upper);
    };
}

// Options of the main frame for the life of the object.
class ScopedOptions {
public:
    ScopedOptions(const char* txBoRx, const char* offset)
    {
        CUiMFrmWnd::SaveOptionValue("TX_BO_RX", txBoRx);
        CUiMFrmWnd::SaveOptionValue("TX_FREQ_OFF", offset);
    }
    ~ScopedOptions() { CUiMFrmWnd::ResetOptions(); }
};

using Bytes = std::vector<uint8_t>;
// The raw entries of a block of an image, row by row.
using imagetest::Rows;
using imagetest::Entries;

// The image with the raw entries of one block changed by `edit` (row and
// entry numbers from 1), built again as the layout library places blocks.
// The image with the rows of one block replaced (rows from another image of
// the same layout).
inline Bytes EditEntries(LtrDoc& doc, const Bytes& image, const CcgBlockID& target,
                         const std::function<void(unsigned row, unsigned entry, std::string& raw)>& edit,
                         const Rows* replacement = nullptr)
{
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    EXPECT_TRUE(up.UnpackImage(*layout, error)) << error;
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    for (const CcgBlockID id : {CcgBlockID(0, 0), CcgBlockID(0, 1), CcgBlockID(1, 0), kLtrPerBlock, kLtrGroupBlock,
                                kUnivIdBlock, kUnivIdAliasBlock, kRptrBlock, kSystemBlock, kLtrGroupAliasBlock}) {
        const CcgUpStdBlock* block = up.GetUnpackedBlock(id);
        if (!block)
            continue;
        auto packed = std::make_unique<CcgPackedBlock>(*layout->GetBlockLayout(id));
        if (replacement && id == target) {
            for (const std::vector<std::string>& row : *replacement) {
                packed->AddRow();
                for (const std::string& raw : row)
                    EXPECT_TRUE(packed->AddRowEntry(&raw));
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

inline unsigned Word(const std::string& raw, size_t at)
{
    return static_cast<uint8_t>(raw[at]) * 256u + static_cast<uint8_t>(raw[at + 1]);
}
inline void PutWord(std::string& raw, size_t at, unsigned v)
{
    raw[at] = static_cast<char>(v >> 8);
    raw[at + 1] = static_cast<char>(v & 0xFF);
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

} // namespace ltrtest
