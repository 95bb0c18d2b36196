// Test codeplugs of the phone features: a new Main-head JX codeplug of
// version 6 (its phone systems carry the base channel, its call stack has
// fields), saved and opened again.
#pragma once

#include "tests/tones/pilvan_fixture.h"

#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "ltr/ltrper_db.h"

namespace pilvantest {

// Model property 4312: 4 is the Main control head (a phone list of 25).
inline void MakePhoneModel(CTavikDoc& doc)
{
    Part(doc, MDF_PART).Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
    Part(doc, MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    const CDbRecSet jx(Part(doc, LTRPER_RECSET));
    while (jx.GetNumberOfRecords() < 3)
        ASSERT_TRUE(jx.AddRecordsAtEnd(1));
    const CDbRecSet groups(jx.GetRecord(2).Get_Object(LTRPER_GROUP_RECSET));
    while (groups.GetNumberOfRecords() < 4)
        ASSERT_TRUE(groups.AddRecordsAtEnd(1));
}

// A new Main-head JX codeplug of version 6, whose phone systems carry the
// base channel, saved to path and opened again.
inline std::unique_ptr<CTavikDoc> OpenPhoneDoc(const std::string& path, const PilvanModel& model)
{
    {
        CTavikDoc doc;
        ModelCaps& caps = doc.GetModelCaps();
        caps.origCpVer = 6;
        caps.ergoType = 4;
        caps.ltrCapable = 1;
        caps.displayType = 2;
        doc.SetCurUUID(GetRadioModels()[0].guid);
        EXPECT_TRUE(doc.OnNewDocument());
        doc.SetSaveAsVersionIndex(6);
        doc.MakeContextCurrent();
        SetModel(doc, model);
        MakePhoneModel(doc);
        const Am_Object info = Part(doc, RADINFO_PART);
        info.Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    AddEveryBlockOfItsModel(path);
    auto doc = std::make_unique<CTavikDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->MakeContextCurrent();
    return doc;
}

} // namespace pilvantest
