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
#include "identity/mdf_db.h"
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/msgbox.h"
#include "tests/document/image_entries.h"
#include "tests/identity/identity_doc.h"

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

class LtrDoc : public identity_test::IdentityDoc {
public:
    LtrDoc() : IdentityDoc(8000)
    {
        RegisterStringsOnce();
        caps.maxLtrPers = 15;
        caps.displayType = 1;
        caps.ergoType = 1;
    }
    ~LtrDoc() override
    {
        if (&CurrentFrequencyBandLimits() == &limits)
            SetCurrentFrequencyBandLimits(nullptr);
    }

    void MakeContextCurrent() override
    {
        IdentityDoc::MakeContextCurrent();
        SetCurrentFrequencyBandLimits(&limits);
    }

    CcgCpLayout* CreateCodeplugLayout(const GUID& guid, signed char version, unsigned char model,
                                      const std::string& name) override
    {
        CcgCpLayout* layout = IdentityDoc::CreateCodeplugLayout(guid, version, model, name);
        auto* rw = const_cast<CcgRegionLayout*>(layout->GetReadWriteRegion());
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
        return layout;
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
        RegisterLTRPerSlotKeys(a, b);
        RegisterLTRPerGroupAliasSlotKeys(a, b);
        RegisterLTRUnivIDSlotKeys(a, b);
        RegisterLTRUnivIDAliasSlotKeys(a, b);
        RegisterLTRSiteSlotKeys(a, b);
        Am_Object root = IdentityDoc::CreateDatabase(a, b);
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
    void RegisterDbPaths(int a, int b) override
    {
        IdentityDoc::RegisterDbPaths(a, b);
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
        if (IsIdentityBlock(id))
            return IdentityDoc::TransferBlock(id, layout, direction, b, c, info);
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

    FrequencyBandLimits limits;
    // Changes the radio information as the database is built.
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
using identity_test::fields::Applies;
using identity_test::fields::Index;
using identity_test::fields::SetIndex;
using identity_test::fields::SetValue;
using identity_test::fields::Value;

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
// The raw entries of a block of an image, row by row; an image built again
// with one block's entries changed; bits of a raw entry.
using imagetest::Bits;
using imagetest::Byte;
using imagetest::EditEntries;
using imagetest::Entries;
using imagetest::PutBits;
using imagetest::Rows;

inline unsigned Word(const std::string& raw, size_t at)
{
    return static_cast<uint8_t>(raw[at]) * 256u + static_cast<uint8_t>(raw[at + 1]);
}
inline void PutWord(std::string& raw, size_t at, unsigned v)
{
    raw[at] = static_cast<char>(v >> 8);
    raw[at + 1] = static_cast<char>(v & 0xFF);
}

} // namespace ltrtest
