// Records of a document's sets as the round-trip tests reach and describe
// them, and the bytes of some blocks of an image.
#pragma once

#include "platform/cg/cg_image.h"
#include "platform/db/db_recset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace doctest {

// The bytes of each block of `ids` in the image.
template <class Ids>
std::map<CcgBlockID, std::vector<uint8_t>> BlockBytes(const std::vector<uint8_t>& image, const Ids& ids)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    std::map<CcgBlockID, std::vector<uint8_t>> blocks;
    for (const CcgBlockID& id : ids)
        EXPECT_TRUE(up.GetBlockBytes(id, blocks[id])) << id.ToString();
    return blocks;
}

inline Am_Object Rec(const Am_Object& set, int n) { return CDbRecSet(set).GetRecord(n); }
inline void Put(const Am_Object& record, Am_Slot_Key key, const Am_Value& value)
{
    record.Get_Object(key).Set(SLOT_VALUE, value);
}
inline void PutIndex(const Am_Object& record, Am_Slot_Key key, int index)
{
    record.Get_Object(key).Set(SLOT_LIST_INDEX, index);
}

// Every field of every record of a set and of its child sets, as text:
// "record/child key value", with " #index" after each value if asked.
inline void DescribeSet(const CDbRecSet& set, const std::string& prefix, std::vector<std::string>& out,
                        bool withIndex = false)
{
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const std::string at = prefix + std::to_string(r);
        for (Am_Slot_Key key : record.Get_Part_Keys()) {
            const Am_Object part = record.Get_Part(key);
            if (CDbRecSet::Is(part)) {
                DescribeSet(CDbRecSet(part), at + "/", out, withIndex);
                continue;
            }
            std::string line = at + " " + std::to_string(key) + " " + part.Get(SLOT_VALUE).AsString();
            if (withIndex)
                line += " #" + std::to_string(part.Get(SLOT_LIST_INDEX).AsInt());
            out.push_back(line);
        }
    }
}

} // namespace doctest
