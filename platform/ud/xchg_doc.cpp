#include "platform/ud/xchg_doc.h"

IMPLEMENT_DYNAMIC(CudXchgDoc, CUiDoc)

CudXchgDoc::~CudXchgDoc()
{
    // Leave no map of this document in use after it is gone.
    if (&dbGetPathMap() == &m_db.paths) dbSetCurrentPathMap(nullptr);
    if (&Am_Current_Slot_Key_Names() == &m_db.slotNames) Am_Set_Current_Slot_Key_Names(nullptr);
}

int CudXchgDoc::AddPathInfo(Am_Slot_Key partKey, int isRecordSet, Am_Slot_Key parentKey)
{
    return m_db.paths.AddPathInfo(partKey, isRecordSet, parentKey);
}

void CudXchgDoc::MakeContextCurrent()
{
    CUiDoc::MakeContextCurrent();
    m_db.MakeCurrent();
}
