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
#include "identity/mdf_db.h"
#include "platform/win/msgbox.h"
#include "tests/document/image_entries.h"
#include "tests/identity/identity_doc.h"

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

class ScanDoc : public identity_test::IdentityDoc {
public:
    ScanDoc() : IdentityDoc(2000)
    {
        RegisterStringsOnce();
        caps.ltrCapable = 1;
        caps.displayType = 1;
        caps.maxLtrPers = 15;
        caps.ergoType = 1;
    }

    CcgCpLayout* CreateCodeplugLayout(const GUID& guid, signed char version, unsigned char model,
                                      const std::string& name) override
    {
        CcgCpLayout* layout = IdentityDoc::CreateCodeplugLayout(guid, version, model, name);
        auto* rw = const_cast<CcgRegionLayout*>(layout->GetReadWriteRegion());
        rw->AddBlockLayout(BuildScanBlockLayout(*this, kListBlock, version, model, 0));
        rw->AddBlockLayout(BuildScanMemBlockLayout(*this, kMemberBlock, version, model, 0));
        return layout;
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
        RegisterScanSlotKeys(a, b);
        Am_Object root = IdentityDoc::CreateDatabase(a, b);
        const Am_Object mdf = root.Get_Part(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(caps.ltrCapable != 0));
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(caps.displayType != 0 ? 2 : 1));
        mdf.Get_Object(MDF_SCAN_PRIORITY).Set(SLOT_LIST_INDEX, Am_Value(priorityCapability));
        root.Add_Part(SCAN_RECSET, DefineScanDb());
        root.Add_Part(kScanCnvPerPart, MakeCnvPersonalities());
        root.Add_Part(kScanLtrPerPart, MakeLtrPersonalities());
        if (GetQelCallingAppInfo().direction == UDC_NEW)
            SetupConstraints();
        return root;
    }
    void RegisterDbPaths(int a, int b) override
    {
        IdentityDoc::RegisterDbPaths(a, b);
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
        if (IsIdentityBlock(id))
            return IdentityDoc::TransferBlock(id, layout, direction, b, c, info);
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
        IdentityDoc::New();
        MakeContextCurrent();
        InstallAllGroups();
    }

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
using identity_test::fields::Applies;
using identity_test::fields::Index;
using identity_test::fields::SetIndex;
using identity_test::fields::SetValue;
using identity_test::fields::Value;
inline std::string Text(const Am_Object& record, Am_Slot_Key key) { return Value(record, key).AsString(); }
// Chooses a text of a list field (false when it is not among the choices).
inline bool Choose(const Am_Object& record, Am_Slot_Key key, const std::string& text)
{
    const CDbListInfo list(record.Get_Object(key));
    const int i = list.GetIndexForValue(Am_Value(text));
    return i > 0 && list.SetIndex(i);
}

// The raw entries of a block of an image, row by row; an image built again
// with one block's entries changed; bits of a raw entry.
using imagetest::Bits;
using imagetest::Byte;
using imagetest::EditEntries;
using imagetest::Entries;
using imagetest::PutBits;
using imagetest::Rows;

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
