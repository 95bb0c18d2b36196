#include <gtest/gtest.h>

#include "platform/win/resources.h"

namespace {

const win::StringEntry kFeatureStrings[] = {
    {64001, "Канал"},
    {64002, "Зона"},
};

// A feature's table fills the ids that have no text yet and leaves another
// feature's text alone; once gone through, it is not gone through again
// until the resources are cleared, after which it registers whole again.
TEST(Resources, AFeaturesTableFillsOnlyMissingIdsOnceUntilTheResourcesAreCleared)
{
    win::RegisterString(64002, "Зона другой функции");
    win::RegisterMissingStrings(kFeatureStrings);
    EXPECT_EQ(win::LoadString(64001), "Канал");
    EXPECT_EQ(win::LoadString(64002), "Зона другой функции");

    win::RegisterString(64001, "Канал другой функции");
    win::RegisterMissingStrings(kFeatureStrings);   // gone through already
    EXPECT_EQ(win::LoadString(64001), "Канал другой функции");
    EXPECT_FALSE(win::FirstStringRegistration(kFeatureStrings));

    win::ClearResources();
    EXPECT_FALSE(win::HasString(64001));
    win::RegisterMissingStrings(kFeatureStrings);
    EXPECT_EQ(win::LoadString(64001), "Канал");
    EXPECT_EQ(win::LoadString(64002), "Зона");
    win::ClearResources();
}

} // namespace
