// The tree of the open codeplug (CTavikView, window 32840): one node per
// feature window the radio supports, grouped under headings, with the
// records of the record-set features under their nodes. Launching a node
// opens its window; personalities dragged onto the zone list or a zone are
// assigned to zones.
//
// Beside it, the two things every codeplug window of the shell shares:
// - which feature windows and commands the program offers: the application
//   registers each window's document templates at start-up; a window whose
//   feature is not built yet has no view and is left out of the tree, the
//   menus and the toolbars, so that nothing opens onto nothing;
// - the document toolbar each codeplug document makes when it is opened or
//   made new (CreateDocToolBar), and the docking of a bar beside another.
#pragma once

#include "platform/ud/ud_tree.h"

#include <vector>

class CToolBar;
class CControlBar;
class CFrameWnd;

constexpr UINT kTreeWindowId = 32840;          // window and command "&Дерево..."
constexpr UINT kPrintSummaryCommand = 33912;      // "&Печать сводки"
constexpr UINT kPerAsgnmtWizardCommand = 33911;  // "Мастер назначения персональностей"
constexpr UINT kDocToolBarBitmap = 2525;        // the document toolbar's bitmap
constexpr UINT kTreeHelpTopic = 0x209D4; // the tree's help topic

// ---- The application's windows and commands --------------------------------------------------
// Registers the template that opens window `windowId` (its single-record or
// only view), or with `table` the template of its table view. A template
// without a view class registers nothing: the window is not built.
void TavikRegisterWindowTemplate(UINT windowId, CDocTemplate* docTemplate, bool table = false);
// The template of a window's record (or only) view; null when the window has
// none.
CDocTemplate* TavikFindWindowTemplate(UINT windowId);
bool TavikIsWindowAvailable(UINT windowId);
// Marks a command whose feature is not built yet (or built again).
void TavikSetCommandUnavailable(UINT commandId, bool unavailable = true);
// Whether the program offers a command: not marked unavailable and, for a
// feature window's command, its window is available.
bool TavikIsCommandAvailable(UINT commandId);
// Forgets every registration (the application's exit; tests).
void TavikForgetWindowTemplates();

// ---- Zone services of the drag and drop --------------------------------------------------------
// What the tree asks of the personality assignment (zones 5400 and their
// channels) when personalities are dropped on zones. Personality numbers are
// record numbers of the conventional (4200) or JX (5100) personalities.
// Without services installed no personality can be dropped on a zone.
class CTavikZoneServices {
public:
    virtual ~CTavikZoneServices() = default;
    virtual int CountLTRPerGroups(const std::vector<int>& personalities) = 0;
    virtual bool CanAddZones(int count) = 0;
    virtual bool CanAddZonesForChannels(int channels) = 0;
    virtual bool CanAddChannelsToZone(int count, int zone) = 0;
    virtual bool IsCnvZone(int zone) = 0;
    virtual bool AddCnvPerChannelsToZone(const std::vector<int>& personalities, int zone, bool reuseFirst) = 0;
    virtual bool AddCnvPerZones(const std::vector<int>& personalities) = 0;
    virtual bool AddLTRPerChannelsToZone(const std::vector<int>& personalities, int zone, bool reuseFirst) = 0;
    virtual bool AddLTRPerZones(const std::vector<int>& personalities) = 0;
};
// Installs the services (not owned; nullptr: none).
void SetTavikZoneServices(CTavikZoneServices* services);
CTavikZoneServices* GetTavikZoneServices();

// ---- The tree -----------------------------------------------------------------------------------------
class CTavikView : public CudcTreeVw {
    DECLARE_DYNCREATE(CTavikView)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

    DROPEFFECT OnDragOver(CUiDragData* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CUiDragData* data, DROPEFFECT effect, CPoint point) override;
    BOOL CanInProcDragItemBeDroppedOn(CUiDragData* data, HTREEITEM target, DWORD keyState) override;

    // Node questions of the drop rules.
    BOOL IsCnvPerNode(HTREEITEM item) const;
    BOOL IsLtrPerNode(HTREEITEM item) const;
    BOOL IsZoneNode(HTREEITEM item) const;
    BOOL IsCnvZoneNode(HTREEITEM item) const;
    BOOL IsPersonalityOntoZone(HTREEITEM source, HTREEITEM target) const;
    // The record numbers a drag of `source` carries: the whole set for a
    // personality set node, else the selected records.
    std::vector<int> CollectDraggedRecNums(HTREEITEM source) const;
    BOOL CanDropPersonalities(HTREEITEM source, HTREEITEM target) const;
    BOOL DropPersonalities(const std::vector<int>& numbers, HTREEITEM source, HTREEITEM target);

    // The item of a node by its label string (the first one), or null.
    HTREEITEM FindNodeByLabel(UINT labelId) const;

protected:
    DECLARE_MESSAGE_MAP()
    void OnUpdateEditCommand(CCmdUI* cmdUI);
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
    std::vector<std::pair<UINT, HTREEITEM>> m_labels;
};

// The labels of the tree's nodes (string table).
// Registers the tree's strings, and names records for the pack's refusals
// as the tree does (TavikRecordName).
void RegisterTavikViewStrings();
// A record as the tree names it: its set and number ("Персональность
// транкинга JX 3"), the alias the tree shows ("Вызов Zuv 1 «Вызов-1»"), a
// child record after its parent, by the word its set is defined with
// (udcSetRecordWord: "Зона 2 «Per Asgnmt 2», канал 4"); empty for a set the
// tree does not show.
std::string TavikRecordName(const Am_Object& record);

// ---- Bars ----------------------------------------------------------------------------------------------
// The first and second toolbar of a frame, in the order the frame made
// them; null when it has none.
CToolBar* GetFrameToolBar(CFrameWnd* frame, int index);
// Docks `bar` into the frame's dock bar on the side of `reference`, right of
// (or below) it in the same row.
void DockBarBeside(CFrameWnd* frame, CControlBar* reference, CControlBar* bar);
// Makes the document toolbar (id 59392, bitmap 2525, buttons 33912 and
// 33911 as far as they are offered) as a child of `frame`, docked beside
// the frame's second toolbar when that one is docked, else at the frame's
// default place. FALSE when the toolbar could not be made.
BOOL CreateDocToolBar(CToolBar& toolbar, CWnd* frame);
// A frame has one document toolbar, whichever codeplugs are open: its
// commands go to the document of the active window. The first document
// set up makes it (CreateDocToolBar), the others share it, and it goes
// with the last of them. ShareDocToolBar answers the bar's window (nullptr
// when it could not be made); LeaveDocToolBar gives a share back.
HWND ShareDocToolBar(CWnd* frame);
void LeaveDocToolBar(HWND bar);
