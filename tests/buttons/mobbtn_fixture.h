// Helpers of the mobile button tests: a new mobile codeplug of a given shape
// (head, display, JX), its button fields, choosing a function as a combo box
// does, and the bytes of a button block in an image.
#pragma once

#include "tests/document/doc_fixture.h"

#include "buttons/btn_lists.h"
#include "buttons/mobbtn.h"
#include "platform/cg/cg_image.h"
#include "platform/cg/cg_unpacked.h"
#include "radiocfg/radiocfg.h"

#include <string>
#include <vector>

namespace mobbtntest {

using Bytes = std::vector<uint8_t>;

const CcgBlockID kCnvBlock(2, 3);
const CcgBlockID kLtrBlock(2, 2);

struct Shape {
    const char* name;
    int version;    // codeplug family of the model
    int ergoType;   // 0 Plain .. 3 Main
    int display;    // 0 none
    bool ltr;
    bool zuv = false;
    bool fourChannel = false;
};

const Shape kPlain{"Plain head, JX", 1, 0, 0, true};
const Shape kMain{"Main head, JX", 3, 3, 2, true};
const Shape kPlainNoLtr{"Plain head, no JX", 1, 0, 0, false};
const Shape kPopular{"Popular head with display, JX", 2, 1, 1, true};
const Shape kPlainFourChannel{"Plain head, four channels", 1, 0, 0, true, false, true};

// A new mobile codeplug of the shape; the model properties say what the
// capabilities say, so that a saved file opens as the same radio.
inline std::unique_ptr<CTavikDoc> NewMobileDocument(const Shape& s)
{
    doctest::RegisterStringsOnce();
    auto doc = std::make_unique<CTavikDoc>();
    ModelCaps& caps = doc->GetModelCaps();
    caps.origCpVer = static_cast<std::uint8_t>(s.version);
    caps.portable = 0;
    caps.ergoType = s.ergoType;
    caps.displayType = s.display;
    caps.ltrCapable = s.ltr ? 1 : 0;
    caps.zuvCnvCapable = s.zuv ? 1 : 0;
    caps.emerMode = 3;
    if (s.fourChannel)
        caps.maxCnvPers = 4;
    doc->SetCurUUID(GetRadioModels()[1].guid);
    EXPECT_TRUE(doc->OnNewDocument()) << s.name;
    const Am_Object mdf = doctest::Part(*doc, MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, s.ergoType + 1);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, s.display + 1);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, s.ltr);
    mdf.Get_Object(MDF_CNV_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, s.zuv);
    doctest::Part(*doc, RADINFO_PART)
        .Get_Object(RADINFO_ORIG_MAIN_VER)
        .Set(SLOT_VALUE, Am_Value("0" + std::to_string(s.version)));
    doc->SetSaveAsVersionIndex(static_cast<unsigned char>(s.version));
    const CDbListInfo keypad(doctest::Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    doctest::Part(*doc, RADCFG_OBJ).Get_Object(4183).Set(SLOT_VALUE, 250);
    return doc;
}

inline Am_Object Field(CTavikDoc& doc, Am_Slot_Key key)
{
    return doctest::Part(doc, key >= 7440 ? MOBBTN_LTR_OBJ : MOBBTN_CNV_OBJ).Get_Object(key);
}
inline std::string Text(CTavikDoc& doc, Am_Slot_Key key) { return Field(doc, key).Get(SLOT_VALUE).AsString(); }
inline Am_Value_List Choices(CTavikDoc& doc, Am_Slot_Key key)
{
    return Field(doc, key).Get(SLOT_CHOICE_LIST).AsList();
}
inline bool Offers(CTavikDoc& doc, Am_Slot_Key key, const std::string& text)
{
    return SetListIndexFromValue(Choices(doc, key), text) > 0;
}
// Chooses a function on a press as its combo box does; false when the press
// does not offer it.
inline bool Choose(CTavikDoc& doc, Am_Slot_Key key, const std::string& text)
{
    const int position = SetListIndexFromValue(Choices(doc, key), text);
    if (position < 1)
        return false;
    Field(doc, key).Set(SLOT_LIST_INDEX, position);
    return true;
}

// The last `size` data bytes of a block of an image (empty when absent): the
// 30 of a button block by default.
inline Bytes BlockEntry(const Bytes& image, const CcgBlockID& id, size_t size = 30)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    if (!up.GetBlockBytes(id, bytes) || bytes.size() < size)
        return {};
    return Bytes(bytes.end() - static_cast<long>(size), bytes.end());
}

// Writes the data bytes of a block into an image and makes the
// read-write region's CRC right again.
inline void PutBlockEntry(Bytes& image, const CcgBlockID& id, const Bytes& entry)
{
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error)) << error;
    for (unsigned i = 0; i < entry.size(); ++i) {
        unsigned at = 0;
        ASSERT_TRUE(up.GetImageIndex(id, i, at)) << id.ToString() << " " << i;
        image[at] = entry[i];
    }
    uint8_t* base = image.data() + cgfmt::kRoRegionSize;
    const unsigned used = cgGetBE16(base + 4);
    cgPutBE32(base + 6, 0);
    cgPutBE32(base + 6, cgCrc32(base, used));
}

} // namespace mobbtntest
