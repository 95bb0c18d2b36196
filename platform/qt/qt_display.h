// The display driver: draws the headless window model (platform/win) with
// Qt Widgets and turns what the user does back into the model's input
// (platform/win/input.h), so both stay in step.
//
// Model to screen: the driver observes every window; a window gets a widget
// of its kind when it is created, and each change (text, style, rectangle,
// items, selection, value, children, menu, focus) is shown at once; the
// items of a tree, a list or a grid, which the model changes one message an
// item, once it is done with them (when the user's input is handled, or at
// the flush of the next pass of the event loop), a tree only where it
// changed. Dialogs
// and their controls are placed by dialog units, computed from the metrics
// of the font that stands in for the templates' "MS Sans Serif" 8.
//
// Screen to model: a typed character becomes input::Type (one WM_CHAR, so
// edit masks filter exactly as on the headless model), a click becomes
// input::Click, a choice input::ChooseItem, and so on. Keys the control does
// not keep for itself (Tab, Enter, Escape, F1, accelerators) go through
// input::PressKey, so the dialog manager and the accelerator tables act.
// After each act the widget is read back from the model: what the model
// refused does not show.
//
// The message loop stays the model's: when its queue is empty it asks the
// driver (win::InputSource) to wait, and the driver runs Qt's event loop
// until the user has done something.
#pragma once

#include "platform/win/window.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

namespace qtd {

class KeyRouter;
class Services;
class TreeBox;

// How the driver answers the user's part in scripted runs.
struct DisplayOptions {
    // Message boxes print caption and text on standard error and take their
    // default button; help requests print their topic; pop-up menus choose nothing.
    bool autoAnswer = false;
    // With autoAnswer: what file dialogs answer (nothing: they cancel).
    std::optional<std::string> fileAnswer;
    // With autoAnswer: the PDF file the print dialog prints to (nothing: it cancels).
    std::optional<std::string> printAnswer;
    // The progress dialog's "Отмена" is pressed after this many steps
    // (negative: never).
    int cancelAfterSteps = -1;
    // Reads TAVIK_AUTO_ANSWER ("1"), TAVIK_FILE_ANSWER, TAVIK_PRINT_ANSWER
    // and TAVIK_CANCEL_AFTER.
    static DisplayOptions FromEnvironment();
};

// Dialog base units of the font that stands in for a template font.
struct DialogUnits {
    int baseX = 6;  // average character width, pixels
    int baseY = 13; // character height, pixels
    int X(int dlu) const { return (dlu * baseX) / 4; }
    int Y(int dlu) const { return (dlu * baseY) / 8; }
};

class Display : public win::WindowObserver, public win::InputSource {
public:
    // Needs a QApplication. Installs itself: observer of the window model,
    // its input source, the message-box, file-dialog, help and pop-up menu
    // services; and shows every window that already exists.
    explicit Display(const DisplayOptions& options = {});
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    static Display* Instance();
    // The services the driver installed (the progress dialog, printing, help).
    Services& ScreenServices() { return *services_; }

    // The font used for a template font of this point size, and its units.
    static QFont DialogFont(int pointSize = 8);
    static DialogUnits UnitsFor(int pointSize = 8);

    // The widget that draws a window (a top-level window's own widget), or nullptr.
    QWidget* WidgetFor(HWND hwnd) const;
    // The window a widget draws (the nearest drawn ancestor), or nullptr.
    HWND HandleFor(const QWidget* widget) const;
    // The point of the model's screen (GetWindowRect's coordinates) at a
    // pixel of a window's widget.
    POINT ModelPoint(HWND hwnd, const QPoint& pixel) const;
    // The top-level widget that shows a window (its main window or dialog).
    QWidget* WindowWidgetFor(HWND hwnd) const;

    // Applies deferred work (menu bars, toolbars rows, MDI activation).
    void Flush();
    // A message, file dialog or progress window of the program has just been
    // destroyed: the window it was over gets the activation back, as a
    // system activates the owner of a modal window that ends
    // (qt_activation.cpp).
    void ReturnActivation(QWidget* owner);
    // Lets Qt lay out and paint what is pending, then renders a window;
    // `withTitle` draws a top-level window's title bar above it, as the
    // screen shows it (a screen without window decorations has none).
    QImage Grab(HWND hwnd, bool withTitle = false);
    // Saves a PNG of a window with its title bar.
    bool SaveScreenshot(HWND hwnd, const QString& path);

    // Run each time the model is about to wait for the user (its queue is
    // empty). Answering false ends all waiting: no more input will come.
    void SetWaitHook(std::function<bool()> hook) { waitHook_ = std::move(hook); }
    // Whether waiting was ended (by the hook).
    bool Stopped() const { return stopped_; }

    const DisplayOptions& Options() const { return options_; }

    // ---- win::WindowObserver
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, unsigned changes) override;
    void WindowShown(HWND hwnd, bool visible) override;
    void FocusChanged(HWND oldFocus, HWND newFocus) override;
    void ModalLoopEntered(HWND hwnd) override;
    void ModalLoopLeft(HWND hwnd) override;
    void MenuChanged(HMENU menu) override;

    // ---- win::InputSource
    bool WaitForInput() override;

    // ---- Used by the widgets: the user's acts. Each feeds the model,
    // reads the window back and ends a wait for input.
    void UserTyped(HWND hwnd, const QString& text, int selStart, int selEnd);
    // A held key's repeats (`repeat`) act only where the key went down.
    void UserKey(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers, bool repeat = false);
    // A key's press and its release as two acts (Space on a button, which
    // clicks as the key comes up).
    void UserKeyGoesDown(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers);
    void UserKeyComesUp(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers);
    // Alt and a character: false when no control's label marks it.
    bool UserMnemonic(HWND hwnd, QChar c);
    // The selection from `anchor` (where it began) to the caret.
    void UserSelectionMoved(HWND hwnd, int anchor, int caret);
    // Copy (0x03), cut (0x18) or paste (0x16) as the edit's own character,
    // with the screen's clipboard in step with the model's.
    void UserClipboard(HWND hwnd, char op, int selStart, int selEnd);
    void UserFocused(HWND hwnd);
    void UserClicked(HWND hwnd);
    void UserChose(HWND hwnd, int index);
    void UserDoubleClickedItem(HWND hwnd, int index);
    void UserDroppedDown(HWND hwnd, bool down);
    void UserSpun(HWND hwnd, int steps);
    void UserSelectedTab(HWND hwnd, int index);
    void UserContextMenu(HWND hwnd);
    void UserHelp(HWND hwnd);
    void UserClosed(HWND hwnd);
    // The program is no longer the active one (another program is).
    void UserLeftProgram();
    void UserResized(HWND hwnd, const QSize& clientSize);
    void UserActivatedChild(HWND child);
    void UserToolButton(HWND toolbar, UINT id);
    void UserMenuCommand(HWND frame, UINT id);
    void UserMenuOpening(HWND frame, QMenu* menu);
    void UserMenuHover(HWND frame, UINT id);
    // Tree and grid acts (item handles and cells as the model knows them).
    void UserTreeSelect(HWND tree, HTREEITEM item);
    void UserTreeExpand(HWND tree, HTREEITEM item, bool expand);
    void UserTreeDoubleClick(HWND tree, HTREEITEM item);
    void UserTreeRightClick(HWND tree, HTREEITEM item);
    void UserTreeBeginDrag(HWND tree, HTREEITEM item);
    void UserTreeSelectMany(HWND tree, const std::vector<HTREEITEM>& items);
    bool UserTreeDrop(HWND tree, HTREEITEM target, DWORD effect);
    // A drag over `target` (null: over no item), and the drag leaving the
    // tree: the view's answer, and its mark of the target drawn.
    DWORD UserTreeDragOver(HWND tree, HTREEITEM target, DWORD keyState);
    void UserTreeDragLeave(HWND tree);
    // The drag given up: nothing dropped, no target marked.
    void UserTreeCancelDrag(HWND tree);
    void UserGridClick(HWND grid, int row, int column);
    void UserGridEdit(HWND grid, int row, int column, const QString& text);
    // The cell editor: the model opens it (false: the cell refused), holds
    // its text as it is typed, and commits it (false: refused, the editor
    // stays open on the text) or drops it.
    bool UserGridBeginEdit(HWND grid, int row, int column);
    void UserGridEditText(HWND grid, const QString& text);
    bool UserGridCommit(HWND grid);
    void UserGridCancel(HWND grid);
    void UserGridDoubleClick(HWND grid, int row, int column);
    void UserGridRightClick(HWND grid, int row, int column);
    void UserGridSelectRows(HWND grid, int first, int last);
    void UserGridColumnResized(HWND grid, int column, int width);

    // A mouse button pressed (`down`) or released on one of the program's
    // windows, at `global`, before any widget has seen it.
    void UserPointer(bool down, const QPoint& global);
    // The mouse button that went down moved the focus out of a control that
    // refused its value and kept the focus: the rest of that press (the
    // item, button or window it went down on) is not the user's act.
    bool PressRefused() const { return pressRefused_; }

    // True while the driver itself changes widgets (their signals are not the user's).
    bool Syncing() const { return syncing_ > 0; }

    // Converts a window's model rectangle to pixels in its parent widget.
    QRect PixelRect(HWND hwnd) const;

    struct View;

private:
    View* Find(HWND hwnd);
    const View* Find(HWND hwnd) const;
    View* Ensure(HWND hwnd);
    void Create(HWND hwnd);
    void CreateTopLevel(View& v, win::Window& w);
    void CreateChild(View& v, win::Window& w, View& parent);
    void Register(View& v, QWidget* widget);
    void Sync(HWND hwnd, unsigned changes);
    void SyncGeometry(View& v, win::Window& w);
    void SyncStyle(View& v, win::Window& w);
    // The widget that takes the keys for a control with the model's focus:
    // the control's own, or, while it is disabled, the nearest enabled
    // widget of a window around it (Qt gives a disabled widget no keys).
    QWidget* KeyHolderFor(QWidget* control) const;
    void SyncText(View& v, win::Window& w);
    void SyncToolTip(View& v);
    void SyncContent(View& v, win::Window& w, unsigned changes);
    // A tree drawn again where it changed since it was last drawn.
    void SyncTree(View& v, win::Window& w);
    QTreeWidgetItem* TreeItemFor(View& v, HTREEITEM h);
    // The children of `parent` (null: the top level) as the model has them,
    // in its order: items gone leave, items moved or new come in at their
    // places (and are added to `placed`), the others stay where they are.
    void PlaceTreeItems(View& v, TreeBox& tree, const win::TreeState& state, QTreeWidgetItem* parent,
                        const std::vector<HTREEITEM>& kids, std::vector<HTREEITEM>& placed);
    // A combo box's or list box's items and selection as the model has them.
    void SyncListContent(View& v, win::Window& w);
    // The trees and lists whose items changed since they were last drawn:
    // drawn once the model is done (at the flush, or once the user's input
    // is handled), however many messages changed them.
    std::vector<HWND> contentDirty_;
    void MarkContentDirty(View& v);
    void SyncDirtyContent();
    void SyncGrid(View& v, win::Window& w, bool rebuild);
    // The grids whose cells changed (with whether a rebuild is due): a table
    // filled or rewritten cell by cell is drawn once, when the input is
    // handled or at the flush.
    std::map<HWND, bool> gridsDirty_;
    std::vector<HWND> pendingShows_; // dialogs to put on the screen at the next flush
    void SyncDirtyGrids();
    void SyncToolBar(View& v, win::Window& w);
    void SyncStatusBar(View& v, win::Window& w);
    void ShowInvalidMark(View& v, win::Window& w);
    void RebuildMenuBar(View& frame);
    void FillMenu(QMenu* menu, HMENU source, HWND frame);
    void FitMdiChild(View& v);
    void FitPendingMdiChildren();
    void ShowTopLevel(View& v);
    void ShowMdiChild(View& v);
    QSize SubWindowFrame(const View& v) const;
    void FollowModelPlacement(View& v);
    // Tells the model the client size a frame has on the screen.
    // `screenPosition`: an MDI child keeps the position the screen gives it.
    bool ResizeModel(HWND hwnd, const QSize& size, bool screenPosition = false);
    QSize ContentSize(HWND hwnd) const;
    QSize HeldSize(HWND hwnd) const;
    QRect ShownRect(HWND hwnd) const;
    int ClosedComboHeight(const View& v, const win::Window& w, int modelHeight) const;
    QWidget* MakeScrolledPanel(View& v, QWidget* host, const win::Window& w);
    void HoldScrolled(View& v);
    void HoldScrolledAround(HWND hwnd);
    bool InDialogUnits(const win::Window& w) const;
    DialogUnits UnitsOf(const win::Window& w) const;
    bool AnyWindowShown() const;
    bool KickIdle();
    void AfterInput(HWND hwnd);
    // What a text field (an edit, a combo's edit part, a cell's editor) is
    // given when `text` holds a character cp1251 lacks: nothing, and the
    // field's message naming it. True when refused so.
    bool RefusedLacking(HWND hwnd, const QString& text);
    // The cell editor drawn shows the model's editor text again.
    void ShowGridEditorText(HWND grid);
    // The user did something: a wait for input ends.
    void Fed();
    void ScheduleFlush();
    void ApplyModality(View& v, bool modal);
    // The active document window is the model's (qt_activation.cpp): Qt's
    // activation of a sub-window, or its focus moving into one, counts as
    // the user's only when the mouse went down inside it; else the model's
    // is shown again at the next flush.
    bool PressedInside(const QWidget* widget) const;
    bool ActivationIsUsers(QMdiSubWindow* sub);
    bool FocusIsUsers(HWND hwnd);
    void KeepModelActivation(HWND frame);
    bool pointerDown_ = false;
    bool pressRefused_ = false;
    QPoint pointerAt_;

    DisplayOptions options_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<KeyRouter> router_;
    std::unordered_map<HWND, std::unique_ptr<View>> views_;
    QHash<const QObject*, HWND> byWidget_;
    std::function<bool()> waitHook_;
    bool stopped_ = false;
    int syncing_ = 0;
    unsigned long long inputGen_ = 0;
    bool flushScheduled_ = false;
    bool kickIdle_ = true;
    bool menusDirty_ = false;
    bool barsDirty_ = false;
    std::vector<HWND> modal_;
    std::shared_ptr<bool> alive_;

    friend class Services;
};

// Holds the driver's guard while it changes widgets itself.
class SyncGuard {
public:
    explicit SyncGuard(int& counter) : counter_(counter) { ++counter_; }
    ~SyncGuard() { --counter_; }
    SyncGuard(const SyncGuard&) = delete;
    SyncGuard& operator=(const SyncGuard&) = delete;

private:
    int& counter_;
};

} // namespace qtd
