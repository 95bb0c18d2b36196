// One block transfer, the shape every block transfer of the program has: a
// converter for the direction (unpack in directions 2, 5 and 7, pack in the
// others), one registration per field, then the run: unpack fills the
// database object from the document's unpacked block; pack makes the block
// from the database object and hands it to the document's packer (a trial
// pack, directions 3 and 8, stops after making it); a survey (UDC_SURVEY)
// moves nothing and marks what the registrations require of the fields
// (CudcXchgSurvey).
//
//   CBlockTransfer x(doc, id, layout, direction);
//   x->Add(9114, 6302);
//   ...
//   return x.Run(6301);
#pragma once

#include "platform/udc/udc_qel_doc.h"

#include <memory>

// The two functions every block of the codeplug has: its layout for a
// version and model (a new block layout, or null when the block is not
// supported; lastArg is handed on as the block layout's last argument), and
// its transfer in a direction (nonzero on success; b, c and info are the
// framework's values, handed on unchanged).
using BlockLayoutFn = CcgBlockLayout* (*)(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
using BlockTransferFn = int (*)(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b,
                                int c, CcgXchgInfo* info);

class CBlockTransfer {
public:
    // Sets the document's transfer flag (every block transfer does) and makes
    // the converter.
    CBlockTransfer(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction);
    CBlockTransfer(const CBlockTransfer&) = delete;
    CBlockTransfer& operator=(const CBlockTransfer&) = delete;
    ~CBlockTransfer();

    bool IsUnpack() const { return m_unpack != nullptr; }
    int GetDirection() const { return m_direction; }
    CudcDbCgXchg* operator->() { return m_xchg.get(); }
    CudcDbCgXchg& Xchg() { return *m_xchg; }

    // Runs the registrations for the database object under key (a non-record
    // object or a record set; the shapes of CudcCgToDb::InitDbObjectForBlock).
    // Nonzero on success; a pack that makes no block fails (0).
    int Run(Am_Slot_Key key, int blockDim = BLOCK_DIM_ONE, const CDbParentArray& parents = {},
            Am_Slot_Key parentSetKey = 0, int stringFlag = 0, CcgXchgInfo* info = nullptr);

private:
    CudcQelDoc& m_doc;
    CcgBlockID m_id;
    CcgCpLayout* m_layout;
    int m_direction;
    std::unique_ptr<CudcDbCgXchg> m_xchg;
    CudcCgToDb* m_unpack = nullptr;
    CudcDbToCg* m_pack = nullptr;
    CudcXchgSurvey* m_survey = nullptr;
};
