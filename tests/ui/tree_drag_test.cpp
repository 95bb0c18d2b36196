// A drag held near an edge of the tree scrolls it towards that edge, faster
// the nearer the edge; elsewhere it stays.
#include "platform/ui/ui_tree.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

TEST(TreeDragScroll, RowsPerStepGrowTowardsTheEdge)
{
    constexpr int kRow = 18, kHeight = 300; // two rows of an edge: 36 pixels
    const struct Case {
        int y;
        int rows;
    } cases[] = {
        {0, -3},   {5, -3},   {11, -3},  {12, -2}, {23, -2}, {24, -1}, {35, -1}, {36, 0}, {150, 0},
        {263, 0},  {264, 1},  {275, 1},  {276, 2}, {287, 2}, {288, 3}, {299, 3},
        {-4, -3},  {310, 3}, // beyond the edge (the pointer held over the border)
    };
    for (const Case& c : cases) EXPECT_EQ(CUiTreeViewEx::DragScrollRows(c.y, kHeight, kRow), c.rows) << c.y;
    // A tree too low to have a middle between its edges does not scroll.
    EXPECT_EQ(CUiTreeViewEx::DragScrollRows(0, 2 * 2 * kRow - 1, kRow), 0);
}

} } // namespace
