// The program as scripts start it: --screenshot saves a picture of the main
// window once every posted message is handled, and tells by its status
// whether the start-up command worked.
#include "qt_fixture.h"

#include "platform/qt/qt_program.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace qtd::test {
namespace {

int RunTavik(std::vector<std::string> args)
{
    App();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunProgram(static_cast<int>(args.size()), argv.data());
}

TEST(ProgramTest, ScreenshotOfTheMainFrameIsNotBlank)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string shot = (dir.path() + QStringLiteral("/main.png")).toStdString();
    EXPECT_EQ(RunTavik({"tavik", "--screenshot", shot}), 0);
    QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 400);
    EXPECT_GT(ColourCount(image), 4);
    // Everything the run made is gone again.
    EXPECT_TRUE(win::TopLevelWindows().empty());
}

TEST(ProgramTest, AStartUpCommandThatFailsEndsWithStatusOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string shot = (dir.path() + QStringLiteral("/main.png")).toStdString();
    const std::string missing = (dir.path() + QStringLiteral("/missing.cpg")).toStdString();
    EXPECT_EQ(RunTavik({"tavik", "--screenshot", shot, missing}), 1);
    EXPECT_TRUE(win::TopLevelWindows().empty());
}

TEST(ProgramTest, ClosingTheMainWindowEndsTheProgram)
{
    App();
    // The user closes the window once the program waits for input.
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) main->close();
    });
    EXPECT_EQ(RunTavik({"tavik"}), 0);
    EXPECT_TRUE(win::TopLevelWindows().empty());
}

TEST(ProgramTest, ScreenshotWithoutAFileNameIsRefused)
{
    EXPECT_EQ(RunTavik({"tavik", "--screenshot"}), 2);
}

// The built program itself, when it is there, as a technician runs it.
TEST(ProgramTest, TheProgramSavesAScreenshotAndEndsCleanly)
{
#ifdef TAVIK_BINARY_DIR_PATH
    const QString program = QString::fromLocal8Bit(TAVIK_BINARY_DIR_PATH) + QStringLiteral("/app/tavik");
#else
    const QString program;
#endif
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "the program is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.path() + QStringLiteral("/tavik.png");

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    // Qt's own one-time allocations are not this test's business.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 4);
}

} // namespace
} // namespace qtd::test
