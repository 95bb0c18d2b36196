// Model properties: the object's initial values, the layout of block (0,1)
// for the short and the long entry, and the transfer of its codes both ways.
#include "tests/identity/identity_doc.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace identity_test;

// Follows the model properties from a new document to packed bytes and back. One test reads the
// fields of a fresh document, one builds the block layout for several versions, one patches a
// packed image and opens it in a second document, and the last checks the registered key names.
// Choice fields hold an index that is one above the code stored in the block, a rule that the
// transfer test relies on.
TEST(ModelProperties, NewObjectHoldsTheDefaults)
{
    IdentityDoc doc;
    doc.New();
    EXPECT_EQ(doc.Value(MDF_PART, MDF_MAX_ZONES).AsInt(), 16);
    EXPECT_EQ(doc.Value(MDF_PART, MDF_MAX_LTR_PERS).AsInt(), 15);
    EXPECT_EQ(doc.Value(MDF_PART, MDF_MAX_CNV_PERS).AsInt(), 16);
    for (Am_Slot_Key on : {MDF_CNV_CAPABLE, MDF_PILVAN, MDF_DTMF, MDF_ZUV_CNV}) {
        // The type is checked as well, so that a field holding some other type of value does not
        // pass as a flag.
        EXPECT_EQ(doc.Value(MDF_PART, on).type(), Am_BOOL) << on;
        EXPECT_TRUE(doc.Value(MDF_PART, on).AsBool()) << on;
    }
    for (Am_Slot_Key off : {MDF_LTR_CAPABLE, MDF_ZUV_LTR, MDF_ZUV_MSG_STATUS, MDF_RUSSIAN, MDF_NARROWBAND})
        EXPECT_FALSE(doc.Value(MDF_PART, off).AsBool()) << off;
    EXPECT_EQ(doc.Value(MDF_PART, MDF_ERGOTYPE).AsString(), "Популярн.");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_DISPLAY).AsString(), "Нет");
    EXPECT_FALSE(doc.Field(MDF_PART, MDF_DISPLAY).Get(SLOT_EDITABLE).AsBool());
    EXPECT_EQ(doc.Value(MDF_PART, MDF_RADIO_FORM).AsString(), "Портативная");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_PTT_ID).AsString(), "Только код.");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_CALL_ALERT_VOICE).AsString(), "Нет");
    // The same number as the fields of the entry layout below: one database part for each field.
    EXPECT_EQ(doc.GetDatabase().Get_Part(MDF_PART).Get_Part_Count(), 35u);
}

TEST(ModelProperties, EntryIsLongForVersionsFourSixAndEleven)
{
    for (int version : {1, 2, 3, 4, 5, 6, 11}) {
        // A new recorder for each version, so a message is charged to the version that caused it.
        win::ScopedRecordingMessageBoxes boxes;
        IdentityDoc doc;
        doc.caps.origCpVer = static_cast<std::uint8_t>(version);
        // The capability record just changed has to be the current one while the layout is built.
        doc.MakeContextCurrent();
        std::unique_ptr<CcgBlockLayout> layout(BuildMdfBlockLayout(doc, CcgBlockID(0, 1), version, 0, 0));
        const bool longEntry = version == 4 || version == 6 || version == 11;
        EXPECT_EQ(layout->GetEntrySize(), longEntry ? 14u : 9u) << version;
        // The short entry has as many fields as the long one; only the size in bytes differs.
        EXPECT_EQ(layout->GetEntryLayout()->GetCount(), 35u);
        EXPECT_EQ(layout->GetName(), "block (0,1)");
        EXPECT_TRUE(boxes.shown.empty()) << version;   // the gap before byte 8 bit 5 is no fault
    }
}

TEST(ModelProperties, CodesUnpackIntoIndexesAndPackBack)
{
    IdentityDoc source;
    source.New();
    std::vector<uint8_t> image = source.Pack();
    // The patched bytes are 93 to 99, inside the first 128.
    ASSERT_GE(image.size(), 128u);
    // Ergotype 4 (no control head) and display 1; radio check 3, remote
    // monitor 2, PTT ID 1, emergency 0; 20 JX personalities, edit mode, repeater access 2.
    PatchRo(image, 91 + 2, 0x41);
    // 0xE4 is 11 10 01 00 in binary: four codes of two bits, 3, 2, 1 and 0 from the top, in the
    // order named above.
    PatchRo(image, 91 + 5, 0xE4);
    // The count takes the upper five bits: 20 << 3 is 0xA0, and with the two lower settings the
    // byte is 0xA6.
    PatchRo(image, 91 + 6, (20 << 3) | 0x04 | 0x02);
    PatchRo(image, 91 + 8, 0x28);   // Russian and narrowband only

    IdentityDoc doc;
    ASSERT_TRUE(doc.Open(image));
    // Code 4 becomes index 5, as code 0 is the first choice in the list.
    EXPECT_EQ(doc.Index(MDF_PART, MDF_ERGOTYPE), 5);
    EXPECT_EQ(doc.Value(MDF_PART, MDF_ERGOTYPE).AsString(), "Без ПУ");
    EXPECT_EQ(doc.Index(MDF_PART, MDF_DISPLAY), 2);
    EXPECT_EQ(doc.Value(MDF_PART, MDF_DISPLAY).AsString(), "1 строка, 14 симв.");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_RADIO_CHECK).AsString(), "Декод. и код.");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_REMOTE_MONITOR).AsString(), "Только код.");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_PTT_ID).AsString(), "Только декод.");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_EMERGENCY).AsString(), "Нет");
    EXPECT_EQ(doc.Value(MDF_PART, MDF_MAX_LTR_PERS).AsInt(), 20);
    EXPECT_TRUE(doc.Value(MDF_PART, MDF_EDIT_MODE).AsBool());
    EXPECT_EQ(doc.Value(MDF_PART, MDF_RPTR_ACCESS).AsString(), "Ручн.");
    EXPECT_TRUE(doc.Value(MDF_PART, MDF_RUSSIAN).AsBool());
    EXPECT_TRUE(doc.Value(MDF_PART, MDF_NARROWBAND).AsBool());
    EXPECT_FALSE(doc.Value(MDF_PART, MDF_BORVIK).AsBool());

    const std::vector<uint8_t> again = doc.Pack();
    // Nine bytes are the whole short entry, which a new document's version uses. Equality shows
    // that packing turns each index back into its code.
    EXPECT_EQ(MdfBytes(again, 9), MdfBytes(image, 9));
}

TEST(ModelProperties, SlotKeysAreNamedAfterTheBlock)
{
    RegisterIdentityStringsOnce();
    Am_Slot_Key_Names names;
    Am_Set_Current_Slot_Key_Names(&names);
    RegisterMdfSlotKeys(0, 0);
    EXPECT_EQ(Am_Get_Slot_Key_Name(MDF_PART), "Свойства модели");
    EXPECT_EQ(Am_Get_Slot_Key_Name(MDF_ERGOTYPE), "Свойства модели-Эрготип");
    EXPECT_EQ(Am_Get_Slot_Key_Name(MDF_RUSSIAN), "Свойства модели-Русский");
    // The 35 fields and the block's own part.
    EXPECT_EQ(names.Count(), 36u);
    // The name table is a local object, so it must stop being the current one before it goes out
    // of scope.
    Am_Set_Current_Slot_Key_Names(nullptr);
}

}} // namespace
