#include <gtest/gtest.h>

#include "app/mapview/Map.h"

TEST(MapProjection, StartsWithTheWholeWorld) {
    Map map(100, 100);
    double w, n, e, s;
    map.GetBounds(w, n, e, s);
    EXPECT_EQ(w, -180);
    EXPECT_EQ(n, 90);
    EXPECT_EQ(e, 180);
    EXPECT_EQ(s, -90);
}
