/*
 * Finds the invalid fields of a document by walking its database tree and adding those marked by
 * hand, and saves the document to its own path or through a file dialog. The tree is walked anew
 * on each query, so only the manual marks are stored, with a counter that moves when they change.
 * The document also owns a window-id map, which becomes the current one through
 * MakeContextCurrent.
 */
#include "platform/ui/ui_doc.h"

#include "platform/db/db.h"
#include "platform/win/services.h"

#include <algorithm>
#include <filesystem>

IMPLEMENT_DYNAMIC(CUiFileDlg, CFileDialog)
IMPLEMENT_DYNAMIC(CUiExpImpFileDlg, CFileDialog)
IMPLEMENT_DYNAMIC(CUiDoc, CDocument)

CUiFileDlg::CUiFileDlg(const strUiFileDlgInfo& info, const char* filter, const char* defaultExt,
                       const char* fileName, CWnd* parent)
    : CFileDialog(FALSE, defaultExt, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, parent), m_info(info)
{
}

CUiExpImpFileDlg::CUiExpImpFileDlg(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                                   const char* filter, UINT templateId, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName,
                  openFileDialog ? (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST) : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
                  filter, parent)
{
    m_ofn.nTemplateId = templateId;
}

CUiDoc::~CUiDoc()
{
    // Another document's map may be current by now, so the pointer is reset only when it points at
    // the map about to be destroyed.
    if (&QelGetWinIDMap() == &m_winIdMap) uiSetCurrentWinIDMap(nullptr);
}

bool uiIsFieldInvalid(const Am_Object& field)
{
    // This test comes first because a field that does not apply is never invalid, whatever its
    // other slots hold; an unset slot counts as applying.
    const Am_Value applicable = field.Get(SLOT_APPLICABLE);
    if (applicable.Valid() && !applicable.AsBool()) return false;
    const Am_Value valid = field.Get(SLOT_VALID);
    if (valid.Valid() && !valid.AsBool()) return true;
    if (dbIsLoadedValueOutside(field)) return true;
    const Am_Value required = field.Get(SLOT_CHOICE_REQUIRED);
    return required.Valid() && required.AsBool() && field.Get(SLOT_LIST_INDEX).AsInt() == 0;
}

namespace {

// Lists a parent before its parts. A record set is not tested itself: its records, numbered from
// 1, are entered and their parts tested.
void CollectInvalid(const Am_Object& obj, std::vector<Am_Object>& out, int depth)
{
    if (depth > 64) return; // a cycle of parts cannot happen; a bound keeps a damaged tree harmless
    std::size_t n = obj.Get_Part_Count();
    for (std::size_t i = 0; i < n; ++i) {
        Am_Object part = obj.Get_Nth_Part(i);
        if (!part.Valid()) continue;
        if (CDbRecSet::Is(part)) {
            CDbRecSet set(part);
            int count = set.GetNumberOfRecords();
            for (int r = 1; r <= count; ++r) CollectInvalid(set.GetRecord(r), out, depth + 1);
            continue;
        }
        if (uiIsFieldInvalid(part)) out.push_back(part);
        CollectInvalid(part, out, depth + 1);
    }
}

} // namespace

std::vector<Am_Object> CUiDoc::GetInvalidFields()
{
    std::vector<Am_Object> out;
    Am_Object root = GetDatabaseRoot();
    if (root.Valid()) CollectInvalid(root, out, 0);
    // A marked field is reported even if it does not apply, but once only when the walk found it
    // too.
    for (const Am_Object& f : m_invalidFields)
        if (f.Valid() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    return out;
}

BOOL CUiDoc::HasInvalidField() { return GetInvalidFields().empty() ? FALSE : TRUE; }

// Keeps at most one entry per field, so marking a field twice moves the counter by one.
void CUiDoc::SetFieldInvalid(const Am_Object& field, bool invalid)
{
    auto it = std::find(m_invalidFields.begin(), m_invalidFields.end(), field);
    if (it != m_invalidFields.end()) {
        if (!invalid) {
            m_invalidFields.erase(it);
            ++m_invalidMarksChanges;
        }
        return;
    }
    if (invalid) {
        m_invalidFields.push_back(field);
        ++m_invalidMarksChanges;
    }
}

BOOL CUiDoc::DoCustomFileSave(CFileDialog* dialog)
{
    CString path = GetPathName();
    std::error_code ec;
    // With the error code, a path that cannot be queried leads to Save As instead of throwing.
    if (path.IsEmpty() || !std::filesystem::is_regular_file(win::TextToPath(path.str()), ec))
        return DoCustomFileSaveAs(dialog);
    if (!OnSaveDocument(path)) return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CUiDoc::DoCustomFileSaveAs(CFileDialog* dialog)
{
    if (!dialog) return FALSE;
    if (dialog->m_strFileName.IsEmpty() && !GetPathName().IsEmpty()) dialog->m_strFileName = GetPathName();
    if (dialog->DoModal() != IDOK) return FALSE;
    CString path = dialog->GetPathName();
    if (path.IsEmpty()) return FALSE;
    // Saving comes before the path changes, so a failed save leaves the old path and the modified
    // flag as they were.
    if (!OnSaveDocument(path)) return FALSE;
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CUiDoc::UpdateFindFieldsView() { UpdateAllViews(nullptr, UI_HINT_FIND_FIELDS, nullptr); }

void CUiDoc::MakeContextCurrent()
{
    CDocument::MakeContextCurrent();
    uiSetCurrentWinIDMap(&m_winIdMap);
}

void CUiDoc::DeleteContents()
{
    m_invalidFields.clear();
    ++m_invalidMarksChanges;
    m_winIdMap.RemoveAll();
    CDocument::DeleteContents();
}
