/*
 * Checks that a grid sizes its columns and rows by their largest child and hands spare width to
 * expanding columns. Seven children in three columns leave the last row incomplete, which must not
 * disturb the positions.
 */
#include "engine/ui/grid_container.h"

#include "ui_fixture.h"

namespace {

class GridContainerTest : public UiTest {};

TEST_F(GridContainerTest, ColumnsTakeTheirWidestChildAndExpandingColumnsShareTheRest) {
    auto* grid = root->add<GridContainer>();
    grid->columns = 3;
    grid->set_h_separation(10);
    grid->set_v_separation(5);
    // Minimum sizes, row by row; the middle column expands (through its second-row child).
    const Vec2 mins[] = {{40, 20}, {30, 10}, {50, 30}, {60, 25}, {20, 15}, {10, 10}, {45, 40}};
    std::vector<Control*> cells;
    for (size_t i = 0; i < std::size(mins); i++) {
        auto* c = grid->add<Control>();
        c->custom_minimum_size = mins[i];
        cells.push_back(c);
    }
    // Index 4 is the second row's middle cell; one expanding child makes its whole column expand.
    cells[4]->size_flags_h = SIZE_EXPAND_FILL;
    // Widest per column 60, 30, 50 plus two 10 px gaps; tallest per row 30, 25, 40 plus two 5 px
    // gaps.
    EXPECT_EQ(grid->get_combined_minimum_size(), Vec2(60 + 30 + 50 + 20, 30 + 25 + 40 + 10));

    place(grid, {0, 0, 300, 200});
    frame();
    // Columns 60, 300 − 20 − 60 − 50 = 170, 50; rows 30, 25, 40 (nothing expands vertically).
    EXPECT_EQ(cells[0]->rect(), Rect2(0, 0, 60, 30));
    EXPECT_EQ(cells[1]->rect(), Rect2(70, 0, 170, 30));
    EXPECT_EQ(cells[2]->rect(), Rect2(250, 0, 50, 30));
    EXPECT_EQ(cells[4]->rect(), Rect2(70, 35, 170, 25));
    // The lone child of the last row takes the first column's width, at y = 30 + 5 + 25 + 5 = 65.
    EXPECT_EQ(cells[6]->rect(), Rect2(0, 65, 60, 40));
}

} // namespace
