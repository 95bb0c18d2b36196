// The export selection sheet: one page per part to export. A page lists the
// records of the part's parent set in a drop-down list (when the part lies
// under a record set) and the records of the part under the chosen parent
// record in a multiple-selection list with a "Выбрать все" button. After OK,
// GetRecordNumber gives the chosen records.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui_psheet.h"

#include <vector>

// One page: its title string, the part key of the records to choose, and
// the string that names the parent records ("<name> n").
struct CudExpPageInfo {
    UINT titleId = 0;
    Am_Slot_Key partKey = 0;
    UINT nameId = 0;
};

// Template and control ids of the export page.
constexpr UINT UD_EXP_PAGE_TEMPLATE = 0xE310;
constexpr int UD_EXP_PARENT_COMBO = 1001;
constexpr int UD_EXP_RECORD_LIST = 1002;
constexpr int UD_EXP_SELECT_ALL = 1003;

class CudExpPage : public CPropertyPage {
    DECLARE_DYNAMIC(CudExpPage)
public:
    explicit CudExpPage(const CudExpPageInfo& info);
    const CudExpPageInfo& GetInfo() const { return m_info; }
    // The choice taken when the page was left with OK.
    int GetParentRecord() const { return m_nParentRec; }
    const std::vector<int>& GetChosenRecords() const { return m_chosen; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnKillActive() override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnParentChanged();
    void OnSelectAll();
    void FillRecords();
    void TakeChoice();
    // The part's parent record set (null when the part is not under one).
    CDbRecSet ParentSet() const;
    CDbRecSet ChildSet(int parentRec) const;

    CudExpPageInfo m_info;
    int m_nParentRec = 0;
    std::vector<int> m_chosen;
};

class CudExpPs : public CUiPSheet {
    DECLARE_DYNAMIC(CudExpPs)
public:
    CudExpPs(UINT captionId, const CudExpPageInfo* pages, int count, CWnd* parent = nullptr);
    ~CudExpPs() override;
    INT_PTR DoModal() override;
    // The chosen records of the part (ascending) and the chosen parent
    // record (0 when the part is not under a record set); FALSE when nothing
    // was chosen.
    BOOL GetRecordNumber(Am_Slot_Key partKey, std::vector<int>& records, int& parentRec) const;

private:
    std::vector<CudExpPage*> m_expPages;
};
