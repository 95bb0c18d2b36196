// The object browser of the debug views on the screen: the conventional
// personalities of a new codeplug, the first record and its alias opened,
// each line whole. The picture is saved under the build folder's
// "screenshots" for people to look at.
#include "app_window_fixture.h"

#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "platform/db/db_recset.h"
#include "platform/ui/ui_objbrow.h"
#include "platform/win/input.h"

#include <QTreeWidget>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

class ObjBrowScreenshotTest : public AppWindowTest {};

TEST_F(ObjBrowScreenshotTest, TheBrowserOnTheConventionalPersonalities)
{
    CTavikDoc* doc = TreeDocument();
    ASSERT_NE(doc, nullptr);
    CDbRecSet(DbPart(4200)).GetRecord(1).Get_Part(4207).Set(SLOT_VALUE, std::string("ПОСТ 1"));
    Command(34010); // "Показать БД конв. перс."
    CMDIChildWnd* child = frame_->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* browser = DYNAMIC_DOWNCAST(CObjBrowVw, child->GetActiveView());
    ASSERT_NE(browser, nullptr);
    auto* window = DYNAMIC_DOWNCAST(CUiMChWnd, child);
    ASSERT_NE(window, nullptr);
    Maximize(window);

    // The first record and its alias field opened, as a user clicks their signs.
    CTreeCtrl& tree = browser->GetTreeCtrl();
    const auto find = [&](HTREEITEM parent, const char* start) -> HTREEITEM {
        for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c).str().rfind(start, 0) == 0) return c;
        return nullptr;
    };
    HTREEITEM record = find(tree.GetRootItem(), "Запись 1");
    ASSERT_NE(record, nullptr);
    auto* widget = dynamic_cast<QTreeWidget*>(display_->WidgetFor(tree.m_hWnd));
    ASSERT_NE(widget, nullptr);
    display_->Flush();
    ASSERT_TRUE(win::input::ExpandTreeItem(tree.m_hWnd, record, true));
    HTREEITEM alias = find(record, "4207");
    ASSERT_NE(alias, nullptr);
    ASSERT_TRUE(win::input::ExpandTreeItem(tree.m_hWnd, alias, true));
    win::PumpMessages();
    display_->Flush();

    // On the screen: the alias's value among its slots, each line whole.
    QStringList lines;
    for (QTreeWidgetItemIterator it(widget); *it; ++it) lines << (*it)->text(0);
    EXPECT_TRUE(lines.contains(Utf8(u8"908 значение = \"ПОСТ 1\""))) << lines.join(QLatin1Char('\n')).toStdString();
    if (QTreeWidgetItem* value = widget->findItems(Utf8(u8"908 значение = \"ПОСТ 1\""), Qt::MatchRecursive).value(0)) {
        widget->scrollToItem(value);
        QCoreApplication::processEvents();
        EXPECT_LE(widget->visualItemRect(value).right(), widget->viewport()->width());
    }
    Save(display_->Grab(frame_->m_hWnd), QStringLiteral("objbrow_cnvper.png"));
}

}} // namespace
} // namespace qtd::test
