/*
 * Both calls take their arguments and leave the view unchanged.
 */
#include "battle/map_view.h"

void MapView::setup(Battle& battle, const MapData& map) {
    (void)battle;
    (void)map;
}

void MapView::play_wall_build(int wall_index) {
    (void)wall_index;
}
