#include "platform/qt/qt_display.h"

#include "platform/mfc/mfc_app.h"
#include "platform/qt/qt_mfc.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win/dialog_units.h"
#include "platform/win/input.h"
#include "platform/win/kept_order.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_set>

namespace qtd {

struct Display::View {
    HWND hwnd = nullptr;
    HWND parent = nullptr;          // the model parent the widget was placed under
    win::Kind kind = win::Kind::Generic;
    QPointer<QWidget> widget;       // the window's widget (in its parent, or a window)
    QPointer<QWidget> client;       // where the children's widgets go
    QPointer<QMainWindow> main;     // a top-level frame
    QPointer<QMdiArea> mdi;         // the MDI client
    QPointer<QMdiSubWindow> sub;    // an MDI child frame
    QPointer<QToolBar> bar;         // a toolbar, or the bar around a docked dialog bar
    QPointer<QStatusBar> status;
    bool topLevel = false;
    bool placedByModel = true;      // the widget's geometry is the model rectangle
    bool dockBar = false;           // a frame's dock bar: its bars go to the main window
    bool shownOnce = false;
    bool fitPending = false;        // an MDI child shown by the model, fitted and shown at the next flush
    bool showPending = false;       // a dialog shown by the model, put on the screen at the next flush
    bool invalidShown = false;      // drawn with the invalid mark
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    std::vector<UINT> toolButtons;  // what the toolbar was built from
    std::vector<std::pair<QString, quintptr>> menuBarShape; // top-level menu items shown
    std::unordered_map<HTREEITEM, QTreeWidgetItem*> treeItems;
    std::vector<std::unique_ptr<QTreeWidgetItem>> treeGraveyard; // left the tree, deleted at the next flush
    unsigned long treeSeen = 0;     // the tree's change count when it was last drawn (0: never)
    bool contentDirty = false;      // a tree's or a list's items changed: drawn at the next flush or input
};

namespace {

Display* g_display = nullptr;

bool IsDockBarId(UINT id)
{
    return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_FLOAT;
}

Qt::ToolBarArea AreaOfDockBar(UINT id)
{
    switch (id) {
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightToolBarArea;
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

Qt::ToolBarArea AreaOfStyle(DWORD style)
{
    if (style & CBRS_ALIGN_BOTTOM) return Qt::BottomToolBarArea;
    if (style & CBRS_ALIGN_LEFT) return Qt::LeftToolBarArea;
    if (style & CBRS_ALIGN_RIGHT) return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

// The part of a command's string before or after its '\n'.
QString PromptPart(UINT id, bool tip)
{
    const std::string s = win::LoadString(id);
    const size_t nl = s.find('\n');
    if (tip) return nl == std::string::npos ? QString() : FromCp(s.substr(nl + 1));
    return FromCp(nl == std::string::npos ? s : s.substr(0, nl));
}

// A toolbar button's picture: from the toolbar's bitmap when there is one,
// else a standard picture for the standard commands.
QIcon ToolIcon(const win::ToolBarState& bar, const win::ToolButton& button)
{
    if (const win::ImageResource* image = win::FindBitmap(bar.bitmapId); image && button.image >= 0) {
        std::vector<QString> places = {FromCp(image->file)};
        const QString folder = QFile::decodeName(QByteArray::fromStdString(win::ProgramFolder().string()));
        places.push_back(folder + QLatin1Char('/') + FromCp(image->file));
        places.push_back(folder + QLatin1String("/res/") + FromCp(image->file));
        for (const QString& place : places) {
            QPixmap strip(place);
            if (strip.isNull()) continue;
            const QPixmap one = strip.copy(button.image * bar.imageWidth, 0, bar.imageWidth, bar.imageHeight);
            if (!one.isNull()) return QIcon(one);
        }
    }
    QStyle* style = QApplication::style();
    switch (button.id) {
    case ID_FILE_NEW: return style->standardIcon(QStyle::SP_FileIcon);
    case ID_FILE_OPEN: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case ID_FILE_SAVE: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case ID_APP_ABOUT: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case ID_CONTEXT_HELP: return style->standardIcon(QStyle::SP_TitleBarContextHelpButton);
    case ID_HELP_FINDER:
    case ID_HELP_INDEX: return style->standardIcon(QStyle::SP_DialogHelpButton);
    default: return QIcon();
    }
}

QString LabelText(const win::Window& w)
{
    const QString text = FromCp(w.text);
    return (w.style & SS_NOPREFIX) ? text : StripMnemonic(text);
}

} // namespace

// ---- Options and units ----------------------------------------------------------------------------

DisplayOptions DisplayOptions::FromEnvironment()
{
    DisplayOptions o;
    const char* autoAnswer = std::getenv("TAVIK_AUTO_ANSWER");
    o.autoAnswer = autoAnswer && std::string(autoAnswer) == "1";
    if (const char* file = std::getenv("TAVIK_FILE_ANSWER")) o.fileAnswer = std::string(file);
    if (const char* pdf = std::getenv("TAVIK_PRINT_ANSWER")) o.printAnswer = std::string(pdf);
    if (const char* steps = std::getenv("TAVIK_CANCEL_AFTER")) o.cancelAfterSteps = std::atoi(steps);
    return o;
}

namespace {

// The face a window names to be shown in the system's fixed-pitch font,
// for texts laid out in columns.
const char kFixedPitchFontName[] = "Fixedsys";

void UseFixedPitchFont(QWidget& widget)
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(widget.font().pointSizeF());
    widget.setFont(fixed);
}

} // namespace

QFont Display::DialogFont(int pointSize)
{
    if (pointSize <= 0) pointSize = 8;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Points at 96 dots per inch, as the templates were laid out.
    font.setPixelSize(std::max(6, (pointSize * 96 + 36) / 72));
    return font;
}

DialogUnits Display::UnitsFor(int pointSize)
{
    static std::map<int, DialogUnits> cache;
    if (pointSize <= 0) pointSize = 8;
    auto it = cache.find(pointSize);
    if (it != cache.end()) return it->second;
    const QFontMetrics fm(DialogFont(pointSize));
    DialogUnits u;
    // The average width of the Latin letters, rounded as the dialog manager does.
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    u.baseX = std::max(1, (width / 26 + 1) / 2);
    u.baseY = std::max(1, fm.height());
    cache[pointSize] = u;
    return u;
}

// ---- Life ----------------------------------------------------------------------------------------------

Display::Display(const DisplayOptions& options) : options_(options), alive_(std::make_shared<bool>(true))
{
    g_display = this;
    QApplication::setQuitOnLastWindowClosed(false);
    router_ = std::make_unique<KeyRouter>(*this);
    qApp->installEventFilter(router_.get());
    services_ = std::make_unique<Services>(*this);
    win::AddObserver(this);
    win::SetInputSource(this);
    // The user going to another program leaves the focused control: what is
    // typed there is given when it is taken (from the queue: the state
    // settles first); a refused value waits, unsaid, for the user's return.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) QTimer::singleShot(0, qApp, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) UserLeftProgram();
        });
    });
    // The model's dialog units are those of the fonts drawn here.
    win::SetDialogBaseUnitsSource([](int pointSize) {
        const DialogUnits u = UnitsFor(pointSize);
        return SIZE{u.baseX, u.baseY};
    });
    // Windows made before the display: shown as they are.
    std::function<void(HWND)> walk = [&](HWND h) {
        Ensure(h);
        if (const win::Window* w = win::WindowFromHandle(h))
            for (HWND child : std::vector<HWND>(w->children)) walk(child);
    };
    for (HWND top : win::TopLevelWindows()) walk(top);
    for (HWND top : win::TopLevelWindows())
        if (const win::Window* w = win::WindowFromHandle(top); w && w->Visible()) WindowShown(top, true);
}

Display::~Display()
{
    *alive_ = false;
    win::RemoveObserver(this);
    win::SetInputSource(nullptr);
    win::SetDialogBaseUnitsSource({});
    services_.reset();
    if (qApp) qApp->removeEventFilter(router_.get());
    router_.reset();
    std::vector<QPointer<QWidget>> tops;
    for (auto& [h, v] : views_)
        if (v->topLevel && v->widget) tops.push_back(v->widget);
    views_.clear();
    byWidget_.clear();
    for (QPointer<QWidget>& w : tops) delete w.data();
    if (g_display == this) g_display = nullptr;
}

Display* Display::Instance()
{
    return g_display;
}

Display::View* Display::Find(HWND hwnd)
{
    auto it = views_.find(hwnd);
    return it == views_.end() ? nullptr : it->second.get();
}

const Display::View* Display::Find(HWND hwnd) const
{
    auto it = views_.find(hwnd);
    return it == views_.end() ? nullptr : it->second.get();
}

QWidget* Display::WidgetFor(HWND hwnd) const
{
    const View* v = Find(hwnd);
    if (!v) return nullptr;
    if (v->sub) return v->client;
    return v->widget;
}

HWND Display::HandleFor(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = byWidget_.find(w);
        if (it != byWidget_.end() && Find(it.value())) return it.value();
    }
    return nullptr;
}

POINT Display::ModelPoint(HWND hwnd, const QPoint& pixel) const
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return POINT{};
    // In the units the window's own children are placed in.
    POINT p{pixel.x(), pixel.y()};
    if (w->kind == win::Kind::Dialog || InDialogUnits(*w)) {
        const DialogUnits u = UnitsOf(*w);
        p.x = pixel.x() * 4 / u.baseX;
        p.y = pixel.y() * 8 / u.baseY;
    }
    ::ClientToScreen(hwnd, &p);
    return p;
}

QWidget* Display::WindowWidgetFor(HWND hwnd) const
{
    QWidget* w = WidgetFor(hwnd);
    if (w) return w->window();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
    return nullptr;
}

void Display::Register(View& v, QWidget* widget)
{
    if (!widget) return;
    byWidget_[widget] = v.hwnd;
    std::weak_ptr<bool> alive = alive_;
    const HWND h = v.hwnd;
    QObject::connect(widget, &QObject::destroyed, [this, alive, h](QObject* gone) {
        if (alive.expired() || !*alive.lock()) return;
        auto it = byWidget_.find(gone);
        if (it != byWidget_.end() && it.value() == h) byWidget_.erase(it);
    });
}

// ---- Units and geometry -----------------------------------------------------------------------------

// Controls of a dialog stand in dialog units, and so does a top-level
// dialog (its template). A dialog inside a view, frame or bar is laid out
// by the framework there, in pixels.
bool Display::InDialogUnits(const win::Window& w) const
{
    const win::Window* p = win::WindowFromHandle(w.parent);
    if (p) return p->kind == win::Kind::Dialog;
    return w.kind == win::Kind::Dialog;
}

DialogUnits Display::UnitsOf(const win::Window& w) const
{
    if (w.kind == win::Kind::Dialog) return UnitsFor(w.fontSize);
    const win::Window* p = win::WindowFromHandle(w.parent);
    return UnitsFor(p ? p->fontSize : w.fontSize);
}

QRect Display::PixelRect(HWND hwnd) const
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return {};
    const RECT& r = w->rect;
    if (!InDialogUnits(*w)) return QRect(r.left, r.top, std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top)));
    const DialogUnits u = UnitsOf(*w);
    const int left = u.X(r.left), top = u.Y(r.top);
    return QRect(left, top, std::max(0, u.X(r.right) - left), std::max(0, u.Y(r.bottom) - top));
}

// The size a window needs to show all it holds, or more: a dialog placed
// by another dialog its size there, one laid out by a view its template;
// and the extent of its controls; any other window its own size.
QSize Display::ContentSize(HWND hwnd) const
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return {};
    QSize size;
    if (w->kind == win::Kind::Dialog && InDialogUnits(*w)) {
        size = PixelRect(hwnd).size();
    } else if (w->kind == win::Kind::Dialog) {
        if (const win::DialogTemplate* t = w->dialog.templateId ? win::FindDialog(w->dialog.templateId) : nullptr) {
            const DialogUnits u = UnitsFor(t->fontSize);
            size = QSize(u.X(t->cx), u.Y(t->cy));
        }
    } else {
        size = ShownRect(hwnd).size();
    }
    return size.expandedTo(HeldSize(hwnd));
}

// The extent of what a window holds: its shown children with all they hold.
QSize Display::HeldSize(HWND hwnd) const
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return {};
    QSize size(0, 0);
    for (HWND child : w->children) {
        const win::Window* c = win::WindowFromHandle(child);
        if (!c || !c->Visible()) continue;
        const QRect r = ShownRect(child);
        const QSize inner = ContentSize(child);
        size = size.expandedTo(QSize(r.left() + std::max(r.width(), inner.width()), r.top() + std::max(r.height(), inner.height())));
    }
    return size;
}

// A window's rectangle as the screen shows it: a combo box without the
// list its template height leaves room for.
QRect Display::ShownRect(HWND hwnd) const
{
    QRect r = PixelRect(hwnd);
    const win::Window* w = win::WindowFromHandle(hwnd);
    const View* v = Find(hwnd);
    if (w && v && w->kind == win::Kind::ComboBox) r.setHeight(ClosedComboHeight(*v, *w, r.height()));
    return r;
}

int Display::ClosedComboHeight(const View& v, const win::Window& w, int modelHeight) const
{
    const int closed = std::max(v.widget ? v.widget->sizeHint().height() : 0, UnitsOf(w).Y(12));
    return std::min(modelHeight > 0 ? modelHeight : closed, closed);
}

void Display::SyncGeometry(View& v, win::Window& w)
{
    if (!v.widget) return;
    SyncGuard guard(syncing_);
    if (v.topLevel) {
        const QRect r = PixelRect(v.hwnd);
        if (v.kind == win::Kind::Dialog) {
            if (r.width() > 0 && r.height() > 0) v.widget->setFixedSize(r.size());
        } else if (!v.shownOnce && r.width() > 100 && r.height() > 100 && r.width() < 10000 && r.height() < 10000) {
            v.widget->resize(r.size());
        }
        return;
    }
    if (v.bar && v.widget != v.bar) {
        // A dialog bar: as large as its template, whatever the dock estimated.
        v.widget->setFixedSize(ContentSize(v.hwnd));
        return;
    }
    if (v.sub && v.client) {
        FollowModelPlacement(v);
        return;
    }
    if (!v.placedByModel) return;
    QRect r = PixelRect(v.hwnd);
    switch (v.kind) {
    case win::Kind::Dialog:
        // A sheet, form or table inside a view: where the view puts it, with
        // what it holds scrolled inside it.
        if (!InDialogUnits(w)) HoldScrolled(v);
        break;
    case win::Kind::ComboBox:
        // The template's height includes the dropped list.
        r.setHeight(ClosedComboHeight(v, w, r.height()));
        break;
    case win::Kind::Spin: {
        const win::Window* buddy = win::WindowFromHandle(w.spin.buddy);
        if (buddy && (w.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) && buddy->parent == w.parent) {
            const QRect b = PixelRect(w.spin.buddy);
            const bool separate = (w.style & UDS_ALIGNRIGHT) ? r.left() >= b.right() - 1 && r.width() > 0
                                                             : r.right() <= b.left() + 1 && r.width() > 0;
            if (!separate) {
                // Over the buddy's edge, as the up-down control sits on it.
                const int width = std::max(12, UnitsOf(w).X(10));
                r = QRect((w.style & UDS_ALIGNRIGHT) ? b.right() - width + 1 : b.left(), b.top(), width, b.height());
            }
        }
        break;
    }
    default: break;
    }
    if (v.widget->geometry() != r) v.widget->setGeometry(r);
    if (v.kind == win::Kind::Spin) v.widget->raise();
}

// ---- Creating widgets ------------------------------------------------------------------------------------

Display::View* Display::Ensure(HWND hwnd)
{
    if (View* v = Find(hwnd)) return v;
    if (!win::WindowFromHandle(hwnd)) return nullptr;
    Create(hwnd);
    return Find(hwnd);
}

void Display::Create(HWND hwnd)
{
    win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return;
    View* parent = nullptr;
    if (w->parent) {
        parent = Ensure(w->parent);
        if (!parent) return;
    }
    auto owned = std::make_unique<View>();
    View& v = *owned;
    v.hwnd = hwnd;
    v.parent = w->parent;
    v.kind = w->kind;
    views_[hwnd] = std::move(owned);
    SyncGuard guard(syncing_);
    if (parent)
        CreateChild(v, *w, *parent);
    else
        CreateTopLevel(v, *w);
    if (!v.client) v.client = v.widget;
    Register(v, v.widget);
    if (v.client != v.widget) Register(v, v.client);
    if (v.sub) Register(v, v.sub);
    if (v.bar && v.bar != v.widget) Register(v, v.bar);
    Sync(hwnd, ~0u);
}

void Display::CreateTopLevel(View& v, win::Window& w)
{
    v.topLevel = true;
    v.placedByModel = false;
    QWidget* owner = nullptr;
    if (w.owner) owner = WindowWidgetFor(w.owner);
    if (!owner)
        for (auto& [h, other] : views_)
            if (other->main && other->main->isVisible()) owner = other->main;
    if (w.kind == win::Kind::Frame && !(w.exStyle & WS_EX_TOOLWINDOW)) {
        auto* main = new MainWindow(*this, v.hwnd);
        main->setFont(DialogFont(8));
        main->resize(1024, 720);
        v.main = main;
        v.widget = main;
        return;
    }
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if ((w.exStyle & WS_EX_CONTEXTHELP) || (w.style & DS_CONTEXTHELP)) flags |= Qt::WindowContextHelpButtonHint;
    if (w.kind == win::Kind::Frame) flags = Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint; // a floating bar's frame
    else if (w.kind != win::Kind::Dialog) flags = Qt::Window;
    auto* dialog = new DialogWindow(*this, v.hwnd, owner, flags);
    dialog->setFont(DialogFont(w.fontSize));
    v.widget = dialog;
}

void Display::CreateChild(View& v, win::Window& w, View& parent)
{
    QWidget* host = parent.client ? parent.client.data() : parent.widget.data();
    QMainWindow* main = parent.main;
    const win::Window* pw = win::WindowFromHandle(parent.hwnd);

    // Children of a frame window that Qt's main window lays out itself.
    if (main && !parent.sub) {
        if (w.kind == win::Kind::MdiClient) {
            auto* mdi = new MdiBox(main);
            mdi->setViewMode(QMdiArea::SubWindowView);
            // A window moved partly out of the area is still reached.
            mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
            mdi->setBackground(QApplication::palette().brush(QPalette::Dark));
            main->setCentralWidget(mdi);
            QObject::connect(mdi, &QMdiArea::subWindowActivated, mdi, [this](QMdiSubWindow* sub) {
                if (Syncing() || !sub) return;
                if (HWND h = HandleFor(sub); h && ActivationIsUsers(sub)) UserActivatedChild(h);
            });
            v.mdi = mdi;
            v.widget = mdi;
            v.placedByModel = false;
            return;
        }
        if (w.kind == win::Kind::StatusBar) {
            auto* status = new QStatusBar(main);
            status->setSizeGripEnabled(true);
            main->setStatusBar(status);
            v.status = status;
            v.widget = status;
            v.placedByModel = false;
            return;
        }
        if (w.kind != win::Kind::ToolBar && w.kind != win::Kind::Dialog && IsDockBarId(w.id)) {
            // Not drawn: the bars docked in it are the main window's toolbars.
            auto* hidden = new QWidget(main);
            hidden->hide();
            v.widget = hidden;
            v.dockBar = true;
            v.placedByModel = false;
            v.area = AreaOfDockBar(w.id);
            return;
        }
    }
    const bool inDockBar = parent.dockBar;
    QMainWindow* barMain = main;
    if (inDockBar) {
        const View* frame = Find(pw ? pw->parent : nullptr);
        barMain = frame ? frame->main.data() : nullptr;
    }
    if (barMain && (w.kind == win::Kind::ToolBar || (inDockBar && w.kind == win::Kind::Dialog) ||
                    (w.kind == win::Kind::Dialog && (w.style & WS_CHILD) && !parent.sub))) {
        auto* bar = new QToolBar(barMain);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 15));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        v.area = inDockBar ? parent.area : AreaOfStyle(ControlBarStyle(v.hwnd));
        barMain->addToolBar(v.area, bar);
        v.bar = bar;
        v.placedByModel = false;
        if (w.kind == win::Kind::ToolBar) {
            v.widget = bar;
        } else {
            // A dialog bar: its template drawn inside the bar.
            auto* body = new QWidget(bar);
            body->setFont(DialogFont(w.fontSize));
            bar->addWidget(body);
            v.widget = body;
        }
        barsDirty_ = true;
        ScheduleFlush();
        return;
    }

    if (parent.mdi && w.kind == win::Kind::Frame) {
        auto* sub = new SubWindow(*this, v.hwnd);
        auto* client = new ClientArea(*this, v.hwnd);
        sub->setWidget(client);
        sub->setFont(DialogFont(8));
        parent.mdi->addSubWindow(sub);
        sub->hide();
        v.sub = sub;
        v.widget = client;
        v.client = client;
        v.placedByModel = false;
        return;
    }
    if (main && !parent.sub && !main->centralWidget() && w.kind != win::Kind::Dialog) {
        // The view of a frame without an MDI client fills it.
        auto* view = new QWidget(main);
        main->setCentralWidget(view);
        v.widget = view;
        v.placedByModel = false;
        if (w.kind == win::Kind::Generic || w.kind == win::Kind::Frame) return;
        host = view;
        v.widget = nullptr;
        v.placedByModel = true;
    }

    QWidget* widget = nullptr;
    const DWORD style = w.style;
    switch (w.kind) {
    case win::Kind::Edit: {
        if (style & ES_MULTILINE) {
            auto* edit = new MultiEditBox(*this, v.hwnd, host);
            // Scrolling sideways instead of breaking lines, as such an edit does.
            if (style & ES_AUTOHSCROLL) edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            if (w.fontName == kFixedPitchFontName) UseFixedPitchFont(*edit);
            widget = edit;
        } else {
            auto* edit = new EditBox(*this, v.hwnd, false, host);
            if (style & ES_CENTER)
                edit->setAlignment(Qt::AlignCenter);
            else if (style & ES_RIGHT)
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setFrame((style & WS_BORDER) || (w.exStyle & WS_EX_CLIENTEDGE) || InDialogUnits(w));
            widget = edit;
        }
        break;
    }
    case win::Kind::PushButton: {
        auto* button = new QPushButton(host);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button, [this, h = v.hwnd] {
            if (!Syncing()) UserClicked(h);
        });
        widget = button;
        break;
    }
    case win::Kind::CheckBox:
    case win::Kind::RadioButton: {
        QAbstractButton* button = nullptr;
        if (style & BS_PUSHLIKE) {
            auto* push = new QPushButton(host);
            push->setCheckable(true);
            push->setAutoDefault(false);
            button = push;
        } else if (w.kind == win::Kind::CheckBox) {
            auto* check = new QCheckBox(host);
            const DWORD type = style & BS_TYPEMASK;
            check->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            button = check;
        } else {
            auto* radio = new QRadioButton(host);
            radio->setAutoExclusive(false);
            button = radio;
        }
        if (style & BS_LEFTTEXT) button->setLayoutDirection(Qt::RightToLeft);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, h = v.hwnd] {
            if (!Syncing()) UserClicked(h);
        });
        widget = button;
        break;
    }
    case win::Kind::GroupBox: {
        auto* group = new QGroupBox(host);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        widget = group;
        break;
    }
    case win::Kind::Static: {
        const DWORD type = style & SS_TYPEMASK;
        if (type == SS_ETCHEDHORZ || type == SS_BLACKFRAME) {
            auto* frame = new QFrame(host);
            frame->setFrameShape(type == SS_ETCHEDHORZ ? QFrame::HLine : QFrame::Box);
            frame->setFrameShadow(type == SS_ETCHEDHORZ ? QFrame::Sunken : QFrame::Plain);
            widget = frame;
        } else {
            auto* label = new QLabel(host);
            label->setTextFormat(Qt::PlainText);
            if (type == SS_ICON) {
                label->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
            } else {
                Qt::Alignment align = Qt::AlignTop;
                align |= type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
                if (style & SS_CENTERIMAGE) align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
                label->setAlignment(align);
                label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
            }
            if (style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            if (!(style & SS_NOTIFY)) label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
        }
        break;
    }
    case win::Kind::ComboBox: {
        auto* combo = new ComboBox(*this, v.hwnd, host);
        const DWORD type = style & 0x3;
        if (type == CBS_DROPDOWN || type == CBS_SIMPLE) {
            combo->setEditable(true);
            combo->setLineEdit(new EditBox(*this, v.hwnd, true, combo));
            combo->setCompleter(nullptr);
        }
        widget = combo;
        break;
    }
    case win::Kind::ListBox: {
        auto* list = new QListWidget(host);
        list->setSelectionMode((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? QAbstractItemView::MultiSelection
                                                                            : QAbstractItemView::SingleSelection);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        const HWND h = v.hwnd;
        QObject::connect(list, &QListWidget::itemClicked, list, [this, list, h](QListWidgetItem* item) {
            if (!Syncing()) UserChose(h, list->row(item));
        });
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this, list, h](int row) {
            // Keyboard moves; clicks come through itemClicked.
            if (!Syncing() && row >= 0 && !(QApplication::mouseButtons() & Qt::LeftButton) && list->hasFocus()) UserChose(h, row);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this, list, h](QListWidgetItem* item) {
            if (!Syncing()) UserDoubleClickedItem(h, list->row(item));
        });
        QObject::connect(list, &QWidget::customContextMenuRequested, list, [this, h](const QPoint&) { UserContextMenu(h); });
        widget = list;
        break;
    }
    case win::Kind::Spin: widget = new SpinBox(*this, v.hwnd, (style & UDS_HORZ) != 0, host); break;
    case win::Kind::Tree: widget = new TreeBox(*this, v.hwnd, host); break;
    case win::Kind::Tab: widget = new TabBox(*this, v.hwnd, host); break;
    case win::Kind::Grid: widget = new GridBox(*this, v.hwnd, host); break;
    case win::Kind::ScrollBar: widget = new QScrollBar(Qt::Vertical, host); break;
    case win::Kind::ToolBar: {
        // A toolbar inside some other window: drawn where the model puts it.
        auto* bar = new QToolBar(host);
        bar->setIconSize(QSize(16, 15));
        v.bar = bar;
        widget = bar;
        break;
    }
    case win::Kind::StatusBar: {
        auto* status = new QStatusBar(host);
        v.status = status;
        widget = status;
        break;
    }
    case win::Kind::Dialog: {
        if (!InDialogUnits(w)) {
            widget = MakeScrolledPanel(v, host, w);
            break;
        }
        // A page, or a dialog inside another: an opaque panel.
        widget = new QWidget(host);
        widget->setAutoFillBackground(true);
        widget->setFont(DialogFont(w.fontSize));
        break;
    }
    case win::Kind::MdiClient: {
        auto* mdi = new MdiBox(host);
        v.mdi = mdi;
        widget = mdi;
        break;
    }
    case win::Kind::Frame:
    case win::Kind::Generic:
    default: widget = new QWidget(host); break;
    }
    v.widget = widget;
    if (v.kind == win::Kind::GroupBox || v.kind == win::Kind::Tab) widget->lower();
}

// A sheet, form or table inside a view: an opaque panel in a scrolled area
// as large as the view lets it be. The panel grows to what it holds, and
// what the area cannot show is reached by its scroll bars.
QWidget* Display::MakeScrolledPanel(View& v, QWidget* host, const win::Window& w)
{
    auto* area = new QScrollArea(host);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setFont(DialogFont(w.fontSize));
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    area->setWidget(panel);
    v.client = panel;
    return area;
}

// The scrolled form around a window (the nearest), holding what it holds now.
void Display::HoldScrolledAround(HWND hwnd)
{
    for (HWND h = GetParent(hwnd); h; h = GetParent(h)) {
        View* form = Find(h);
        if (form && form->kind == win::Kind::Dialog && form->client && form->client != form->widget) {
            HoldScrolled(*form);
            return;
        }
    }
}

void Display::HoldScrolled(View& v)
{
    if (!v.client || v.client == v.widget) return;
    const QSize held = HeldSize(v.hwnd);
    if (v.client->minimumSize() == held) return;
    v.client->setMinimumSize(held);
    // The scroll bars for it at once, not once the event queue runs.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(v.widget, &relayout);
}

// ---- Model to widget ------------------------------------------------------------------------------------------

void Display::Sync(HWND hwnd, unsigned changes)
{
    View* v = Find(hwnd);
    win::Window* w = win::WindowFromHandle(hwnd);
    if (!v || !w) return;
    if (!v->widget && !v->sub) return;
    SyncGuard guard(syncing_);
    if (changes & win::ChangeChildren) {
        for (HWND child : std::vector<HWND>(w->children)) {
            View* cv = Find(child);
            const win::Window* cw = win::WindowFromHandle(child);
            if (cv && cw && cv->parent != cw->parent) {
                // Moved to another parent: drawn anew there.
                WindowDestroyed(child);
                cv = nullptr;
            }
            if (!cv) {
                std::function<void(HWND)> walk = [&](HWND h) {
                    Ensure(h);
                    if (const win::Window* x = win::WindowFromHandle(h))
                        for (HWND c : std::vector<HWND>(x->children)) walk(c);
                };
                walk(child);
            }
        }
        if (v->dockBar) barsDirty_ = true;
    }
    if (changes & (win::ChangeRect | win::ChangeFont | win::ChangeChildren)) SyncGeometry(*v, *w);
    // A form laid out in pixels scrolls what it holds, however deep inside it.
    if (changes & win::ChangeRect) HoldScrolledAround(hwnd);
    if (changes & win::ChangeFont) {
        if (w->kind == win::Kind::Dialog && v->widget) v->widget->setFont(DialogFont(w->fontSize));
        // The system's fixed-pitch font, for texts laid out in columns.
        else if (v->widget && w->fontName == kFixedPitchFontName)
            UseFixedPitchFont(*v->widget);
    }
    if (changes & win::ChangeStyle) SyncStyle(*v, *w);
    if (changes & win::ChangeText) SyncText(*v, *w);
    if (changes & win::ChangeToolTip) SyncToolTip(*v);
    if (changes & (win::ChangeItems | win::ChangeSelection | win::ChangeValue | win::ChangeStyle)) SyncContent(*v, *w, changes);
    if (changes & win::ChangeMenu) {
        menusDirty_ = true;
        ScheduleFlush();
    }
    if ((changes & win::ChangeRect) && v->bar) {
        barsDirty_ = true;
        ScheduleFlush();
    }
}

void Display::SyncStyle(View& v, win::Window& w)
{
    QWidget* widget = v.widget;
    if (!widget) return;
    const bool enabled = w.Enabled();
    if (v.topLevel) {
        // A window disabled under a modal dialog is shut off by the dialog's
        // modality; greying it all out is not how it looks.
    } else if (v.sub) {
        v.sub->setEnabled(enabled);
    } else if (v.bar && v.bar != widget) {
        v.bar->setEnabled(enabled);
        widget->setEnabled(enabled);
    } else {
        // A control that keeps the model's focus as it is disabled (a button
        // that disabled itself) leaves Qt's to the window around it before
        // Qt passes it on to the next control: the keys go on to the model,
        // where they reach the control and do nothing, or move on from its
        // place (Tab). Enabled again, it takes Qt's focus back.
        const bool focused = GetFocus() == v.hwnd;
        QWidget* had = widget->window()->focusWidget();
        if (!enabled && focused && had && (had == widget || widget->isAncestorOf(had)))
            if (QWidget* holder = KeyHolderFor(widget->parentWidget())) holder->setFocus(Qt::OtherFocusReason);
        widget->setEnabled(enabled);
        if (enabled && focused && had && had != widget && had->isAncestorOf(widget)) FocusChanged(nullptr, v.hwnd);
    }
    if (!v.topLevel && !v.sub && !v.dockBar) {
        if (v.bar) {
            v.bar->setVisible(w.Visible());
        } else if (v.widget != nullptr && !(v.main)) {
            widget->setVisible(w.Visible());
        }
    }
    switch (w.kind) {
    case win::Kind::Edit:
        if (auto* edit = dynamic_cast<EditBox*>(widget)) {
            edit->setReadOnly(w.edit.readOnly);
            // No length limit of its own: the model's limit decides what is typed,
            // and a longer text the program sets is shown whole.
            edit->setEchoMode(w.edit.passwordChar ? QLineEdit::Password : QLineEdit::Normal);
        } else if (auto* multi = dynamic_cast<MultiEditBox*>(widget)) {
            multi->setReadOnly(w.edit.readOnly);
        }
        break;
    case win::Kind::PushButton:
        if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDefault((w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        break;
    default: break;
    }
    ShowInvalidMark(v, w);
}

// A control whose value is invalid is tinted red (an edit gets a red frame
// too).
void Display::ShowInvalidMark(View& v, win::Window& w)
{
    QWidget* widget = v.widget;
    if (!widget || v.topLevel || v.sub || v.bar || w.kind == win::Kind::Dialog || w.kind == win::Kind::Frame ||
        w.kind == win::Kind::Generic)
        return;
    const bool marked = win::IsMarkedInvalid(v.hwnd);
    if (marked == v.invalidShown) return;
    v.invalidShown = marked;
    widget->setProperty("tavikInvalid", marked);
    if (marked) {
        QPalette palette = widget->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
            palette.setColor(role, InvalidTintColour());
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
        // An edit also gets a red frame.
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
            widget->setStyleSheet(QStringLiteral("*[tavikInvalid=\"true\"] { border: 2px solid %1; background-color: %2; }")
                                      .arg(InvalidMarkColour().name(), InvalidTintColour().name()));
    } else {
        widget->setStyleSheet(QString());
        widget->setPalette(QPalette());
        widget->setAutoFillBackground(false);
    }
}

void Display::SyncText(View& v, win::Window& w)
{
    // A password never enters the widget, which shows it hidden anyway: it
    // gets as many stand-in characters, and the window's text stays the only
    // copy (wiped by the window when it changes or goes).
    const bool secret = w.kind == win::Kind::Edit && w.edit.passwordChar;
    const QString text = secret ? QString(static_cast<qsizetype>(w.text.size()), QLatin1Char('*')) : FromCp(w.text);
    if (v.topLevel) {
        if (v.widget && v.widget->windowTitle() != text) v.widget->setWindowTitle(text);
        return;
    }
    if (v.sub) {
        if (v.sub->windowTitle() != text) v.sub->setWindowTitle(text);
        return;
    }
    QWidget* widget = v.widget;
    if (!widget) return;
    switch (w.kind) {
    case win::Kind::Edit:
        if (auto* edit = dynamic_cast<EditBox*>(widget)) {
            edit->ShowModel(text, w.edit.selStart, w.edit.selEnd, w.edit.caretAtStart);
        } else if (auto* multi = dynamic_cast<MultiEditBox*>(widget)) {
            multi->ShowModel(text, w.edit.selStart, w.edit.selEnd);
        }
        break;
    case win::Kind::PushButton:
    case win::Kind::CheckBox:
    case win::Kind::RadioButton:
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->text() != text) button->setText(text);
        break;
    case win::Kind::GroupBox:
        if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
        break;
    case win::Kind::Static:
        if (auto* label = qobject_cast<QLabel*>(widget); label && (w.style & SS_TYPEMASK) != SS_ICON) label->setText(LabelText(w));
        break;
    case win::Kind::ComboBox:
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable()) {
            if (auto* edit = dynamic_cast<EditBox*>(combo->lineEdit()))
                edit->ShowModel(text, w.combo.editSelStart, w.combo.editSelEnd, w.combo.editCaretAtStart);
        }
        break;
    case win::Kind::StatusBar: SyncStatusBar(v, w); break;
    default: break;
    }
}

// The tip the model gives a window, shown when the pointer rests on it.
void Display::SyncToolTip(View& v)
{
    if (!v.widget || v.widget == v.bar) return;
    const QString tip = FromCp(win::ToolTipText(v.hwnd));
    if (v.widget->toolTip() != tip) v.widget->setToolTip(tip);
}

namespace {

// A drop-down list at least as wide as its longest choice, however narrow
// the box: no choice is cut off.
void FitComboList(QComboBox& combo)
{
    const QFontMetrics metrics(combo.view()->font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    const int margins = 2 * combo.view()->frameWidth() + combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    combo.view()->setMinimumWidth(widest > 0 ? widest + margins : 0);
}

} // namespace

void Display::SyncContent(View& v, win::Window& w, unsigned changes)
{
    QWidget* widget = v.widget;
    if (!widget) return;
    switch (w.kind) {
    case win::Kind::CheckBox:
    case win::Kind::RadioButton:
        if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            const Qt::CheckState state = w.button.check == BST_CHECKED         ? Qt::Checked
                                         : w.button.check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                               : Qt::Unchecked;
            if (check->checkState() != state) check->setCheckState(state);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setChecked(w.button.check == BST_CHECKED);
        }
        break;
    case win::Kind::PushButton:
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setDown(w.button.pushed);
        break;
    case win::Kind::ComboBox:
    case win::Kind::ListBox:
        // A list is filled item by item (a field's choices shown again are
        // emptied and added one message a choice): its items are drawn once
        // the model is done with them, its selection with them.
        if ((changes & win::ChangeItems) || v.contentDirty)
            MarkContentDirty(v);
        else
            SyncListContent(v, w);
        break;
    // An edit's selection moved by the program (a dialog selects the text of
    // the edit Tab comes to) is shown with its text.
    case win::Kind::Edit:
        if (!(changes & win::ChangeText)) SyncText(v, w);
        break;
    case win::Kind::Tree:
        // Drawn once the model is done with what changed it (at the end of
        // the user's input, or at the next flush): one edit of a record set
        // may add, remove and rename many items, each one a change of the tree.
        MarkContentDirty(v);
        break;
    case win::Kind::Tab:
        if (auto* tab = dynamic_cast<TabBox*>(widget)) {
            QStringList texts;
            for (const win::TabItem& item : w.tab.items) texts << StripMnemonic(FromCp(item.text));
            tab->SetTabs(texts, w.tab.curSel);
            std::vector<bool> marks;
            for (const win::TabItem& item : w.tab.items) marks.push_back(item.marked);
            tab->SetMarks(marks);
        }
        break;
    case win::Kind::Grid: {
        // A grid is drawn anew once the model is done with what changed it
        // (at the end of the user's input, or at the next flush): one field
        // set may rewrite many of its cells, each one a change of the grid.
        const bool rebuild = (changes & (win::ChangeItems | win::ChangeStyle)) != 0;
        gridsDirty_[v.hwnd] = gridsDirty_[v.hwnd] || rebuild;
        ScheduleFlush();
        break;
    }
    case win::Kind::ToolBar: SyncToolBar(v, w); break;
    case win::Kind::StatusBar: SyncStatusBar(v, w); break;
    default: break;
    }
}

void Display::MarkContentDirty(View& v)
{
    if (!v.contentDirty) {
        v.contentDirty = true;
        contentDirty_.push_back(v.hwnd);
    }
    ScheduleFlush();
}

void Display::SyncListContent(View& v, win::Window& w)
{
    if (auto* combo = qobject_cast<QComboBox*>(v.widget.data())) {
        bool same = combo->count() == static_cast<int>(w.combo.items.size());
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemText(i) == FromCp(w.combo.items[static_cast<size_t>(i)].text);
        if (!same) {
            const QString editText = combo->isEditable() ? combo->lineEdit()->text() : QString();
            combo->clear();
            QStringList texts;
            for (const win::ListItem& item : w.combo.items) texts << FromCp(item.text);
            combo->addItems(texts);
            FitComboList(*combo);
            if (combo->isEditable()) combo->lineEdit()->setText(editText);
        }
        if (combo->isEditable()) {
            // The edit part shows the window text (set with the selection).
            if (combo->currentIndex() != w.combo.curSel) {
                const QString editText = combo->lineEdit()->text();
                combo->setCurrentIndex(w.combo.curSel);
                combo->lineEdit()->setText(editText);
            }
            SyncText(v, w);
        } else if (combo->currentIndex() != w.combo.curSel) {
            combo->setCurrentIndex(w.combo.curSel);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(v.widget.data())) {
        bool same = list->count() == static_cast<int>(w.list.items.size());
        for (int i = 0; same && i < list->count(); ++i)
            same = list->item(i)->text() == FromCp(w.list.items[static_cast<size_t>(i)].text);
        if (!same) {
            list->clear();
            QStringList texts;
            for (const win::ListItem& item : w.list.items) texts << FromCp(item.text);
            list->addItems(texts);
        }
        const bool multi = list->selectionMode() == QAbstractItemView::MultiSelection;
        for (int i = 0; i < list->count(); ++i) {
            const bool selected = multi ? w.list.items[static_cast<size_t>(i)].selected : i == w.list.curSel;
            if (list->item(i)->isSelected() != selected) list->item(i)->setSelected(selected);
        }
        if (list->currentRow() != w.list.curSel) list->setCurrentRow(w.list.curSel, QItemSelectionModel::NoUpdate);
    }
}

namespace {

// A tree's item and everything under it as the model knows them.
void ForEachTreeItemUnder(const win::TreeState& state, HTREEITEM h, const std::function<void(HTREEITEM)>& act)
{
    act(h);
    if (auto it = state.items.find(h); it != state.items.end())
        for (HTREEITEM kid : it->second.kids) ForEachTreeItemUnder(state, kid, act);
}

} // namespace

QTreeWidgetItem* Display::TreeItemFor(View& v, HTREEITEM h)
{
    QTreeWidgetItem*& item = v.treeItems[h];
    if (!item) {
        item = new QTreeWidgetItem;
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(h)));
    }
    return item;
}

void Display::PlaceTreeItems(View& v, TreeBox& tree, const win::TreeState& state, QTreeWidgetItem* parent,
                             const std::vector<HTREEITEM>& kids, std::vector<HTREEITEM>& placed)
{
    const auto count = [&] { return parent ? parent->childCount() : tree.topLevelItemCount(); };
    const auto childAt = [&](int i) { return parent ? parent->child(i) : tree.topLevelItem(i); };
    const auto takeAt = [&](int i) { return parent ? parent->takeChild(i) : tree.takeTopLevelItem(i); };
    std::vector<QTreeWidgetItem*> want;
    want.reserve(kids.size());
    for (HTREEITEM h : kids)
        if (state.items.count(h)) want.push_back(TreeItemFor(v, h));
    // Items no longer here leave; those the model no longer has at all are
    // deleted at the next flush (a user's act on one may be running now),
    // with all under them.
    const std::unordered_set<QTreeWidgetItem*> wanted(want.begin(), want.end());
    for (int i = count() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = childAt(i);
        if (wanted.count(child)) continue;
        takeAt(i);
        if (state.items.count(TreeBox::ItemHandle(child))) continue;
        std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* gone) {
            v.treeItems.erase(TreeBox::ItemHandle(gone));
            for (int k = 0; k < gone->childCount(); ++k) forget(gone->child(k));
        };
        forget(child);
        v.treeGraveyard.emplace_back(child);
    }
    // Of those already here, the longest run in the model's order stays;
    // the others move, and the new ones come in, at their places.
    std::unordered_map<QTreeWidgetItem*, size_t> at;
    for (int i = 0; i < count(); ++i) at.emplace(childAt(i), static_cast<size_t>(i));
    std::vector<size_t> oldPlaces, whose;
    for (size_t j = 0; j < want.size(); ++j)
        if (auto found = at.find(want[j]); found != at.end()) {
            oldPlaces.push_back(found->second);
            whose.push_back(j);
        }
    const std::vector<bool> kept = win::KeptInOrder(oldPlaces);
    std::vector<bool> stays(want.size(), false);
    std::vector<size_t> moving;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (kept[k])
            stays[whose[k]] = true;
        else
            moving.push_back(oldPlaces[k]);
    }
    std::sort(moving.rbegin(), moving.rend());
    for (size_t i : moving) takeAt(static_cast<int>(i));
    for (size_t j = 0; j < want.size(); ++j) {
        if (stays[j]) continue;
        if (parent)
            parent->insertChild(static_cast<int>(j), want[j]);
        else
            tree.insertTopLevelItem(static_cast<int>(j), want[j]);
        placed.push_back(TreeBox::ItemHandle(want[j]));
    }
}

void Display::SyncTree(View& v, win::Window& w)
{
    auto* tree = dynamic_cast<TreeBox*>(v.widget.data());
    if (!tree) return;
    const win::TreeState& state = w.tree;
    // Only what changed since the tree was last drawn (all of it the first
    // time). Items are kept and moved, never built anew: a user's act on an
    // item may be running while the model changes the tree.
    const unsigned long seen = v.treeSeen;
    const bool whole = seen == 0;
    v.treeSeen = state.changes;
    std::vector<HTREEITEM> placed; // put into the tree (again): Qt forgets their expansion
    if (whole || state.rootsChanged > seen) PlaceTreeItems(v, *tree, state, nullptr, state.roots, placed);
    for (const auto& [h, data] : state.items)
        if (whole || data.kidsChanged > seen) PlaceTreeItems(v, *tree, state, TreeItemFor(v, h), data.kids, placed);

    const QFont bold = [&] {
        QFont f = tree->font();
        f.setBold(true);
        return f;
    }();
    const auto showExpansion = [&](HTREEITEM h) {
        auto data = state.items.find(h);
        auto found = v.treeItems.find(h);
        if (data == state.items.end() || found == v.treeItems.end()) return;
        const bool expanded = (data->second.state & TVIS_EXPANDED) != 0;
        if (found->second->isExpanded() != expanded) found->second->setExpanded(expanded);
    };
    for (const auto& [h, data] : state.items) {
        if (!whole && data.changed <= seen) continue;
        auto found = v.treeItems.find(h);
        if (found == v.treeItems.end()) continue;
        QTreeWidgetItem* item = found->second;
        const QString text = FromCp(data.text);
        if (item->text(0) != text) item->setText(0, text);
        // Bold items only carry a font of their own; the others show the tree's.
        const bool isBold = (data.state & TVIS_BOLD) != 0;
        if (item->font(0).bold() != isBold) item->setFont(0, isBold ? bold : tree->font());
        item->setChildIndicatorPolicy(data.children > 0 && data.kids.empty() ? QTreeWidgetItem::ShowIndicator
                                                                             : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        showExpansion(h);
        // The target of a drag under way (a drop would go there) in the
        // selection's colours.
        const bool dropTarget = h == state.dropHilite;
        item->setBackground(0, dropTarget ? tree->palette().brush(QPalette::Highlight) : QBrush());
        // What the item opens holds an invalid field: red text and a warning
        // sign, as on the tab of such a page.
        if (item->data(0, kInvalidCellRole).toBool() != data.marked) {
            item->setData(0, kInvalidCellRole, data.marked);
            item->setIcon(0, data.marked ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
        }
        item->setForeground(0, data.marked       ? QBrush(InvalidMarkColour())
                               : dropTarget ? tree->palette().brush(QPalette::HighlightedText)
                                            : QBrush());
    }
    for (HTREEITEM h : placed) ForEachTreeItemUnder(state, h, showExpansion);

    auto selected = v.treeItems.find(state.selected);
    QTreeWidgetItem* want = selected == v.treeItems.end() ? nullptr : selected->second;
    if (tree->currentItem() != want) tree->setCurrentItem(want);
    // Several selected items (a framework tree view) show as selected too.
    std::vector<HTREEITEM> order;
    for (HTREEITEM h : tree->SelectionOrder())
        if (auto it = state.items.find(h); it != state.items.end() && ((it->second.state & TVIS_SELECTED) || h == state.selected))
            order.push_back(h);
    for (const auto& [h, data] : state.items) {
        const bool on = (data.state & TVIS_SELECTED) || h == state.selected;
        auto found = v.treeItems.find(h);
        if (found == v.treeItems.end()) continue;
        if (found->second->isSelected() != on) found->second->setSelected(on);
        if (on && std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
    }
    tree->SetSelectionOrder(order);
}

void Display::SyncDirtyContent()
{
    std::vector<HWND> dirty;
    dirty.swap(contentDirty_);
    for (HWND h : dirty) {
        View* v = Find(h);
        win::Window* w = win::WindowFromHandle(h);
        if (!v || !v->contentDirty || !w) continue;
        v->contentDirty = false;
        if (w->kind == win::Kind::Tree)
            SyncTree(*v, *w);
        else
            SyncListContent(*v, *w);
    }
}

namespace {

// The width that shows a column header whole: its longest line in the
// header's font, the header's margins on both sides and the section border.
// A column is never shown narrower, whatever width its table gave it.
int HeaderTextWidth(const QHeaderView& header, const QString& text)
{
    // The header of the current cell's column is drawn in bold.
    QFont bold = header.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest == 0) return 0;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return widest + 2 * margin + 2;
}

// The width that shows each choice of a drop-down column whole, with the
// cell's margins and the arrow of its drop-down box.
int ChoicesTextWidth(const QTableWidget& grid, const std::vector<std::string>& choices)
{
    const QFontMetrics metrics = grid.fontMetrics();
    int widest = 0;
    for (const std::string& choice : choices) widest = std::max(widest, metrics.horizontalAdvance(FromCp(choice)));
    if (widest == 0) return 0;
    return widest + 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) +
           grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) + 8;
}

} // namespace

void Display::SyncGrid(View& v, win::Window& w, bool rebuild)
{
    auto* grid = dynamic_cast<GridBox*>(v.widget.data());
    if (!grid) return;
    const win::GridState& g = w.grid;
    const int rows = static_cast<int>(g.rows.size());
    const int columns = static_cast<int>(g.columns.size());
    if (rebuild || grid->rowCount() != rows || grid->columnCount() != columns) {
        grid->setColumnCount(columns);
        grid->setRowCount(rows);
        QStringList headers;
        for (int c = 0; c < columns; ++c) {
            const win::GridColumn& col = g.columns[static_cast<size_t>(c)];
            headers << FromCp(col.header);
            grid->setColumnHidden(c, col.hidden);
            const int width = std::max({col.width, HeaderTextWidth(*grid->horizontalHeader(), headers.back()),
                                        ChoicesTextWidth(*grid, col.choices)});
            if (grid->columnWidth(c) != width) grid->setColumnWidth(c, width);
        }
        grid->setHorizontalHeaderLabels(headers);
        QStringList rowHeaders;
        for (int r = 0; r < rows; ++r) {
            const win::GridRow& row = g.rows[static_cast<size_t>(r)];
            rowHeaders << FromCp(row.header);
            grid->setRowHidden(r, row.hidden);
            for (int c = 0; c < columns; ++c) {
                const win::GridColumn& col = g.columns[static_cast<size_t>(c)];
                const win::GridCell* cell = c < static_cast<int>(row.cells.size()) ? &row.cells[static_cast<size_t>(c)] : nullptr;
                QTableWidgetItem* item = grid->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    grid->setItem(r, c, item);
                }
                const bool readOnly = col.readOnly || (cell && cell->readOnly);
                Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                // An item told anything, even what it has, is drawn anew.
                if (col.kind == win::GridColumnKind::CheckBox) {
                    if (!readOnly) flags |= Qt::ItemIsUserCheckable;
                    const bool on = cell && (cell->text == "1" || cell->text == "TRUE");
                    if (item->flags() != flags) item->setFlags(flags);
                    if (!item->text().isEmpty()) item->setText(QString());
                    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                } else {
                    if (!readOnly) flags |= Qt::ItemIsEditable;
                    if (item->flags() != flags) item->setFlags(flags);
                    const QString text = cell ? FromCp(cell->text) : QString();
                    if (item->text() != text) item->setText(text);
                }
                item->setForeground(readOnly ? grid->palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
                const bool invalid = cell && cell->invalid;
                if (item->data(kInvalidCellRole).toBool() != invalid) {
                    item->setData(kInvalidCellRole, invalid);
                    item->setBackground(invalid ? QBrush(InvalidTintColour()) : QBrush());
                }
            }
        }
        grid->setVerticalHeaderLabels(rowHeaders);
    }
    grid->clearSelection();
    for (int r = 0; r < rows; ++r)
        if (g.rows[static_cast<size_t>(r)].selected) grid->selectRow(r);
    if (g.curRow >= 0 && g.curCol >= 0 && (grid->currentRow() != g.curRow || grid->currentColumn() != g.curCol))
        grid->setCurrentCell(g.curRow, g.curCol, QItemSelectionModel::NoUpdate);
    grid->ShowModelEditor(g);
}

void Display::SyncToolBar(View& v, win::Window& w)
{
    QToolBar* bar = v.bar;
    if (!bar) return;
    std::vector<UINT> ids;
    for (const win::ToolButton& b : w.toolbar.buttons) ids.push_back(b.id);
    if (ids != v.toolButtons) {
        bar->clear();
        v.toolButtons = ids;
        for (const win::ToolButton& b : w.toolbar.buttons) {
            if (b.id == 0) {
                bar->addSeparator();
                continue;
            }
            QString tip = PromptPart(b.id, true);
            QIcon icon = ToolIcon(w.toolbar, b);
            QAction* action = bar->addAction(icon, tip.isEmpty() ? PromptPart(b.id, false) : tip);
            if (icon.isNull()) {
                // No picture: the button shows its short name.
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
            action->setData(static_cast<uint>(b.id));
            action->setToolTip(tip);
            action->setStatusTip(PromptPart(b.id, false));
            const HWND h = v.hwnd;
            const UINT id = b.id;
            QObject::connect(action, &QAction::triggered, bar, [this, h, id] {
                if (!Syncing()) UserToolButton(h, id);
            });
        }
    }
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions) {
        const UINT id = action->data().toUInt();
        if (!id) continue;
        const win::ToolButton* b = win::ToolBarButton(v.hwnd, id);
        if (!b) continue;
        action->setEnabled(b->enabled);
        action->setCheckable(b->checkStyle || b->checked);
        action->setChecked(b->checked);
    }
}

void Display::SyncStatusBar(View& v, win::Window& w)
{
    QStatusBar* status = v.status;
    if (!status) return;
    QList<QLabel*> labels = status->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    const int panes = static_cast<int>(std::max(w.status.panes.size(), w.status.ids.size()));
    if (labels.size() != panes) {
        for (QLabel* l : labels) {
            status->removeWidget(l);
            delete l;
        }
        labels.clear();
        for (int i = 0; i < panes; ++i) {
            auto* label = new QLabel(status);
            if (i == 0) {
                status->addWidget(label, 1);
            } else {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setMinimumWidth(status->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
                label->setAlignment(Qt::AlignCenter);
                status->addPermanentWidget(label);
            }
            labels.push_back(label);
        }
    }
    for (int i = 0; i < panes; ++i) {
        const QString text = i < static_cast<int>(w.status.panes.size()) ? FromCp(w.status.panes[static_cast<size_t>(i)]) : QString();
        if (labels[i]->text() != text) labels[i]->setText(text);
    }
}

// ---- Frames: bars and menus -----------------------------------------------------------------------------------

void Display::RebuildMenuBar(View& frame)
{
    QMainWindow* main = frame.main;
    const win::Window* w = win::WindowFromHandle(frame.hwnd);
    if (!main || !w) return;
    std::vector<std::pair<QString, quintptr>> shape;
    const std::vector<win::MenuItem>* items = w->menu ? win::MenuItems(w->menu) : nullptr;
    if (items)
        for (const win::MenuItem& item : *items)
            shape.emplace_back(FromCp(item.text) + QString::number(item.flags & (MF_GRAYED | MF_DISABLED)),
                               reinterpret_cast<quintptr>(item.popup) ^ item.id);
    if (shape == frame.menuBarShape && main->menuWidget()) return;
    frame.menuBarShape = shape;
    QMenuBar* menuBar = main->menuBar();
    for (QMenu* old : menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    menuBar->clear();
    if (!items) return;
    const HWND h = frame.hwnd;
    for (int position = 0; position < static_cast<int>(items->size()); ++position) {
        const win::MenuItem& item = (*items)[static_cast<size_t>(position)];
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            QMenu* menu = menuBar->addMenu(FromCp(item.text));
            menu->setEnabled(enabled);
            menu->setProperty("tavikMenu", QVariant::fromValue(reinterpret_cast<quintptr>(item.popup)));
            menu->setProperty("tavikPosition", position);
            menu->setProperty("tavikTop", true);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, h, menu] { UserMenuOpening(h, menu); });
            QObject::connect(menu, &QMenu::aboutToHide, menu, [this, h] {
                if (!Syncing()) UserMenuHover(h, AFX_IDS_IDLEMESSAGE);
            });
            FillMenu(menu, item.popup, h);
        } else if (!(item.flags & MF_SEPARATOR)) {
            QAction* action = menuBar->addAction(FromCp(item.text));
            action->setEnabled(enabled);
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, menuBar, [this, h, id] { UserMenuCommand(h, id); });
        }
    }
}

void Display::FillMenu(QMenu* menu, HMENU source, HWND frame)
{
    for (QMenu* old : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    menu->clear();
    const std::vector<win::MenuItem>* items = win::MenuItems(source);
    if (!items) return;
    for (int position = 0; position < static_cast<int>(items->size()); ++position) {
        const win::MenuItem& item = (*items)[static_cast<size_t>(position)];
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.popup) {
            QMenu* sub = menu->addMenu(FromCp(item.text));
            sub->setEnabled(enabled);
            sub->setProperty("tavikMenu", QVariant::fromValue(reinterpret_cast<quintptr>(item.popup)));
            sub->setProperty("tavikPosition", position);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this, frame, sub] { UserMenuOpening(frame, sub); });
            FillMenu(sub, item.popup, frame);
        } else {
            QAction* action = menu->addAction(FromCp(item.text));
            action->setEnabled(enabled);
            if (item.flags & MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, menu, [this, frame, id] { UserMenuCommand(frame, id); });
            QObject::connect(action, &QAction::hovered, menu, [this, frame, id] { UserMenuHover(frame, id); });
        }
    }
}

void Display::ShowMdiChild(View& v)
{
    const win::Window* w = win::WindowFromHandle(v.hwnd);
    if (w && (w->style & WS_MAXIMIZE))
        v.sub->showMaximized();
    else
        v.sub->show();
}

// The MDI children the model showed, each fitted and shown once its area
// is in sight with its size.
void Display::FitPendingMdiChildren()
{
    std::vector<HWND> pending;
    for (auto& [h, v] : views_)
        if (v->fitPending) pending.push_back(h);
    for (HWND h : pending) {
        View* v = Find(h);
        const win::Window* w = win::WindowFromHandle(h);
        if (!v || !v->sub || !w) continue;
        QMdiArea* area = v->sub->mdiArea();
        if (!w->Visible() || !area || !area->isVisible()) continue;
        v->fitPending = false;
        // Shown first: the frame around it is known then.
        v->sub->show();
        FitMdiChild(*v);
        if (w->style & WS_MAXIMIZE) v->sub->showMaximized();
    }
}

// The frame a sub-window draws around its client area.
QSize Display::SubWindowFrame(const View& v) const
{
    const QMargins m = v.sub->contentsMargins();
    if (m.left() + m.right() > 0 && m.top() > 0) return QSize(m.left() + m.right(), m.top() + m.bottom());
    const QSize around = v.sub->size() - v.client->size();
    return around.width() > 0 && around.height() > 0 ? around : QSize(8, 30);
}

void Display::FitMdiChild(View& v)
{
    if (!v.sub || !v.client) return;
    const QSize frame = SubWindowFrame(v);
    QSize want = ContentSize(v.hwnd);
    QSize room(10000, 10000);
    if (QMdiArea* area = v.sub->mdiArea()) {
        const QSize whole = area->viewport()->size();
        room = whole - frame.expandedTo(QSize(20, 40));
        if (want.width() < 200 || want.height() < 120) want = want.expandedTo(QSize(whole.width() * 3 / 5, whole.height() * 3 / 5));
        want = want.boundedTo(room).expandedTo(QSize(160, 100));
    }
    // The frame lays its bars out for the size it is given, and its view
    // below them: what it holds is measured again once they are in place.
    for (int pass = 0; pass < 3; ++pass) {
        v.sub->resize(want + frame);
        ResizeModel(v.hwnd, want);
        const QSize now = ContentSize(v.hwnd).boundedTo(room).expandedTo(want);
        if (now == want) break;
        want = now;
    }
    v.sub->resize(want + frame);
    ResizeModel(v.hwnd, want);
    // Its place in the cascade for the size it has on the screen: inside
    // the area, where it fits at all, its title bar always.
    if (QMdiArea* area = v.sub->mdiArea()) {
        const QSize room = area->viewport()->size(), whole = v.sub->size();
        const POINT at = CascadePlaceFor(v.hwnd, SIZE{whole.width(), whole.height()}, SIZE{room.width(), room.height()});
        v.sub->move(at.x, at.y);
        const win::Window* w = win::WindowFromHandle(v.hwnd);
        if (w && (w->rect.left != at.x || w->rect.top != at.y))
            MoveWindow(v.hwnd, at.x, at.y, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, TRUE);
    }
}

// The model placed an MDI child itself (the Window menu's cascade and tile):
// its rectangle is where the whole sub-window goes. The model then learns
// the client size that leaves inside the sub-window's frame.
void Display::FollowModelPlacement(View& v)
{
    if (!v.sub->isVisible() || v.sub->isMinimized() || v.sub->isMaximized()) return;
    const QRect r = PixelRect(v.hwnd);
    if (r.width() <= 0 || r.height() <= 0) return;
    if (r.size() == v.client->size()) {
        if (r.topLeft() != v.sub->pos()) v.sub->move(r.topLeft());
        return;
    }
    // The model's client area and the screen's differ by what the bars
    // take: the arrangement is carried over in proportion.
    const win::Window* w = win::WindowFromHandle(v.hwnd);
    RECT model{};
    if (!w || !GetClientRect(w->parent, &model) || model.right <= 0 || model.bottom <= 0 || !v.sub->mdiArea()) return;
    const QSize room = v.sub->mdiArea()->viewport()->size();
    const auto x = [&](int at) { return int(qint64(at) * room.width() / model.right); };
    const auto y = [&](int at) { return int(qint64(at) * room.height() / model.bottom); };
    const QRect placed(QPoint(x(r.left()), y(r.top())), QPoint(x(r.left() + r.width()) - 1, y(r.top() + r.height()) - 1));
    if (placed == v.sub->geometry()) return;
    v.sub->setGeometry(placed);
    std::weak_ptr<bool> alive = alive_;
    const HWND hwnd = v.hwnd;
    QTimer::singleShot(0, qApp, [this, alive, hwnd] {
        if (alive.expired() || !*alive.lock()) return;
        View* child = Find(hwnd);
        if (child && child->sub && child->client) ResizeModel(hwnd, child->client->size(), true);
    });
}

void Display::ScheduleFlush()
{
    if (flushScheduled_) return;
    flushScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, qApp, [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        Flush();
    });
}

void Display::SyncDirtyGrids()
{
    std::map<HWND, bool> dirty;
    dirty.swap(gridsDirty_);
    for (const auto& [h, rebuild] : dirty)
        if (View* v = Find(h))
            if (win::Window* w = win::WindowFromHandle(h)) SyncGrid(*v, *w, rebuild);
}

void Display::Flush()
{
    flushScheduled_ = false;
    SyncGuard guard(syncing_);
    SyncDirtyGrids();
    FitPendingMdiChildren();
    std::vector<View*> frames;
    for (auto& [h, v] : views_) {
        if (v->main) frames.push_back(v.get());
        v->treeGraveyard.clear();
    }
    // (After the items that left the trees before are gone: those leaving
    // now go at the next flush.)
    SyncDirtyContent();
    for (View* frame : frames) {
        if (menusDirty_ || frame->menuBarShape.empty()) RebuildMenuBar(*frame);
        // The active MDI child as the model has it.
        KeepModelActivation(frame->hwnd);
    }
    menusDirty_ = false;
    if (barsDirty_) {
        barsDirty_ = false;
        // Rows of docked bars: bars of one dock bar whose model rectangles
        // share a top lie in one row, left to right.
        for (View* frame : frames) {
            std::map<int, std::vector<std::pair<std::pair<int, int>, View*>>> byArea;
            for (auto& [h, v] : views_) {
                if (!v->bar || v->bar->parentWidget() != frame->main) continue;
                const win::Window* w = win::WindowFromHandle(v->hwnd);
                if (!w) continue;
                byArea[static_cast<int>(v->area)].push_back({{static_cast<int>(w->rect.top), static_cast<int>(w->rect.left)}, v.get()});
            }
            for (auto& [area, bars] : byArea) {
                std::stable_sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                for (auto& [pos, bv] : bars) frame->main->removeToolBar(bv->bar);
                int row = bars.empty() ? 0 : bars.front().first.first;
                for (auto& [pos, bv] : bars) {
                    if (pos.first != row) {
                        frame->main->addToolBarBreak(static_cast<Qt::ToolBarArea>(area));
                        row = pos.first;
                    }
                    frame->main->addToolBar(static_cast<Qt::ToolBarArea>(area), bv->bar);
                    const win::Window* w = win::WindowFromHandle(bv->hwnd);
                    bv->bar->setVisible(w && w->Visible());
                }
            }
        }
    }
    // The dialogs shown since, in the order the model showed them.
    std::vector<HWND> shows;
    shows.swap(pendingShows_);
    for (HWND h : shows) {
        View* v = Find(h);
        const win::Window* w = win::WindowFromHandle(h);
        if (v && v->showPending && v->widget && w && w->Visible()) ShowTopLevel(*v);
    }
}

// ---- Observer ----------------------------------------------------------------------------------------------------

void Display::WindowCreated(HWND hwnd)
{
    Ensure(hwnd);
}

void Display::WindowDestroyed(HWND hwnd)
{
    auto it = views_.find(hwnd);
    if (it == views_.end()) return;
    std::unique_ptr<View> v = std::move(it->second);
    views_.erase(it);
    modal_.erase(std::remove(modal_.begin(), modal_.end(), hwnd), modal_.end());
    // Children first: their widgets go with this one's.
    std::vector<HWND> children;
    for (auto& [h, other] : views_)
        if (other->parent == hwnd) children.push_back(h);
    for (HWND child : children) WindowDestroyed(child);
    SyncGuard guard(syncing_);
    QWidget* gone = v->sub ? static_cast<QWidget*>(v->sub.data()) : v->bar ? static_cast<QWidget*>(v->bar.data()) : v->widget.data();
    if (v->main && v->mdi) v->mdi.clear();
    if (gone) {
        if (v->sub && v->sub->mdiArea()) v->sub->mdiArea()->removeSubWindow(v->sub);
        if (auto* main = v->bar ? qobject_cast<QMainWindow*>(v->bar->parentWidget()) : nullptr) main->removeToolBar(v->bar);
        gone->hide();
        // Out of the window at once; deleted later, as the widget may be the
        // one whose signal is running now.
        if (!v->topLevel) gone->setParent(nullptr);
        gone->deleteLater();
    }
    if (v->widget && v->widget != gone && !v->widget->isAncestorOf(gone)) {
        v->widget->hide();
        v->widget->deleteLater();
    }
}

void Display::WindowChanged(HWND hwnd, unsigned changes)
{
    if (!Find(hwnd)) {
        Ensure(hwnd);
        return;
    }
    Sync(hwnd, changes);
}

void Display::WindowShown(HWND hwnd, bool visible)
{
    View* v = Ensure(hwnd);
    if (!v) return;
    SyncGuard guard(syncing_);
    // Grids, trees and lists about to come into sight show what they hold now.
    if (visible) {
        SyncDirtyGrids();
        SyncDirtyContent();
    }
    if (v->topLevel && v->widget) {
        if (visible && v->main) {
            Flush();
            ShowTopLevel(*v);
        } else if (visible) {
            // A dialog is put on the screen at the next flush, once the
            // model has said whether it is modal (a dialog is shown before
            // its modal loop starts): Qt applies modality as it shows a
            // window, and a window taken off the screen and put back at once
            // to change it may be left unmanaged by the window manager (its
            // withdrawal handled after the new map), drawn beneath the others
            // and never given the keyboard.
            v->showPending = true;
            pendingShows_.push_back(hwnd);
            ScheduleFlush();
        } else {
            v->showPending = false;
            v->widget->hide();
        }
        return;
    }
    if (v->sub) {
        if (visible && !v->shownOnce) {
            // Fitted once what opens it is done (its view and all it holds
            // made) and the area has its size: at the next flush.
            v->shownOnce = true;
            v->fitPending = true;
            ScheduleFlush();
        } else if (visible && !v->fitPending) {
            ShowMdiChild(*v);
        } else if (!visible) {
            v->sub->hide();
        }
        return;
    }
    // A page shown or hidden in a scrolled sheet: the sheet holds what is shown.
    HoldScrolledAround(hwnd);
    if (v->bar) {
        v->bar->setVisible(visible);
        return;
    }
    if (v->widget && !v->dockBar && !(v->widget == (v->main ? v->main->centralWidget() : nullptr))) v->widget->setVisible(visible);
}

QWidget* Display::KeyHolderFor(QWidget* control) const
{
    for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->isEnabled() && HandleFor(w)) return w;
    return nullptr;
}

void Display::FocusChanged(HWND, HWND newFocus)
{
    View* v = Find(newFocus);
    if (!v || !v->widget) return;
    SyncGuard guard(syncing_);
    QWidget* target = KeyHolderFor(v->widget);
    if (!target) return;
    const bool own = target == v->widget;
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->isEditable()) target = combo->lineEdit();
    // In a window not shown yet, the control it will have the focus in when
    // it comes up (not the first one Qt would choose). A widget inside the
    // control (the editor open in a grid's cell) keeps it: the control has
    // the focus already, and the typing goes on in the editor.
    QWidget* focus = QApplication::focusWidget();
    if (focus != target && !(own && focus && target->isAncestorOf(focus))) target->setFocus(Qt::OtherFocusReason);
    // A control that takes the focus in a scrolled form comes into sight,
    // whole where it fits.
    for (QWidget* around = v->widget->parentWidget(); around; around = around->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(around)) {
            const QPoint middle = v->widget->mapTo(area->widget(), v->widget->rect().center());
            area->ensureVisible(middle.x(), middle.y(), v->widget->width() / 2 + 4, v->widget->height() / 2 + 4);
            break;
        }
}

void Display::ShowTopLevel(View& v)
{
    v.showPending = false;
    const bool first = !v.shownOnce;
    v.shownOnce = true;
    if (first && v.kind != win::Kind::Frame) {
        // Centred over the window it belongs to, or the screen.
        QWidget* over = v.widget->parentWidget();
        const QRect area = over && over->isVisible() ? over->frameGeometry()
                           : QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
        const QSize size = v.widget->size();
        v.widget->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    const win::Window* w = win::WindowFromHandle(v.hwnd);
    if (v.main && w && (w->style & WS_MAXIMIZE))
        v.main->showMaximized();
    else
        v.widget->show();
    v.widget->raise();
    v.widget->activateWindow();
    // The area has its size now: the windows opened before it are fitted to it.
    if (v.main) FitPendingMdiChildren();
}

void Display::ApplyModality(View& v, bool modal)
{
    if (!v.widget || !v.topLevel) return;
    const Qt::WindowModality want = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (v.widget->windowModality() == want) return;
    const bool shown = v.widget->isVisible();
    if (!shown) {
        v.widget->setWindowModality(want);
        return;
    }
    // Qt applies modality as it shows a window: this one is taken off the
    // screen, and put back at the next flush if the model still shows it
    // then (a modal loop mostly ends with its window going), not at once
    // (see WindowShown).
    v.widget->hide();
    v.widget->setWindowModality(want);
    v.showPending = true;
    pendingShows_.push_back(v.hwnd);
    ScheduleFlush();
}

void Display::ModalLoopEntered(HWND hwnd)
{
    View* v = Ensure(hwnd);
    if (!v) return;
    modal_.push_back(hwnd);
    SyncGuard guard(syncing_);
    ApplyModality(*v, true);
}

void Display::ModalLoopLeft(HWND hwnd)
{
    auto it = std::find(modal_.rbegin(), modal_.rend(), hwnd);
    if (it != modal_.rend()) modal_.erase(std::next(it).base());
    if (View* v = Find(hwnd)) {
        SyncGuard guard(syncing_);
        ApplyModality(*v, false);
    }
}

void Display::MenuChanged(HMENU)
{
    menusDirty_ = true;
    ScheduleFlush();
}

// ---- Waiting for the user ---------------------------------------------------------------------------------------------

bool Display::AnyWindowShown() const
{
    for (const auto& [h, v] : views_)
        if (v->topLevel && v->widget && v->widget->isVisible()) return true;
    return false;
}

bool Display::KickIdle()
{
    // A message for the loop to run, after which the class library updates
    // its bars (it does so once the queue has run empty after messages).
    for (HWND top : win::TopLevelWindows())
        if (const win::Window* w = win::WindowFromHandle(top); w && w->Visible()) return PostMessage(top, WM_NULL, 0, 0) != FALSE;
    return false;
}

bool Display::WaitForInput()
{
    if (stopped_) return false;
    Flush();
    // Before the first wait, and after each act of the user, the bars'
    // commands are brought up to date as an idle loop would.
    if (kickIdle_) {
        kickIdle_ = false;
        if (KickIdle()) return true;
    }
    if (waitHook_ && !waitHook_()) {
        stopped_ = true;
        return false;
    }
    const unsigned long long start = inputGen_;
    std::weak_ptr<bool> alive = alive_;
    while (inputGen_ == start && !stopped_) {
        // No window, no user: nothing more can come.
        if (!AnyWindowShown()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (alive.expired() || !*alive.lock()) return false;
    }
    return !stopped_;
}

QImage Display::Grab(HWND hwnd, bool withTitle)
{
    Flush();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QWidget* widget = nullptr;
    if (View* v = Find(hwnd)) widget = v->sub ? static_cast<QWidget*>(v->sub.data()) : v->widget.data();
    if (!widget) return {};
    QImage body = widget->grab().toImage();
    if (!withTitle || !widget->isWindow() || body.isNull()) return body;

    QStyleOptionTitleBar title;
    title.initFrom(widget);
    title.text = widget->windowTitle();
    title.icon = widget->windowIcon();
    title.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (qobject_cast<QMainWindow*>(widget)) title.titleBarFlags |= Qt::WindowMinMaxButtonsHint;
    title.titleBarState = Qt::WindowActive;
    title.state |= QStyle::State_Active | QStyle::State_Enabled;
    title.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarCloseButton |
                        QStyle::SC_TitleBarMinButton | QStyle::SC_TitleBarMaxButton;
    QStyle* style = widget->style();
    const int height = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, &title, widget), widget->fontMetrics().height() + 8);
    title.rect = QRect(0, 0, body.width(), height);
    QImage full(body.width(), body.height() + height, QImage::Format_ARGB32_Premultiplied);
    full.setDevicePixelRatio(body.devicePixelRatio());
    full.fill(widget->palette().color(QPalette::Window));
    QPainter painter(&full);
    style->drawComplexControl(QStyle::CC_TitleBar, &title, &painter, widget);
    painter.drawImage(QPoint(0, height), body);
    painter.end();
    return full;
}

bool Display::SaveScreenshot(HWND hwnd, const QString& path)
{
    const QImage image = Grab(hwnd, true);
    return !image.isNull() && image.save(path, "PNG");
}

// ---- The user's acts ---------------------------------------------------------------------------------------------------

void Display::Fed()
{
    ++inputGen_;
    kickIdle_ = true;
    // The grids, trees and lists the input changed show it before the next
    // input comes.
    SyncGuard guard(syncing_);
    SyncDirtyGrids();
    SyncDirtyContent();
}

void Display::AfterInput(HWND hwnd)
{
    if (Find(hwnd)) Sync(hwnd, ~0u & ~win::ChangeChildren & ~win::ChangeRect);
    Fed();
    ScheduleFlush();
}

void Display::UserTyped(HWND hwnd, const QString& text, int selStart, int selEnd)
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return;
    if (GetFocus() != hwnd) win::input::Focus(hwnd);
    if (w->kind == win::Kind::ComboBox)
        SendMessage(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(static_cast<unsigned>(selStart), static_cast<unsigned>(selEnd)));
    else
        SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(selStart), selEnd);
    if (RefusedLacking(hwnd, text)) {
        AfterInput(hwnd);
        return;
    }
    std::string chars;
    for (QChar c : text) {
        if (c.unicode() < 0x20)
            chars += static_cast<char>(c.unicode());
        else
            chars += ToCpTyped(QString(c));
    }
    if (!chars.empty()) win::input::Type(hwnd, chars);
    AfterInput(hwnd);
}

bool Display::RefusedLacking(HWND hwnd, const QString& text)
{
    // A character the program could not store is refused where it is
    // typed, with a message naming it, rather than lost.
    const std::string lacking = NotInCp(text);
    if (lacking.empty()) return false;
    win::input::TypeLacking(hwnd, lacking);
    return true;
}

void Display::UserKey(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers, bool repeat)
{
    const UINT vk = VirtualKeyOf(qtKey);
    if (!vk) return;
    BYTE mods = AcceleratorModifiers(modifiers);
    if (qtKey == Qt::Key_Backtab) mods |= FSHIFT;
    if (!GetFocus() || !win::WindowFromHandle(GetFocus())) win::input::Focus(hwnd);
    if (repeat)
        win::input::RepeatKey(vk, mods);
    else
        win::input::PressKey(vk, mods);
    AfterInput(hwnd);
}

void Display::UserKeyGoesDown(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers)
{
    const UINT vk = VirtualKeyOf(qtKey);
    if (!vk) return;
    if (!GetFocus() || !win::WindowFromHandle(GetFocus())) win::input::Focus(hwnd);
    win::input::KeyGoesDown(vk, AcceleratorModifiers(modifiers));
    AfterInput(hwnd);
}

void Display::UserKeyComesUp(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers)
{
    const UINT vk = VirtualKeyOf(qtKey);
    if (!vk) return;
    win::input::KeyComesUp(vk, AcceleratorModifiers(modifiers));
    AfterInput(hwnd);
}

bool Display::UserMnemonic(HWND hwnd, QChar c)
{
    const std::string ch = ToCpTyped(QString(c));
    if (ch.size() != 1) return false;
    if (!GetFocus() || !win::WindowFromHandle(GetFocus())) win::input::Focus(hwnd);
    const bool taken = win::input::PressMnemonic(ch[0]);
    if (taken) AfterInput(hwnd);
    return taken;
}

void Display::UserSelectionMoved(HWND hwnd, int selStart, int selEnd)
{
    if (Syncing()) return;
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return;
    if (w->kind == win::Kind::ComboBox)
        SendMessage(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(static_cast<unsigned>(selStart), static_cast<unsigned>(selEnd)));
    else
        SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(selStart), selEnd);
}

void Display::UserClipboard(HWND hwnd, char op, int selStart, int selEnd)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (op == '\x16') {
        // The field judges the whole text: its lines, its characters, and
        // those cp1251 lacks, which it refuses rather than take the rest.
        const QString text = clipboard->text();
        win::ClipboardText() = ToCpTyped(text);
        win::ClipboardLacking() = NotInCp(text);
    }
    // What the model copies shows on the screen's clipboard; a copy it
    // refuses (an empty selection, a password) leaves both as they were.
    const std::string before = win::ClipboardText();
    if (op != '\x16') win::ClipboardText().clear();
    UserTyped(hwnd, QString(QChar(op)), selStart, selEnd);
    if (op != '\x16') {
        if (win::ClipboardText().empty())
            win::ClipboardText() = before;
        else
            clipboard->setText(FromCp(win::ClipboardText()));
    }
}

void Display::UserFocused(HWND hwnd)
{
    if (Syncing() || GetFocus() == hwnd || !FocusIsUsers(hwnd)) return;
    // (A message about the value left may come up and be answered first:
    // the pointer is down for that press, not for this one, by then.)
    const bool pressed = pointerDown_;
    const HWND left = GetFocus();
    win::input::Focus(hwnd);
    // The control left refused its value and kept the focus, as with a
    // click on another control in a system's form: the press that took the
    // focus away goes no further, whatever it went down on.
    // It goes on right after this, in the same dispatch: the mark lasts
    // only to its end.
    if (pressed && left && IsWindow(left) && GetFocus() == left) {
        pressRefused_ = true;
        QTimer::singleShot(0, qApp, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) pressRefused_ = false;
        });
    }
    Fed();
}

void Display::UserClicked(HWND hwnd)
{
    win::input::Click(hwnd);
    AfterInput(hwnd);
}

void Display::UserChose(HWND hwnd, int index)
{
    win::input::ChooseItem(hwnd, index);
    AfterInput(hwnd);
}

void Display::UserDoubleClickedItem(HWND hwnd, int index)
{
    win::input::DoubleClickItem(hwnd, index);
    AfterInput(hwnd);
}

void Display::UserDroppedDown(HWND hwnd, bool down)
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w || w->combo.dropped == down) return;
    if (down && GetFocus() != hwnd) win::input::Focus(hwnd);
    // As a click on the arrow: the list opens (its owner may fill it now), or closes.
    SendMessage(hwnd, CB_SHOWDROPDOWN, down ? TRUE : FALSE, 0);
    if (IsWindow(hwnd)) win::NotifyParentCommand(hwnd, down ? CBN_DROPDOWN : CBN_CLOSEUP);
    win::PumpMessages();
    AfterInput(hwnd);
}

void Display::UserSpun(HWND hwnd, int steps)
{
    win::input::Spin(hwnd, steps);
    AfterInput(hwnd);
    if (const win::Window* w = win::WindowFromHandle(hwnd)) AfterInput(w->spin.buddy);
}

void Display::UserSelectedTab(HWND hwnd, int index)
{
    win::input::SelectTab(hwnd, index);
    AfterInput(hwnd);
}

void Display::UserContextMenu(HWND hwnd)
{
    win::input::ContextMenu(hwnd);
    AfterInput(hwnd);
}

void Display::UserHelp(HWND hwnd)
{
    win::input::HelpKey(hwnd);
    AfterInput(hwnd);
}

void Display::UserLeftProgram()
{
    // Back already: a window of the program's own (a message, a dialog)
    // took the activation for a moment.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) return;
    win::input::Deactivate();
    Fed();
    ScheduleFlush();
}

void Display::UserClosed(HWND hwnd)
{
    win::input::Close(hwnd);
    Fed();
    ScheduleFlush();
}

void Display::UserResized(HWND hwnd, const QSize& size)
{
    if (Syncing()) return;
    if (ResizeModel(hwnd, size, true)) Fed();
}

bool Display::ResizeModel(HWND hwnd, const QSize& size, bool screenPosition)
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w || size.width() <= 0 || size.height() <= 0) return false;
    if (w->rect.right - w->rect.left == size.width() && w->rect.bottom - w->rect.top == size.height()) return false;
    // An MDI child the user moved is where the screen shows it.
    QPoint at(w->rect.left, w->rect.top);
    if (const View* v = Find(hwnd); screenPosition && v && v->sub && v->sub->isVisible()) at = v->sub->pos();
    // The frame lays out its bars and views anew for the size the screen gave it.
    const bool frame = w->kind == win::Kind::Frame;
    MoveWindow(hwnd, at.x(), at.y(), size.width(), size.height(), TRUE);
    if (frame) RecalcFrameLayout(hwnd);
    win::PumpMessages();
    return true;
}

void Display::UserActivatedChild(HWND child)
{
    if (!win::WindowFromHandle(child) || ActiveMdiChild(GetParent(GetParent(child))) == child) return;
    ActivateMdiChild(child);
    win::PumpMessages();
    Fed();
    ScheduleFlush();
}

void Display::UserToolButton(HWND toolbar, UINT id)
{
    win::input::ClickToolButton(toolbar, id);
    AfterInput(toolbar);
}

void Display::UserMenuCommand(HWND frame, UINT id)
{
    // A child maximized or minimized on the screen takes its place in the
    // arrangement like the others.
    const View* v = IsWindowArrangement(id) && !win::InHelpMode() ? Find(frame) : nullptr;
    if (auto* area = v && v->main ? qobject_cast<QMdiArea*>(v->main->centralWidget()) : nullptr) {
        bool restored = false;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->isMaximized() || sub->isMinimized()) {
                sub->showNormal();
                restored = true;
            }
        // The work area takes its size again before the children are placed in it.
        if (restored) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    win::input::ChooseMenuCommand(frame, id);
    Fed();
    ScheduleFlush();
}

void Display::UserMenuOpening(HWND frame, QMenu* menu)
{
    const auto source = reinterpret_cast<HMENU>(menu->property("tavikMenu").value<quintptr>());
    const int position = menu->property("tavikPosition").toInt();
    if (menu->property("tavikTop").toBool())
        win::input::OpenMenu(frame, position);
    else
        SendMessage(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(source), MAKELPARAM(static_cast<unsigned>(position), 0));
    win::PumpMessages();
    SyncGuard guard(syncing_);
    FillMenu(menu, source, frame);
}

void Display::UserMenuHover(HWND frame, UINT id)
{
    if (!id) return;
    SendMessage(frame, WM_SETMESSAGESTRING, id, 0);
}

void Display::UserTreeSelect(HWND tree, HTREEITEM item)
{
    win::input::SelectTreeItem(tree, item);
    AfterInput(tree);
}

void Display::UserTreeExpand(HWND tree, HTREEITEM item, bool expand)
{
    win::input::ExpandTreeItem(tree, item, expand);
    AfterInput(tree);
}

void Display::UserTreeDoubleClick(HWND tree, HTREEITEM item)
{
    win::input::DoubleClickTreeItem(tree, item);
    AfterInput(tree);
}

void Display::UserTreeRightClick(HWND tree, HTREEITEM item)
{
    win::input::RightClickTreeItem(tree, item);
    AfterInput(tree);
}

void Display::UserTreeBeginDrag(HWND tree, HTREEITEM item)
{
    win::input::BeginTreeDrag(tree, item);
    AfterInput(tree);
}

void Display::UserTreeSelectMany(HWND tree, const std::vector<HTREEITEM>& items)
{
    if (items.size() < 2) return; // one item: the current item's own notification did it
    TreeSelectItems(tree, items);
    win::PumpMessages();
    AfterInput(tree);
}

DWORD Display::UserTreeDragOver(HWND tree, HTREEITEM target, DWORD keyState)
{
    const DWORD effect = TreeDragOver(tree, target, keyState);
    AfterInput(tree);
    return effect;
}

void Display::UserTreeDragLeave(HWND tree)
{
    TreeDragLeave(tree);
    AfterInput(tree);
}

void Display::UserTreeCancelDrag(HWND tree)
{
    TreeCancelDrag(tree);
    AfterInput(tree);
}

bool Display::UserTreeDrop(HWND tree, HTREEITEM target, DWORD effect)
{
    const bool taken = TreeDrop(tree, target, effect);
    win::PumpMessages();
    AfterInput(tree);
    return taken;
}

void Display::UserGridClick(HWND grid, int row, int column)
{
    win::input::ClickGridCell(grid, row, column);
    AfterInput(grid);
}

void Display::UserGridEdit(HWND grid, int row, int column, const QString& text)
{
    if (!NotInCp(text).empty()) {
        // Refused in the cell's editor, as typed there.
        if (win::input::BeginGridEdit(grid, row, column)) RefusedLacking(grid, text);
        if (Find(grid)) gridsDirty_[grid] = true;
        Fed();
        return;
    }
    win::input::EditGridCell(grid, row, column, ToCpTyped(text));
    // The cell shows what the model kept.
    if (Find(grid)) gridsDirty_[grid] = true;
    Fed();
}

bool Display::UserGridBeginEdit(HWND grid, int row, int column)
{
    const bool open = win::input::BeginGridEdit(grid, row, column);
    // Drawn at the next flush: Qt is opening the editor now.
    if (Find(grid)) gridsDirty_[grid] = true;
    ++inputGen_;
    ScheduleFlush();
    return open;
}

void Display::UserGridEditText(HWND grid, const QString& text)
{
    if (win::GridIsEditing(grid) && !NotInCp(text).empty()) {
        // The editor loses the character before the message is up.
        ShowGridEditorText(grid);
        RefusedLacking(grid, text);
        ++inputGen_;
        ScheduleFlush();
        return;
    }
    // The field's rules judge it: what they refuse goes from the editor
    // before its message is up.
    const std::string typed = ToCpTyped(text);
    std::string refusal;
    if (!win::input::TypeInGridEditor(grid, typed, &refusal)) {
        ShowGridEditorText(grid);
        if (!refusal.empty()) win::RefuseInput(grid, refusal);
    } else if (const win::Window* w = win::WindowFromHandle(grid); w && w->grid.editText != typed) {
        ShowGridEditorText(grid); // in the field's case
    }
    ++inputGen_;
    ScheduleFlush();
}

void Display::ShowGridEditorText(HWND grid)
{
    const win::Window* w = win::WindowFromHandle(grid);
    auto* view = qobject_cast<QAbstractItemView*>(WidgetFor(grid));
    if (!w || !view || !w->grid.editing || !view->currentIndex().isValid()) return;
    QWidget* editor = view->indexWidget(view->currentIndex());
    auto* combo = qobject_cast<QComboBox*>(editor);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const QString kept = FromCp(w->grid.editText);
    // The caret where it was before the refused text came in.
    const int caret = std::clamp(line->cursorPosition() - static_cast<int>(line->text().size() - kept.size()), 0,
                                 static_cast<int>(kept.size()));
    SyncGuard guard(syncing_);
    const QSignalBlocker quiet(line);
    line->setText(kept);
    line->setCursorPosition(caret);
}

bool Display::UserGridCommit(HWND grid)
{
    const bool taken = win::input::EnterGridEdit(grid);
    // The cells show what the model kept before the next input comes.
    if (Find(grid)) gridsDirty_[grid] = true;
    Fed();
    ScheduleFlush();
    return taken;
}

void Display::UserGridCancel(HWND grid)
{
    win::input::EscapeGridEdit(grid);
    if (Find(grid)) gridsDirty_[grid] = true;
    ++inputGen_;
    ScheduleFlush();
}

void Display::UserGridDoubleClick(HWND grid, int row, int column)
{
    win::input::DoubleClickGridCell(grid, row, column);
    AfterInput(grid);
}

void Display::UserGridRightClick(HWND grid, int row, int column)
{
    win::input::RightClickGridCell(grid, row, column);
    AfterInput(grid);
}

void Display::UserGridColumnResized(HWND grid, int column, int width)
{
    const win::Window* w = win::WindowFromHandle(grid);
    if (!w || column < 0 || column >= static_cast<int>(w->grid.columns.size())) return;
    if (w->grid.columns[static_cast<size_t>(column)].width == width) return;
    // The column keeps its new width in the model, and the grid's owner hears
    // of it (a table keeps its layout).
    win::GridColumn changed = w->grid.columns[static_cast<size_t>(column)];
    changed.width = width;
    win::GridSetColumn(grid, column, changed);
    NMGRID nm;
    nm.column = column;
    win::NotifyParent(grid, nm.hdr, GRN_COLUMNRESIZED);
    win::PumpMessages();
    Fed();
}

void Display::UserGridSelectRows(HWND grid, int first, int last)
{
    win::input::SelectGridRows(grid, first, last);
    AfterInput(grid);
}

} // namespace qtd
