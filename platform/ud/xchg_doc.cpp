#include "platform/ud/xchg_doc.h"

int CudXchgDoc::AddPathInfo(Am_Slot_Key partKey, int isRecordSet, Am_Slot_Key parentKey)
{
    return m_db.paths.AddPathInfo(partKey, isRecordSet, parentKey);
}
