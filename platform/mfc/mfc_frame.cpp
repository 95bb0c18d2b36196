/*
 * Frame windows and the bars on them are built here over the win:: window layer. A frame lists its
 * bars in m_listControlBars and each bar points back through m_pDockSite and m_pDockBar, so
 * whichever side goes first has to clear the other's pointer. RecalcLayout cuts the client area
 * down by dock bars, then by loose bars, and gives the rest to the pane. Commands from bars, menus
 * and keys reach the frame, whose OnCmdMsg offers them to the view, the frame and the application.
 * In MDI the pane is a client window, m_hActiveChild names the active child, and that child is
 * asked first.
 */
#include "platform/mfc/mfc_frame.h"

#include "platform/mfc/mfc_app.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <algorithm>

namespace {

// A main window opens this large unless it is told its size.
constexpr int kDefaultFrameWidth = 1024;
constexpr int kDefaultFrameHeight = 720;
// A child created with an empty rectangle gets this size. NextCascadePlace(int) counts on the same
// width when it looks for a free place, so the two have to go together.
constexpr int kDefaultChildWidth = 480;
constexpr int kDefaultChildHeight = 360;

// Takes the text up to the first line break. Without one, find gives npos and substr returns the
// whole text: "Ready\nTip" gives "Ready", and "Ready" stays as it is.
std::string FirstPart(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Removes every entry of the bar, and does nothing when the bar is not in the list.
void ListRemove(std::vector<CControlBar*>& list, CControlBar* bar)
{
    list.erase(std::remove(list.begin(), list.end(), bar), list.end());
}

// Command UI of toolbar buttons and status-bar panes.
class CToolCmdUI : public CCmdUI {
public:
    // The button state is set as a pair, so the check mark is read first and handed back
    // unchanged. An id with no button on the bar changes nothing but the flag.
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        const win::ToolButton* b = win::ToolBarButton(m_pOther->m_hWnd, m_nID);
        if (b) win::ToolBarSetButtonState(m_pOther->m_hWnd, m_nID, on != FALSE, b->checked);
    }
    // The counterpart of Enable: the enabled half of the pair is kept. A value other than 0 shows
    // as checked, so an undetermined state of 2 looks the same as 1.
    void SetCheck(int check) override
    {
        const win::ToolButton* b = win::ToolBarButton(m_pOther->m_hWnd, m_nID);
        if (b) win::ToolBarSetButtonState(m_pOther->m_hWnd, m_nID, b->enabled, check != 0);
    }
    // Buttons show pictures, so a text that an update handler sets is dropped.
    void SetText(const char*) override {}
};

class CStatusCmdUI : public CCmdUI {
public:
    // A pane has no greyed look here: being off is shown by emptying its text. The pane is
    // addressed by m_nIndex and not by its id, as OnUpdateCmdUI fills in both.
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        if (!on) win::StatusBarSetText(m_pOther->m_hWnd, static_cast<int>(m_nIndex), "");
    }
    void SetCheck(int) override {}
    void SetText(const char* text) override { win::StatusBarSetText(m_pOther->m_hWnd, static_cast<int>(m_nIndex), text ? text : ""); }
};

// A parent that is a frame is the site itself; for another window the frame above it is taken. The
// result is null when there is neither.
CFrameWnd* DockSiteOf(CWnd* parent)
{
    if (!parent) return nullptr;
    if (parent->IsFrameWnd()) return static_cast<CFrameWnd*>(parent);
    return parent->GetParentFrame();
}

// Ties bar and frame together in both directions. It runs after the bar's window is made, so a bar
// that failed to open is never listed, and it must run once for each bar, since it adds to the
// list without looking for a duplicate. m_hWndOwner is what later sends the bar's commands to the
// frame.
void JoinFrame(CControlBar* bar, CWnd* parent)
{
    CFrameWnd* frame = DockSiteOf(parent);
    bar->m_pDockSite = frame;
    if (frame) {
        frame->m_listControlBars.push_back(bar);
        bar->m_hWndOwner = frame->m_hWnd;
    }
}

} // namespace

// ---- Control bars -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CControlBar::~CControlBar()
{
    // Neither the dock bar nor the frame owns the bar, so the bar takes itself out of both lists,
    // which would otherwise keep a dangling pointer. Both links are null when the other side went
    // first: CDockBar::PostNcDestroy and CFrameWnd::OnDestroy clear them.
    if (m_pDockBar) m_pDockBar->RemoveBar(this);
    if (m_pDockSite) ListRemove(m_pDockSite->m_listControlBars, this);
}

// The style is replaced as a whole, the alignment and floating bits too. A caller that wants to
// add one bit has to pass the old style along with it.
void CControlBar::SetBarStyle(DWORD style)
{
    m_dwStyle = style;
    // The controls of a bar with tool tips show theirs.
    if (m_hWnd) win::ShowChildToolTips(m_hWnd, (style & CBRS_TOOLTIPS) != 0);
}

// Sitting in a dock bar outweighs the floating bit in the style.
BOOL CControlBar::IsFloating() const
{
    return !m_pDockBar && (m_dwStyle & CBRS_FLOATING) != 0;
}

// Stand-by size for a bar class that does not work out its own; the two numbers change places with
// the direction.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    return horizontal ? CSize(100, 26) : CSize(26, 100);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The dock site goes first because the parent of a floating bar is a small window and not the
    // frame whose handlers should answer. wParam says whether commands without a handler are to be
    // disabled.
    CFrameWnd* target = m_pDockSite ? m_pDockSite : GetParentFrame();
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    // The point comes in the bar's client coordinates, as ContextHelpAt converts it for each
    // window it asks. Zero means no topic here and sends that search on to the parent.
    const UINT id = CommandAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return id ? static_cast<LRESULT>(HID_BASE_COMMAND + id) : 0;
}

UINT CControlBar::CommandAt(POINT) { return 0; }

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The controls of a bar speak to the frame that owns it.
    HWND owner = m_hWndOwner ? m_hWndOwner : (m_pDockSite ? m_pDockSite->m_hWnd : nullptr);
    // The test against m_hWnd stops a bar that owns itself from sending the message to itself
    // without end. With no owner the bar handles the command like an ordinary window.
    if (owner && owner != m_hWnd) {
        ::SendMessage(owner, WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Takes the same route as OnCommand, but the owner's answer goes back through result, because the
// control that sent the notification may act on it.
BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    HWND owner = m_hWndOwner ? m_hWndOwner : (m_pDockSite ? m_pDockSite->m_hWnd : nullptr);
    if (owner && owner != m_hWnd) {
        *result = ::SendMessage(owner, WM_NOTIFY, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// Puts the bar into a row, by default a new one after the last. A rectangle, in screen coordinates
// like those of GetWindowRect, picks an existing row and a place in it. Layout then positions
// every visible bar again.
void CDockBar::DockBar(CControlBar* bar, LPCRECT rect)
{
    // Docking a bar that is already here moves it: taken out first, it cannot be listed twice, and
    // rows are counted after the gap it may leave has been closed.
    RemoveBar(bar);
    bool horizontal = IsHorizontal() != FALSE;
    int rows = 0;
    // Rows are numbered from 0 without gaps, so the highest number plus one is their count. Bars
    // in rows 0, 0 and 1 give 2, which is also the number of the new row.
    for (const Slot& s : m_bars) rows = std::max(rows, s.row + 1);
    Slot slot{bar, rows};
    size_t insertAt = m_bars.size();
    if (rect) {
        // The row the rectangle lies in, after the bars before its position.
        for (size_t i = 0; i < m_bars.size(); ++i) {
            RECT r;
            m_bars[i].bar->GetWindowRect(&r);
            // Only the leading edge of the rectangle decides the row, and the far edge of a bar is
            // not part of it, so a point between two touching rows belongs to one of them.
            bool inRow = horizontal ? (rect->top >= r.top && rect->top < r.bottom) : (rect->left >= r.left && rect->left < r.right);
            if (!inRow) continue;
            slot.row = m_bars[i].row;
            bool before = horizontal ? r.left <= rect->left : r.top <= rect->top;
            // With bars at left edges 0, 100 and 200 and a rectangle at 150, the steps give 1,
            // then 2, then min(2, 2), so the new bar lands between the second and the third. At
            // -10 no bar comes before it, and the minimum ends at 0.
            insertAt = before ? i + 1 : std::min(insertAt, i);
        }
        if (slot.row == rows) insertAt = m_bars.size();
    }
    m_bars.insert(m_bars.begin() + static_cast<std::ptrdiff_t>(insertAt), slot);
    // Layout starts a new row whenever the row number changes, so bars of one row have to stand
    // together. A stable sort keeps their order within the row.
    std::stable_sort(m_bars.begin(), m_bars.end(), [](const Slot& a, const Slot& b) { return a.row < b.row; });
    ::SetParent(bar->m_hWnd, m_hWnd);
    bar->m_pDockBar = this;
    // The old side and the floating bit are dropped before the side of this dock bar is written
    // in, so from here on IsFloating is false and the style names where the bar really is.
    bar->m_dwStyle &= ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    switch (GetDlgCtrlID()) {
    case AFX_IDW_DOCKBAR_TOP: bar->m_dwStyle |= CBRS_ALIGN_TOP; break;
    case AFX_IDW_DOCKBAR_BOTTOM: bar->m_dwStyle |= CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: bar->m_dwStyle |= CBRS_ALIGN_LEFT; break;
    default: bar->m_dwStyle |= CBRS_ALIGN_RIGHT; break;
    }
    Layout();
}

// A bar that is not in this dock bar is passed over quietly, which lets DockBar and the destructor
// of a bar call this without asking first.
void CDockBar::RemoveBar(CControlBar* bar)
{
    auto it = std::find_if(m_bars.begin(), m_bars.end(), [&](const Slot& s) { return s.bar == bar; });
    if (it == m_bars.end()) return;
    int row = it->row;
    m_bars.erase(it);
    // An emptied row is closed up to keep the numbers without gaps. Taking the only bar of row 0
    // out of rows 0, 1, 1, 2 leaves 0, 0, 1.
    if (std::none_of(m_bars.begin(), m_bars.end(), [&](const Slot& s) { return s.row == row; }))
        for (Slot& s : m_bars)
            if (s.row > row) --s.row;
    bar->m_pDockBar = nullptr;
    if (m_hWnd) Layout();
}

// The bars can outlive the dock bar, so their pointers to it are cleared before it deletes itself.
// That deletion means a dock bar has to come from new, as in EnableDocking.
void CDockBar::PostNcDestroy()
{
    for (Slot& s : m_bars) s.bar->m_pDockBar = nullptr;
    delete this;
}

// Lays bars end to end along the side and stacks the rows across it, each row as thick as its
// thickest bar. On a horizontal side, two bars of 100 by 26 in row 0 and one in row 1 go to (0,0),
// (100,0) and (0,26), and the dock bar becomes 52 high.
void CDockBar::Layout()
{
    bool horizontal = IsHorizontal() != FALSE;
    int along = 0, across = 0, rowSize = 0, row = 0;
    for (const Slot& s : m_bars) {
        // A hidden bar takes no room. A row with nothing visible leaves rowSize at 0, so it makes
        // no gap either.
        if (!s.bar->m_hWnd || !s.bar->IsWindowVisible()) continue;
        if (s.row != row) {
            across += rowSize;
            along = 0;
            rowSize = 0;
            row = s.row;
        }
        CSize size = s.bar->CalcFixedLayout(FALSE, horizontal);
        if (horizontal)
            ::SetWindowPos(s.bar->m_hWnd, nullptr, along, across, size.cx, size.cy, SWP_NOZORDER);
        else
            ::SetWindowPos(s.bar->m_hWnd, nullptr, across, along, size.cx, size.cy, SWP_NOZORDER);
        along += horizontal ? size.cx : size.cy;
        rowSize = std::max(rowSize, horizontal ? static_cast<int>(size.cy) : static_cast<int>(size.cx));
    }
    // The loop adds a row's thickness only when the next row begins, so the last one is added
    // here. With no visible bar the dock bar shrinks to zero thickness but keeps its length.
    across += rowSize;
    RECT r;
    GetClientRect(&r);
    if (horizontal)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, r.right, across, SWP_NOMOVE | SWP_NOZORDER);
    else
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, across, r.bottom, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), id);
}

// Splits the style in two: the bits in the mask are kept in m_dwStyle, the others go to the
// window. WS_VISIBLE (0x10000000), for one, lies outside the mask and reaches the window. The
// rectangle is not used, since the layout sets the size.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id)
{
    constexpr DWORD kBarBits = 0x0040FFFF;
    m_dwStyle = style & kBarBits;
    DWORD windowStyle = (style & ~kBarBits) | ctrlStyle | WS_CHILD;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAME, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    JoinFrame(this, parent);
    // This has to follow JoinFrame, which is what fills m_hWndOwner.
    if (win::Window* w = win::WindowFromHandle(m_hWnd)) w->toolbar.owner = m_hWndOwner;
    return TRUE;
}

// Takes picture and buttons from the template. An unknown id returns before the bar is touched; a
// bar without a window fails in SetButtons.
BOOL CToolBar::LoadToolBar(UINT id)
{
    const win::ToolBarTemplate* t = win::FindToolBar(id);
    if (!t) return FALSE;
    if (win::Window* w = win::WindowFromHandle(m_hWnd)) {
        // CalcFixedLayout works out the length and thickness of the bar from these image sizes, so
        // they change together with the buttons.
        w->toolbar.bitmapId = t->id;
        w->toolbar.imageWidth = t->width;
        w->toolbar.imageHeight = t->height;
    }
    return SetButtons(t->buttons.data(), static_cast<int>(t->buttons.size()));
}

// Swaps the pictures and keeps the buttons. Only the height is read from the new bitmap; the width
// of one button's picture stays as it was set before.
BOOL CToolBar::LoadBitmap(UINT id)
{
    if (win::Window* w = win::WindowFromHandle(m_hWnd)) {
        w->toolbar.bitmapId = id;
        if (const win::ImageResource* image = win::FindBitmap(id)) w->toolbar.imageHeight = image->height;
        win::NotifyChanged(m_hWnd, win::ChangeItems);
    }
    return win::FindBitmap(id) ? TRUE : FALSE;
}

// Replaces the whole set of buttons. A null ids gives count entries with id 0, to be filled in
// later; a count of 0 empties the bar.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (!m_hWnd || count < 0) return FALSE;
    std::vector<win::ToolButton> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        win::ToolButton b;
        b.id = ids ? ids[i] : 0;
        // Separators have no picture in the strip, so they do not use up a number: a command, a
        // separator and a command get image 0, none and image 1.
        if (b.id != ID_SEPARATOR) b.image = image++;
        buttons.push_back(b);
    }
    win::ToolBarSetButtons(m_hWnd, buttons);
    return TRUE;
}

int CToolBar::GetCount() const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    return w ? static_cast<int>(w->toolbar.buttons.size()) : 0;
}

// Zero stands for an index out of range as well as for a bar without a window; callers here treat
// it like a separator.
UINT CToolBar::GetItemID(int index) const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w || index < 0 || index >= static_cast<int>(w->toolbar.buttons.size())) return 0;
    return w->toolbar.buttons[static_cast<size_t>(index)].id;
}

// Gives the first match when an id occurs more than once, and -1 when the id or the window is not
// there.
int CToolBar::CommandToIndex(UINT id) const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w) return -1;
    for (size_t i = 0; i < w->toolbar.buttons.size(); ++i)
        if (w->toolbar.buttons[i].id == id) return static_cast<int>(i);
    return -1;
}

// Builds the TBBS_ flags from the button's fields. TBBS_DISABLED is the reverse of enabled, so an
// enabled plain button has no state flag set.
UINT CToolBar::GetButtonStyle(int index) const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w || index < 0 || index >= static_cast<int>(w->toolbar.buttons.size())) return 0;
    const win::ToolButton& b = w->toolbar.buttons[static_cast<size_t>(index)];
    UINT style = b.id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
    if (b.checkStyle) style |= TBBS_CHECKBOX;
    if (b.checked) style |= TBBS_CHECKED;
    if (!b.enabled) style |= TBBS_DISABLED;
    return style;
}

// Sets the three states together from the flags. To change one of them, start from GetButtonStyle:
// passing TBBS_CHECKBOX alone also unchecks and enables the button. Whether the entry is a
// separator depends on its id and cannot be changed here.
void CToolBar::SetButtonStyle(int index, UINT style)
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w || index < 0 || index >= static_cast<int>(w->toolbar.buttons.size())) return;
    win::ToolButton& b = w->toolbar.buttons[static_cast<size_t>(index)];
    b.checkStyle = (style & TBBS_CHECKBOX) != 0;
    b.checked = (style & TBBS_CHECKED) != 0;
    b.enabled = (style & TBBS_DISABLED) == 0;
    win::NotifyChanged(m_hWnd, win::ChangeValue);
}

// Three buttons with 16 by 15 pictures and one separator need 4 + 3 * 23 + 8 = 81 in length and 15
// + 11 = 26 in thickness. A vertical bar gets the same two numbers the other way round. The huge
// stretched length is cut to the frame's width by RecalcLayout.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    // Stretched, a bar takes the whole side of its frame.
    int length = stretch ? 32767 : 4;
    win::Window* w = win::WindowFromHandle(m_hWnd);
    int button = (w ? w->toolbar.imageWidth : 16) + 7;
    if (w && !stretch)
        for (const auto& b : w->toolbar.buttons) length += b.id == ID_SEPARATOR ? 8 : button;
    int thickness = (w ? w->toolbar.imageHeight : 15) + 11;
    return horizontal ? CSize(length, thickness) : CSize(thickness, length);
}

// The rectangle is looked up by command id. A separator has none, and neither has a wrong index,
// for which GetItemID returns 0, the id of a separator.
BOOL CToolBar::GetItemRect(int index, LPRECT rect) const
{
    const UINT id = GetItemID(index);
    return id != ID_SEPARATOR && win::ToolBarButtonRect(m_hWnd, id, rect) ? TRUE : FALSE;
}

// Goes through the buttons until one holds the point; the right and bottom edges are outside, so
// touching buttons do not both claim it. Between buttons and over separators the answer is 0.
UINT CToolBar::CommandAt(POINT point)
{
    for (int i = 0; i < GetCount(); ++i) {
        RECT r{};
        if (GetItemRect(i, &r) && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return GetItemID(i);
    }
    return 0;
}

// One helper object is moved from button to button. DoUpdate asks the target for a handler, and
// what that handler decides comes back through Enable and SetCheck of CToolCmdUI.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI ui;
    ui.m_pOther = this;
    int count = GetCount();
    ui.m_nIndexMax = static_cast<UINT>(count);
    for (int i = 0; i < count; ++i) {
        UINT id = GetItemID(i);
        if (id == ID_SEPARATOR) continue;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

// The style is split as for a toolbar, and the bar joins its frame only after its window exists.
BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    constexpr DWORD kBarBits = 0x0040FFFF;
    m_dwStyle = style & kBarBits;
    if (!CWnd::CreateEx(0, STATUSCLASSNAME, nullptr, (style & ~kBarBits) | WS_CHILD, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    JoinFrame(this, parent);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (!m_hWnd || count < 0) return FALSE;
    // Null ids give an empty list whatever the count, because the end of the range then falls on
    // its start.
    std::vector<UINT> list(ids, ids + (ids ? count : 0));
    win::StatusBarSetPanes(m_hWnd, list);
    // Each pane starts with the first line of the string whose id it bears. Separator panes keep
    // no text of their own until one is set.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != ID_SEPARATOR) win::StatusBarSetText(m_hWnd, static_cast<int>(i), FirstPart(win::LoadString(list[i])));
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL)
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    // Index 0 is accepted even when no panes were set, so a bar without indicators can still show
    // a message. Other indexes must name an existing pane.
    if (!w || index < 0 || index >= static_cast<int>(std::max(w->status.panes.size(), size_t{1}))) return FALSE;
    win::StatusBarSetText(m_hWnd, index, text ? text : "");
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w || index < 0 || index >= static_cast<int>(w->status.panes.size())) return CString();
    return CString(w->status.panes[static_cast<size_t>(index)]);
}

// Gives the first pane with the id, or -1.
int CStatusBar::CommandToIndex(UINT id) const
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w) return -1;
    for (size_t i = 0; i < w->status.ids.size(); ++i)
        if (w->status.ids[i] == id) return static_cast<int>(i);
    return -1;
}

// As wide as the parent's client area and always 20 high; without a parent the width is 0. For a
// bar at the bottom RecalcLayout uses the height only.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    RECT r{};
    if (CWnd* parent = GetParent()) parent->GetClientRect(&r);
    return CSize(r.right, 20);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    win::Window* w = win::WindowFromHandle(m_hWnd);
    if (!w) return;
    CStatusCmdUI ui;
    ui.m_pOther = this;
    // The ids are copied because the loop runs update handlers: one that sets new panes would
    // otherwise change the list while it is being walked.
    std::vector<UINT> ids = w->status.ids;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == ID_SEPARATOR) continue;
        ui.m_nID = ids[i];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    constexpr DWORD kBarBits = 0x0040FFFF;
    m_dwStyle = style & kBarBits;
    // The template may have been drawn as a dialog of its own. As a bar it is a child inside the
    // frame, so its popup style, caption and border go, and with WS_DISABLED removed its controls
    // can take input.
    DWORD remove = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED | DS_MODALFRAME;
    if (!CreateFromTemplate(templateId, parent, WS_CHILD | WS_VISIBLE | (style & ~kBarBits), remove)) return FALSE;
    // The bar's id is put on once the window exists. GetControlBar and the layout of the frame
    // know bars by their window and this id.
    SetDlgCtrlID(static_cast<int>(id));
    // Turns dialog units into pixels, by 3/2 across and 13/8 down: a template of 200 by 40 gives
    // 300 by 65. CalcFixedLayout returns this size for either direction.
    if (const win::DialogTemplate* t = win::FindDialog(templateId)) m_sizeDefault = CSize(t->cx * 3 / 2, t->cy * 13 / 8);
    // m_dwStyle was filled before there was a window, so the tool tips are switched here and not
    // through SetBarStyle.
    win::ShowChildToolTips(m_hWnd, (m_dwStyle & CBRS_TOOLTIPS) != 0);
    JoinFrame(this, parent);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL, BOOL)
{
    return m_sizeDefault;
}

UINT CDialogBar::CommandAt(POINT point)
{
    // A button of the bar gives its command; a label or a frame none.
    CWnd* child = ChildWindowFromPoint(CPoint(point), CWP_SKIPINVISIBLE);
    const win::Window* w = child ? win::WindowFromHandle(child->m_hWnd) : nullptr;
    // ChildWindowFromPoint gives the bar itself when no control is under the point, so that case
    // has to be told apart from a real child.
    if (!w || child->m_hWnd == m_hWnd || w->kind == win::Kind::Static || w->kind == win::Kind::GroupBox) return 0;
    const int id = child->GetDlgCtrlID();
    // An id of -1, in full or as the 16-bit 0xFFFF, marks a control that stands for no command; it
    // is not passed on as one.
    return id > 0 && id != 0xFFFF ? static_cast<UINT>(id) : 0;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}

// ---- CFrameWnd --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// Covers a frame that goes without OnDestroy having run: its bars and the application may still
// point to it.
CFrameWnd::~CFrameWnd()
{
    for (CControlBar* bar : m_listControlBars)
        if (bar) bar->m_pDockSite = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

// A second load is refused. PostNcDestroy frees one table, so replacing the handle would leave the
// first one behind.
BOOL CFrameWnd::LoadAccelTable(const char* resourceName)
{
    if (m_hAccelTable) return FALSE;
    m_hAccelTable = LoadAccelerators(nullptr, resourceName);
    return m_hAccelTable ? TRUE : FALSE;
}

// The frame's own table wins; without one, the table of the active document's template is used,
// which is how a document window gets its keys.
HACCEL CFrameWnd::GetDefaultAccelerator()
{
    if (m_hAccelTable) return m_hAccelTable;
    if (CDocument* doc = GetActiveDocument(); doc && doc->GetDocTemplate()) return doc->GetDocTemplate()->m_hAccelTable;
    return nullptr;
}

// Takes title, menu and accelerators from resources that share one id, then makes the window,
// during which OnCreate builds the client. After a result of FALSE the pointer to the frame must
// not be used again.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    // Kept for ContextHelpAt, which falls back on this topic when no window under the click has
    // one.
    m_nIDHelp = resourceId;
    m_strTitle = FirstPart(win::LoadString(resourceId));
    HMENU menu = win::LoadMenuResource(resourceId);
    m_hMenuDefault = menu;
    LoadAccelTable(MAKEINTRESOURCE(resourceId));
    // WS_CHILD is taken out because the menu handle is passed here: for a child window that
    // argument would be read as its id. The parent becomes the owner.
    if (!CreateEx(0, WC_FRAME, m_strTitle, style & ~WS_CHILD, 0, 0, kDefaultFrameWidth, kDefaultFrameHeight,
                  parent ? parent->m_hWnd : nullptr, menu, context)) {
        return FALSE; // the frame has deleted itself
    }
    // With a context the initial update is left to the caller, which sends it through
    // InitialUpdateFrame once the document is ready.
    if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

BOOL CFrameWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                       const char* menuName, DWORD exStyle, CCreateContext* context)
{
    HMENU menu = nullptr;
    if (menuName && IS_INTRESOURCE(menuName)) menu = LoadMenu(nullptr, menuName);
    m_hMenuDefault = menu;
    m_strTitle = windowName ? windowName : "";
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // A rectangle without width or height asks for the default size. Both measures are then
    // replaced, while left and top still count.
    if (w <= 0 || h <= 0) {
        w = kDefaultFrameWidth;
        h = kDefaultFrameHeight;
    }
    return CreateEx(exStyle, className ? className : WC_FRAME, windowName, style, rect.left, rect.top, w, h,
                    parent ? parent->m_hWnd : nullptr, menu, context);
}

// Builds the client inside the creation of the window; -1 makes the creation fail. The create
// parameter has to be a CCreateContext or null, as it is cast without a check.
int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    // The context belongs to the caller and lives only as long as the creation, so the pointer is
    // cleared on both ways out.
    m_pCreateContext = context;
    if (!OnCreateClient(cs, context)) {
        m_pCreateContext = nullptr;
        return -1;
    }
    m_pCreateContext = nullptr;
    // The client was made with an empty rectangle and gets its place only now.
    RecalcLayout();
    return 0;
}

// A frame without a view class is in order and stays empty; only a view that was asked for and
// could not be made stops the creation.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass) {
        if (!CreateView(context, AFX_IDW_PANE_FIRST)) return FALSE;
    }
    return TRUE;
}

// Makes an object of the class named in the context and opens it as a child with the given id. The
// frame keeps no pointer: layout finds the view by AFX_IDW_PANE_FIRST, and the view goes with its
// window.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    if (!object) return nullptr;
    // The class is known only at run time, and the cast below holds only for windows, so another
    // kind of object is deleted here.
    if (!object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    RECT r{0, 0, 0, 0};
    // A view that cannot be made deletes itself (views are deleted with their window).
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, id, context)) return nullptr;
    return view;
}

// Sets the new view before it tells anyone, so code run by OnActivateView already sees it as
// active. The old view is told first, then the new one. The document becomes current even when
// notify is off.
void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (old == view) return;
    m_pViewActive = view;
    if (view && view->GetDocument()) AfxMakeDocumentCurrent(view->GetDocument());
    if (notify) {
        if (old && old->m_hWnd) old->OnActivateView(FALSE, view, old);
        if (view && view->m_hWnd) view->OnActivateView(TRUE, view, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    // -1 stands for no particular state; a plain frame is then just shown.
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    ::SetActiveWindow(m_hWnd);
}

// Finishes a frame whose document has been loaded or created: finds its view, sends the initial
// update, then shows the frame and updates its title.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    CView* view = GetActiveView();
    if (!view) {
        CWnd* pane = GetDescendantWindow(static_cast<int>(AFX_IDW_PANE_FIRST), TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // Activated without notice, because the view is told below, when the frame is in front
            // and the focus can go to it.
            SetActiveView(view, FALSE);
        }
    }
    if (doc) AfxMakeDocumentCurrent(doc);
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        if (!m_hWnd) return;
        // The frame comes forward first (the one it covers keeps what had
        // the focus in it), then its view takes the focus.
        ActivateFrame();
        if (!m_hWnd) return;
        // SetActiveView would do nothing for a view that is already active, so the view is called
        // directly, as both the new and the old one.
        if (view && view->m_hWnd) view->OnActivateView(TRUE, view, view);
    }
    if (m_hWnd) OnUpdateFrameTitle(TRUE);
}

// With the title "App" and a document "Report" the result is "App - Report", or "Report - App"
// with FWS_PREFIXTITLE. An empty frame title leaves out the dash. The window text is set only when
// it differs, so the call can be repeated freely.
void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!m_hWnd) return;
    CDocument* doc = GetActiveDocument();
    std::string text = m_strTitle.str();
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc) {
        if (GetStyle() & FWS_PREFIXTITLE)
            text = doc->GetTitle().str() + (text.empty() ? "" : " - " + text);
        else
            text = (text.empty() ? "" : text + " - ") + doc->GetTitle().str();
    }
    if (win::GetText(m_hWnd) != text) SetWindowText(text.c_str());
}

// Keeps a free rectangle and lets each bar cut its strip from it; the pane gets what is left. In a
// client of 1000 by 700 with a top dock bar 26 high and a left one 30 wide, the pane goes to
// (30,26) with 970 by 674.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int top = 0, bottom = client.bottom, left = 0, right = client.right;
    // The order settles the corners: the top and bottom dock bars span the full width, and the
    // side ones fit between them.
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        CDockBar* dock = GetDockBar(id);
        if (!dock) continue;
        ::SetWindowPos(dock->m_hWnd, nullptr, 0, 0, right - left, bottom - top, SWP_NOMOVE | SWP_NOZORDER);
        // The dock bar was given the whole free area just before, since Layout keeps its length
        // and changes only its thickness. That thickness is then read back to place the bar and to
        // shrink the area.
        dock->Layout();
        RECT r;
        dock->GetClientRect(&r);
        switch (id) {
        case AFX_IDW_DOCKBAR_TOP:
            ::SetWindowPos(dock->m_hWnd, nullptr, left, top, right - left, r.bottom, SWP_NOZORDER);
            top += r.bottom;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            bottom -= r.bottom;
            ::SetWindowPos(dock->m_hWnd, nullptr, left, bottom, right - left, r.bottom, SWP_NOZORDER);
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            ::SetWindowPos(dock->m_hWnd, nullptr, left, top, r.right, bottom - top, SWP_NOZORDER);
            left += r.right;
            break;
        default:
            right -= r.right;
            ::SetWindowPos(dock->m_hWnd, nullptr, right, top, r.right, bottom - top, SWP_NOZORDER);
            break;
        }
    }
    // Bars placed straight on the frame: the status bar at the bottom, the others on top.
    for (CControlBar* bar : m_listControlBars) {
        // Docked bars were placed by their dock bar, and a floating one has another parent, so
        // both are passed over here; hidden bars take no room.
        if (!bar->m_hWnd || bar->m_pDockBar || ::GetParent(bar->m_hWnd) != m_hWnd || !bar->IsWindowVisible()) continue;
        // Asked for the stretched size, a toolbar answers with a length beyond any frame; for bars
        // on top it is cut to the free width.
        CSize size = bar->CalcFixedLayout(TRUE, TRUE);
        if (bar->m_dwStyle & CBRS_ALIGN_BOTTOM) {
            bottom -= size.cy;
            ::SetWindowPos(bar->m_hWnd, nullptr, left, bottom, right - left, size.cy, SWP_NOZORDER);
        } else {
            ::SetWindowPos(bar->m_hWnd, nullptr, left, top, std::min<int>(size.cx, right - left), size.cy, SWP_NOZORDER);
            top += size.cy;
        }
    }
    // An MDI frame gives its client window the same id, so this line sizes a view and an MDI
    // client alike.
    HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST));
    // Bars can need more than a small window has; the pane then shrinks to nothing and not below
    // zero.
    if (pane) ::SetWindowPos(pane, nullptr, left, top, std::max(0, right - left), std::max(0, bottom - top), SWP_NOZORDER);
}

void CFrameWnd::SetMessageText(const char* text)
{
    // The text goes to the first pane. A frame without a status bar drops it.
    if (CWnd* bar = GetMessageBar())
        win::StatusBarSetText(bar->m_hWnd, 0, text ? text : "");
}

void CFrameWnd::SetMessageText(UINT id)
{
    SetMessageText(FirstPart(win::LoadString(id)).c_str());
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(static_cast<int>(AFX_IDW_STATUS_BAR), TRUE);
}

// Makes a dock bar for each side asked for. A side that has one already is left alone, so the call
// can be repeated to add sides. Each starts empty and takes room only once a bar is docked there.
void CFrameWnd::EnableDocking(DWORD style)
{
    const std::pair<DWORD, UINT> sides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                                            {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                                            {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                                            {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};
    for (auto [align, id] : sides) {
        if (!(style & align) || GetDockBar(id)) continue;
        auto* dock = new CDockBar;
        if (!dock->CWnd::CreateEx(0, WC_GENERIC, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id)) {
            delete dock;
            continue;
        }
    }
}

// Checks the class as well as the id, so another child with that id is not taken for a dock bar.
CDockBar* CFrameWnd::GetDockBar(UINT dockBarId) const
{
    CWnd* w = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(dockBarId)));
    return (w && w->IsKindOf(RUNTIME_CLASS(CDockBar))) ? static_cast<CDockBar*>(w) : nullptr;
}

// Moves a bar to a side of the frame from wherever it is: another dock bar, a floating window or
// the frame itself. The side must have been prepared by EnableDocking, or the bar stays where it
// was.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    if (!bar || !bar->m_hWnd) return;
    if (dockBarId == 0) {
        // The bar's allowed sides come first, and among them the one its style names. Allowed top
        // and left with a style of left gives left; with a style of bottom nothing matches and top
        // is taken, as the first of the allowed ones tested.
        DWORD allowed = bar->m_dwDockStyle ? bar->m_dwDockStyle : (bar->m_dwStyle & CBRS_ALIGN_ANY);
        DWORD preferred = bar->m_dwStyle & CBRS_ALIGN_ANY & allowed;
        DWORD pick = preferred ? preferred : allowed;
        if (pick & CBRS_ALIGN_TOP)
            dockBarId = AFX_IDW_DOCKBAR_TOP;
        else if (pick & CBRS_ALIGN_BOTTOM)
            dockBarId = AFX_IDW_DOCKBAR_BOTTOM;
        else if (pick & CBRS_ALIGN_LEFT)
            dockBarId = AFX_IDW_DOCKBAR_LEFT;
        else
            dockBarId = AFX_IDW_DOCKBAR_RIGHT;
    }
    CDockBar* dock = GetDockBar(dockBarId);
    if (!dock) {
        win::Log("frame has no dock bar " + std::to_string(dockBarId) + " (EnableDocking was not called for that side)");
        return;
    }
    // DockBar removes the bar only from its own list, so another dock bar has to give it up here.
    if (bar->m_pDockBar && bar->m_pDockBar != dock) bar->m_pDockBar->RemoveBar(bar);
    // Read before docking, which clears the floating bit and gives the bar a new parent.
    HWND floating = bar->IsFloating() ? ::GetParent(bar->m_hWnd) : nullptr;
    bar->m_pDockSite = this;
    // The bar may have been listed when it was created; a second entry would make the layout place
    // it twice.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end())
        m_listControlBars.push_back(bar);
    dock->DockBar(bar, rect);
    // The small window goes only after the bar has left it, since destroying a window takes its
    // children along.
    if (floating && floating != m_hWnd) ::DestroyWindow(floating);
    RecalcLayout();
}

// The bar leaves its dock bar but stays in m_listControlBars with its dock site, so its updates
// still go to this frame and it can be docked again.
void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style)
{
    if (!bar || !bar->m_hWnd) return;
    if (bar->m_pDockBar) bar->m_pDockBar->RemoveBar(bar);
    // A small window of its own, owned by the frame.
    HWND mini = ::CreateWindowEx(WS_EX_TOOLWINDOW, WC_FRAME, "", WS_POPUP | WS_CAPTION | WS_VISIBLE, point.x, point.y, 0, 0,
                                 m_hWnd, nullptr, nullptr, nullptr);
    if (mini) ::SetParent(bar->m_hWnd, mini);
    // Side bits from the style are kept next to the floating bit, as the side to prefer when
    // DockControlBar is later left to choose.
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (style & CBRS_ALIGN_ANY) | CBRS_FLOATING;
    RecalcLayout();
}

// Both layouts follow at once, so the room of a hidden bar goes to its neighbours and the pane;
// the last argument has no effect.
void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (!bar || !bar->m_hWnd) return;
    bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (bar->m_pDockBar) bar->m_pDockBar->Layout();
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id)
{
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_hWnd && bar->GetDlgCtrlID() == static_cast<int>(id)) return bar;
    return nullptr;
}

// Runs the update handlers for each command of the menu before it is shown. The index, the count
// and the id are set anew for each item, because handlers work on the menu through them.
void CFrameWnd::UpdateMenuCommands(CMenu* menu)
{
    if (!menu) return;
    CCmdUI ui;
    ui.m_pMenu = menu;
    int count = menu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        UINT id = menu->GetMenuItemID(i);
        if (id == 0 || id == 0xFFFFFFFFu) continue; // separators and popups
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(count);
        ui.m_nID = id;
        // Ids from 0xF000 up are the system's own commands, such as SC_CLOSE. They are not greyed
        // for want of a handler in the program.
        ui.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
        // An update handler may put several items in place of one (the
        // recent-file list): go on after them.
        int now = menu->GetMenuItemCount();
        // If item 2 of 5 is replaced by four, the count becomes 8 and i moves to 5, so the loop
        // goes on at 6, the old item 3. If an item is removed, i steps back by one and nothing is
        // skipped.
        i += now - count;
        count = now;
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* menu, UINT, BOOL sysMenu)
{
    if (sysMenu) return;
    UpdateMenuCommands(menu);
}

// The route of a command: the active view, this frame, then the application, ending at the first
// that handles it.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // A call with handlerInfo only asks whether there is a handler, so it does not change which
    // document is current.
    if (CDocument* doc = GetActiveDocument(); doc && !handlerInfo) AfxMakeDocumentCurrent(doc);
    CView* view = GetActiveView();
    if (view && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return (app && app->OnCmdMsg(id, code, extra, handlerInfo)) ? TRUE : FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages can be accelerators. FALSE lets a message go on to its window as
    // usual.
    if (!msg || msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR) return FALSE;
    HACCEL accel = GetDefaultAccelerator();
    return (accel && ::TranslateAccelerator(m_hWnd, accel, msg)) ? TRUE : FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // In help mode a menu item or a key's command (they come without a
    // control) shows the command's topic instead of running; the help
    // keys themselves act as ever.
    const UINT id = LOWORD(wParam);
    if (m_bHelpMode && !win::InHelpMode()) m_bHelpMode = FALSE; // left with Escape
    if (m_bHelpMode && lParam == 0 && id != 0 && id != ID_CONTEXT_HELP && id != ID_HELP) {
        m_bHelpMode = FALSE;
        win::LeaveHelpMode();
        if (CWinApp* app = AfxGetApp()) app->WinHelp(HID_BASE_COMMAND + id, HELP_CONTEXT);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Asks first and destroys last. A refusal by the document or by the application leaves everything
// open. A main frame closes all documents with it, and the last frame of a document closes that
// document.
void CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // A main frame without a document of its own has no single one to ask, so all changed
        // documents are offered for saving together.
        if (!doc && !app->SaveAllModified()) return;
        app->HideApplication();
        app->CloseAllDocuments(FALSE);
        if (!m_hWnd) return;
    }
    if (doc && doc->m_bAutoDelete) {
        // The document may be shown in other frames too, so each view is asked for its frame. Only
        // when all of them belong to this one does the document go as well.
        bool otherFrame = false;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (doc->GetNextView(pos)->GetParentFrame() != this) otherFrame = true;
        if (!otherFrame) {
            doc->OnCloseDocument(); // destroys this frame too
            return;
        }
        // Another frame keeps the document open; the document is only told that this one is
        // leaving.
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

// Runs while the frame still exists. The bars forget it here, so a bar destroyed later does not
// reach into the list of a frame that is gone.
void CFrameWnd::OnDestroy()
{
    for (CControlBar* bar : m_listControlBars)
        if (bar) bar->m_pDockSite = nullptr;
    m_listControlBars.clear();
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // A menu attached to a window is destroyed with it, so the handle may be dead by now. In an
    // MDI frame a child's menu can be the attached one, and then the default menu is still to be
    // freed.
    if (m_hMenuDefault && IsMenu(m_hMenuDefault)) ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
    if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The end of the main frame ends the message loop.
        PostQuitMessage(0);
    }
    // Frames own themselves: they must be made with new, and nothing may touch the object after
    // this call.
    delete this;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        SetMessageText(reinterpret_cast<const char*>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

// Without such a bar the command is passed on, as if the frame had no handler for it, so another
// object on the route may answer.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI)
{
    CControlBar* bar = GetControlBar(cmdUI->m_nID == ID_VIEW_STATUS_BAR ? AFX_IDW_STATUS_BAR : AFX_IDW_TOOLBAR);
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

// Toggles the bar. FALSE tells the routing that the command was not handled, so it goes on to the
// next object.
BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id == ID_VIEW_STATUS_BAR ? AFX_IDW_STATUS_BAR : AFX_IDW_TOOLBAR);
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnContextHelp()
{
    m_bHelpMode = TRUE;
    // The frame may be gone by the time the user clicks: it is found again.
    const HWND frame = m_hWnd;
    win::EnterHelpMode([frame](HWND clicked, POINT at) {
        CWnd* w = CWnd::FromHandlePermanent(frame);
        if (w && w->IsFrameWnd()) static_cast<CFrameWnd*>(w)->ContextHelpAt(clicked, at);
    });
}

void CFrameWnd::ContextHelpAt(HWND hwnd, POINT at)
{
    // One click uses up the mode, so the commands that follow run as usual again.
    m_bHelpMode = FALSE;
    // The window clicked answers first, then each parent, about a point on
    // it: the one clicked, or its middle when the click fell outside it (a
    // display may draw a window a little larger than it is).
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const bool inside = at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom;
    // Screen coordinates: with a window from 100 to 200 across and 50 to 70 down, a click at
    // (205,60) is moved to (150,60).
    const POINT pt = inside ? at : POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (HWND h = hwnd; h && IsWindow(h); h = ::GetParent(h)) {
        // Every window on the way up gets the same screen point in its own client coordinates, so
        // the conversion always starts from pt.
        POINT local = pt;
        ::ScreenToClient(h, &local);
        LRESULT answer = ::SendMessage(h, WM_HELPHITTEST, 0, MAKELPARAM(static_cast<unsigned>(local.x), static_cast<unsigned>(local.y)));
        if (answer == -2) return; // the window showed its help itself
        if (answer > 0) {
            if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(answer), HELP_CONTEXT);
            return;
        }
        // A window that is not a child ends the search after it has been asked: what GetParent
        // gives for it is its owner, which does not lie around it.
        if (!(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_CHILD)) break;
    }
    // No window had a topic, so the frame's own resource id names it.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
}

void CFrameWnd::OnHelpFinder()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_FINDER);
}

void CFrameWnd::OnHelp()
{
    // F1 in help mode ends it and asks as ever.
    if (m_bHelpMode || win::InHelpMode()) {
        m_bHelpMode = FALSE;
        win::LeaveHelpMode();
    }
    // The attempts go from the particular to the general, and the first that answers ends them:
    // the window with the focus, the active view, the command ID_DEFAULT_HELP, then the help
    // finder.
    if (HelpFromFocus()) return;
    // The focus is on no window with a topic (on the frame, say): the active
    // window's view, which the pages, tables and trees answer through.
    CFrameWnd* active = GetActiveFrame();
    CView* view = active ? active->GetActiveView() : nullptr;
    if (view && view->m_hWnd && ::SendMessage(view->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0)) return;
    if (!OnCmdMsg(ID_DEFAULT_HELP, CN_COMMAND, nullptr, nullptr)) OnHelpFinder();
}

// ---- MDI ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_NEW, ID_WINDOW_TILE_VERT, OnUpdateWindowCommand)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + AFX_MDI_LISTED_CHILDREN - 1, OnWindowListed)
    ON_UPDATE_COMMAND_UI_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + AFX_MDI_LISTED_CHILDREN - 1,
                               OnUpdateWindowListed)
    ON_COMMAND(AFX_IDM_MORE_WINDOWS, OnWindowMore)
    ON_UPDATE_COMMAND_UI(AFX_IDM_MORE_WINDOWS, OnUpdateWindowMore)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CFrameWnd::LoadFrame(resourceId, style, parent, context)) return FALSE;
    // The menu the window has now is the one that OnUpdateFrameMenu puts back when no child brings
    // its own.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// The context is not used: the main frame holds a client window for its children and no view of
// its own.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*)
{
    return CreateClient(cs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    // For a child window the menu argument carries its id. With AFX_IDW_PANE_FIRST, RecalcLayout
    // treats the client like any pane. Its size is zero until then.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, WC_MDICLIENT, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                                       0, m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(AFX_IDW_PANE_FIRST)),
                                       nullptr, nullptr);
    return m_hWndMDIClient ? TRUE : FALSE;
}

// Read from the window layer each time, with the topmost child first, so there is no list to keep
// up to date. The order changes with each activation; ListedChildren gives a steady one.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> out;
    win::Window* client = win::WindowFromHandle(m_hWndMDIClient);
    if (!client) return out;
    for (HWND c : client->children) {
        CWnd* w = FromHandlePermanent(c);
        if (w && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) out.push_back(static_cast<CMDIChildWnd*>(w));
    }
    return out;
}

// The active child is kept as a handle and looked up here, so a child that has been destroyed
// gives null and not a stale pointer.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    CWnd* w = FromHandlePermanent(m_hActiveChild);
    CMDIChildWnd* child = (w && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) ? static_cast<CMDIChildWnd*>(w) : nullptr;
    if (maximized) *maximized = (child && (child->GetStyle() & WS_MAXIMIZE)) ? TRUE : FALSE;
    return child;
}

// Makes a child active, or none with null. The old child is told before the new one, and menu and
// title follow at the end. The call can be refused, so a caller that depends on it compares
// m_hActiveChild afterwards, as MDINext does.
void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    HWND next = child ? child->m_hWnd : nullptr;
    HWND old = IsWindow(m_hActiveChild) ? m_hActiveChild : nullptr;
    if (next == old) return;
    // The window left gives what is typed in it first; a refused value keeps
    // that window active, the value in sight.
    if (old && !win::CommitFocusedValue()) return;
    if (next && !IsWindow(next)) return;
    // Committing the value can run handlers that close or activate windows, so both handles are
    // checked again before they are used.
    old = IsWindow(m_hActiveChild) ? m_hActiveChild : nullptr;
    if (next == old) return;
    // Set before the messages go out, so that MDIGetActive already gives the new child in their
    // handlers.
    m_hActiveChild = next;
    if (next) ::SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // on top of the others
    if (old) ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(next));
    // The handler of the old child may have destroyed the new one, hence the second look. wParam
    // names the window left and lParam the one entered.
    if (next && IsWindow(next)) ::SendMessage(next, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(next));
    CMDIChildWnd* active = MDIGetActive();
    OnUpdateFrameMenu(active ? active->m_hMenuShared : nullptr);
    OnUpdateFrameTitle(TRUE);
}

// Chooses a successor after a child has been destroyed. If another living child is active, the one
// that went was in the background and nothing changes.
void CMDIFrameWnd::OnChildGone(HWND child)
{
    if (m_hActiveChild != child && IsWindow(m_hActiveChild)) return;
    // With no active child MDIActivate has no old window, so it neither commits a value nor sends
    // a message to the one that is gone.
    m_hActiveChild = nullptr;
    // The children are listed top first: the one under the window that went
    // is the one used most recently, and a shown one comes before a hidden one.
    std::vector<CMDIChildWnd*> children = GetMDIChildren();
    CMDIChildWnd* next = nullptr;
    for (CMDIChildWnd* c : children) {
        if (c->m_hWnd == child || !c->m_hWnd) continue;
        if (c->GetStyle() & WS_VISIBLE) {
            next = c;
            break;
        }
        // The first hidden child is only a reserve; the loop goes on looking for a shown one.
        if (!next) next = c;
    }
    if (next) {
        MDIActivate(next);
    } else if (m_hWnd) {
        OnUpdateFrameMenu(nullptr);
        OnUpdateFrameTitle(TRUE);
    }
}

// Goes round all children. From A, B, C with A active, B comes to the top and A is sent to the
// bottom, which gives B, C, A; the next call leads to C.
void CMDIFrameWnd::MDINext()
{
    std::vector<CMDIChildWnd*> children = GetMDIChildren();
    if (children.size() < 2) return;
    auto it = std::find_if(children.begin(), children.end(), [&](CMDIChildWnd* c) { return c->m_hWnd == m_hActiveChild; });
    size_t i = it == children.end() ? 0 : static_cast<size_t>(it - children.begin());
    const HWND left = m_hActiveChild;
    MDIActivate(children[(i + 1) % children.size()]);
    // Moving the old window to the bottom is what keeps two windows from just changing places. If
    // the activation was refused, left is still active and stays on top.
    if (IsWindow(left) && left != m_hActiveChild) ::SetWindowPos(left, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Undoes a step of MDINext: in B, C, A the bottom window A comes up, which gives A, B, C again.
void CMDIFrameWnd::MDIPrev()
{
    std::vector<CMDIChildWnd*> children = GetMDIChildren();
    if (children.size() < 2) return;
    MDIActivate(children.back());
}

void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    if (child) child->ShowWindow(SW_SHOWMAXIMIZED);
    OnUpdateFrameTitle(TRUE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

// A child without a menu of its own leaves the default one. The menu is set only when it changes.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU alternative)
{
    HMENU menu = alternative ? alternative : m_hMenuDefault;
    if (menu && ::GetMenu(m_hWnd) != menu) ::SetMenu(m_hWnd, menu);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The route of the child ends with the application, so with a child active a command that the
    // application handles is taken there and the main frame is not asked.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (!msg || msg->message < WM_KEYDOWN || msg->message > WM_SYSCHAR) return FALSE;
    // The document windows' own keys: Ctrl+F4 closes the active one, Ctrl+F6
    // and Ctrl+Tab go to the next, with Shift to the previous. (A sheet in
    // the window that holds the focus took Ctrl+Tab for its pages first;
    // Ctrl+PgUp and Ctrl+PgDn are a sheet's only.)
    if (msg->message == WM_KEYDOWN && win::IsWindowKey(static_cast<UINT>(msg->wParam), win::ModifiersHeld()) &&
        msg->wParam != VK_PRIOR && msg->wParam != VK_NEXT) {
        // These keys are taken even with no child open, so they never reach the window with the
        // focus.
        if (CMDIChildWnd* child = MDIGetActive()) {
            if (msg->wParam == VK_F4)
                child->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            else if (win::IsKeyDown(VK_SHIFT))
                MDIPrev();
            else
                MDINext();
        }
        return TRUE;
    }
    // The child's table comes before the frame's, so the same key can mean something else in a
    // document window. Both translate to the main frame, whose OnCmdMsg brings the command to the
    // child.
    if (CMDIChildWnd* child = MDIGetActive()) {
        HACCEL accel = child->GetDefaultAccelerator();
        if (accel && ::TranslateAccelerator(m_hWnd, accel, msg)) return TRUE;
    }
    return (m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg)) ? TRUE : FALSE;
}

// The main frame translates the keys for its children; the inherited version would look them up a
// second time and send the command to the child.
BOOL CMDIChildWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Adds the title of the active child's document, in brackets when the child is maximized: "App -
// [Report]" as against "App - Report". It has to be called after a child is maximized or restored,
// because the brackets depend on that.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!m_hWnd) return;
    std::string text = m_strTitle.str();
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc) {
        std::string title = doc->GetTitle().str();
        text = (text.empty() ? "" : text + " - ") + (maximized ? "[" + title + "]" : title);
    }
    if (win::GetText(m_hWnd) != text) SetWindowText(text.c_str());
}

void CMDIFrameWnd::RecalcLayout(BOOL notify)
{
    CFrameWnd::RecalcLayout(notify);
}

// Opens one more window on the active document, through the template that made the first. Without
// a document or a template nothing happens.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* t = doc ? doc->GetDocTemplate() : nullptr;
    if (!t) return;
    CFrameWnd* frame = t->CreateNewFrame(doc, active);
    if (frame) t->InitialUpdateFrame(frame, doc);
}

namespace {

// Minimized children keep this size in the row along the client's bottom.
constexpr int kIconWidth = 160;
constexpr int kIconHeight = 26;
// Each cascaded child is this much lower and to the right of the one before.
constexpr int kCascadeStep = 26;
// A new run of windows opened one by one starts this much further right.
constexpr int kOpenedRunGap = 3 * kCascadeStep;

// A cascade: runs of `steps` windows, each a step lower and to the right
// of the one before; each next run starts at the top again, `runGap`
// further right, as many runs as fit across (`across`); then the runs
// start over at the left half a step further right, so that no two windows
// lie exactly on each other.
struct Cascade {
    int steps = 1;
    int runGap = kCascadeStep;
    int across = 1;

    // A cascade of windows of `window` size in `area`: each window, its
    // title bar above all, stays inside the area (as far as it fits at all).
    static Cascade For(SIZE area, SIZE window, int runGap)
    {
        Cascade c;
        const int down = area.cy - window.cy, right = area.cx - window.cx;
        // An area of 1000 by 700 and a window of 750 by 525 leave 250 and 175 free; 175 / 26 + 1
        // gives 7 steps, the last one 156 down. A window larger than the area still gets one step.
        c.steps = std::max(1, std::min(down, right) / kCascadeStep + 1);
        // The lower limit of half a step keeps the divisor on the next line above zero when the
        // caller found no room between runs.
        c.runGap = std::max(kCascadeStep / 2, runGap);
        // In the same example a gap of 26 gives (250 - 156) / 26 + 1 = 4 runs side by side.
        c.across = std::max(1, (right - (c.steps - 1) * kCascadeStep) / c.runGap + 1);
        return c;
    }
    POINT Place(int i, SIZE area, SIZE window) const
    {
        // With 7 steps and 4 runs a layer has 28 places. Place 9 is run 1, step 2: x = 52 + 26 =
        // 78 and y = 52. Place 28 begins the second layer at x = 13, y = 0.
        const int perLayer = steps * across;
        const int layer = i / perLayer, run = i % perLayer / steps, k = i % steps;
        int x = k * kCascadeStep + run * runGap + layer * (kCascadeStep / 2);
        // A place too far right is pushed back to the edge, so different numbers can give the same
        // point there.
        if (x + window.cx > area.cx) x = std::max(0, static_cast<int>(area.cx - window.cx));
        return POINT{x, k * kCascadeStep};
    }
};

// The size is kept at one pixel at least, because dividing a small area among many children can
// give 0.
void PlaceChild(CMDIChildWnd* child, int x, int y, int cx, int cy)
{
    ::MoveWindow(child->m_hWnd, x, y, std::max(1, cx), std::max(1, cy), TRUE);
    child->RecalcLayout();
}

} // namespace

// The children an arrangement moves: shown ones, minimized or not as asked,
// from the bottom one up, the active one last (it stays on top): in a
// cascade each window lies on the one before, their title bars in sight.
std::vector<CMDIChildWnd*> CMDIFrameWnd::ArrangedChildren(bool minimized) const
{
    std::vector<CMDIChildWnd*> out;
    CMDIChildWnd* active = MDIGetActive();
    std::vector<CMDIChildWnd*> children = GetMDIChildren();
    // GetMDIChildren lists the topmost child first; an arrangement works from the bottom up.
    std::reverse(children.begin(), children.end());
    for (CMDIChildWnd* c : children) {
        const DWORD style = c->GetStyle();
        if (!(style & WS_VISIBLE) || ((style & WS_MINIMIZE) != 0) != minimized) continue;
        if (c != active) out.push_back(c);
    }
    // The loop leaves the active child out; it is added at the end if it passes the same two
    // tests.
    if (active && std::find(out.begin(), out.end(), active) == out.end()) {
        const DWORD style = active->GetStyle();
        if ((style & WS_VISIBLE) && ((style & WS_MINIMIZE) != 0) == minimized) out.push_back(active);
    }
    return out;
}

// Places the shown, unminimized children in a cascade at three quarters of the client area, with
// the active one in the last place.
void CMDIFrameWnd::MDICascade()
{
    RECT client{};
    ::GetClientRect(m_hWndMDIClient, &client);
    std::vector<CMDIChildWnd*> children = ArrangedChildren(false);
    if (children.empty()) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int n = static_cast<int>(children.size());
    // In an area 240 wide three quarters are 180, so the width is raised to 200; an area only 150
    // wide is used in full. Height works the same with 120.
    SIZE size{std::max(width * 3 / 4, std::min(width, 200)), std::max(height * 3 / 4, std::min(height, 120))};
    const SIZE area{width, height};
    Cascade cascade = Cascade::For(area, size, kCascadeStep);
    // More than one run: narrower windows, and the runs spread across the
    // area, so that each run's title bars show beside the next one's.
    if (n > cascade.steps) {
        size.cx = std::max(width / 2, std::min(width, 200));
        const int steps = Cascade::For(area, size, kCascadeStep).steps;
        // Ten windows in 1000 by 700: at a width of 500 there are still 7 steps, so 2 runs are
        // needed. The free room is 1000 - 500 - 156 = 344, and the second run starts that far to
        // the right. If the narrower windows fit in one run there is no gap to divide by.
        const int runs = (n + steps - 1) / steps;
        const int room = width - size.cx - (steps - 1) * kCascadeStep;
        cascade = Cascade::For(area, size, runs > 1 ? room / (runs - 1) : room);
    }
    for (int i = 0; i < n; ++i) {
        CMDIChildWnd* child = children[static_cast<std::size_t>(i)];
        // A maximized child is brought back to its normal state first, so that the place it gets
        // is its normal one.
        if (child->GetStyle() & WS_MAXIMIZE) ::ShowWindow(child->m_hWnd, SW_RESTORE);
        const POINT at = cascade.Place(i, area, size);
        PlaceChild(child, client.left + at.x, client.top + at.y, size.cx, size.cy);
    }
    OnUpdateFrameTitle(TRUE);
}

// A new window's place: the first place of the cascade that no other
// window has its corner on.
POINT CMDIFrameWnd::NextCascadePlace(int height) const
{
    RECT client{};
    ::GetClientRect(m_hWndMDIClient, &client);
    // The width is assumed to be the default one, so this suits only a child that is created at
    // the default size.
    return NextCascadePlace(SIZE{kDefaultChildWidth, height}, SIZE{client.right - client.left, client.bottom - client.top},
                            nullptr);
}

// Tries the places of the cascade in order against the corners of the children, hidden and
// minimized ones included. except leaves out one window, so that its own corner does not count as
// taken.
POINT CMDIFrameWnd::NextCascadePlace(SIZE window, SIZE area, HWND except) const
{
    const Cascade cascade = Cascade::For(area, window, kOpenedRunGap);
    std::vector<POINT> taken;
    for (CMDIChildWnd* c : GetMDIChildren()) {
        const win::Window* w = win::WindowFromHandle(c->m_hWnd);
        if (w && c->m_hWnd != except) taken.push_back(POINT{w->rect.left, w->rect.top});
    }
    // (Enough places for every window to find a free one.)
    const int places = static_cast<int>(taken.size()) * 2 + 2;
    // Three children mean 8 tries. More tries than children are needed, since places at the right
    // edge can fall together.
    for (int i = 0; i < places; ++i) {
        const POINT at = cascade.Place(i, area, window);
        if (std::none_of(taken.begin(), taken.end(), [&](const POINT& p) { return p.x == at.x && p.y == at.y; }))
            return at;
    }
    // With no free corner among the tries the cascade starts over at its first place.
    return cascade.Place(0, area, window);
}

void CMDIFrameWnd::MDITile()
{
    RECT client{};
    ::GetClientRect(m_hWndMDIClient, &client);
    std::vector<CMDIChildWnd*> children = ArrangedChildren(false);
    if (children.empty()) return;
    // The active child takes the first place, top left.
    std::rotate(children.rbegin(), children.rbegin() + 1, children.rend());
    // Columns of rows: the first columns take one child less when they do
    // not come out even, so that every column is filled to the bottom.
    const int n = static_cast<int>(children.size());
    int columns = 1;
    while ((columns + 1) * (columns + 1) <= n) ++columns;
    const int width = client.right - client.left, height = client.bottom - client.top;
    int next = 0;
    for (int c = 0; c < columns; ++c) {
        // Five children make 2 columns, since 2 * 2 <= 5 < 3 * 3: the first gets 5 / 2 = 2 rows,
        // and the last, which takes the remainder, 3.
        const int rows = n / columns + (c >= columns - n % columns ? 1 : 0);
        // Both edges come from the same formula, so neighbours meet without a gap or overlap: 1000
        // in three columns gives edges at 0, 333, 666 and 1000.
        const int left = client.left + width * c / columns, right = client.left + width * (c + 1) / columns;
        for (int r = 0; r < rows; ++r, ++next) {
            const int top = client.top + height * r / rows, bottom = client.top + height * (r + 1) / rows;
            CMDIChildWnd* child = children[static_cast<std::size_t>(next)];
            if (child->GetStyle() & WS_MAXIMIZE) ::ShowWindow(child->m_hWnd, SW_RESTORE);
            PlaceChild(child, left, top, right - left, bottom - top);
        }
    }
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIIconArrange()
{
    RECT client{};
    ::GetClientRect(m_hWndMDIClient, &client);
    const int perRow = std::max(1, static_cast<int>((client.right - client.left) / kIconWidth));
    int i = 0;
    for (CMDIChildWnd* child : ArrangedChildren(true)) {
        // The rows grow upward from the bottom. In a client 1000 wide there are 6 to a row, so
        // child 7 stands second in the second row, at x = 160 and 52 above the bottom; rows beyond
        // the top are held at the top edge.
        const int x = client.left + i % perRow * kIconWidth;
        const int y = client.bottom - (i / perRow + 1) * kIconHeight;
        ::MoveWindow(child->m_hWnd, x, std::max(static_cast<int>(client.top), y), kIconWidth, kIconHeight, TRUE);
        ++i;
    }
}

void CMDIFrameWnd::OnWindowCommand(UINT id)
{
    if (id == ID_WINDOW_CASCADE) MDICascade();
    // Both tile commands lead to the same grid.
    if (id == ID_WINDOW_TILE_HORZ || id == ID_WINDOW_TILE_VERT) MDITile();
    if (id == ID_WINDOW_ARRANGE) MDIIconArrange();
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(MDIGetActive() != nullptr);
}

namespace {

// The range takes in the numbered children and the item for the full list, so both are cleared
// together when the menu is rebuilt.
bool IsListedWindow(UINT id)
{
    return id >= AFX_IDM_FIRST_MDICHILD && id <= AFX_IDM_MORE_WINDOWS;
}

const char* const kMoreWindows = "&Другие окна…";

// "Другие окна…": every open window in a list, the active one selected;
// OK, Enter or a double click picks the one selected.
class CMDIWindowsDlg : public CDialog {
public:
    CMDIWindowsDlg(std::vector<std::string> titles, int selected, CWnd* parent)
        : CDialog(AFX_IDD_MDI_WINDOWS, parent), m_titles(std::move(titles)), m_nChosen(selected)
    {
        RegisterTemplate();
    }
    // Gives an index into the titles passed in: the initial selection until OK sets another.
    int Chosen() const { return m_nChosen; }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const HWND list = ::GetDlgItem(m_hWnd, AFX_IDC_MDI_WINDOW_LIST);
        for (const std::string& title : m_titles)
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
        ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(m_nChosen), 0);
        ::SetFocus(list);
        return FALSE; // the focus is on the list
    }
    void OnOK() override
    {
        const auto chosen = static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, AFX_IDC_MDI_WINDOW_LIST), LB_GETCURSEL, 0, 0));
        // A list box answers -1 when nothing is selected; the dialog then stays open.
        if (chosen < 0) return;
        m_nChosen = chosen;
        CDialog::OnOK();
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnDoubleClicked() { OnOK(); }

private:
    static void RegisterTemplate()
    {
        // The template is built in code and registered once for the whole program; later dialogs
        // find it there.
        if (win::FindDialog(AFX_IDD_MDI_WINDOWS)) return;
        win::DialogTemplate t;
        t.id = AFX_IDD_MDI_WINDOWS;
        t.caption = "Выбор окна";
        t.cx = 300;
        t.cy = 150;
        t.items.push_back(win::dlg::Label("&Окна:", win::IDC_STATIC, 7, 7, 230, 8));
        // LBS_NOTIFY is needed for the double click to be reported. The list is not sorted, so a
        // position in it is also the index of the title, which OnWindowMore relies on.
        t.items.push_back(win::dlg::ListBox(AFX_IDC_MDI_WINDOW_LIST, 7, 18, 230, 125,
                                            LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
        t.items.push_back(win::dlg::DefPushButton("OK", IDOK, 243, 18, 50, 14));
        t.items.push_back(win::dlg::PushButton("Отмена", IDCANCEL, 243, 36, 50, 14));
        win::RegisterDialog(t);
    }

    std::vector<std::string> m_titles;
    int m_nChosen;
};

BEGIN_MESSAGE_MAP(CMDIWindowsDlg, CDialog)
    ON_CONTROL(LBN_DBLCLK, AFX_IDC_MDI_WINDOW_LIST, OnDoubleClicked)
END_MESSAGE_MAP()

std::string MenuTitle(HWND hwnd)
{
    std::string title = win::GetText(hwnd);
    // A single & would be taken as a mnemonic mark, so each is doubled: "R&D" becomes "R&&D". The
    // search goes on two characters further, past the pair just made.
    for (std::size_t at = title.find('&'); at != std::string::npos; at = title.find('&', at + 2)) title.insert(at, 1, '&');
    return title;
}

// The menu that holds the window arrangements.
bool IsWindowMenu(const CMenu& menu)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return true;
    }
    return false;
}

} // namespace

void CMDIFrameWnd::OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu)
{
    CFrameWnd::OnInitMenuPopup(menu, index, sysMenu);
    // The list is rebuilt after the update pass of the base class, so the new items have to bring
    // their check mark with them. The menu is known by the commands in it and not by its position.
    if (!sysMenu && menu && IsWindowMenu(*menu)) ListWindows(*menu);
}

void CMDIFrameWnd::ListWindows(CMenu& menu) const
{
    // The list of the last time goes, with the separator before it.
    int first = menu.GetMenuItemCount();
    // Walks back from the end over list items and separators. In New, Cascade, separator, 1, 2,
    // More it stops at 2, and everything from there on is deleted. The list therefore has to be
    // the last thing in the menu.
    while (first > 0 && (IsListedWindow(menu.GetMenuItemID(first - 1)) ||
                         (menu.GetMenuState(static_cast<UINT>(first - 1), MF_BYPOSITION) & MF_SEPARATOR)))
        --first;
    while (menu.GetMenuItemCount() > first) menu.DeleteMenu(static_cast<UINT>(first), MF_BYPOSITION);
    const std::vector<CMDIChildWnd*> children = MenuChildren();
    if (children.empty()) return;
    menu.AppendMenu(MF_SEPARATOR);
    const CMDIChildWnd* active = MDIGetActive();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The number is the item's key: the first child reads "&1 Report". Its id is the first
        // child id plus the same zero-based index, which OnWindowListed turns back.
        const std::string text = "&" + std::to_string(i + 1) + " " + MenuTitle(children[i]->m_hWnd);
        menu.AppendMenu(MF_STRING | (children[i] == active ? MF_CHECKED : 0U),
                        AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i), text.c_str());
    }
    if (GetMDIChildren().size() > AFX_MDI_LISTED_CHILDREN) menu.AppendMenu(MF_STRING, AFX_IDM_MORE_WINDOWS, kMoreWindows);
}

// The children shown in the menu. The menu and its command handlers both call this, so a position
// means the same child in each as long as no child is opened, closed or activated in between.
std::vector<CMDIChildWnd*> CMDIFrameWnd::MenuChildren() const
{
    std::vector<CMDIChildWnd*> children = ListedChildren();
    if (children.size() <= AFX_MDI_LISTED_CHILDREN) return children;
    CMDIChildWnd* active = MDIGetActive();
    const auto at = std::find(children.begin(), children.end(), active);
    // An active child beyond the limit takes the last place, so that it is always in the menu with
    // its check mark. With a limit of 9, an active twelfth child would replace the ninth.
    const bool later = at != children.end() && at - children.begin() >= static_cast<std::ptrdiff_t>(AFX_MDI_LISTED_CHILDREN);
    children.resize(AFX_MDI_LISTED_CHILDREN);
    if (later) children.back() = active;
    return children;
}

// Gives the children in an order that does not change when they are activated, so their numbers in
// the menu stay put. m_childOrder remembers that order from call to call and is brought up to date
// here, even though the method is const.
std::vector<CMDIChildWnd*> CMDIFrameWnd::ListedChildren() const
{
    std::vector<CMDIChildWnd*> children = GetMDIChildren();
    m_childOrder.erase(std::remove_if(m_childOrder.begin(), m_childOrder.end(), [](HWND h) { return !::IsWindow(h); }),
                       m_childOrder.end());
    // Children not seen before are added in their present stacking order, topmost first.
    // CMDIChildWnd::Create calls this before each new child, so that normally one at most is new
    // and the order is that of creation.
    for (CMDIChildWnd* c : children)
        if (std::find(m_childOrder.begin(), m_childOrder.end(), c->m_hWnd) == m_childOrder.end())
            m_childOrder.push_back(c->m_hWnd);
    const auto place = [&](const CMDIChildWnd* c) {
        return std::find(m_childOrder.begin(), m_childOrder.end(), c->m_hWnd) - m_childOrder.begin();
    };
    std::stable_sort(children.begin(), children.end(),
                     [&](const CMDIChildWnd* a, const CMDIChildWnd* b) { return place(a) < place(b); });
    return children;
}

void CMDIFrameWnd::OnWindowListed(UINT id)
{
    const std::vector<CMDIChildWnd*> children = MenuChildren();
    const std::size_t i = id - AFX_IDM_FIRST_MDICHILD;
    // A number with no child behind it any more is ignored.
    if (i < children.size()) BringToFront(children[i]);
}

void CMDIFrameWnd::BringToFront(CMDIChildWnd* child)
{
    // Activation alone would leave a minimized child as an icon, so it is restored first.
    if (child->GetStyle() & WS_MINIMIZE) ::ShowWindow(child->m_hWnd, SW_RESTORE);
    MDIActivate(child);
}

void CMDIFrameWnd::OnWindowMore()
{
    const std::vector<CMDIChildWnd*> children = ListedChildren();
    if (children.empty()) return;
    std::vector<std::string> titles;
    for (CMDIChildWnd* c : children) titles.push_back(win::GetText(c->m_hWnd));
    const auto active = std::find(children.begin(), children.end(), MDIGetActive());
    // The dialog opens on the active child, or on the first entry when none is active.
    CMDIWindowsDlg dialog(titles, active == children.end() ? 0 : static_cast<int>(active - children.begin()), this);
    if (dialog.DoModal() != IDOK) return;
    // The list may have changed while the dialog was up: the window is found again.
    const HWND chosen = children[static_cast<std::size_t>(dialog.Chosen())]->m_hWnd;
    for (CMDIChildWnd* c : GetMDIChildren())
        if (c->m_hWnd == chosen) BringToFront(c);
}

void CMDIFrameWnd::OnUpdateWindowMore(CCmdUI* cmdUI)
{
    cmdUI->Enable(!GetMDIChildren().empty());
}

void CMDIFrameWnd::OnUpdateWindowListed(CCmdUI* cmdUI)
{
    const std::vector<CMDIChildWnd*> children = MenuChildren();
    const std::size_t i = cmdUI->m_nID - AFX_IDM_FIRST_MDICHILD;
    cmdUI->Enable(i < children.size());
    // Checks only the active child; a position past the end is disabled and unchecked.
    cmdUI->SetCheck(i < children.size() && children[i] == MDIGetActive());
}

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_CLOSE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

// Two steps up: the parent of a child is the MDI client, and the parent of that is the main frame.
// Null when the window does not stand in such a frame.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    CWnd* frame = FromHandlePermanent(::GetParent(client));
    return (frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

// Unlike the version for a plain frame, this loads no menu or accelerators of its own: the menu
// comes from the document template, and keys reach the template's table through
// GetDefaultAccelerator.
BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    CWnd* owner = parent ? parent : AfxGetMainWnd();
    if (!owner || !owner->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        win::Log("a document window needs the main frame to be an MDI frame");
        // The object deletes itself here just as when its window cannot be made, so a caller
        // treats every FALSE alike and drops the pointer.
        PostNcDestroy();
        return FALSE;
    }
    m_nIDHelp = resourceId;
    m_strTitle = FirstPart(win::LoadString(resourceId));
    if (context && context->m_pNewDocTemplate) {
        // The menu stays the template's. It is kept apart from m_hMenuDefault, which PostNcDestroy
        // would destroy while other children still use it.
        m_hMenuShared = context->m_pNewDocTemplate->m_hMenuShared;
    }
    return Create(WC_FRAME, m_strTitle, style, RECT{}, static_cast<CMDIFrameWnd*>(owner), context);
}

BOOL CMDIChildWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                          CMDIFrameWnd* parent, CCreateContext* context)
{
    if (!parent) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) parent = static_cast<CMDIFrameWnd*>(main);
    }
    if (!parent || !parent->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Both measures must be positive for the rectangle to count. Otherwise its position is ignored
    // too, and the next free place in the cascade is taken.
    const bool placed = w > 0 && h > 0;
    if (!placed) {
        w = kDefaultChildWidth;
        h = kDefaultChildHeight;
    }
    const POINT at = placed ? POINT{rect.left, rect.top} : parent->NextCascadePlace(h);
    // Made in this order, listed in it.
    parent->ListedChildren();
    // Made hidden whatever the style says, so it does not appear before its view is ready;
    // ActivateFrame shows it.
    return CreateEx(WS_EX_MDICHILD, className ? className : WC_FRAME, windowName,
                    (style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_VISIBLE, at.x, at.y, w, h, parent->m_hWndMDIClient,
                    nullptr, context);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT cs)
{
    return CFrameWnd::OnCreate(cs);
}

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    BOOL maximized = FALSE;
    if (frame) frame->MDIGetActive(&maximized);
    // A new window takes over the state of the one now active: beside a maximized child it opens
    // maximized. The state is read before the activation changes which child that is.
    if (cmdShow == -1) cmdShow = maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
    ShowWindow(cmdShow);
    if (frame) frame->MDIActivate(this);
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::MDIMaximize()
{
    ShowWindow(SW_SHOWMAXIMIZED);
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::MDIRestore()
{
    ShowWindow(SW_RESTORE);
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

BOOL CMDIChildWnd::IsActive() const
{
    CMDIFrameWnd* frame = GetMDIFrame();
    return (frame && frame->MDIGetActive() == this) ? TRUE : FALSE;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    // The frame and the handle are read before the window goes, since afterwards the parent cannot
    // be found and members may not be touched. The frame is told only if its own window still
    // stands, as it may be closing itself.
    CMDIFrameWnd* frame = GetMDIFrame();
    HWND me = m_hWnd;
    BOOL result = CFrameWnd::DestroyWindow(); // this object may be gone now
    if (frame && IsWindow(frame->m_hWnd)) frame->OnChildGone(me);
    return result;
}

// Passes activation on to the view. A child without one takes the focus itself, so that keys do
// not go on to the window just left.
void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*)
{
    CView* view = GetActiveView();
    if (activate) {
        if (CDocument* doc = GetActiveDocument()) AfxMakeDocumentCurrent(doc);
        if (view && view->m_hWnd) view->OnActivateView(TRUE, view, view);
        else if (m_hWnd) ::SetFocus(m_hWnd);
    } else if (view && view->m_hWnd) {
        view->OnActivateView(FALSE, view, view);
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!m_hWnd) return;
    CDocument* doc = GetActiveDocument();
    std::string text = m_strTitle.str();
    if (addToTitle && doc) {
        text = doc->GetTitle().str();
        // A document shown in one view is titled "Report"; with a second window the first becomes
        // "Report:1" and the other "Report:2". The number follows the order of the document's
        // views.
        int windows = 0, mine = 0;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CFrameWnd* f = doc->GetNextView(pos)->GetParentFrame();
            if (!f) continue;
            ++windows;
            if (f == this) mine = windows;
        }
        if (windows > 1) text += ":" + std::to_string(mine);
    }
    if (win::GetText(m_hWnd) != text) SetWindowText(text.c_str());
    // The main frame's caption includes the document title of the active child, so it is renewed
    // along with it.
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame && IsActive()) frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnClose()
{
    CFrameWnd::OnClose();
}
