// Message boxes, file dialogs and help as scripted runs meet them, and the
// Windows-form filters as Qt's file dialog takes them.
#include "qt_fixture.h"

#include "platform/qt/qt_services.h"
#include "platform/win/services.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <QTreeView>
#include <QRegularExpression>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <map>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

TEST(FilterTest, WindowsFiltersBecomeQtNameFilters)
{
    App();
    struct Case {
        std::string windows;
        QStringList qt;
    } cases[] = {
        {"Архивные файлы (*.cpg)|*.cpg|(*.srec)|*.srec||",
         {QString::fromUtf8(u8"Архивные файлы (*.cpg *.CPG)"), QStringLiteral("(*.srec *.SREC)")}},
        {"Сайт JX (*.lss)|*.lss|Все файлы (*.*)|*.*||",
         {QString::fromUtf8(u8"Сайт JX (*.lss *.LSS)"), QString::fromUtf8(u8"Все файлы (*.*)")}},
        {"Образы|*.bin;*.img||", {QString::fromUtf8(u8"Образы (*.bin *.BIN *.img *.IMG)")}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.windows), c.qt) << c.windows;
}

// Qt's own dialogs speak Russian as the rest of the program: the file
// dialog's labels and buttons come from Qt's Russian texts.
TEST(QtTextsTest, QtsOwnFileDialogIsInRussian)
{
    App();
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(qm)) GTEST_SKIP() << "Qt's Russian texts are not installed (scripts/setup.sh installs them)";
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    for (QFileDialog::DialogLabel label : {QFileDialog::LookIn, QFileDialog::Reject}) {
        const QString text = dialog.labelText(label);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")))) << text.toStdString();
    }
}

// The file dialog's columns in Russian whatever the machine's locale: a
// folder is a "Папка", a file is named by its extension, the date is in
// the Russian form and whole in its column.
TEST(QtTextsTest, TheFileDialogsColumnsAreRussianAndWhole)
{
    App();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavik-file-columns";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    { std::ofstream(folder / "radio.cpg") << "x"; }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    RussianFileColumns(dialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(QString::fromStdString(folder.string()));
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int i = 0; i < 200 && model->rowCount(root) < 2; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(model->rowCount(root), 2);
    std::map<QString, int> rows;
    for (int r = 0; r < 2; ++r) rows[model->index(r, 0, root).data().toString()] = r;
    ASSERT_EQ(rows.count(QStringLiteral("sub")), 1u);
    ASSERT_EQ(rows.count(QStringLiteral("radio.cpg")), 1u);
    const auto cell = [&](const char* name, int column) { return model->index(rows[QString::fromUtf8(name)], column, root).data().toString(); };
    EXPECT_EQ(cell("sub", 2), QString::fromUtf8(u8"Папка"));
    EXPECT_EQ(cell("radio.cpg", 2), QString::fromUtf8(u8"Файл CPG"));
    EXPECT_EQ(cell("radio.cpg", 1), QString::fromUtf8(u8"1 КБ"));
    const QString date = cell("sub", 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(date).hasMatch())
        << date.toStdString();
    EXPECT_GE(view->columnWidth(3), view->fontMetrics().horizontalAdvance(date) + 8);
    dialog.reject();
    std::filesystem::remove_all(folder);
}

// A box shown to the user takes its buttons' letters, alone or with Alt,
// as the layout that is on types them; other keys leave it open. Escape
// and the close button answer a box with «Отмена» (or «ОК» alone), and do
// nothing on a box of «Да» and «Нет».
TEST_F(DisplayTest, AMessageBoxAnswersItsButtonsLetters)
{
    struct Case {
        unsigned type;
        int key;
        const char* text; // what the keyboard types
        Qt::KeyboardModifiers modifiers;
        int answer; // 0: the box stays (then Escape, or the default button where Escape does nothing)
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, 0x43d, u8"н", Qt::NoModifier, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, 0x414, u8"д", Qt::AltModifier, IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION, 0x41e, u8"О", Qt::ShiftModifier, IDCANCEL},
        {MB_RETRYCANCEL, 0x43f, u8"п", Qt::NoModifier, IDRETRY},
        // The English layout: «y» lies on the key of «Н», «l» on that of «Д».
        {MB_YESNOCANCEL | MB_ICONQUESTION, Qt::Key_Y, u8"y", Qt::NoModifier, 0},
        {MB_YESNO, Qt::Key_Y, u8"y", Qt::NoModifier, 0},
        {MB_YESNO, Qt::Key_L, u8"l", Qt::AltModifier, 0},
        {MB_YESNOCANCEL, 0x43d, u8"н", Qt::ControlModifier, 0},
        {MB_YESNOCANCEL, Qt::Key_Q, u8"q", Qt::NoModifier, 0},
        {MB_YESNOCANCEL | MB_ICONQUESTION, Qt::Key_Escape, "\x1b", Qt::NoModifier, IDCANCEL},
        {MB_OK, Qt::Key_Escape, "\x1b", Qt::NoModifier, IDOK},
        {MB_YESNO | MB_ICONQUESTION, Qt::Key_Escape, "\x1b", Qt::NoModifier, 0},
        {MB_ABORTRETRYIGNORE, Qt::Key_Escape, "\x1b", Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool stayed = false, closable = false;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            QWidget* to = box->focusWidget() ? box->focusWidget() : box->defaultButton();
            QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers, QString::fromUtf8(c.text));
            QApplication::sendEvent(to, &override);
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
            QApplication::sendEvent(to, &press);
            // The key is handled once sendEvent returns: still shown, it was not taken.
            stayed = QApplication::activeModalWidget() == box && box->clickedButton() == nullptr;
            if (!stayed) return;
            // The close button does what Escape does.
            box->close();
            closable = !box->isVisible();
            if (box->isVisible()) box->defaultButton()->click();
        });
        const int answer = win::MessageBox("Сохранить изменения?", "Telvyn", c.type);
        const bool escapes = win::EscapeAnswers(c.type);
        int left = win::DefaultAnswer(c.type);
        win::EscapeAnswers(c.type, &left);
        EXPECT_EQ(answer, c.answer ? c.answer : left);
        EXPECT_EQ(stayed, c.answer == 0);
        if (stayed) {
            EXPECT_EQ(closable, escapes);
        }
        if ((c.type & MB_TYPEMASK) == MB_YESNOCANCEL && c.answer == IDNO) {
            texts.sort(); // (in the order the style lays them out)
            EXPECT_EQ(texts, QStringList({Utf8(u8"&Да"), Utf8(u8"&Нет"), Utf8(u8"&Отмена")}));
        }
    }
}

class AutoAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        DisplayOptions options;
        options.autoAnswer = true;
        options.fileAnswer = std::string(u8"/tmp/радио.cpg");
        display_ = std::make_unique<Display>(options);
    }
    void TearDown() override { display_.reset(); }
    std::unique_ptr<Display> display_;
};

TEST_F(AutoAnswerTest, MessageBoxesPrintAndTakeTheirDefaultButton)
{
    struct Case {
        unsigned type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
                 {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(win::MessageBox("Неправильный пароль", "Пароль", c.type), c.answer);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(u8"Пароль: Неправильный пароль"), std::string::npos) << printed;
    }
}

TEST_F(AutoAnswerTest, FileDialogsAnswerWithTheGivenPath)
{
    win::FileDialogRequest request;
    request.filter = "Архивные файлы (*.cpg)|*.cpg|(*.srec)|*.srec||";
    testing::internal::CaptureStderr();
    const auto answer = win::ShowFileDialog(request);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->path, std::filesystem::path(std::string(u8"/tmp/радио.cpg")));
    EXPECT_EQ(answer->filterIndex, 1);
}

TEST_F(AutoAnswerTest, HelpRequestsNameTheirTopic)
{
    testing::internal::CaptureStderr();
    win::HelpRequest request;
    request.command = HELP_CONTEXT;
    request.context = 0x211A7;
    win::Help().Show(request);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("0x211A7"), std::string::npos) << printed;
}

TEST_F(AutoAnswerTest, HelpContentsNameTheHelpFile)
{
    testing::internal::CaptureStderr();
    win::HelpRequest request;
    request.command = HELP_FINDER;
    request.helpFile = "TELVYN.HLP";
    win::Help().Show(request);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(u8"Содержание справки, файл TELVYN.HLP"), std::string::npos) << printed;
}

TEST(AutoAnswerWithoutFileTest, FileDialogsCancelWithoutAPath)
{
    App();
    DisplayOptions options;
    options.autoAnswer = true;
    Display display(options);
    win::FileDialogRequest request;
    request.open = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(win::ShowFileDialog(request).has_value());
    testing::internal::GetCapturedStderr();
}

}} // namespace
} // namespace qtd::test
