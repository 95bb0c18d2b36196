/*
 * Shows a property sheet for choosing records of several parts and reads the choice back. Each
 * page fills a combo box with the parent records and a list with the records below the selected
 * parent, both by position, so an index plus 1 is the record number. The selection lives in the
 * controls until TakeChoice copies it to the page's members, when the page is left or OK is
 * pressed. GetRecordNumber reads only those copies, so it needs no windows.
 */
#include "platform/ud/ud_export.h"

#include "platform/win/resources.h"
#include "platform/win/winuser.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CudExpPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CudExpPs, CUiPSheet)

namespace {

void RegisterExportPage()
{
    // Both the sheet's constructor and DoModal come here; the lookup keeps the template from being
    // registered twice.
    if (win::FindDialog(UD_EXP_PAGE_TEMPLATE)) return;
    win::DialogTemplate t;
    t.id = UD_EXP_PAGE_TEMPLATE;
    t.cx = 240;
    t.cy = 170;
    t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    t.items.push_back(win::dlg::Label("Запись:", win::IDC_STATIC, 7, 9, 60, 8));
    t.items.push_back(win::dlg::Combo(UD_EXP_PARENT_COMBO, 70, 7, 160, 120));
    t.items.push_back(win::dlg::Label("Выберите записи:", win::IDC_STATIC, 7, 27, 120, 8));
    // LBS_SORT must stay out: TakeChoice turns list positions into record numbers, and sorting
    // would put "10" before "2".
    t.items.push_back(win::dlg::ListBox(UD_EXP_RECORD_LIST, 7, 38, 223, 104,
                                        LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
    t.items.push_back(win::dlg::PushButton("Выбрать все", UD_EXP_SELECT_ALL, 7, 148, 70, 14));
    win::RegisterDialog(t);
}

} // namespace

BEGIN_MESSAGE_MAP(CudExpPage, CPropertyPage)
    ON_CBN_SELCHANGE(UD_EXP_PARENT_COMBO, OnParentChanged)
    ON_BN_CLICKED(UD_EXP_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

CudExpPage::CudExpPage(const CudExpPageInfo& info) : CPropertyPage(UD_EXP_PAGE_TEMPLATE), m_info(info)
{
    std::string title = win::LoadString(info.titleId);
    // A missing title string leaves the caption as the base constructor set it.
    if (!title.empty()) {
        m_strCaption = title;
        m_psp.strTitle = title;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

CDbRecSet CudExpPage::ParentSet() const
{
    // An unknown part, a part without a parent and a parent that is no record set all give an
    // invalid set, which the callers take as "no parent to choose".
    const CDbPath* path = dbGetPathMap().Find(m_info.partKey);
    if (!path || path->parentKey == 0) return CDbRecSet();
    const CDbPath* parent = dbGetPathMap().Find(path->parentKey);
    if (!parent || !parent->isRecordSet) return CDbRecSet();
    return CDbObjAccess(parent).GetRecSet();
}

CDbRecSet CudExpPage::ChildSet(int parentRec) const
{
    const CDbPath* path = dbGetPathMap().Find(m_info.partKey);
    if (!path) return CDbRecSet();
    CDbParentArray parents;
    if (parentRec > 0) parents.push_back(parentRec);
    return CDbObjAccess(path, parents).GetRecSet();
}

BOOL CudExpPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    HWND combo = ::GetDlgItem(m_hWnd, UD_EXP_PARENT_COMBO);
    CDbRecSet parents = ParentSet();
    if (parents.Valid()) {
        std::string name = win::LoadString(m_info.nameId);
        for (int n = 1; n <= parents.GetNumberOfRecords(); ++n) {
            std::string item = name.empty() ? std::to_string(n) : name + " " + std::to_string(n);
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        if (parents.GetNumberOfRecords() > 0) ::SendMessage(combo, CB_SETCURSEL, 0, 0);
    } else {
        ::EnableWindow(combo, FALSE);
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the list has to be filled here for the first parent.
    FillRecords();
    return TRUE;
}

void CudExpPage::FillRecords()
{
    HWND list = ::GetDlgItem(m_hWnd, UD_EXP_RECORD_LIST);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    int parentRec = 0;
    if (ParentSet().Valid()) {
        int sel = static_cast<int>(::SendDlgItemMessage(m_hWnd, UD_EXP_PARENT_COMBO, CB_GETCURSEL, 0, 0));
        // With a parent set but no selected parent, the list stays empty.
        if (sel < 0) return;
        parentRec = sel + 1;
    }
    CDbRecSet set = ChildSet(parentRec);
    std::string name = Am_Get_Slot_Key_Name(m_info.partKey);
    if (name.empty()) name = "Запись";
    for (int n = 1; set.Valid() && n <= set.GetNumberOfRecords(); ++n) {
        std::string item = name + " " + std::to_string(n);
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

void CudExpPage::OnParentChanged() { FillRecords(); }

void CudExpPage::OnSelectAll()
{
    HWND list = ::GetDlgItem(m_hWnd, UD_EXP_RECORD_LIST);
    int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) ::SendMessage(list, LB_SETSEL, TRUE, i);
}

void CudExpPage::TakeChoice()
{
    // Without a window there is nothing to read, and the choice taken earlier is kept.
    if (!m_hWnd) return;
    m_nParentRec = 0;
    if (ParentSet().Valid()) {
        int sel = static_cast<int>(::SendDlgItemMessage(m_hWnd, UD_EXP_PARENT_COMBO, CB_GETCURSEL, 0, 0));
        m_nParentRec = sel >= 0 ? sel + 1 : 0;
    }
    m_chosen.clear();
    HWND list = ::GetDlgItem(m_hWnd, UD_EXP_RECORD_LIST);
    int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    // LB_GETSEL answers -1 on an error, hence the test for more than 0. Rows 0 and 2 selected give
    // records 1 and 3, in ascending order.
    for (int i = 0; i < count; ++i)
        if (::SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) m_chosen.push_back(i + 1);
}

BOOL CudExpPage::OnKillActive()
{
    TakeChoice();
    return CPropertyPage::OnKillActive();
}

void CudExpPage::OnOK()
{
    TakeChoice();
    CPropertyPage::OnOK();
}

CudExpPs::CudExpPs(UINT captionId, const CudExpPageInfo* pages, int count, CWnd* parent) : CUiPSheet(captionId, parent)
{
    RegisterExportPage();
    for (int i = 0; pages && i < count; ++i) {
        auto* page = new CudExpPage(pages[i]);
        m_expPages.push_back(page);
        AddPage(page);
    }
}

CudExpPs::~CudExpPs()
{
    // The sheet owns its pages. Each is taken out of the base's list before it is deleted, since
    // the base destructor runs later and would otherwise find dead pointers.
    for (CudExpPage* page : m_expPages) {
        if (GetPageIndex(page) >= 0) RemovePage(page);
        delete page;
    }
}

INT_PTR CudExpPs::DoModal()
{
    RegisterExportPage();
    return CUiPSheet::DoModal();
}

BOOL CudExpPs::GetRecordNumber(Am_Slot_Key partKey, std::vector<int>& records, int& parentRec) const
{
    records.clear();
    parentRec = 0;
    for (CudExpPage* page : m_expPages) {
        if (page->GetInfo().partKey != partKey) continue;
        records = page->GetChosenRecords();
        parentRec = page->GetParentRecord();
        bool needsParent = false;
        if (const CDbPath* path = dbGetPathMap().Find(partKey)) needsParent = path->numRecordParents > 0;
        // On this FALSE the outputs keep what the page held: `records` may be filled when only the
        // parent is lacking.
        if (records.empty() || (needsParent && parentRec == 0)) return FALSE;
        return TRUE;
    }
    return FALSE;
}
