// The codeplug-layout library in one include: block ids, field, entry and
// block layouts, regions and the codeplug layout, the image with its
// directory, packed blocks and the unpacked image.
#pragma once

#include "platform/cg/cg_bits.h"
#include "platform/cg/cg_block_id.h"
#include "platform/cg/cg_block_layout.h"
#include "platform/cg/cg_cp_layout.h"
#include "platform/cg/cg_entry_layout.h"
#include "platform/cg/cg_field_layout.h"
#include "platform/cg/cg_image.h"
#include "platform/cg/cg_unpacked.h"
