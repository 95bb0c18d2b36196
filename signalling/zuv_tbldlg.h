// What the Zuv call and Zuv system windows share: the table on the table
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

// What a Zuv window declares beside its pages, differing only by its names:
// the page base that binds a page's controls to the shown record, the sheet
// that is a child of its view ((window id, caption string, part key, view,
// two flags of the record sheet)) and the table over the window's columns.
#define DECLARE_ZUV_WINDOW_CLASSES(Page, Sheet, TblDlg, Column, makeMask)                                       \
    class Page : public CudRecPage {                                                                            \
        DECLARE_DYNAMIC(Page)                                                                                   \
    public:                                                                                                     \
        explicit Page(UINT dialogId);                                                                           \
        BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;                                     \
        void DoDataExchange(CDataExchange* dx) override;                                                        \
    };                                                                                                          \
    class Sheet : public CudRecPSheet {                                                                         \
        DECLARE_DYNAMIC(Sheet)                                                                                  \
    public:                                                                                                     \
        Sheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);          \
        void PostNcDestroy() override;                                                                          \
    };                                                                                                          \
    class TblDlg : public CZuvColumnsTblDlg<Column, makeMask> {                                                 \
        DECLARE_DYNAMIC(TblDlg)                                                                                 \
    public:                                                                                                     \
        TblDlg(UINT windowId, UINT nameId, Am_Slot_Key partKey, CWnd* parent);                                  \
    };

// A page of a Zuv window on its own dialog.
#define DECLARE_ZUV_PAGE(PageClass, Base, dialogId)                                                             \
    class PageClass : public Base {                                                                             \
        DECLARE_DYNAMIC(PageClass)                                                                              \
    public:                                                                                                     \
        PageClass() : Base(dialogId) {}                                                                         \
    };
