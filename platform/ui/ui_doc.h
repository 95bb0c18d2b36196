// The framework document: its window representations (the window-id map),
// its invalid fields, and the custom save roads with the framework's file
// dialogs.
#pragma once

#include "platform/am/am.h"
#include "platform/mfc/mfc_dialog.h"
#include "platform/mfc/mfc_doc.h"
#include "platform/ui/ui_winrep.h"

#include <vector>

// What the codeplug save dialog shows of the document: the customer
// information, the serial and model numbers, and three numbers the callers
// give as 0, 1, 1.
struct strUiFileDlgInfo {
    strUiFileDlgInfo() = default;
    strUiFileDlgInfo(const CString& customerInfo, const CString& serialNumber, const CString& modelNumber,
                     int value1 = 0, int value2 = 1, int value3 = 1)
        : m_strCustomerInfo(customerInfo), m_strSerialNumber(serialNumber), m_strModelNumber(modelNumber),
          m_nValue1(value1), m_nValue2(value2), m_nValue3(value3) {}
    CString m_strCustomerInfo;
    CString m_strSerialNumber;
    CString m_strModelNumber;
    int m_nValue1 = 0;
    int m_nValue2 = 1;
    int m_nValue3 = 1;
};

// The save dialog of a codeplug: a file dialog (save mode) that carries the
// document's file information.
class CUiFileDlg : public CFileDialog {
    DECLARE_DYNAMIC(CUiFileDlg)
public:
    CUiFileDlg(const strUiFileDlgInfo& info, const char* filter, const char* defaultExt, const char* fileName,
               CWnd* parent = nullptr);
    const strUiFileDlgInfo& GetFileDlgInfo() const { return m_info; }

protected:
    strUiFileDlgInfo m_info;
};

// The file dialog of export and import, with a child template that shows the
// file information (customer information).
class CUiExpImpFileDlg : public CFileDialog {
    DECLARE_DYNAMIC(CUiExpImpFileDlg)
public:
    CUiExpImpFileDlg(BOOL openFileDialog, const char* defaultExt, const char* fileName, const char* filter,
                     UINT templateId, CWnd* parent = nullptr);
    CString GetCustomerInfo() const { return m_strCustomerInfo; }
    void SetCustomerInfo(const char* text) { m_strCustomerInfo = text; }

protected:
    CString m_strCustomerInfo;
};

// Set true on a list or reference field whose stored value is the entry
// chosen (on a record prototype's field it holds for the records made from
// it): while such a field applies, nothing selected makes it invalid.
constexpr Am_Slot_Key SLOT_CHOICE_REQUIRED = 945;

// Whether a field is invalid: its valid slot (800) false, or a choice it
// requires missing (index 0), while it applies (801 not false).
bool uiIsFieldInvalid(const Am_Object& field);

class CUiDoc : public CDocument {
    DECLARE_DYNAMIC(CUiDoc)
public:
    CUiDoc() = default;
    ~CUiDoc() override;

    // True while some field of the document is invalid: a field of the
    // database (records included, record prototypes not) that
    // uiIsFieldInvalid finds invalid, or a field marked with SetFieldInvalid.
    virtual BOOL HasInvalidField();
    // The invalid fields, in database order (the marked ones last).
    std::vector<Am_Object> GetInvalidFields();

    // Marks a field (a field object of the database) invalid or valid again.
    void SetFieldInvalid(const Am_Object& field, bool invalid);
    void ClearInvalidFields()
    {
        m_invalidFields.clear();
        ++m_invalidMarksChanges;
    }
    // Counts the changes of the fields marked invalid (SetFieldInvalid and
    // the rest): a view that shows the marks looks again when it moved.
    unsigned long GetInvalidMarksChanges() const { return m_invalidMarksChanges; }
    // Exchanges the fields marked invalid and the window representations
    // with those kept elsewhere (an open keeps the old ones aside until it
    // has gone through).
    void SwapUiContents(std::vector<Am_Object>& invalidMarks, CUiWinIDMap& winIds) noexcept
    {
        m_invalidFields.swap(invalidMarks);
        ++m_invalidMarksChanges;
        m_winIdMap.Swap(winIds);
    }

    // The root of the document's database (none in the framework document).
    virtual Am_Object GetDatabaseRoot() const { return Am_Object(); }

    // Save: without a path (or when the file is gone) as Save As; otherwise
    // the document is saved to its path without asking. Save As: shows the
    // dialog and saves to the chosen file. Both save through OnSaveDocument;
    // on success the document takes the path and is no longer modified.
    // FALSE when cancelled or when the save failed.
    virtual BOOL DoCustomFileSave(CFileDialog* dialog);
    virtual BOOL DoCustomFileSaveAs(CFileDialog* dialog);

    // Refreshes the views that list the document's fields (the find-fields
    // view), after command-enable flags changed.
    virtual void UpdateFindFieldsView();

    // The window representations of this document.
    CUiWinIDMap& GetWinIDMap() { return m_winIdMap; }

    // Makes the document's window-id map current.
    void MakeContextCurrent() override;
    // Forgets the invalid marks and the window representations (a new
    // database registers them again).
    void DeleteContents() override;

private:
    std::vector<Am_Object> m_invalidFields;
    unsigned long m_invalidMarksChanges = 0;
    CUiWinIDMap m_winIdMap;
};

// Hint given to UpdateAllViews by UpdateFindFieldsView.
constexpr LPARAM UI_HINT_FIND_FIELDS = 0x5549;
