// The raw entries of one block of a codeplug image, as a document's layout
// splits it: row by row (a one-dimensional block: one row).
#pragma once

#include "platform/cg/cg_unpacked.h"
#include "platform/udc/udc_qel_doc.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace imagetest
