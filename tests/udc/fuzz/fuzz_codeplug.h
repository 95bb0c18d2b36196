// What the fuzz target feeds arbitrary bytes to, shared with the test that
// replays its corpus: the codeplug-file handler, and the image reader with a
// layout of every block shape (as a whole image and as a file's data part).
#pragma once

#include "platform/cg/cg.h"
#include "platform/udc/fh_file_handler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

inline CcgEntryLayout* Entry(std::initializer_list<std::pair<unsigned, CcgFieldLayout*>> fields)
{
    auto* e = new CcgEntryLayout;
    for (const auto& [key, f] : fields)
        e->AddField(key, f);
    return e;
}

// Blocks (0,0), (0,1); (1,1) one 20-byte entry; (6,0) 8-byte records; (1,2)
// rows of 16 two-byte entries; (1,5) rows of 16 nibbles; (6,1) rows of 14
// characters.
inline std::unique_ptr<CcgCpLayout> Layout()
{
    auto layout = std::make_unique<CcgCpLayout>(1, 0, 8128, new CcgConfigLayout("fuzz", 0, 0, 1), 2);
    auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
    ro->AddBlockLayout(new CcgOneDimBlockLayout(
        CcgBlockID(0, 0).GetAbsoluteBitNum(),
        Entry({{9114, new CcgStrFieldLayout(0, 7, 8, 10)}, {9590, new CcgNumFieldLayout(62, 16, 7)}}), 4, 0, 0, 82,
        "info"));
    ro->AddBlockLayout(new CcgOneDimBlockLayout(CcgBlockID(0, 1).GetAbsoluteBitNum(),
                                                Entry({{9431, new CcgNumFieldLayout(3, 4, 3)}}), 4, 0, 0, 9, "mdf"));
    layout->AddReadOnlyRegionLayout(ro);
    auto* rw = new CcgRegionLayout(128, 8127, CcgLayoutOptions(0), 0);
    rw->AddBlockLayout(new CcgOneDimBlockLayout(
        CcgBlockID(1, 1).GetAbsoluteBitNum(),
        Entry({{9350, new CcgNumFieldLayout(0, 1, 7)}, {9352, new CcgNumFieldLayout(1, 16, 7)},
               {9353, new CcgStrFieldLayout(3, 7, 8, 8)}, {9354, new CcgStrFieldLayout(11, 7, 4, 4)}}),
        4, 0, 0, 20, "cfg"));
    rw->AddBlockLayout(new CcgOneDimBlockLayout(
        CcgBlockID(6, 0).GetAbsoluteBitNum(),
        Entry({{9401, new CcgNumFieldLayout(0, 8, 7)}, {9402, new CcgNumFieldLayout(1, 4, 7)}}), 6, 0, 1, 8, "per"));
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(
        CcgBlockID(1, 2).GetAbsoluteBitNum(),
        Entry({{9477, new CcgNumFieldLayout(0, 3, 2)}, {9480, new CcgNumFieldLayout(1, 8, 7)}}), 21, 0, 0, 16, 2,
        "zones"));
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(CcgBlockID(1, 5).GetAbsoluteBitNum(),
                                                Entry({{9575, new CcgCharFieldLayout(0, 7, 4)}}), 18, 1, 1, 16, 4,
                                                "phone"));
    rw->AddBlockLayout(new CcgTwoDimBlockLayout(CcgBlockID(6, 1).GetAbsoluteBitNum(),
                                                Entry({{9285, new CcgCharFieldLayout(0, 7, 8)}}), 18, 0, 1, 14, 1,
                                                "alias"));
    layout->AddReadWriteRegionLayout(rw);
    return layout;
}

enum Result : unsigned {
    FILE_READ = 1,     // the bytes are a valid codeplug file
    IMAGE_LOADED = 2,  // the bytes (or the file's image) passed the image checks
    IMAGE_UNPACKED = 4 // ... and split by the layout
};

// Reads every field of every unpacked block, so that a fault in the splitting
// shows under the sanitizers.
inline unsigned long Touch(const CcgQelUp& up, const CcgCpLayout& layout)
{
    unsigned long sum = 0;
    for (const CcgBlockLayout* b : layout.GetAllBlocks()) {
        const CcgUpStdBlock* block = up.GetUnpackedBlock(b->GetBlockID());
        unsigned index = 0;
        for (unsigned byte = 0; byte < 90; byte += 7)
            if (up.GetImageIndex(b->GetBlockID(), byte, index))
                sum += up.GetByte(index);
        if (!block)
            continue;
        for (size_t i = 0; i < block->GetNumEntries(); ++i) {
            const CcgUpEntry* e = block->GetEntry(i);
            sum += e->GetRawBytes().size();
            for (size_t k = 0; k < e->GetCount(); ++k)
                if (const CcgUpField* f = e->GetFieldAt(k))
                    sum += static_cast<unsigned long>(f->GetData());
        }
        for (size_t r = 0; r < block->GetNumRows(); ++r)
            for (size_t j = 0; j < block->GetRowEntryCount(r); ++j)
                sum += block->GetRowEntry(r, j)->GetEntryNumber();
    }
    return sum;
}

inline unsigned ReadImage(std::vector<uint8_t> image, const CcgCpLayout& layout, unsigned long* touched)
{
    CcgQelUp up;
    std::string error;
    if (!up.LoadImage(std::move(image), error))
        return 0;
    if (!up.UnpackImage(layout, error))
        return IMAGE_LOADED;
    *touched += Touch(up, layout);
    return IMAGE_LOADED | IMAGE_UNPACKED;
}

inline unsigned FuzzCodeplugInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<CcgCpLayout> layout = Layout();
    unsigned result = 0;
    unsigned long touched = 0;
    CFhHeader header;
    std::vector<uint8_t> body;
    std::string error;
    if (CFhFileHandler::Parse(data, size, CFhFileHandler::FH_CODEPLUG, header, body, error)) {
        result |= FILE_READ;
        result |= ReadImage(std::vector<uint8_t>(body.begin() + CFhFileHandler::kFormatVersionSize, body.end()),
                            *layout, &touched);
    } else {
        result |= ReadImage(std::vector<uint8_t>(data, data + size), *layout, &touched);
    }
    (void)touched;
    return result;
}

} // namespace fuzz
