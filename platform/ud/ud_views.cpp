/*
 * Connects the views of feature windows to their child windows and to the records shown. A feature
 * view sets m_pChildWnd before calling OnInitialUpdate here, since the record view takes its part,
 * parents and first record number from that child. From then on the record commands edit the set
 * and go through ShowRecord, which keeps the number, the record and the child together, while
 * OnRecSetChanged follows edits of the set. The table view leaves the current row to its dialog.
 */
#include "platform/ud/ud_views.h"
#include "platform/db/db_user_set.h"

#include "platform/mfc/mfc_app.h"

IMPLEMENT_DYNAMIC(CudNonRecVw, CUiHostVw)
IMPLEMENT_DYNAMIC(CudSingleRecVw, CUiSRecVw)
IMPLEMENT_DYNAMIC(CudTblVw, CUiTblVw)

void CudNonRecVw::OnInitialUpdate() { CUiHostVw::OnInitialUpdate(); }

// ---- CudSingleRecVw ---------------------------------------------------------------------------------

CudSingleRecVw::CudSingleRecVw() = default;
CudSingleRecVw::~CudSingleRecVw() = default;

// Null when there is no child yet or it is no record window; callers test for it.
CudRecWindow* CudSingleRecVw::GetRecWindow() const { return dynamic_cast<CudRecWindow*>(m_pChildWnd); }

void CudSingleRecVw::OnInitialUpdate()
{
    if (CudRecWindow* window = GetRecWindow()) {
        const CDbPath* path = dbGetPathMap().Find(window->GetRecPartKey());
        if (path) {
            m_setAccess = std::make_shared<CDbObjAccess>(path, window->GetRecParents());
            m_recSet = m_setAccess->GetRecSet();
            // Makes this view the listener of the set, so that OnRecSetChanged hears of its edits.
            if (m_recSet.Valid()) m_xchg.RegisterWithDbRecSet(m_setAccess, 1, this);
        }
        // A number outside the set falls back to the first record: 7 of 5 becomes 1, and an empty
        // set gives 0. The child is moved only if its number had to change.
        int count = GetRecordCount();
        int rec = window->GetCurRecNum();
        if (count == 0)
            rec = 0;
        else if (rec < 1 || rec > count)
            rec = 1;
        m_nCurRec = rec;
        m_curRecord = m_recSet.Valid() ? m_recSet.GetRecord(rec) : Am_Object();
        if (rec != window->GetCurRecNum()) window->NavigateToRecord(rec, UD_OP_NAVIGATE);
    }
    CUiSRecVw::OnInitialUpdate();
}

int CudSingleRecVw::GetRecordCount() const { return m_recSet.Valid() ? m_recSet.GetNumberOfRecords() : 0; }

BOOL CudSingleRecVw::CanAppendRecord() const { return (m_recSet.Valid() && m_recSet.CanAdd(1)) ? TRUE : FALSE; }

BOOL CudSingleRecVw::CanDeleteRecord() const
{
    return (m_recSet.Valid() && m_nCurRec > 0 && m_recSet.CanDelete(1)) ? TRUE : FALSE;
}

// Number and record change together, and go back together when the child refuses to leave its
// record. A number of 0 stands for an empty set.
void CudSingleRecVw::ShowRecord(int recNum)
{
    const int before = m_nCurRec;
    const Am_Object beforeRecord = m_curRecord;
    m_nCurRec = recNum;
    m_curRecord = m_recSet.Valid() ? m_recSet.GetRecord(recNum) : Am_Object();
    // A value refused on the record shown keeps that record.
    if (CudRecWindow* window = GetRecWindow(); window && !window->NavigateToRecord(recNum, UD_OP_NAVIGATE)) {
        m_nCurRec = before;
        m_curRecord = beforeRecord;
    }
    UpdateNavigator();
}

BOOL CudSingleRecVw::GoToRecord(int recNum)
{
    int count = GetRecordCount();
    if (recNum < 1 || recNum > count) return FALSE;
    // The number alone is not enough: after a delete the same number may belong to another record,
    // which still has to be bound.
    if (recNum == m_nCurRec && m_curRecord == m_recSet.GetRecord(recNum)) return TRUE;
    ShowRecord(recNum);
    return TRUE;
}

void CudSingleRecVw::MarkModified()
{
    if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
}

BOOL CudSingleRecVw::AppendRecord()
{
    // The value being typed is committed first, while its record is still shown; if it is refused,
    // nothing is added.
    if (!win::CommitFocusedValue()) return FALSE;
    CDbUserAction action;  // what the new record moves is the user's
    if (!CanAppendRecord() || !m_recSet.AddRecordsAtEnd(1)) return FALSE;
    MarkModified();
    ShowRecord(GetRecordCount());
    return TRUE;
}

BOOL CudSingleRecVw::InsertRecord()
{
    if (!win::CommitFocusedValue()) return FALSE;
    // The new record takes the number of the one shown: inserting at record 3 makes the old one 4.
    // An empty set gets its first record at 1.
    int at = m_nCurRec > 0 ? m_nCurRec : 1;
    CDbUserAction action;  // references the insert renumbers are the user's
    if (!CanAppendRecord() || !m_recSet.InsertRecords(at, 1)) return FALSE;
    MarkModified();
    ShowRecord(at);
    return TRUE;
}

BOOL CudSingleRecVw::DeleteRecord()
{
    if (!CanDeleteRecord()) return FALSE;
    CString question;
    question.Format("Удалить запись %d?", m_nCurRec);
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
    // Kept apart from m_nCurRec, which OnRecSetChanged may change on account of this delete.
    int at = m_nCurRec;
    CDbUserAction action;  // references the delete renumbers or clears are the user's
    if (!m_recSet.DeleteRecords(at, 1)) return FALSE;
    MarkModified();
    int count = GetRecordCount();
    // The record that moved up into the place is shown, or the last one: deleting 2 of 5 shows 2,
    // deleting 5 of 5 shows 4.
    ShowRecord(count == 0 ? 0 : std::min(at, count));
    return TRUE;
}

// The deleted flag is checked before the set is asked for a number. If record 3 is shown and one
// is inserted before it, the number becomes 4 and m_curRecord stays.
void CudSingleRecVw::OnRecSetChanged(const CDbRecSet&)
{
    // The same record, wherever it went; else the record now at its number.
    int count = GetRecordCount();
    int number = (m_curRecord.Valid() && !m_curRecord.Get(SLOT_RECORD_DELETED).AsBool())
                     ? m_recSet.GetRecordNumber(m_curRecord)
                     : 0;
    if (number > 0) {
        if (number != m_nCurRec) {
            // Only its number changed: the controls are bound to its fields.
            m_nCurRec = number;
            if (CudRecWindow* window = GetRecWindow()) window->NavigateToRecord(number, UD_OP_NAVIGATE);
        }
        UpdateNavigator();
        return;
    }
    // The empty set is handled apart because std::clamp needs its lower bound not above the upper
    // one.
    int rec = count == 0 ? 0 : std::clamp(m_nCurRec, 1, count);
    ShowRecord(rec);
}

// ---- CudTblVw -------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CudTblVw, CUiTblVw)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CudTblVw::OnInitialUpdate() { CUiTblVw::OnInitialUpdate(); }

int CudTblVw::GetCurRecord() const
{
    CudTblDlg* dialog = GetTblDlg();
    return dialog ? dialog->GetCurRow() : 0;
}

// Rows count as records from 1; the cell chosen is in column 1.
BOOL CudTblVw::GoToRecord(int recNum)
{
    CudTblDlg* dialog = GetTblDlg();
    if (!dialog || recNum < 1 || recNum > dialog->GetNoOfRows()) return FALSE;
    dialog->SetCurCell(recNum, 1);
    return TRUE;
}

BOOL CudTblVw::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The table dialog gets each command first, once its window exists; what it does not handle
    // goes on to the base.
    if (m_pChildWnd && m_pChildWnd->m_hWnd && m_pChildWnd->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CUiTblVw::OnCmdMsg(id, code, extra, handlerInfo);
}

void CudTblVw::OnWindowPosChanged(WINDOWPOS* pos)
{
    CUiTblVw::OnWindowPosChanged(pos);
    // The child is laid out after the base has handled the new position, then the view is
    // repainted at once.
    LayoutChild();
    Invalidate(TRUE);
    UpdateWindow();
}
