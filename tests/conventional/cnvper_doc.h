// Test fixture: a converter document of the identity blocks and of the
// conventional personalities' blocks (6,0) and (6,1), with the personalities'
// constraint set-up after the identity blocks and their after-load steps, as
// the codeplug document runs them.
#pragma once

#include "../identity/identity_doc.h"

#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "conventional/conventional.h"

namespace cnvper_test {

// Lets tests pack and load the two personality blocks in a document that also carries the identity
// blocks. The layout, the database and the transfers each extend what IdentityDoc provides. A new
// codeplug gets its constraints as soon as its database exists; otherwise they wait for the first
// transfer of either personality block. The after-load step then repairs the system lists and, on
// mobiles, the personalities.
const CcgBlockID kPerBlock(6, 0);
const CcgBlockID kAliasBlock(6, 1);

class CnvPerDoc : public identity_test::IdentityDoc {
public:
    CcgCpLayout* CreateCodeplugLayout(const GUID& model, signed char version, unsigned char index,
                                      const std::string& name) override
    {
        // The base builds the layout and its read-write region first; both personality blocks are
        // added to that region. The caller owns the result.
        CcgCpLayout* layout = IdentityDoc::CreateCodeplugLayout(model, version, index, name);
        auto* rw = const_cast<CcgRegionLayout*>(layout->GetReadWriteRegion());
        rw->AddBlockLayout(BuildCnvPerBlockLayout(*this, kPerBlock, version, index, 0));
        rw->AddBlockLayout(BuildCnvPerAliasBlockLayout(*this, kAliasBlock, version, index, 0));
        return layout;
    }
    Am_Object CreateDatabase(int a, int b) override
    {
        Am_Object root = IdentityDoc::CreateDatabase(a, b);
        RegisterCnvPerSlotKeys(0, 0);
        root.Add_Part(CNVPER_RECSET, DefineCnvPerDb());
        if (extra)
            extra(root);
        // The flag belongs to one database: left true from an earlier one, it would keep the new
        // database from getting its constraints.
        setUp = false;
        if (GetQelCallingAppInfo().direction == UDC_NEW)
            SetUp();
        return root;
    }
    void RegisterDbPaths(int a, int b) override
    {
        IdentityDoc::RegisterDbPaths(a, b);
        AddPathInfo(CNVPER_RECSET, 1, 0);
    }
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override
    {
        if (id == kPerBlock || id == kAliasBlock) {
            // When loading, this delay lets identity blocks transferred earlier settle
            // caps.portable, which SetUp tests.
            if (!setUp)
                SetUp();
            const int result = id == kPerBlock ? TransferCnvPerBlock(*this, id, layout, direction, b, c, info)
                                               : TransferCnvPerAliasBlock(*this, id, layout, direction, b, c, info);
            // A global, so it is cleared after either block, whatever the result, and does not
            // carry over to the next transfer or document.
            g_bAliasConversionActive = 0;
            return result;
        }
        return IdentityDoc::TransferBlock(id, layout, direction, b, c, info);
    }
    BOOL AppAfterLoad() override
    {
        FixupHssSysListsAfterLoad(CNVPER_RECSET, 4227, 4228, 4229, 4230, 4302);
        if (caps.portable == 0)
            FixupCnvPerAfterLoad();
        return TRUE;
    }

    CDbRecSet Set()
    {
        // Tests keep two documents alive at once, so each access switches to this document's
        // context first.
        MakeContextCurrent();
        return CDbRecSet(GetDatabase().Get_Part(CNVPER_RECSET));
    }
    Am_Object Per(int n, Am_Slot_Key key) { return Set().GetRecord(n).Get_Object(key); }

    // Parts added to the database before the set-up (stand-ins of other features).
    std::function<void(Am_Object&)> extra;

private:
    void SetUp()
    {
        // Set before the work starts, so that later transfers skip it.
        setUp = true;
        SetupCnvPerRecRefSyncs();
        SetupCnvPerConstraints();
        if (caps.portable == 0)
            SetupCnvPerRecRefIndex();
    }
    bool setUp = false;
};

// The bytes of one block of an image.
inline std::vector<uint8_t> BlockBytes(const std::vector<uint8_t>& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    // A failed load is reported, but the function goes on to the lookup.
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    std::vector<uint8_t> bytes;
    up.GetBlockBytes(id, bytes);
    return bytes;
}

} // namespace cnvper_test
