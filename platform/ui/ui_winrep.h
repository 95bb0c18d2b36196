// Window representations: the description of a feature window that the
// document registers once per document (window id, kind of window, pages,
// captions, and for every control or table column the field name it shows).
//
// A representation tree is built with `new` and handed over:
// - a page representation made with a sheet representation as its parent
//   joins that sheet; a dialog representation made with a parent becomes the
//   parent's alternate (table) view;
// - control, group and column representations join their page, dialog or
//   group through AddCtrlRep (a group after its members);
// - the root is registered with QelAddWinRep.
// The window-id map owns every registered tree; a parent owns its children.
//
// Each document keeps its own map (CUiDoc makes it current with its
// context); QelGetWinIDMap() answers the map in use.
#pragma once

#include "platform/am/am.h"
#include "platform/win/wintypes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUiWinRep;
class CUiCtrlRep;

// Kinds of representation.
enum UiRepKind : int {
    UI_REP_SHEET = 1,        // CUiPsRep
    UI_REP_PAGE = 2,         // CUiPageRep
    UI_REP_PAGE_WITH_TBL = 3, // CUiPageWithTblRep
    UI_REP_DIALOG = 4,       // CUiDlgRep
    UI_REP_TBL_DIALOG = 5,   // CUiTblDlgRep
    UI_REP_CTRL = 10,        // CUiSCtrlRep
    UI_REP_GROUP = 11,       // CUiGrpCtrlRep
    UI_REP_COLUMN = 12,      // CUiTblColumnCtrlRep
};

// The table template shared by every table window, and its grid control.
constexpr UINT UI_TBL_TEMPLATE_ID = 161;
constexpr UINT UI_TBL_GRID_ID = 1000;

// Column types of a table column representation.
constexpr int UI_COL_GENERAL = 135;  // text, number or list
constexpr int UI_COL_CHECKBOX = 148; // a bool as a check box
constexpr int UI_COL_HEXID = 4093;   // hexadecimal id
constexpr int UI_COL_HEXID2 = 4094;  // hexadecimal id (repeater access id)
// Column flags: 0 text, number or bool; 1 drop-down list; 2 editable drop-down combo.
constexpr int UI_COLFLAG_PLAIN = 0;
constexpr int UI_COLFLAG_LIST = 1;
constexpr int UI_COLFLAG_COMBO = 2;

// Any representation: a window, a page, a control, a group or a column.
class CUiRepBase {
public:
    virtual ~CUiRepBase();
    CUiRepBase(const CUiRepBase&) = delete;
    CUiRepBase& operator=(const CUiRepBase&) = delete;

    virtual int GetRepKind() const = 0;
    CUiRepBase* GetParentRep() const { return m_pParentRep; }

    // Adds a control, group or column representation (owned from now on).
    // Answers FALSE, and takes nothing, for a null representation or one that
    // already belongs somewhere.
    BOOL AddCtrlRep(CUiCtrlRep* rep);
    const std::vector<std::unique_ptr<CUiCtrlRep>>& GetCtrlReps() const { return m_ctrlReps; }
    // Control representations of this one and of its groups, in order.
    std::vector<const CUiCtrlRep*> GetAllCtrlReps() const;

protected:
    explicit CUiRepBase(CUiRepBase* parent) : m_pParentRep(parent) {}
    CUiRepBase* m_pParentRep;
    std::vector<std::unique_ptr<CUiCtrlRep>> m_ctrlReps;

private:
    friend class CUiCtrlRep;
    bool m_owned = false;
};

// A window (sheet, dialog, table) or a page.
class CUiWinRep : public CUiRepBase {
public:
    UINT GetWindowId() const { return m_nWindowId; }
    UINT GetTemplateId() const { return m_nTemplateId; } // dialog template (sheet: the window id)
    UINT GetNameId() const { return m_nNameId; }         // caption, tab title or table name string
    std::string GetName() const;                          // text of the name string
    CUiWinRep* GetParentWinRep() const;

    // Pages of a sheet, in order (sheet representations only).
    const std::vector<std::unique_ptr<CUiWinRep>>& GetPageReps() const { return m_pageReps; }
    // The alternate (table) view hung on this representation, or null.
    CUiWinRep* GetAltViewRep() const { return m_pAltView.get(); }
    // Whether this representation describes a table grid (a table dialog, a
    // page with a table, or a dialog on the table template).
    bool IsTableRep() const;
    // The column representations (tables), ordered by column number.
    std::vector<const CUiCtrlRep*> GetColumnReps() const;
    // The page representation with this dialog id (sheets), or null.
    CUiWinRep* FindPageRep(UINT dialogId) const;

protected:
    CUiWinRep(UINT windowId, UINT templateId, UINT nameId, CUiWinRep* parent);
    UINT m_nWindowId;
    UINT m_nTemplateId;
    UINT m_nNameId;
    std::vector<std::unique_ptr<CUiWinRep>> m_pageReps;
    std::unique_ptr<CUiWinRep> m_pAltView;
    friend class CUiPageRep;
    friend class CUiDlgRep;
    friend class CUiTblDlgRep;
};

// A property sheet: (window id, window id, caption string, parent or null).
class CUiPsRep : public CUiWinRep {
public:
    CUiPsRep(UINT windowId, UINT windowId2, UINT captionId, CUiWinRep* parent = nullptr);
    int GetRepKind() const override { return UI_REP_SHEET; }
};

// A page of a sheet: (owner window id, page dialog id, tab title string,
// sheet representation). Joins the sheet.
class CUiPageRep : public CUiWinRep {
public:
    CUiPageRep(UINT ownerWindowId, UINT dialogId, UINT titleId, CUiWinRep* sheetRep);
    int GetRepKind() const override { return UI_REP_PAGE; }
};

// A page whose body is a table grid; its columns are its control reps.
class CUiPageWithTblRep : public CUiPageRep {
public:
    CUiPageWithTblRep(UINT ownerWindowId, UINT dialogId, UINT titleId, CUiWinRep* sheetRep)
        : CUiPageRep(ownerWindowId, dialogId, titleId, sheetRep) {}
    int GetRepKind() const override { return UI_REP_PAGE_WITH_TBL; }
};

// A dialog: (window id, template, caption or name string, parent or null).
// Without a parent it is a main representation (a record dialog); with one it
// is the parent's alternate view (a table view on template 161).
class CUiDlgRep : public CUiWinRep {
public:
    CUiDlgRep(UINT windowId, UINT templateId, UINT captionId, CUiWinRep* parent = nullptr);
    int GetRepKind() const override { return UI_REP_DIALOG; }
};

// A window that is only a table: (window id, 161, name string, null).
class CUiTblDlgRep : public CUiWinRep {
public:
    CUiTblDlgRep(UINT windowId, UINT templateId, UINT nameId, CUiWinRep* parent = nullptr);
    int GetRepKind() const override { return UI_REP_TBL_DIALOG; }
};

// A control, a group of controls or a table column.
class CUiCtrlRep : public CUiRepBase {
public:
    // Kinds of single controls.
    enum CTRLTYPE : int { CT_EDIT = 1, CT_SPIN = 2, CT_COMBO = 5, CT_CHECK = 6, CT_RADIO = 7 };

    UINT GetCtrlId() const { return m_nCtrlId; }   // control id; a column's number
    UINT GetNameId() const { return m_nNameId; }   // field-name (or header) string, 0 none
    std::string GetName() const;
    UINT GetLabelId() const { return m_nLabelId; } // label control, 0 none
    CUiRepBase* GetGroupRep() const { return m_pGroup; }
    // The page or dialog representation the control belongs to.
    CUiWinRep* GetOwnerWinRep() const;

protected:
    CUiCtrlRep(UINT ctrlId, UINT nameId, CUiRepBase* parent, CUiRepBase* group, UINT labelId);
    UINT m_nCtrlId;
    UINT m_nNameId;
    UINT m_nLabelId;
    CUiRepBase* m_pGroup;
};

// One control: (kind, control id, field-name string or 0, page or dialog
// representation, group or null, label control or 0).
class CUiSCtrlRep : public CUiCtrlRep {
public:
    CUiSCtrlRep(int ctrlType, UINT ctrlId, UINT nameId, CUiRepBase* parent, CUiRepBase* group = nullptr,
                UINT labelId = 0);
    int GetRepKind() const override { return UI_REP_CTRL; }
    int GetCtrlType() const { return m_nCtrlType; }

private:
    int m_nCtrlType;
};

// A group of controls shown for one field: (field-name string, group type
// 1 edit + spin or 2 radio group, first control id, page representation,
// parent group or null, label control id).
class CUiGrpCtrlRep : public CUiCtrlRep {
public:
    enum GRPTYPE : int { GT_EDIT_SPIN = 1, GT_RADIO = 2 };
    CUiGrpCtrlRep(UINT nameId, int groupType, UINT firstCtrlId, CUiRepBase* parent, CUiRepBase* parentGroup = nullptr,
                  UINT labelId = 0);
    int GetRepKind() const override { return UI_REP_GROUP; }
    int GetGroupType() const { return m_nGroupType; }

private:
    int m_nGroupType;
};

// A table column: (column number from 1, header or field-name string,
// column type 135 / 148 / 4093 / 4094, table or page representation, flag
// 0 plain / 1 drop-down list / 2 editable combo).
class CUiTblColumnCtrlRep : public CUiCtrlRep {
public:
    CUiTblColumnCtrlRep(int column, UINT nameId, int columnType, CUiRepBase* parent, int flag = 0);
    int GetRepKind() const override { return UI_REP_COLUMN; }
    int GetColumn() const { return static_cast<int>(m_nCtrlId); }
    int GetColumnType() const { return m_nColumnType; }
    int GetFlag() const { return m_nFlag; }

private:
    int m_nColumnType;
    int m_nFlag;
};

// A table column shown for a field: column number from 1, header or
// field-name string, column type, flag (as CUiTblColumnCtrlRep) and field.
struct UiFieldColumn {
    int column;
    UINT nameId;
    int columnType;
    int flag;
    Am_Slot_Key fieldKey;
};
// The same with the input mask its cells take.
template <class Mask>
struct UiMaskedColumn {
    int column;
    UINT nameId;
    int type;
    int flag;
    Am_Slot_Key fieldKey;
    Mask mask;
};
// Appends the columns of a group, numbered on from those already there.
template <class Column, std::size_t N>
void UiAppendNumberedColumns(std::vector<Column>& columns, const Column (&group)[N])
{
    for (Column c : group) {
        c.column = static_cast<int>(columns.size()) + 1;
        columns.push_back(c);
    }
}

// Adds one control representation, outside any group, to a page or dialog.
CUiSCtrlRep* UiAddCtrl(CUiWinRep* page, int ctrlType, UINT ctrlId, UINT nameId, UINT labelId = 0);
// Adds an edit with its spin, shown for one field: the group carries the
// field name and the label; the edit carries the label too, the spin neither.
CUiGrpCtrlRep* UiAddEditSpin(CUiWinRep* page, UINT nameId, UINT editId, UINT spinId, UINT labelId);
// Adds table columns (column, nameId, columnType or type, flag) to a table
// or a page with a table.
template <class Column>
auto UiColumnTypeOf(const Column& c) -> decltype(static_cast<int>(c.columnType))
{
    return c.columnType;
}
template <class Column>
auto UiColumnTypeOf(const Column& c) -> decltype(static_cast<int>(c.type))
{
    return c.type;
}
template <class Columns>
void UiAddColumns(CUiWinRep* rep, const Columns& columns)
{
    for (const auto& c : columns)
        rep->AddCtrlRep(new CUiTblColumnCtrlRep(c.column, c.nameId, UiColumnTypeOf(c), rep, c.flag));
}
// The table representation of a window, hung on its main representation as
// the alternate view; without a main representation: the message
// UI_MSG_MAIN_DIALOG_FIRST, and null.
CUiDlgRep* UiHangTableRep(UINT windowId, UINT nameId);

// Where a field is shown: the window, the control (or column) and the dialog
// or page (0 when the window is a single dialog).
struct CUiCtrlRepSlot {
    UINT windowId = 0;
    UINT ctrlId = 0;
    UINT dialogId = 0;
};

// One entry of the window-id map.
struct CUiWinIDMapEntry {
    UINT windowId = 0;
    CUiWinRep* m_pWinRep = nullptr;  // the main representation (owned by the map)
};

class CUiWinIDMap {
public:
    CUiWinIDMap() = default;
    ~CUiWinIDMap();
    CUiWinIDMap(const CUiWinIDMap&) = delete;
    CUiWinIDMap& operator=(const CUiWinIDMap&) = delete;

    // Registers a main representation under its window id (owned from now
    // on); one already there is replaced. FALSE for a null representation.
    BOOL Add(CUiWinRep* rep);
    // The entry of a window id, or null.
    const CUiWinIDMapEntry* Lookup(UINT windowId) const;
    BOOL Lookup(UINT windowId, const CUiWinIDMapEntry*& entry) const;
    CUiWinRep* GetWinRep(UINT windowId) const;
    // The representation of a table window: a table-only main representation
    // itself, else the alternate table view of the main one; null when none.
    CUiWinRep* GetTableRep(UINT windowId) const;
    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t GetCount() const { return m_entries.size(); }
    // Window ids in registration order.
    const std::vector<UINT>& GetWindowIds() const { return m_order; }
    void RemoveAll();
    // Exchanges every representation and tie with another map.
    void Swap(CUiWinIDMap& other) noexcept;

    // Ties of fields to controls (udSetCtrlRepSlot): the field `fieldKey` of
    // `object` (an object, a record or a record prototype) is shown by `slot`.
    void SetCtrlRepSlot(const Am_Object& object, Am_Slot_Key fieldKey, const CUiCtrlRepSlot& slot);
    // The tie of a field object (its owner, or the owner's prototypes, with
    // the field's key); false when none.
    bool FindCtrlRepSlot(const Am_Object& field, CUiCtrlRepSlot& slot) const;
    bool FindCtrlRepSlot(const Am_Object& object, Am_Slot_Key fieldKey, CUiCtrlRepSlot& slot) const;
    // The ties of the fields shown in window `windowId`, in the order made.
    struct Tie {
        Am_Object object;
        Am_Slot_Key key;
        CUiCtrlRepSlot slot;
    };
    std::vector<Tie> GetTies(UINT windowId) const;

private:
    std::map<UINT, CUiWinIDMapEntry> m_entries;
    std::vector<UINT> m_order;
    std::vector<Tie> m_ties;
};

// The map in use; with none made current a program-wide map answers.
CUiWinIDMap& QelGetWinIDMap();
// Makes a map the one in use; nullptr puts the program-wide map back.
void uiSetCurrentWinIDMap(CUiWinIDMap* map);

// Registers a main representation in the map in use. FALSE for null.
BOOL QelAddWinRep(CUiWinRep* rep);

// The text of the message shown when an alternate view comes first.
extern const char* const UI_MSG_MAIN_DIALOG_FIRST;
// For an alternate (table) view registration: the main representation of
// windowId, or null after showing UI_MSG_MAIN_DIALOG_FIRST (no message while
// the map is still empty).
CUiWinRep* QelGetMainWinRepForAltView(UINT windowId);
