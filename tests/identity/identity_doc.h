// Test fixture: a converter document that holds only the identity parts
// (model properties 4300 and radio information 6301) and lays out only the
// identity blocks (0,0), (0,1) and (1,0), transferring them through the
// identity transfers. It packs to an image and opens an image through the
// framework's roads, with a capability record of its own. The converter
// documents of the feature tests (conventional personalities, scan lists,
// JX) are this one with their parts and blocks added.
#pragma once

#include "common/doc_state.h"
#include "identity/block_xfer.h"
#include "identity/mdf_block.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_block.h"
#include "identity/radinfo_db.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace identity_test {

inline void RegisterIdentityStringsOnce()
{
    static const bool done = [] {
        RegisterMdfStrings();
        RegisterRadInfoStrings();
        return true;
    }();
    (void)done;
}

// The identity texts and, once, those of a feature.
template <void (*RegisterFeatureStrings)()>
void RegisterStringsOnce()
{
    RegisterIdentityStringsOnce();
    static const bool done = (RegisterFeatureStrings(), true);
    (void)done;
}

class IdentityDoc : public CudcQelDoc {
public:
    // `readWriteSize`: the bytes of the read-write region the layout has room for.
    explicit IdentityDoc(int readWriteSize = 1000) : readWriteSize_(readWriteSize)
    {
        RegisterIdentityStringsOnce();
        caps.origCpVer = 1;
        caps.portable = 1;
    }
    ~IdentityDoc() override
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
        auto* layout =
            new CcgCpLayout(version, model, 128 + readWriteSize_, new CcgConfigLayout(name, 0, 0, 1), 2);
        auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
        ro->AddBlockLayout(BuildRadInfoBlockLayout(*this, CcgBlockID(0, 0), version, model, 0));
        ro->AddBlockLayout(BuildMdfBlockLayout(*this, CcgBlockID(0, 1), version, model, 0));
        layout->AddReadOnlyRegionLayout(ro);
        auto* rw = new CcgRegionLayout(128, 128 + readWriteSize_ - 1, CcgLayoutOptions(0), 0);
        rw->AddBlockLayout(BuildRadInfoTrackBlockLayout(*this, CcgBlockID(1, 0), version, model, 0));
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
    std::string AppGetBlockName(const CcgBlockID& id) const override { return "block " + id.ToString(); }

    Am_Object CreateDatabase(int a, int b) override
    {
        RegisterMdfSlotKeys(a, b);
        RegisterRadInfoSlotKeys(a, b);
        Am_Object root = qelValueHolder.Create("identity");
        root.Add_Part(MDF_PART, DefineMdfDb());
        root.Add_Part(RADINFO_PART, DefineRadInfoDb());
        SetDbRoot(root);
        return root;
    }
    void RegisterDbPaths(int, int) override
    {
        AddPathInfo(MDF_PART, 0, 0);
        AddPathInfo(RADINFO_PART, 0, 0);
    }
    static bool IsIdentityBlock(const CcgBlockID& id)
    {
        return id == CcgBlockID(0, 0) || id == CcgBlockID(0, 1) || id == CcgBlockID(1, 0);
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
        return 0;
    }

    // The new codeplug's database and an image packed from it.
    void New()
    {
        caps.origCpVer = static_cast<std::uint8_t>(version);
        ASSERT_TRUE(OnNewDocument());
        SetSaveAsVersionIndex(static_cast<unsigned char>(version));
    }
    std::vector<uint8_t> Pack()
    {
        std::vector<uint8_t> image;
        EXPECT_TRUE(PackCodeplug(image));
        return image;
    }
    bool Open(std::vector<uint8_t> image) { return OpenFromImage(std::move(image), 1) != FALSE; }

    Am_Object Field(Am_Slot_Key part, Am_Slot_Key key)
    {
        MakeContextCurrent();
        return GetDatabase().Get_Part(part).Get_Object(key);
    }
    Am_Value Value(Am_Slot_Key part, Am_Slot_Key key) { return Field(part, key).Get(SLOT_VALUE); }
    int Index(Am_Slot_Key part, Am_Slot_Key key) { return Field(part, key).Get(SLOT_LIST_INDEX).AsInt(); }

    int version = 1;
    ModelCaps caps;
    TavikDocState state;

private:
    int readWriteSize_;
};

// A converter document of a feature test: the identity document with the
// feature's parts and blocks added. It lays out the feature's blocks after
// the identity ones, and runs the feature's set-ups the way the codeplug
// document does: for a new codeplug as its database is built, for an opened
// one once its identity blocks are in.
class FeatureDoc : public IdentityDoc {
public:
    using IdentityDoc::IdentityDoc;

    // A block of the feature: its layout (when laidOut) and its transfer.
    struct Block {
        CcgBlockID id;
        std::string name;
        BlockLayoutFn layout;
        BlockTransferFn transfer;
        bool laidOut = true;
    };

    CcgCpLayout* CreateCodeplugLayout(const GUID& guid, signed char version, unsigned char model,
                                      const std::string& name) override
    {
        CcgCpLayout* layout = IdentityDoc::CreateCodeplugLayout(guid, version, model, name);
        auto* rw = const_cast<CcgRegionLayout*>(layout->GetReadWriteRegion());
        for (const Block& block : FeatureBlocks())
            if (block.laidOut)
                rw->AddBlockLayout(block.layout(*this, block.id, version, model, 0));
        return layout;
    }
    std::string AppGetBlockName(const CcgBlockID& id) const override
    {
        for (const Block& block : FeatureBlocks())
            if (block.id == id)
                return block.name;
        return IdentityDoc::AppGetBlockName(id);
    }
    Am_Object CreateDatabase(int a, int b) override
    {
        constraintsDone = false;
        RegisterFeatureSlotKeys(a, b);
        Am_Object root = IdentityDoc::CreateDatabase(a, b);
        AddFeatureParts(root);
        if (GetQelCallingAppInfo().direction == UDC_NEW)
            SetupConstraints();
        return root;
    }
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override
    {
        if (IsIdentityBlock(id))
            return IdentityDoc::TransferBlock(id, layout, direction, b, c, info);
        if (udcIsUnpackDirection(direction) && !constraintsDone)
            SetupConstraints();
        for (const Block& block : FeatureBlocks())
            if (block.id == id)
                return block.transfer(*this, id, layout, direction, b, c, info);
        return 0;
    }
    void SetupConstraints()
    {
        SetupFeatureConstraints();
        constraintsDone = true;
    }

    CDbRecSet Set(Am_Slot_Key key)
    {
        MakeContextCurrent();
        return CDbRecSet(GetDatabase().Get_Part(key));
    }

    bool constraintsDone = false;

protected:
    virtual std::vector<Block> FeatureBlocks() const = 0;
    virtual void RegisterFeatureSlotKeys(int a, int b) = 0;
    // Adds the feature's parts to the identity root.
    virtual void AddFeatureParts(const Am_Object& root) = 0;
    virtual void SetupFeatureConstraints() = 0;
};

// Fields of a record (or of a part), by key.
namespace fields {
inline Am_Value Value(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_VALUE); }
inline int Index(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_LIST_INDEX).AsInt(); }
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
} // namespace fields

// The bytes of the model-properties entry of an image (at 91).
inline std::vector<uint8_t> MdfBytes(const std::vector<uint8_t>& image, size_t n)
{
    return std::vector<uint8_t>(image.begin() + 91, image.begin() + 91 + static_cast<long>(n));
}

// Rewrites bytes of the read-only region and makes its checksum right again.
inline void PatchRo(std::vector<uint8_t>& image, size_t offset, uint8_t value)
{
    image[offset] = value;
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < 128; ++i)
        sum += image[i];
    image[127] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

} // namespace identity_test
