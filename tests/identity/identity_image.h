// Test fixture: a codeplug image holding the identity blocks (0,0) and
// (0,1) and, when given, the radio-configuration block (1,1) and the button
// blocks (2,2) and (2,3), each as raw bytes.
#pragma once

#include "platform/cg/cg.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace identity_test {

// Turns raw identity bytes into a codeplug image that the decoding code can load. A test fills an
// IdentityBytes, IdentityLayout derives block sizes from the string lengths, IdentityImage packs
// the strings with that layout, and LoadIdentityImage loads the result. Bytes that a test does not
// set stay zero in the two identity blocks.
struct IdentityBytes {
    std::string info = std::string(91, '\0');    // (0,0)
    std::string mdf = std::string(14, '\0');     // (0,1)
    std::map<CcgBlockID, std::string> rwBlocks;  // (1,1), (2,2), (2,3) ...

    void Info(unsigned byte, unsigned value) { info[byte] = static_cast<char>(value); }
    void Mdf(unsigned byte, unsigned value) { mdf[byte] = static_cast<char>(value); }
    // The number takes bytes 12 to 27. A shorter one is filled up with zeros, so "AB12" leaves
    // bytes 16 to 27 zero and clears a longer earlier number; characters from the seventeenth on
    // are dropped.
    void ModelNumber(const std::string& number)
    {
        for (unsigned i = 0; i < 16; ++i)
            info[12 + i] = i < number.size() ? number[i] : '\0';
    }
};

inline std::unique_ptr<CcgCpLayout> IdentityLayout(const IdentityBytes& bytes)
{
    // Each call makes a new entry layout, so no two block layouts share one.
    auto entry = [] {
        auto* e = new CcgEntryLayout;
        e->AddField(1, new CcgNumFieldLayout(0, 8, 7));
        return e;
    };
    auto layout = std::make_unique<CcgCpLayout>(1, 0, 128 + 1000, new CcgConfigLayout("id", 0, 0, 1), 2);
    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    ro->AddBlockLayout(new CcgOneDimBlockLayout(CcgBlockID(0, 0).GetAbsoluteBitNum(), entry(), BLOCK_FMT_4,
                                                UNIT_TYPE_BYTES, 0, static_cast<unsigned>(bytes.info.size()), "info"));
    ro->AddBlockLayout(new CcgOneDimBlockLayout(CcgBlockID(0, 1).GetAbsoluteBitNum(), entry(), BLOCK_FMT_4,
                                                UNIT_TYPE_BYTES, 0, static_cast<unsigned>(bytes.mdf.size()), "mdf"));
    layout->AddReadOnlyRegionLayout(ro);
    auto* rw = new CcgRegionLayout(128, 128 + 1000 - 1, CcgLayoutOptions(0), 0);
    for (const auto& [id, raw] : bytes.rwBlocks)
        rw->AddBlockLayout(new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry(), BLOCK_FMT_4, UNIT_TYPE_BYTES,
                                                    0, static_cast<unsigned>(raw.size()), id.ToString()));
    layout->AddReadWriteRegionLayout(rw);
    return layout;
}

// The image bytes, made as the layout library places blocks.
inline std::vector<uint8_t> IdentityImage(const IdentityBytes& bytes)
{
    auto layout = IdentityLayout(bytes);
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    auto add = [&](const CcgBlockID& id, const std::string& raw) {
        // The layout is built from the same bytes, so it has a block for each id passed here, and
        // GetBlockLayout can be dereferenced.
        auto block = std::make_unique<CcgPackedBlock>(*layout->GetBlockLayout(id));
        block->AddEntry(&raw);
        blocks[id] = std::move(block);
    };
    add(CcgBlockID(0, 0), bytes.info);
    add(CcgBlockID(0, 1), bytes.mdf);
    for (const auto& [id, raw] : bytes.rwBlocks)
        add(id, raw);
    // The view only borrows pointers, so blocks must stay alive until cgBuildImage has returned.
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, block] : blocks)
        view[id] = block.get();
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(cgBuildImage(*layout, view, image, error)) << error;
    return image;
}

// A loaded image ready for the capability decode.
inline std::unique_ptr<CcgQelUp> LoadIdentityImage(const IdentityBytes& bytes)
{
    auto up = std::make_unique<CcgQelUp>();
    std::string error;
    // A failed load is recorded but does not stop the test, since ASSERT macros need a function
    // that returns void; the object is returned either way.
    EXPECT_TRUE(up->LoadImage(IdentityImage(bytes), error)) << error;
    return up;
}

} // namespace identity_test
