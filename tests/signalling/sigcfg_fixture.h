// Test fixture: helpers to make a codeplug of a model with the capabilities
// a test needs, to reopen it from its file, and to read and change the
// fields of 6401 and 7700.
#pragma once

#include "tests/document/doc_fixture.h"

#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "ltr/ltrper_db.h"
#include "signalling/sigcfg_block.h"
#include "signalling/sigcfg_db.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sigtest {

using Bytes = std::vector<uint8_t>;
const CcgBlockID kSigCfgBlock(6, 2);
const CcgBlockID kEmerBlock(4, 7);

// The codeplug document of the tests (a radio's own checks of a write
// answered by the tests that write).
class SigDoc : public CTavikDoc {};

enum class Family { Portable = 0, Mobile = 1, NewPortable = 2, NewMobile = 3 };

// What a test asks of the model: set on the model properties of a new
// codeplug before it is saved.
struct Model {
    Family family = Family::Mobile;
    int version = 1;             // codeplug version (3: third family)
    int ergoType = 1;            // 3: Main
    bool emergency = true;       // emergency encode and decode
    bool zuvLtr = false;         // JX personalities with Zuv (and JX itself)
    bool msgStatus = false;      // Zuv messages and statuses
    int display = 2;             // display type list index (1 none)
    bool zuvCnv = true;          // Zuv on conventional
    bool remoteMonitorEnc = false;   // remote-monitor encode and decode
};

inline Am_Object Part(CTavikDoc& doc, Am_Slot_Key key) { return doctest::Part(doc, key); }
inline Am_Object Field(CTavikDoc& doc, Am_Slot_Key key)
{
    return Part(doc, key >= 7700 ? EMER_OBJ : SIGCFG_OBJ).Get_Object(key);
}
inline Am_Value Value(CTavikDoc& doc, Am_Slot_Key key) { return Field(doc, key).Get(SLOT_VALUE); }
inline std::string Text(CTavikDoc& doc, Am_Slot_Key key) { return Value(doc, key).AsString(); }
inline int Index(CTavikDoc& doc, Am_Slot_Key key) { return Field(doc, key).Get(SLOT_LIST_INDEX).AsInt(); }
inline bool Applies(CTavikDoc& doc, Am_Slot_Key key) { return Field(doc, key).Get(SLOT_APPLICABLE).AsBool(); }
inline std::vector<std::string> Choices(CTavikDoc& doc, Am_Slot_Key key)
{
    std::vector<std::string> texts;
    for (const Am_Value& v : Field(doc, key).Get(SLOT_CHOICE_LIST).AsList().Items())
        texts.push_back(v.AsString());
    return texts;
}
// Selects the choice with that text as the combo box does; false when absent.
inline bool Choose(CTavikDoc& doc, Am_Slot_Key key, const std::string& text)
{
    const std::vector<std::string> texts = Choices(doc, key);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) {
            Field(doc, key).Set(SLOT_LIST_INDEX, static_cast<int>(i + 1));
            return true;
        }
    return false;
}
inline void Put(CTavikDoc& doc, Am_Slot_Key key, const Am_Value& v) { Field(doc, key).Set(SLOT_VALUE, v); }

inline Am_Object CnvPer(CTavikDoc& doc, int n) { return CDbRecSet(Part(doc, CNVPER_RECSET)).GetRecord(n); }
inline Am_Object JxPer(CTavikDoc& doc, int n) { return CDbRecSet(Part(doc, LTRPER_RECSET)).GetRecord(n); }

// The entry of a one-entry block of an image: the block's last `size` bytes.
inline Bytes Entry(const Bytes& image, const CcgBlockID& id, size_t size)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    if (!up.GetBlockBytes(id, bytes) || bytes.size() < size)
        return {};
    return Bytes(bytes.end() - static_cast<long>(size), bytes.end());
}
inline Bytes SigCfgEntry(const Bytes& image) { return Entry(image, kSigCfgBlock, 16); }
inline Bytes EmerEntry(const Bytes& image) { return Entry(image, kEmerBlock, 11); }

// A new codeplug of the model, the capabilities set before its database is
// built and the model properties as a radio of the model would hold them.
inline std::unique_ptr<SigDoc> MakeDoc(const Model& model)
{
    const bool portable = model.family == Family::Portable || model.family == Family::NewPortable;
    auto doc = std::make_unique<SigDoc>();
    SigDoc& fresh = *doc;
    ModelCaps& caps = fresh.GetModelCaps();
    caps.origCpVer = static_cast<std::uint8_t>(model.version);
    caps.portable = portable ? 1 : 0;
    caps.ergoType = model.ergoType;
    caps.displayType = model.display - 1;
    caps.emerMode = model.emergency ? 3 : 0;
    caps.zuvLtrCapable = model.zuvLtr ? 1 : 0;
    caps.ltrCapable = model.zuvLtr ? 1 : 0;
    caps.zuvMsgStatusCapable = model.msgStatus ? 1 : 0;
    caps.zuvCnvCapable = model.zuvCnv ? 1 : 0;
    caps.remoteMonitorMode = model.remoteMonitorEnc ? 3 : 0;
    const ModelCaps wanted = caps;
    fresh.SetCurUUID(GetRadioModels()[static_cast<int>(model.family)].guid);
    EXPECT_TRUE(fresh.OnNewDocument());
    // The capabilities the model properties below give (a reopened file
    // takes them from its model-properties block).
    caps.emerMode = wanted.emerMode;
    caps.zuvLtrCapable = wanted.zuvLtrCapable;
    caps.ltrCapable = wanted.ltrCapable;
    caps.zuvMsgStatusCapable = wanted.zuvMsgStatusCapable;
    caps.zuvCnvCapable = wanted.zuvCnvCapable;
    caps.remoteMonitorMode = wanted.remoteMonitorMode;
    const Am_Object mdf = Part(fresh, MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, portable ? 2 : 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, model.ergoType + 1);
    Part(fresh, RADINFO_PART)
        .Get_Object(RADINFO_ORIG_MAIN_VER)
        .Set(SLOT_VALUE, Am_Value("0" + std::to_string(model.version)));
    fresh.SetSaveAsVersionIndex(static_cast<unsigned char>(model.version));
    const CDbListInfo keypad(Part(fresh, 4100).Get_Object(4109));
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    Part(fresh, 4100).Get_Object(4183).Set(SLOT_VALUE, 250);
    mdf.Get_Object(MDF_EMERGENCY).Set(SLOT_LIST_INDEX, model.emergency ? 4 : 1);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, model.zuvLtr);
    mdf.Get_Object(MDF_ZUV_LTR).Set(SLOT_VALUE, model.zuvLtr);
    mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, model.zuvCnv);
    if (model.remoteMonitorEnc)
        mdf.Get_Object(MDF_REMOTE_MONITOR).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_ZUV_MSG_STATUS).Set(SLOT_VALUE, model.msgStatus);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, model.display);
    return doc;
}

// Makes a codeplug file of the model; `edit` changes the new codeplug
// before it is saved.
inline void MakeCodeplug(const std::string& path, const Model& model,
                         const std::function<void(CTavikDoc&)>& edit = nullptr)
{
    auto doc = MakeDoc(model);
    if (edit)
        edit(*doc);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
}

// Changes bytes of the entry of a one-entry block in a codeplug file (the
// region's checksum made right again).
inline void EditEntry(const std::string& path, const CcgBlockID& id, size_t size,
                      const std::function<void(uint8_t* entry)>& edit)
{
    doctest::EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(id, info));
        Bytes bytes;
        ASSERT_TRUE(up.GetBlockBytes(id, bytes));
        // The entry is the end of the block's bytes.
        edit(image.data() + info.headerAddress + bytes.size() - size);
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
}

// Opens a codeplug file in a new document.
inline std::unique_ptr<SigDoc> Open(const std::string& path)
{
    auto doc = std::make_unique<SigDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->MakeContextCurrent();
    return doc;
}

// Whether the one report of a load names field key of record r: the
// document names a value outside its choices "name (<record set> r)" as the
// tree names the record, a block's own note "name (r)".
inline bool ReportNames(const std::string& report, Am_Slot_Key key, int r)
{
    return doctest::ReportNamesRecord(report, Am_Get_Slot_Key_Name(key), r);
}

} // namespace sigtest
