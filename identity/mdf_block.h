// Model properties: the layout of codeplug block (0,1) and its transfer with
// the object MdfPart (part 4300).
#pragma once

#include "identity/block_xfer.h"

// The one-dimensional layout of (0,1): one entry of 9 bytes, or 14 when the
// codeplug version has the long entry (bytes 9-13 carry no field). The block
// name comes from the document (AppGetBlockName); lastArg is handed on as the
// block layout's last argument. Builder faults are shown and the build goes on.
CcgBlockLayout* BuildMdfBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                    unsigned lastArg);

// Exchanges (0,1) and part 4300 in the direction: plain copies of the
// numbers and flags, list index = stored code + 1 for the list fields.
// Nonzero on success.
int TransferMdfBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b = 0, int c = 0,
                     CcgXchgInfo* info = nullptr);
