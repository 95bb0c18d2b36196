// One block transfer through the converter.
#include "identity/block_xfer.h"

// Makes one converter per transfer and later runs it. The constructor chooses unpack, survey or
// pack from the direction; m_xchg owns the converter, while one of three raw pointers keeps its
// concrete type. Callers register fields through m_xchg first, and Run then dispatches on
// whichever raw pointer is set, so registrations added after Run come too late for it.
CBlockTransfer::CBlockTransfer(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction)
    : m_doc(doc), m_id(id), m_layout(layout), m_direction(direction)
{
    // A survey moves nothing: it is no transfer of the document's.
    if (direction != UDC_SURVEY)
        doc.m_nTransferFlag = 1;
    if (udcIsUnpackDirection(direction)) {
        auto up = std::make_unique<CudcCgToDb>(doc.GetUnpackedBlock(id), &doc, doc.GetTransferToDbOpType(), direction);
        m_unpack = up.get();
        m_xchg = std::move(up);
    } else if (direction == UDC_SURVEY) {
        auto survey = std::make_unique<CudcXchgSurvey>();
        m_survey = survey.get();
        m_xchg = std::move(survey);
    } else {
        const CcgPackOptions options = layout ? layout->GetPackOptions(id) : CcgPackOptions();
        const CcgBlockLayout* blockLayout = layout ? layout->GetBlockLayout(id) : nullptr;
        auto down = std::make_unique<CudcDbToCg>(id, options, blockLayout, &doc, direction);
        m_pack = down.get();
        m_xchg = std::move(down);
    }
}

CBlockTransfer::~CBlockTransfer() = default;

int CBlockTransfer::Run(Am_Slot_Key key, int blockDim, const CDbParentArray& parents, Am_Slot_Key parentSetKey,
                        int stringFlag, CcgXchgInfo* info)
{
    if (m_unpack)
        return m_unpack->InitDbObjectForBlock(key, 0, blockDim, parents, parentSetKey, stringFlag, info);
    if (m_survey)
        return m_survey->Run(key, blockDim, parents, parentSetKey, stringFlag);
    // The constructor accepts a null layout, so the pack path must stop here before using
    // m_layout. A trial pack still reports success; a real pack fails.
    if (!m_layout || !m_layout->GetBlockLayout(m_id))
        return udcIsTrialPack(m_direction) ? 1 : 0;
    CcgPackedBlock* block = m_pack->CreateBlockForDbObject(key, 0, blockDim, parents, parentSetKey, stringFlag,
                                                           m_layout->GetCpSpaceMap(), info);
    // Tested before the null check, so a trial pack succeeds even when no block was made.
    if (udcIsTrialPack(m_direction))
        return 1;
    if (!block)
        return 0;
    return m_doc.AddToPackCpDb(m_id, block);
}
