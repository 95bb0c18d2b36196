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

inline void RegisterStringsOnce() { identity_test::RegisterStringsOnce<RegisterLtrStrings>(); }

const CcgBlockID kUnivIdBlock(5, 3), kUnivIdAliasBlock(5, 4), kRptrBlock(5, 5), kSystemBlock(5, 6);
const CcgBlockID kLtrPerBlock(5, 0), kLtrGroupBlock(5, 1), kLtrGroupAliasBlock(5, 2);

class LtrDoc : public identity_test::FeatureDoc {
public:
    LtrDoc() : FeatureDoc(8000)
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

    std::vector<Block> FeatureBlocks() const override
    {
        return {
            {kLtrPerBlock, LtrString(IDS_LTRPER_BLOCK), BuildLTRPerBlockLayout, TransferLTRPerBlock,
             withPersonalities},
            {kLtrGroupBlock, LtrString(IDS_LTRGRP_BLOCK), BuildLTRPerGroupBlockLayout, TransferLTRPerGroupBlock,
             withPersonalities},
            {kUnivIdBlock, LtrString(IDS_LTRUNIVID_BLOCK), BuildLTRUnivIDBlockLayout, TransferLTRUnivIDBlock},
            {kUnivIdAliasBlock, LtrString(IDS_LTRUNIVID_ALIAS_BLOCK), BuildLTRUnivIDAliasBlockLayout,
             TransferLTRUnivIDAliasBlock},
            {kRptrBlock, LtrString(IDS_LTRSITE_RPTR_BLOCK), BuildLTRSiteRptrBlockLayout, TransferLTRSiteRptrBlock},
            {kSystemBlock, LtrString(IDS_LTRSITE_SYSTEM_BLOCK), BuildLTRSiteSystemBlockLayout,
             TransferLTRSiteSystemBlock},
            {kLtrGroupAliasBlock, LtrString(IDS_LTRGRP_ALIAS_BLOCK), BuildLTRPerGroupAliasBlockLayout,
             TransferLTRPerGroupAliasBlock, withPersonalities && ModelHasDisplay()},
        };
    }
    void RegisterFeatureSlotKeys(int a, int b) override
    {
        RegisterLTRPerSlotKeys(a, b);
        RegisterLTRPerGroupAliasSlotKeys(a, b);
        RegisterLTRUnivIDSlotKeys(a, b);
        RegisterLTRUnivIDAliasSlotKeys(a, b);
        RegisterLTRSiteSlotKeys(a, b);
    }
    void AddFeatureParts(const Am_Object& root) override
    {
        if (radInfoEdit)
            radInfoEdit(root.Get_Part(RADINFO_PART));
        root.Add_Part(LTRSITE_RECSET, DefineLTRSiteDb());
        root.Add_Part(LTRUNIVID_ALIAS_RECSET, DefineLTRUnivIDAliasDb());
        root.Add_Part(LTRUNIVID_RECSET, DefineLTRUnivIDDb());
        root.Add_Part(LTRPER_GROUP_ALIAS_RECSET, DefineLTRPerGroupAliasDb());
        root.Add_Part(LTRPER_RECSET, DefineLTRPerDb());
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
    void SetupFeatureConstraints() override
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
    // Blocks (5,0)-(5,2) and the JX personality set-ups as well.
    bool withPersonalities = false;
};

// A document with the JX personalities and their blocks.
class LtrPerDoc : public LtrDoc {
public:
    LtrPerDoc() { withPersonalities = true; }
};

// Field access.
using namespace identity_test::fields;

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
using namespace imagetest;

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
