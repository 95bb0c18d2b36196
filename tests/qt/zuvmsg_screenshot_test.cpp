// The Zuv message and status windows as the screen shows them: the message
// record view with its record dialog and the status table go to the build
// folder's "screenshots" (or TAVIK_SCREENSHOT_DIR) as zuv_message_record.png
// and zuv_status_table.png.
#include "app_window_fixture.h"

#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "signalling/signalling.h"
#include "signalling/zuvmsg_windows.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Builds a codeplug with messages, statuses and Russian texts switched on, saves it to a temporary
// folder and opens it through the application, so the windows work on a document that went through
// a file. It then fills personalities, messages and statuses, checks the message dialog's edits
// and combo boxes against what was stored, and ends with the size of the status table. Texts go
// into the database as CP1251 and are compared on the screen as Qt strings.
class ZuvMsgScreenshotTest : public AppWindowTest {};

TEST_F(ZuvMsgScreenshotTest, TheMessageRecordAndTheStatusTable)
{
    // A radio with messages and statuses and Russian texts, as a codeplug
    // file opened.
    QTemporaryDir folder;
    // The folder is deleted with this object, which therefore has to outlive the opened document's
    // use of the file.
    ASSERT_TRUE(folder.isValid());
    const std::string path = win::Utf8ToCp1251(folder.filePath(QStringLiteral("msg.cpg")).toStdString());
    {
        // Lives only in this block, so it is gone before the application opens the file it saved.
        CTavikDoc made;
        // The document is on the stack, and a framework that deleted it on closing would free
        // memory it does not own.
        made.m_bAutoDelete = FALSE;
        ASSERT_TRUE(made.OnNewDocument());
        made.MakeContextCurrent();
        const Am_Object mdf = made.GetDatabase().Get_Part(MDF_PART);
        mdf.Get_Object(MDF_ZUV_MSG_STATUS).Set(SLOT_VALUE, true);
        mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, true);
        ASSERT_TRUE(made.OnSaveDocument(path.c_str()));
    }
    ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
    win::PumpMessages();
    CTavikDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // Only the model field was set before saving, so this shows that opening the file derived the
    // capability from it.
    ASSERT_NE(doc->GetModelCaps().zuvMsgStatusCapable, 0);
    // Three conventional personalities with aliases.
    CDbRecSet personalities(DbPart(4200));
    personalities.AddRecordsAtEnd(3 - personalities.GetNumberOfRecords());
    const char* aliases[] = {u8"ДЕЖУРНЫЙ", u8"ПАТРУЛЬ", u8"СКЛАД"};
    // Records count from 1 and the array from 0: record 2 takes aliases[1].
    for (int k = 1; k <= 3; ++k)
        personalities.GetRecord(k).Get_Object(4207).Set(SLOT_VALUE, win::Utf8ToCp1251(aliases[k - 1]));
    CDbRecSet messages(DbPart(kZuvMsgKeys.set));
    messages.AddRecordsAtEnd(2);
    messages.GetRecord(1).Get_Object(7316).Set(SLOT_VALUE, win::Utf8ToCp1251(u8"НА МЕСТЕ"));
    const CDbListInfo per(messages.GetRecord(1).Get_Object(7319));
    // The list is set by position, so the position is first looked up from the text the user would
    // see.
    per.SetIndex(per.GetIndexForValue(Am_Value(win::Utf8ToCp1251(u8"Конвенциональн-2"))));
    messages.GetRecord(1).Get_Object(7322).Set(SLOT_LIST_INDEX, 3);
    CDbRecSet statuses(DbPart(kZuvStatusKeys.set));
    // Three more on top of what the set already holds; the four rows expected below mean it starts
    // with one, which is why record 4 exists.
    statuses.AddRecordsAtEnd(3);
    statuses.GetRecord(2).Get_Object(7331).Set(SLOT_VALUE, win::Utf8ToCp1251(u8"ОБЕД"));
    statuses.GetRecord(3).Get_Object(7335).Set(SLOT_VALUE, true);
    const CDbListInfo statusPer(statuses.GetRecord(4).Get_Object(7334));
    statusPer.SetIndex(statusPer.GetIndexForValue(Am_Value(win::Utf8ToCp1251(u8"Конвенциональн-3"))));

    Command(ID_FUNC_ZUVMSG);
    CUiMChWnd* child = Child(ID_FUNC_ZUVMSG);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CZuvMsgRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    Maximize(child);
    // The searches below start from the dialog's own widget, which keeps other controls of the
    // child window out of the lists.
    QWidget* dialog = display_->WidgetFor(view->GetDialog()->m_hWnd);
    ASSERT_NE(dialog, nullptr);
    ExpectLabelsWhole(dialog);
    const QStringList edits = EditTexts(dialog);
    EXPECT_TRUE(edits.contains(Utf8(u8"НА МЕСТЕ"))) << edits.join(QLatin1Char(' ')).toStdString();
    QStringList combos;
    // Takes just the chosen entry of each combo box, so a text that is merely on offer in a list
    // does not count.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>()) combos << combo->currentText();
    EXPECT_TRUE(combos.contains(Utf8(u8"Конвенциональн-2"))) << combos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(combos.contains(Utf8(u8"Оповещение 2"))) << combos.join(QLatin1Char('|')).toStdString();
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 8);
    Save(image, QStringLiteral("zuv_message_record.png"));

    ::ShowWindow(child->m_hWnd, SW_RESTORE);
    // Lets the restored size take effect before the next command opens another child window.
    win::PumpMessages();

    // The status table: six columns, one row per status.
    Command(ID_FUNC_ZUVSTATUS);
    ASSERT_NE(Child(ID_FUNC_ZUVSTATUS), nullptr);
    // The command's window is switched to its table form, and the pointer is replaced by the
    // window that now shows it.
    child = SwitchToTable(ID_FUNC_ZUVSTATUS);
    ASSERT_NE(child, nullptr);
    auto* table = DYNAMIC_DOWNCAST(CZuvStatusTblView, child->GetActiveView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDialog()->GetNoOfColumns(), 6);
    // One status there from the start and three added.
    EXPECT_EQ(table->GetDialog()->GetNoOfRows(), 4);
    Maximize(child);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("zuv_status_table.png"));
}

}} // namespace
} // namespace qtd::test
