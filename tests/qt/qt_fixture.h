// Shared pieces of the display's tests: one QApplication for the whole
// test program (offscreen unless told otherwise), a display per test, and
// small helpers to look at what it drew.
#pragma once

#include "platform/qt/qt_display.h"
#include "platform/qt/qt_program_setup.h"
#include "platform/win/resources.h"
#include "platform/win/winuser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace qtd::test {

inline QApplication& App()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_qt";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        PrepareApplication();
        return a;
    }();
    return *app;
}

// A text of the sources (UTF-8) as the display shows it.
inline QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Where the pictures for people to look at go: the build folder's
// "screenshots" (or TAVIK_SCREENSHOT_DIR).
inline QString ScreenshotFolder()
{
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR")) return QString::fromLocal8Bit(dir);
#ifdef TAVIK_BINARY_DIR_PATH
    return QString::fromLocal8Bit(TAVIK_BINARY_DIR_PATH) + QStringLiteral("/screenshots");
#else
    return QDir::tempPath();
#endif
}

// How many distinct colours an image has: a blank (or all-background)
// picture has one or two.
inline int ColourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 1)
        for (int x = 0; x < image.width(); x += 1) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 64) return static_cast<int>(colours.size());
        }
    return static_cast<int>(colours.size());
}

// The number of pages of a PDF file (-1 when it cannot be read).
inline int PdfPages(const std::filesystem::path& pdf)
{
    QFile file(QString::fromStdString(pdf.string()));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString bytes = QString::fromLatin1(file.readAll());
    return static_cast<int>(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// A display over the window model for one test; windows left over are
// destroyed first, so each test starts with an empty screen.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        display_ = std::make_unique<Display>();
    }
    void TearDown() override
    {
        for (HWND top : win::TopLevelWindows()) DestroyWindow(top);
        win::PumpMessages();
        display_.reset();
        win::ClearResources();
    }

    Display& D() { return *display_; }

    // The widget as the screen shows it: what the model changed is drawn
    // (as the display does before the next input or paint).
    template <class W> W* WidgetOf(HWND hwnd)
    {
        display_->Flush();
        return dynamic_cast<W*>(display_->WidgetFor(hwnd));
    }

    std::unique_ptr<Display> display_;
};

} // namespace qtd::test
