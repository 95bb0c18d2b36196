// The program as scripts start it: --screenshot saves a picture of the main
// window once every posted message is handled, and tells by its status
// whether the start-up command worked.
#include "qt_fixture.h"

#include "platform/dev/radio_sim.h"
#include "platform/qt/qt_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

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

// The built program itself, as a technician runs it: its status and what it
// said on standard error. Skips the calling test when it is not built.
struct ProgramRun {
    int status = -1;
    std::string errors;
};

QString BuiltProgram()
{
#ifdef TAVIK_BINARY_DIR_PATH
    return QString::fromLocal8Bit(TAVIK_BINARY_DIR_PATH) + QStringLiteral("/app/tavik");
#else
    return QString();
#endif
}

// With `windowDump`, the program writes where its windows and controls are
// to that file.
ProgramRun RunBuiltProgram(const QStringList& args, const QString& configHome, const QString& windowDump = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    if (!windowDump.isEmpty()) env.insert(QStringLiteral("TAVIK_WINDOW_DUMP"), windowDump);
    // Qt's own one-time allocations are not this test's business.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.start(BuiltProgram(), args);
    ProgramRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

TEST(ProgramTest, TheProgramSavesAScreenshotAndEndsCleanly)
{
    if (!QFileInfo::exists(BuiltProgram())) GTEST_SKIP() << "the program is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.path() + QStringLiteral("/tavik.png");
    const ProgramRun run = RunBuiltProgram({QStringLiteral("--screenshot"), shot}, dir.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 4);
}

// A settings file the program cannot read (here a folder in its place) is
// said once and the program starts with its defaults; it does not abort.
TEST(ProgramTest, ASettingsFileThatIsAFolderDoesNotStopTheProgram)
{
    if (!QFileInfo::exists(BuiltProgram())) GTEST_SKIP() << "the program is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/tavik/hkcu.ini/inside")));
    const QString shot = dir.path() + QStringLiteral("/tavik.png");
    const ProgramRun run = RunBuiltProgram({QStringLiteral("--screenshot"), shot}, dir.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("hkcu.ini"), std::string::npos) << run.errors;
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/tavik/hkcu.ini/inside")).isDir());
}

// A read named on the command line tells by the status whether it left a
// document open when the run ended: a damaged radio's read ends in the
// recovery offer, which the scripted run declines, and no document stays.
TEST(ProgramTest, APortOnTheCommandLineEndsWithStatusOneWhenTheReadLeftNoDocument)
{
    if (!QFileInfo::exists(BuiltProgram())) GTEST_SKIP() << "the program is not built";
    struct Case {
        const char* name;
        bool damaged;
        int status;
    };
    for (const Case& c : {Case{"a sound radio", false, 0}, Case{"a damaged radio", true, 1}}) {
        dev::RadioSim sim(dev::BuildSimImage({}));
        sim.SetDamaged(c.damaged);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString shot = dir.path() + QStringLiteral("/tavik.png");
        const ProgramRun run = RunBuiltProgram(
            {QStringLiteral("--screenshot"), shot, QStringLiteral("--port"), QString::fromStdString(sim.DevicePath())},
            dir.path());
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.errors;
        EXPECT_TRUE(QFileInfo::exists(shot)) << c.name;
        sim.Stop();
    }
}

// A port option with an empty name is a bad port: nothing is read and the
// run says so by its status, as for a port that is not there.
TEST(ProgramTest, AnEmptyPortOnTheCommandLineEndsWithStatusOne)
{
    if (!QFileInfo::exists(BuiltProgram())) GTEST_SKIP() << "the program is not built";
    for (const QStringList& port : {QStringList{QStringLiteral("--port"), QString()},
                                    QStringList{QStringLiteral("--port=")}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString shot = dir.path() + QStringLiteral("/tavik.png");
        const ProgramRun run = RunBuiltProgram(QStringList{QStringLiteral("--screenshot"), shot} + port, dir.path());
        EXPECT_EQ(run.status, 1) << port.join(QLatin1Char(' ')).toStdString() << "\n" << run.errors;
    }
}

// A mobile radio read from the command line: the program ends with status 0
// and its main frame shows the codeplug's tree with the feature nodes; the
// picture and the window dump wait for the read to end.
TEST(ProgramTest, AMobileRadioReadFromTheCommandLineShowsItsFeatureTree)
{
    if (!QFileInfo::exists(BuiltProgram())) GTEST_SKIP() << "the program is not built";
    dev::SimImageShape shape;
    shape.portable = false;
    dev::RadioSim sim(dev::BuildSimImage(shape));
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.path() + QStringLiteral("/tavik.png");
    const QString dump = dir.path() + QStringLiteral("/windows.txt");
    const ProgramRun run = RunBuiltProgram(
        {QStringLiteral("--screenshot"), shot, QStringLiteral("--port"), QString::fromStdString(sim.DevicePath())},
        dir.path(), dump);
    sim.Stop();
    EXPECT_EQ(run.status, 0) << run.errors;
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 4);
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << dump.toStdString();
    const QString windows = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(windows.contains(QStringLiteral("Tree id="))) << windows.toStdString();
    // The dump is of the moment of the picture: the read is over, its
    // progress dialog gone.
    EXPECT_FALSE(windows.contains(QStringLiteral("button \"") + QString::fromUtf8(u8"Отмена") + QLatin1Char('"')))
        << windows.toStdString();
    for (const char* node : {u8"Информация о радиостанции", u8"Конфигурация радиостанции",
                             u8"Конвенциональная персональность", u8"Сигналинг", u8"Вызов", u8"Телефон",
                             u8"Список сканирования", u8"Распределение персональностей по зонам"})
        EXPECT_TRUE(windows.contains(QStringLiteral("- \"") + QString::fromUtf8(node) + QLatin1Char('"')))
            << node << "\n" << windows.toStdString();
}

}} // namespace
} // namespace qtd::test
