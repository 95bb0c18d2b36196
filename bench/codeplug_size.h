// The size of a benchmark's new codeplug: the radio information records it
// and the image is laid out that long, so that the file saved opens again
// (an image whose size field names another length than its own is refused).
#pragma once

#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "identity/radinfo_db.h"

namespace bench {

inline void SetCodeplugSize(CTavikDoc& doc, long bytes)
{
    doc.MakeContextCurrent();
    doc.GetDatabase().Get_Part(RADINFO_PART).Get_Object(RADINFO_CP_SIZE).Set(SLOT_VALUE, bytes);
    CodeplugTotalSize() = static_cast<int>(bytes);
    RwRegionSize() = CodeplugTotalSize() - RoRegionSize();
}

} // namespace bench
