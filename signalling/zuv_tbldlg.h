// What the Zuv call and Zuv system tables share: the table on the table
// template that answers the framework's help request with the topic of its
// window's name and is deleted with its window, and binds its columns with
// their masks.
#pragma once

#include "platform/ud/ud_table.h"

#include <utility>
#include <vector>

class CZuvTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CZuvTblDlg)
public:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

protected:
    CZuvTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent)
        : CudRecTblDlg(windowId, nameId, partKey, parent) {}
    DECLARE_MESSAGE_MAP()
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
};

// A Zuv table over the columns of one window, each bound with the mask the
// window's mask maker makes. The window's own table class creates the
// dialog (Create(UI_TBL_TEMPLATE_ID, parent)), so that it is whole when
// the rows are connected.
template <class FieldColumn, CUiEditMask* (*MakeMask)(decltype(FieldColumn::mask))>
class CZuvColumnsTblDlg : public CZuvTblDlg {
public:
    CZuvColumnsTblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent, std::vector<FieldColumn> columns)
        : CZuvTblDlg(windowId, nameId, partKey, parent), m_columns(std::move(columns))
    {
    }
    BOOL ConnectDB(int row, const CDbParentArray& parents) override
    {
        UdConnectMaskedColumns(*this, row, parents, m_columns, MakeMask);
        return TRUE;
    }

private:
    std::vector<FieldColumn> m_columns;
};
