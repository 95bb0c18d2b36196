// Every feature window of the richest model (mobile, Main control head, full
// display, conventional and JX, every signalling system and call mode), opened
// once from the Function menu of the running program on the screen:
// integration_<window id>.png in the build folder's "screenshots" (or
// TAVIK_SCREENSHOT_DIR). The commands the model does not offer stay closed.
#include "app_window_fixture.h"

#include "document/cmd_enable.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "document/tavik_view.h"
#include "conventional/cnvper_db.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "common/doc_state.h"
#include "platform/mfc/mfc_dialog.h"
#include "platform/qt/qt_widgets.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "radiocfg/radcfg_db.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// The Function menu's windows: those the document enables by the model, then
// those every model has.
const UINT kWindows[] = {
    ID_FEAT_RADINFO,     ID_FEAT_RADCFG,      ID_FEAT_CNV_PERS,    ID_FEAT_CNV_BUTTONS, ID_FEAT_LTR_BUTTONS,
    ID_FEAT_MENU_ITEMS,  ID_FEAT_ONE_TOUCH,   ID_FEAT_SIG_CFG,     ID_FEAT_ZUV_SYS,     ID_FEAT_PILVAN_SYS,
    ID_FEAT_DTMF_SYS,    ID_FEAT_CALL_LIST,   ID_FEAT_ZUV_CALL,    ID_FEAT_PILVAN_CALL, ID_FEAT_DTMF_CALL,
    ID_FEAT_PHONE_SYS,   ID_FEAT_PHONE_LIST,  ID_FEAT_ZUV_MESSAGE, ID_FEAT_ZUV_STATUS,  ID_FEAT_LTR_SITE,
    ID_FEAT_UNIV_ID,     ID_FEAT_LTR_PERS,    ID_FEAT_SCAN,        ID_FEAT_PER_ASGNMT,
};

// The program started without a codeplug: the test opens its own file.
// Where the page keys are pressed: the first control of the page shown, or
// the tab row on a page whose every control is disabled (a page of fields
// the radio does not store).
HWND KeyTarget(CPropertySheet* sheet)
{
    if (const HWND first = ::GetNextDlgTabItem(sheet->GetActivePage()->m_hWnd, nullptr, FALSE))
        return first;
    return reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL, 0, 0));
}

// A new codeplug of the richest model, laid out for its capabilities and
// saved, so that the program opens it as it would a technician's file.
void MakeRichestCodeplug(const std::string& path)
{
    CTavikDoc made;
    made.m_bAutoDelete = FALSE;
    ModelCaps& caps = made.GetModelCaps();
    caps.origCpVer = 6;
    caps.portable = 0;
    caps.ergoType = 3;
    caps.displayType = 2;
    caps.ltrCapable = 1;
    caps.zuvLtrCapable = caps.zuvCnvCapable = caps.pilvanCapable = caps.dtmfCapable = 1;
    caps.zuvMsgStatusCapable = caps.oneTouchCapable = caps.editModeCapable = 1;
    caps.callAlertMode = caps.rindoMode = caps.radioCheckMode = caps.remoteMonitorMode = caps.emerMode = 3;
    caps.maxLtrPers = 31;
    caps.maxCnvPers = 255;
    made.SetCurUUID(GetRadioModels()[3].guid);
    ASSERT_TRUE(made.OnNewDocument());
    made.SetSaveAsVersionIndex(6);
    made.MakeContextCurrent();
    const Am_Object mdf = made.GetDatabase().Get_Part(MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    for (Am_Slot_Key key :
         {MDF_CALL_ALERT, MDF_RINDO, MDF_RADIO_CHECK, MDF_REMOTE_MONITOR, MDF_PTT_ID, MDF_EMERGENCY, MDF_RPTR_ACCESS})
        mdf.Get_Object(key).Set(SLOT_LIST_INDEX, 4);
    for (Am_Slot_Key key : {MDF_CNV_CAPABLE, MDF_LTR_CAPABLE, MDF_ZUV_LTR, MDF_ZUV_CNV, MDF_PILVAN, MDF_DTMF,
                            MDF_ZUV_MSG_STATUS, MDF_ONE_TOUCH, MDF_EDIT_MODE})
        mdf.Get_Object(key).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_MAX_ZONES).Set(SLOT_VALUE, 99);
    mdf.Get_Object(MDF_MAX_LTR_PERS).Set(SLOT_VALUE, 31);
    mdf.Get_Object(MDF_MAX_CNV_PERS).Set(SLOT_VALUE, 255);
    made.GetDatabase().Get_Part(RADINFO_PART).Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("06"));
    ASSERT_TRUE(made.OnSaveDocument(path.c_str()));
}

class IntegrationScreenshotTest : public AppWindowTest {
protected:
    void SetUp() override { StartApp(); }
    // The richest codeplug, made and opened as the File menu opens it; the
    // document opened.
    void OpenRichestCodeplug(CDocument*& opened)
    {
        ASSERT_TRUE(richest_.isValid());
        const std::string path = win::Utf8ToCp1251(richest_.filePath(QStringLiteral("richest.cpg")).toStdString());
        MakeRichestCodeplug(path);
        opened = app_->OpenDocumentFile(path.c_str());
        ASSERT_NE(opened, nullptr);
        win::PumpMessages();
    }
    // Its radio configuration window and sheet.
    void OpenRichestRadioConfiguration(CUiMChWnd*& child, CRadCfgPSheet*& sheet)
    {
        CDocument* opened = nullptr;
        OpenRichestCodeplug(opened);
        if (HasFatalFailure()) return;
        Command(ID_FEAT_RADCFG);
        child = Child(ID_FEAT_RADCFG);
        ASSERT_NE(child, nullptr);
        auto* view = DYNAMIC_DOWNCAST(CRadCfgNRecView, child->GetActiveView());
        ASSERT_NE(view, nullptr);
        sheet = view->GetSheet();
    }

private:
    QTemporaryDir richest_;
};

// Whether the model lets a control take input by its own state and that of
// the windows around it, up to its frame (a frame disabled under a modal
// dialog is not drawn greyed).
bool EnabledInModel(HWND hwnd)
{
    for (HWND h = hwnd; h; h = ::GetParent(h)) {
        const win::Window* w = win::WindowFromHandle(h);
        if (!w || !(w->style & WS_CHILD) || w->kind == win::Kind::Frame) break;
        if (!w->Enabled()) return false;
    }
    return true;
}

void Descendants(HWND hwnd, std::vector<HWND>& out)
{
    const win::Window* w = win::WindowFromHandle(hwnd);
    if (!w) return;
    for (HWND child : w->children) {
        out.push_back(child);
        Descendants(child, out);
    }
}

// Every control of a window, on every page of its sheets, is drawn enabled
// exactly when the model has it so; the number of controls compared.
int ExpectEnabledAsTheModel(Display& display, HWND window)
{
    std::vector<HWND> all;
    Descendants(window, all);
    std::vector<CPropertySheet*> sheets;
    for (HWND h : all)
        if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(h))) sheets.push_back(sheet);
    int compared = 0;
    const auto compare = [&] {
        std::vector<HWND> now;
        Descendants(window, now);
        for (HWND h : now) {
            const win::Window* w = win::WindowFromHandle(h);
            QWidget* widget = display.WidgetFor(h);
            if (!w || !widget || w->kind == win::Kind::Dialog || !(w->style & WS_CHILD)) continue;
            EXPECT_EQ(widget->isEnabled(), EnabledInModel(h))
                << "control " << w->id << " (" << win::KindName(w->kind) << ") \"" << w->text << "\" of dialog "
                << win::WindowFromHandle(w->parent)->dialog.templateId;
            ++compared;
        }
    };
    compare();
    // The pages as the user brings them up: by their tabs.
    for (CPropertySheet* sheet : sheets) {
        QWidget* widget = display.WidgetFor(sheet->m_hWnd);
        auto* tabs = widget ? widget->findChild<QTabBar*>() : nullptr;
        EXPECT_NE(tabs, nullptr);
        if (!tabs) continue;
        EXPECT_EQ(tabs->count(), sheet->GetPageCount());
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            win::PumpMessages();
            display.Flush();
            EXPECT_EQ(sheet->GetActiveIndex(), i);
            compare();
        }
    }
    return compared;
}

// Whether the screen marks a tab as holding an invalid field: the text in
// the mark's red.
bool TabMarked(const QTabBar& tabs, int index)
{
    return tabs.tabTextColor(index) == InvalidMarkColour();
}

// Whether a tab lies whole in the bar and under none of its scroll arrows.
bool TabInSight(const QTabBar& tabs, int index)
{
    const QRect tab = tabs.tabRect(index);
    if (tab.left() < 0 || tab.right() >= tabs.width()) return false;
    for (const QToolButton* arrow : tabs.findChildren<QToolButton*>())
        if (arrow->isVisible() && arrow->geometry().left() <= tab.right() && arrow->geometry().right() >= tab.left())
            return false;
    return true;
}

TEST_F(IntegrationScreenshotTest, EveryFeatureWindowOfTheRichestModel)
{
    CDocument* richest = nullptr;
    OpenRichestCodeplug(richest);
    if (HasFatalFailure()) return;
    display_->Flush();
    CTavikDoc* doc = nullptr;
    for (CMDIChildWnd* child : frame_->GetMDIChildren())
        if (auto* d = DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument())) doc = d;
    ASSERT_NE(doc, nullptr);

    const QString shots = ScreenshotFolder();
    QDir().mkpath(shots);
    int opened = 0;
    for (UINT id : kWindows) {
        SCOPED_TRACE(id);
        doc->MakeContextCurrent();
        bool handled = false;
        const bool offered = IsFeatureCommandUpdateEnabled(doc->GetDocFlags(), doc->GetModelCaps(), id, handled);
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        win::PumpMessages();
        display_->Flush();
        CUiMChWnd* child = Child(id);
        if (handled && !offered) {
            EXPECT_EQ(child, nullptr) << "a window the model does not offer";
            continue;
        }
        ASSERT_NE(child, nullptr);
        ::ShowWindow(child->m_hWnd, SW_MAXIMIZE);
        win::PumpMessages();
        display_->Flush();
        const QImage image = display_->Grab(child->m_hWnd);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(ColourCount(image), 4);
        EXPECT_TRUE(image.save(shots + QStringLiteral("/integration_%1.png").arg(id)));
        // The screen shows which controls apply as the model does.
        EXPECT_GT(ExpectEnabledAsTheModel(*display_, child->m_hWnd), 0);
        ++opened;
        ::SendMessage(child->m_hWnd, WM_CLOSE, 0, 0);
        win::PumpMessages();
    }
    // The richest model offers every window of the menu.
    EXPECT_EQ(opened, static_cast<int>(std::size(kWindows)));
}

// The radio configuration of the richest model, as a technician goes
// through it by keyboard: Ctrl+PgDn brings up each of its pages in turn with
// its tab in sight, Ctrl+Tab does the same inside the window (it does not go
// to another document window), and a field made invalid on a page not yet
// shown marks that page's tab.
TEST_F(IntegrationScreenshotTest, TheRadioConfigurationByKeyboardWithAnInvalidPageMarked)
{
    CUiMChWnd* child = nullptr;
    CRadCfgPSheet* sheet = nullptr;
    OpenRichestRadioConfiguration(child, sheet);
    if (HasFatalFailure()) return;
    Resize(ID_FEAT_RADCFG, 760, 520);
    auto* tabs = TabRow(sheet);
    ASSERT_NE(tabs, nullptr);
    const int count = sheet->GetPageCount();
    ASSERT_GE(count, 15);
    EXPECT_EQ(tabs->count(), count);
    const HWND tabHwnd = reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL, 0, 0));
    const auto marked = [&](int index) {
        const win::Window* tw = win::WindowFromHandle(tabHwnd);
        return tw && tw->tab.items[static_cast<size_t>(index)].marked;
    };

    // The microphone gain made invalid while its page has not been shown.
    const Am_Object gain = DbPart(RADCFG_OBJ).Get_Object(4152);
    CUiCtrlRepSlot tie;
    ASSERT_TRUE(QelGetWinIDMap().FindCtrlRepSlot(gain, tie));
    int gainPage = -1;
    for (int i = 0; i < count; ++i)
        if (sheet->GetPage(i)->m_nIDTemplate == tie.dialogId) gainPage = i;
    ASSERT_GT(gainPage, 0);
    ASSERT_EQ(sheet->GetPage(gainPage)->m_hWnd, nullptr);
    gain.Set(SLOT_VALID, false);
    ASSERT_TRUE(uiIsFieldInvalid(gain));
    win::PumpMessages();
    app_->OnIdle(0);
    display_->Flush();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(marked(i), i == gainPage) << i;
        EXPECT_EQ(TabMarked(*tabs, i), i == gainPage) << i;
    }
    Save(display_->Grab(child->m_hWnd), QStringLiteral("radcfg_invalid_page_tab.png"));

    // Ctrl+PgDn from a control of the first page through every page, the
    // tab of the page shown in sight each time; Ctrl+Tab goes on likewise.
    sheet->SetActivePage(0);
    win::PumpMessages();
    display_->Flush();
    QMdiArea* area = nullptr;
    for (QWidget* w = display_->WidgetFor(child->m_hWnd); w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea*>(w);
    ASSERT_NE(area, nullptr);
    ASSERT_GE(area->subWindowList().size(), 2); // the tree is open too
    QMdiSubWindow* active = area->activeSubWindow();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        const HWND focus = KeyTarget(sheet);
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(win::input::Focus(focus));
        display_->Flush();
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(display_->WidgetFor(focus), &event);
        QCoreApplication::processEvents();
        win::PumpMessages();
        display_->Flush();
    };
    for (int i = 1; i < count + 2; ++i) {
        SCOPED_TRACE(i);
        if (i < count)
            press(Qt::Key_PageDown, Qt::ControlModifier);
        else
            press(Qt::Key_Tab, Qt::ControlModifier);
        const int shown = i % count;
        EXPECT_EQ(sheet->GetActiveIndex(), shown);
        EXPECT_EQ(tabs->currentIndex(), shown);
        EXPECT_TRUE(TabInSight(*tabs, shown));
        EXPECT_EQ(area->activeSubWindow(), active);
        if (shown == gainPage) Save(display_->Grab(child->m_hWnd), QStringLiteral("radcfg_invalid_page.png"));
    }
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_EQ(area->activeSubWindow(), active);

    // Valid again: no tab is marked.
    gain.Set(SLOT_VALID, true);
    win::PumpMessages();
    app_->OnIdle(0);
    display_->Flush();
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(marked(i)) << i;
        EXPECT_FALSE(TabMarked(*tabs, i)) << i;
    }
}

// The radio configuration's tab row stays inside its window however narrow
// the window is made: the tabs that do not fit are behind scroll arrows, and
// the keyboard brings every page's tab into sight.
TEST_F(IntegrationScreenshotTest, TheRadioConfigurationTabRowStaysInsideANarrowWindow)
{
    CUiMChWnd* child = nullptr;
    CRadCfgPSheet* sheet = nullptr;
    OpenRichestRadioConfiguration(child, sheet);
    if (HasFatalFailure()) return;
    auto* tabs = TabRow(sheet);
    ASSERT_NE(tabs, nullptr);
    QMdiSubWindow* sub = nullptr;
    for (QWidget* w = display_->WidgetFor(child->m_hWnd); w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(sub, nullptr);
    const int count = sheet->GetPageCount();
    ASSERT_GE(count, 15);

    // The window as it opens in the main window of 1024x720, then narrower.
    const QSize sizes[] = {sub->size(), {760, 520}, {560, 460}, {420, 400}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Resize(ID_FEAT_RADCFG, size.width(), size.height());
        sheet->SetActivePage(0);
        win::PumpMessages();
        display_->Flush();
        // The row, arrows included, ends inside the window's client area.
        QWidget* client = sub->widget();
        ASSERT_NE(client, nullptr);
        const QRect row(tabs->mapTo(client, QPoint(0, 0)), tabs->size());
        EXPECT_GE(row.left(), 0);
        EXPECT_LE(row.right(), client->width() - 1);
        int widthOfAll = 0;
        for (int i = 0; i < count; ++i) widthOfAll += tabs->tabRect(i).width();
        bool arrows = false;
        for (const QToolButton* arrow : tabs->findChildren<QToolButton*>())
            if (arrow->isVisible()) {
                arrows = true;
                EXPECT_LE(arrow->mapTo(client, QPoint(arrow->width(), 0)).x(), client->width()) << "an arrow outside";
            }
        EXPECT_EQ(arrows, widthOfAll > tabs->width());
        Save(display_->Grab(child->m_hWnd),
             QStringLiteral("radcfg_tabs_%1x%2.png").arg(size.width()).arg(size.height()));

        // Ctrl+PgUp from the first page goes round to the last; every tab
        // comes into sight as the keys go through the pages.
        for (int step = 0; step < count; ++step) {
            const HWND focus = KeyTarget(sheet);
            ASSERT_NE(focus, nullptr);
            ASSERT_TRUE(win::input::Focus(focus));
            QKeyEvent event(QEvent::KeyPress, Qt::Key_PageUp, Qt::ControlModifier);
            QApplication::sendEvent(display_->WidgetFor(focus), &event);
            QCoreApplication::processEvents();
            win::PumpMessages();
            display_->Flush();
            const int shown = (count - 1 - step) % count;
            EXPECT_EQ(sheet->GetActiveIndex(), shown);
            EXPECT_TRUE(TabInSight(*tabs, shown)) << shown;
        }
    }
}

// The codeplug's tree marks the node of a window that shows an invalid
// field (a record's node for a field of that record) and the headings above
// it, in the model and on the screen, whether the field was found invalid
// in the model or marked so by the document; valid again, nothing is marked.
TEST_F(IntegrationScreenshotTest, TheTreeMarksTheNodesOfWindowsHoldingAnInvalidField)
{
    CDocument* opened = nullptr;
    OpenRichestCodeplug(opened);
    if (HasFatalFailure()) return;
    auto* doc = dynamic_cast<CUiDoc*>(opened);
    ASSERT_NE(doc, nullptr);
    CUiMChWnd* child = Child(kTreeWindowId);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CTavikView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    CTreeCtrl& tree = view->GetTreeCtrl();
    auto* screenTree = qobject_cast<QTreeWidget*>(display_->WidgetFor(tree.m_hWnd));
    ASSERT_NE(screenTree, nullptr);

    const HTREEITEM personalities = view->FindNodeByLabel(IDS_CNVPER);
    const HTREEITEM configuration = view->FindNodeByLabel(IDS_RADCFG);
    ASSERT_NE(personalities, nullptr);
    ASSERT_NE(configuration, nullptr);
    const CDbRecSet set = view->GetNodeRecSet(personalities);
    if (set.GetNumberOfRecords() < 2) {
        ASSERT_TRUE(set.AddRecordsAtEnd(2 - set.GetNumberOfRecords()));
    }
    win::PumpMessages();
    HTREEITEM second = tree.GetNextSiblingItem(tree.GetChildItem(personalities));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(view->GetNodeRecNum(second), 2);
    HTREEITEM first = tree.GetChildItem(personalities);
    const auto withHeadings = [&](HTREEITEM item) {
        std::vector<HTREEITEM> out;
        for (; item; item = tree.GetParentItem(item)) out.push_back(item);
        return out;
    };
    std::vector<HTREEITEM> secondUp = withHeadings(second), firstUp = withHeadings(first);
    const Am_Object gain = DbPart(RADCFG_OBJ).Get_Object(4152);

    struct Case {
        const char* name;
        Am_Object field;
        bool byTheDocument; // marked by the document, not found invalid in the model
        std::vector<HTREEITEM> marked;
    };
    const Case cases[] = {
        {"personality_alias", set.GetRecord(2).Get_Part(CNVPER_ALIAS), false, secondUp},
        {"configuration_gain", gain, false, withHeadings(configuration)},
        {"document_mark", set.GetRecord(1).Get_Part(CNVPER_ALIAS), true, firstUp},
    };
    const auto settle = [&] {
        win::PumpMessages();
        app_->OnIdle(0);
        view->MarkInvalidNodes(); // as the next idle does once its pause is over
        display_->Flush();
    };
    const auto expectMarks = [&](const std::vector<HTREEITEM>& marked) {
        const win::Window* w = win::WindowFromHandle(tree.m_hWnd);
        ASSERT_NE(w, nullptr);
        for (const auto& [h, item] : w->tree.items) {
            const bool want = std::find(marked.begin(), marked.end(), h) != marked.end();
            EXPECT_EQ(item.marked, want) << item.text;
            QTreeWidgetItem* shown = nullptr;
            for (QTreeWidgetItemIterator it(screenTree); *it && !shown; ++it)
                if ((*it)->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(h)) shown = *it;
            ASSERT_NE(shown, nullptr) << item.text;
            EXPECT_EQ(shown->foreground(0).color() == InvalidMarkColour(), want) << item.text;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.field.Valid());
        if (c.byTheDocument)
            doc->SetFieldInvalid(c.field, true);
        else
            c.field.Set(SLOT_VALID, false);
        settle();
        expectMarks(c.marked);
        for (HTREEITEM h : c.marked) tree.Expand(h, TVE_EXPAND);
        settle();
        Save(display_->Grab(child->m_hWnd), QStringLiteral("tree_invalid_%1.png").arg(QLatin1String(c.name)));
        if (c.byTheDocument)
            doc->SetFieldInvalid(c.field, false);
        else
            c.field.Set(SLOT_VALID, true);
        settle();
        expectMarks({});
    }
}

}} // namespace
} // namespace qtd::test
