// The raw entries of one block of a codeplug image, as a document's layout
// splits it: row by row (a one-dimensional block: one row); an image built
// again with the entries of one block changed; bits of a raw entry.
#pragma once

#include "platform/cg/cg_image.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/udc/udc_qel_doc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace imagetest {

using Rows = std::vector<std::vector<std::string>>;

inline Rows Entries(CudcQelDoc& doc, const std::vector<uint8_t>& image, const CcgBlockID& id)
{
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    EXPECT_TRUE(up.UnpackImage(*layout, error)) << error;
    Rows rows;
    const CcgUpStdBlock* block = up.GetUnpackedBlock(id);
    if (!block)
        return rows;
    if (block->GetDim() == BLOCK_DIM_TWO) {
        for (size_t r = 0; r < block->GetNumRows(); ++r) {
            rows.emplace_back();
            for (size_t j = 0; j < block->GetRowEntryCount(r); ++j)
                rows.back().push_back(block->GetRowEntry(r, j)->GetRawBytes());
        }
    } else {
        rows.emplace_back();
        for (size_t i = 0; i < block->GetNumEntries(); ++i)
            rows.back().push_back(block->GetEntry(i)->GetRawBytes());
    }
    return rows;
}

// The image with the raw entries of one block changed by `edit` (row and
// entry numbers from 1), or with its rows replaced (rows from another image
// of the same layout), built again as the layout library places blocks.
inline std::vector<uint8_t> EditEntries(CudcQelDoc& doc, const std::vector<uint8_t>& image, const CcgBlockID& target,
                                        const std::function<void(unsigned row, unsigned entry, std::string& raw)>& edit,
                                        const Rows* replacement = nullptr)
{
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    EXPECT_TRUE(up.UnpackImage(*layout, error)) << error;
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    for (const CcgBlockLayout* blockLayout : layout->GetAllBlocks()) {
        const CcgBlockID id = blockLayout->GetBlockID();
        const CcgUpStdBlock* block = up.GetUnpackedBlock(id);
        if (!block)
            continue;
        auto packed = std::make_unique<CcgPackedBlock>(*blockLayout);
        if (replacement && id == target) {
            for (const std::vector<std::string>& row : *replacement) {
                if (block->GetDim() == BLOCK_DIM_TWO) {
                    packed->AddRow();
                    for (const std::string& raw : row)
                        EXPECT_TRUE(packed->AddRowEntry(&raw));
                } else {
                    for (const std::string& raw : row)
                        packed->AddEntry(&raw);
                }
            }
        } else if (block->GetDim() == BLOCK_DIM_TWO) {
            for (size_t r = 0; r < block->GetNumRows(); ++r) {
                packed->AddRow();
                for (size_t j = 0; j < block->GetRowEntryCount(r); ++j) {
                    std::string raw = block->GetRowEntry(r, j)->GetRawBytes();
                    if (id == target)
                        edit(static_cast<unsigned>(r + 1), static_cast<unsigned>(j + 1), raw);
                    EXPECT_TRUE(packed->AddRowEntry(&raw));
                }
            }
        } else {
            for (size_t i = 0; i < block->GetNumEntries(); ++i) {
                std::string raw = block->GetEntry(i)->GetRawBytes();
                if (id == target)
                    edit(static_cast<unsigned>(i + 1), 1, raw);
                packed->AddEntry(&raw);
            }
        }
        blocks[id] = std::move(packed);
    }
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, block] : blocks)
        view[id] = block.get();
    std::vector<uint8_t> out;
    EXPECT_TRUE(cgBuildImage(*layout, view, out, error)) << error;
    return out;
}

inline unsigned Byte(const std::string& raw, size_t at) { return static_cast<uint8_t>(raw[at]); }
// Bits msb .. msb - width + 1 of a byte of an entry.
inline unsigned Bits(const std::string& raw, size_t at, unsigned msb, unsigned width)
{
    return (Byte(raw, at) >> (msb + 1 - width)) & ((1u << width) - 1);
}
inline void PutBits(std::string& raw, size_t at, unsigned msb, unsigned width, unsigned v)
{
    const unsigned shift = msb + 1 - width;
    const unsigned mask = ((1u << width) - 1) << shift;
    raw[at] = static_cast<char>((Byte(raw, at) & ~mask) | ((v << shift) & mask));
}

} // namespace imagetest
