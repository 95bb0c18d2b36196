// Dialog units and pixels: whose client area is measured in which, and a
// size in pixels in the units of a dialog's controls, by the base units the
// display gives (or the default ones).
#include "platform/win/dialog_units.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace { namespace TAVIK_TEST_FILE {

// The display's base units for the test, the default ones back afterwards.
class ScopedBaseUnits {
public:
    explicit ScopedBaseUnits(SIZE units) { win::SetDialogBaseUnitsSource([units](int) { return units; }); }
    ~ScopedBaseUnits() { win::SetDialogBaseUnitsSource({}); }
    ScopedBaseUnits(const ScopedBaseUnits&) = delete;
    ScopedBaseUnits& operator=(const ScopedBaseUnits&) = delete;
};

class DialogUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = CreateWindowEx(0, WC_GENERIC, "view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                              nullptr, nullptr);
        win::DialogTemplate t;
        t.cx = 100;
        t.cy = 50;
        t.style = WS_CHILD | WS_VISIBLE;
        inView = win::CreateDialogWindow(t, view, 0, 0, {});
        alone = win::CreateDialogWindow(t, nullptr, 0, WS_CHILD, {});
        inDialog = win::CreateDialogWindow(t, alone, 0, 0, {});
        ASSERT_TRUE(view && inView && alone && inDialog);
    }
    void TearDown() override
    {
        DestroyWindow(view);
        DestroyWindow(alone);
    }
    HWND view = nullptr, inView = nullptr, alone = nullptr, inDialog = nullptr;
};

TEST_F(DialogUnitsTest, ADialogIsMeasuredInDialogUnitsUnlessAnotherWindowLaysItOut)
{
    EXPECT_TRUE(win::ClientInDialogUnits(alone));
    EXPECT_TRUE(win::ClientInDialogUnits(inDialog));
    EXPECT_FALSE(win::ClientInDialogUnits(inView));
    EXPECT_FALSE(win::ClientInDialogUnits(view)); // not a dialog
}

TEST_F(DialogUnitsTest, PixelsBecomeTheUnitsOfTheDialogsFontRoundedDown)
{
    const struct {
        SIZE units;  // the display's base units (0: none given)
        SIZE pixels;
        SIZE expected;
    } cases[] = {
        {{0, 0}, {600, 260}, {400, 160}},    // the default: 6 by 13 pixels
        {{7, 13}, {700, 390}, {400, 240}},
        {{7, 13}, {638, 367}, {364, 225}},   // 364.57 and 225.8: never past the pixels
        {{7, 13}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units.cx) + "x" + std::to_string(c.units.cy) + " " + std::to_string(c.pixels.cx));
        std::unique_ptr<ScopedBaseUnits> given;
        if (c.units.cx) given = std::make_unique<ScopedBaseUnits>(c.units);
        const SIZE got = win::PixelsToDialogUnits(inView, c.pixels);
        EXPECT_EQ(got.cx, c.expected.cx);
        EXPECT_EQ(got.cy, c.expected.cy);
        const SIZE units = win::DialogBaseUnits(8);
        EXPECT_LE(got.cx * units.cx / 4, c.pixels.cx);
        EXPECT_LE(got.cy * units.cy / 8, c.pixels.cy);
    }
}

}} // namespace
