// The main window on the screen: the size it opens at, its title after
// "Сохранить как", and Qt's own dialogs (files, printing, colours) in the
// program's language.
#include "app_window_fixture.h"

#include "platform/win/codepage.h"
#include "platform/win/services.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <filesystem>
#include <random>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

namespace fs = std::filesystem;

// Tells translated text from untranslated for the dialog test below; one letter from U+0410 to
// U+044F is enough, a range that leaves out Ё and ё. The two window tests use the application
// fixture's frame and compare what Qt shows with what the window model reports, while the
// translation test needs only the QApplication.
bool HasCyrillic(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0410}-\\x{044F}]")));
}

using MainWindowTest = AppWindowTest;

TEST_F(MainWindowTest, OpensAtTheSizeTheProgramAsks)
{
    QWidget* main = display_->WindowWidgetFor(frame_->m_hWnd);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->size(), QSize(1024, 720));
    RECT rect{};
    ::GetWindowRect(frame_->m_hWnd, &rect);
    // The model's rectangle must agree with the Qt widget's size, so both are checked.
    EXPECT_EQ(rect.right - rect.left, 1024);
    EXPECT_EQ(rect.bottom - rect.top, 720);
}

TEST_F(MainWindowTest, TheTitleFollowsSaveAs)
{
    std::random_device rd;
    // The random number keeps runs that share the temp folder apart.
    const fs::path folder = fs::temp_directory_path() / ("tavik-title-" + std::to_string(rd()));
    fs::create_directories(folder);
    const fs::path file = folder / win::TextToPath("Склад 2.cpg");
    QWidget* main = display_->WindowWidgetFor(frame_->m_hWnd);
    ASSERT_NE(main, nullptr);
    const QString before = main->windowTitle();
    // Without this, a title that held the name from the start would pass the check after saving.
    EXPECT_FALSE(before.contains(QStringLiteral("Склад 2")));
    {
        win::ScopedScriptedFileDialogs files;
        // The answer has to be waiting before the command runs, because the command opens the file
        // dialog and returns only after it.
        files.Answer(file);
        Command(ID_FILE_SAVE_AS);
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("Склад 2.cpg"))) << main->windowTitle().toStdString();
    EXPECT_NE(win::GetText(frame_->m_hWnd).find("Склад 2.cpg"), std::string::npos);
    std::error_code ec;
    // With an error code, remove_all reports a failed clean-up there instead of throwing.
    fs::remove_all(folder, ec);
}

TEST(QtTranslations, QtsOwnDialogsSpeakRussian)
{
    App();
    EXPECT_TRUE(LoadQtTranslations());
    struct Case {
        const char* context;
        const char* text;
    };
    for (const Case& c : {Case{"QPrintDialog", "Print"}, Case{"QPrintDialog", "Print to File (PDF)"},
                          Case{"QFileDialog", "Look in:"}, Case{"QColorDialog", "&Basic colors"}}) {
        // translate() returns the source text when it finds no translation, so a missing "Print"
        // stays in Latin letters and fails the check.
        const QString translated = QCoreApplication::translate(c.context, c.text);
        EXPECT_TRUE(HasCyrillic(translated)) << c.context << " \"" << c.text << "\": " << translated.toStdString();
    }
    // A dialog made now shows them.
    QColorDialog dialog;
    // A native dialog would have no Qt labels or buttons for findChildren to find.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    bool russian = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) russian = russian || HasCyrillic(label->text());
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) russian = russian || HasCyrillic(button->text());
    EXPECT_TRUE(russian);
}

}} // namespace
} // namespace qtd::test
