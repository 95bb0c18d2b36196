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

inline void RegisterStringsOnce() { identity_test::RegisterStringsOnce<RegisterScanStrings>(); }

class ScanDoc : public identity_test::FeatureDoc {
public:
    ScanDoc() : FeatureDoc(2000)
    {
        RegisterStringsOnce();
        caps.ltrCapable = 1;
        caps.displayType = 1;
        caps.maxLtrPers = 15;
        caps.ergoType = 1;
    }

    std::vector<Block> FeatureBlocks() const override
    {
        return {{kListBlock, "Инф. о списке сканирования", BuildScanBlockLayout, TransferScanBlock},
                {kMemberBlock, "Пункт списка сканирования", BuildScanMemBlockLayout, TransferScanMemBlock}};
    }
    void RegisterFeatureSlotKeys(int a, int b) override { RegisterScanSlotKeys(a, b); }
    void AddFeatureParts(const Am_Object& root) override
    {
        const Am_Object mdf = root.Get_Part(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, Am_Value(caps.ltrCapable != 0));
        mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(caps.displayType != 0 ? 2 : 1));
        mdf.Get_Object(MDF_SCAN_PRIORITY).Set(SLOT_LIST_INDEX, Am_Value(priorityCapability));
        root.Add_Part(SCAN_RECSET, DefineScanDb());
        root.Add_Part(kScanCnvPerPart, MakeCnvPersonalities());
        root.Add_Part(kScanLtrPerPart, MakeLtrPersonalities());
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
    void SetupFeatureConstraints() override
    {
        SetupScanRecRefSyncs();
        SetupScanConstraints();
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
using namespace identity_test::fields;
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
using namespace imagetest;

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
