// Test fixture of the Zuv calls: a codeplug of a model that makes Zuv calls
// (radio-check and call-alert encode), the calls and personalities it needs,
// and the entries of block (4,1) in an image.
#pragma once

#include "tests/signalling/sigcfg_fixture.h"

#include "signalling/zuvcall_db.h"
#include "signalling/zuvsys_db.h"

namespace zuvtest {

using namespace sigtest;
const CcgBlockID kZuvCallBlock(4, 1);

inline CDbRecSet Calls(CTavikDoc& doc) { return CDbRecSet(Part(doc, ZUVCALL_RECSET)); }
inline Am_Object Call(CTavikDoc& doc, int n) { return Calls(doc).GetRecord(n); }
inline Am_Object CallField(CTavikDoc& doc, int n, Am_Slot_Key key) { return Call(doc, n).Get_Object(key); }
inline std::string CallText(CTavikDoc& doc, int n, Am_Slot_Key key)
{
    return CallField(doc, n, key).Get(SLOT_VALUE).AsString();
}
inline int CallIndex(CTavikDoc& doc, int n, Am_Slot_Key key)
{
    return CallField(doc, n, key).Get(SLOT_LIST_INDEX).AsInt();
}
inline bool CallApplies(CTavikDoc& doc, int n, Am_Slot_Key key)
{
    const Am_Value v = CallField(doc, n, key).Get(SLOT_APPLICABLE);
    return !v.Valid() || v.AsBool();
}
inline std::vector<std::string> CallChoices(CTavikDoc& doc, int n, Am_Slot_Key key)
{
    std::vector<std::string> texts;
    for (const Am_Value& v : CallField(doc, n, key).Get(SLOT_CHOICE_LIST).AsList().Items())
        texts.push_back(v.AsString());
    return texts;
}
// Selects the choice with that text; false when it is not offered.
inline bool ChooseFor(CTavikDoc& doc, int n, Am_Slot_Key key, const std::string& text)
{
    const std::vector<std::string> texts = CallChoices(doc, n, key);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text)
            return CDbListInfo(CallField(doc, n, key)).SetIndex(static_cast<int>(i + 1));
    return false;
}

// A model that makes Zuv calls: radio check and call alert encoded.
inline std::unique_ptr<SigDoc> MakeCallDoc(Model model)
{
    auto doc = MakeDoc(model);
    const Am_Object mdf = Part(*doc, MDF_PART);
    mdf.Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 4);
    doc->MakeContextCurrent();
    return doc;
}

// n calls, n conventional personalities (aliases "КАНАЛ k"), JX personalities.
inline void Grow(CTavikDoc& doc, Am_Slot_Key key, int n)
{
    CDbRecSet set(Part(doc, key));
    if (set.GetNumberOfRecords() < n) {
        ASSERT_TRUE(set.AddRecordsAtEnd(n - set.GetNumberOfRecords()));
    }
}
inline void AddCnvPersonalities(CTavikDoc& doc, int n)
{
    Grow(doc, CNVPER_RECSET, n);
    for (int k = 1; k <= n; ++k)
        CnvPer(doc, k).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value("КАНАЛ " + std::to_string(k)));
}
// JX personality k gets `groups` groups with aliases "ГР k-g".
inline void AddJxPersonality(CTavikDoc& doc, int k, int groups)
{
    Grow(doc, LTRPER_RECSET, k);
    CDbRecSet set(JxPer(doc, k).Get_Object(LTRPER_GROUP_RECSET));
    if (set.GetNumberOfRecords() < groups) {
        ASSERT_TRUE(set.AddRecordsAtEnd(groups - set.GetNumberOfRecords()));
    }
    for (int g = 1; g <= groups; ++g)
        set.GetRecord(g).Get_Object(LTRGRP_ALIAS).Set(SLOT_VALUE,
                                                       Am_Value("ГР " + std::to_string(k) + "-" + std::to_string(g)));
}

// The entries of block (4,1) in an image (entries of `size` bytes).
inline std::vector<Bytes> CallEntries(const Bytes& image, size_t size)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    std::vector<Bytes> out;
    if (!up.GetBlockBytes(kZuvCallBlock, bytes))
        return out;
    auto block = CcgPackedBlock::FromImageBytes(bytes);
    EXPECT_TRUE(block);
    if (!block)
        return out;
    EXPECT_EQ(block->GetEntrySizeInBytes(), size);
    // The entries are the end of the block's bytes.
    const size_t count = block->GetCount();
    const size_t first = bytes.size() - count * size;
    for (size_t e = 0; e < count; ++e)
        out.emplace_back(bytes.begin() + static_cast<long>(first + e * size),
                         bytes.begin() + static_cast<long>(first + (e + 1) * size));
    return out;
}

// Changes entry `entry` (0-based) of block (4,1) in a codeplug file.
inline void EditCallEntry(const std::string& path, size_t entry, size_t size,
                          const std::function<void(uint8_t* bytes)>& edit)
{
    doctest::EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(kZuvCallBlock, info));
        Bytes bytes;
        ASSERT_TRUE(up.GetBlockBytes(kZuvCallBlock, bytes));
        auto block = CcgPackedBlock::FromImageBytes(bytes);
        ASSERT_TRUE(block);
        const size_t count = block->GetCount();
        ASSERT_LT(entry, count);
        // The entries are the end of the block's bytes.
        edit(image.data() + info.headerAddress + bytes.size() - (count - entry) * size);
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
}

} // namespace zuvtest
