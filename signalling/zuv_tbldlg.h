// What the Zuv call and Zuv system windows share: the page that binds the
// controls of its dialog from the window's table of controls, and the table
// on the table template that answers the framework's help request with the
// topic of its window's name and is deleted with its window, and binds its
// columns with their masks.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ui/ui_mask.h"

#include <utility>
#include <vector>

// One bound control of a Zuv page, in binding order: the field it shows,
// its display format (or null), the mask of its edit, and whether it is
// bound as a range edit.
template <class Mask>
struct ZuvPageControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    const char* format;
    Mask mask;
    bool range = false;
};

// A page of a Zuv window: binds the controls its dialog has in the window's
// table (`Controls`) to the shown record of the set under `SetKey`, each
// edit with the mask the window's mask maker makes.
template <class Mask, Am_Slot_Key SetKey, const std::vector<ZuvPageControl<Mask>>& (*Controls)(UINT),
          CUiEditMask* (*MakeMask)(Mask)>
class CZuvRecPage : public CudRecPage {
public:
    explicit CZuvRecPage(UINT dialogId) : CudRecPage(dialogId) {}
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override
    {
        const CDbObjAccessPtr access = GetRecordAccess(SetKey, recNum, parents);
        for (const ZuvPageControl<Mask>& c : Controls(m_nIDTemplate)) {
            const UINT message = c.range ? WM_XCHG_CONNECT_RANGE : WM_XCHG_CONNECT;
            if (!ConnectCtrl(static_cast<int>(c.ctrlId), c.fieldKey, access, c.format, message))
                continue;
            CUiEdit::SetDlgItemMask(this, static_cast<int>(c.ctrlId), MakeMask(c.mask));
        }
        return 1;
    }
};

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
// the page base that binds a page's controls (the window's table of them) to
// the shown record of the set, the sheet that is a child of its view
// ((window id, caption string, part key, view, two flags of the record
// sheet)) and the table over the window's columns.
#define DECLARE_ZUV_WINDOW_CLASSES(Page, Sheet, TblDlg, Column, makeMask, setKey, controls)                     \
    class Page : public CZuvRecPage<decltype(Column::mask), setKey, controls, makeMask> {                       \
        DECLARE_DYNAMIC(Page)                                                                                   \
    public:                                                                                                     \
        explicit Page(UINT dialogId) : CZuvRecPage(dialogId) {}                                                 \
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
