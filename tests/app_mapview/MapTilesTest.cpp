// The tiled map: "mapinfo.dat" and its tiles in row order, at several zoom levels.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapFixtures.h"
#include "app/mapview/MapTiles.h"
#include "tests/support/CraftedMaps.h"

namespace {

// Builds a description of eleven lines ending in CR LF: a title, the version, the picture kind,
// tiles across and down, then north, west, south and east, then tile width and height. The
// defaults give 3 x 2 tiles of 256 pixels, a mosaic of 768 x 512.
std::string MapInfo(const std::string& version = "101", const std::string& kind = "bmp",
                    int across = 3, int down = 2, int tile = 256) {
    return "Plorix CE tiles\r\n" + version + "\r\n" + kind + "\r\n" + std::to_string(across) +
           "\r\n" + std::to_string(down) + "\r\n36.0\r\n135.0\r\n35.0\r\n136.5\r\n" +
           std::to_string(tile) + "\r\n" + std::to_string(tile) + "\r\n";
}

// Tile n is painted in the colour TileColour(n).
QColor TileColour(int n) {
    // Red grows and green falls by 40 a tile, so tile 4 is (160, 95, 180). Channels stay within 0
    // to 255 up to n = 6; at 7 red would be 280.
    return QColor::fromRgb(40 * n, 255 - 40 * n, 100 + 20 * n);
}

// Leaves six tiles and their description on disk but opens nothing, so a test can change or remove
// files before its own Open.
class MapTiles : public MapViewTest {
  protected:
    void SetUp() override {
        MapViewTest::SetUp();
        for (int n = 0; n < 6; ++n)
            ASSERT_TRUE(WriteBitmap(Path(std::to_string(n) + ".bmp"), 256, 256, TileColour(n)));
        ASSERT_TRUE(WriteText(Path("mapinfo.dat"), MapInfo()));
    }
    // The tile whose colour the picture shows at (x, y), or -1.
    int TileAt(int x, int y) const {
        // The colour must match exactly, so a pixel blended from two neighbouring tiles gives -1
        // rather than either tile. The valid() test keeps points outside the picture from being
        // read.
        for (int n = 0; n < 6; ++n)
            if (picture.valid(x, y) && picture.pixelColor(x, y) == TileColour(n)) return n;
        return -1;
    }
};

}  // namespace

TEST_F(MapTiles, LevelMinusOneHalvesEveryTile) {
    ASSERT_TRUE(map.Open(&canvas, QPath("mapinfo.dat"))) << map.LastError().toStdString();
    ASSERT_TRUE(map.Zoom(false));
    EXPECT_EQ(picture.size(), QSize(384, 256));
    // The map's own width has to follow the picture, 768 / 2 = 384, since the projection between
    // degrees and pixels depends on it.
    EXPECT_EQ(map.Width(), 384);
    // Tile 4 is row 1, column 1: (128, 128) up to (256, 256).
    EXPECT_EQ(TileAt(128, 128), 4);
    EXPECT_EQ(TileAt(255, 255), 4);
    EXPECT_EQ(TileAt(127, 128), 3);
    EXPECT_EQ(TileAt(256, 255), 5);
    EXPECT_EQ(TileAt(128, 127), 1);
    EXPECT_EQ(TileAt(0, 0), 0);
    // Zooming changes the pixels only; the bounds in degrees remain those of the description.
    double w, n, e, s;
    map.GetBounds(w, n, e, s);
    EXPECT_EQ(n, 36);
    EXPECT_EQ(w, 135);
    EXPECT_EQ(s, 35);
    EXPECT_EQ(e, 136.5);
}

TEST_F(MapTiles, LevelOneDoublesEveryTile) {
    ASSERT_TRUE(map.Open(&canvas, QPath("mapinfo.dat")));
    EXPECT_EQ(picture.size(), QSize(768, 512));
    ASSERT_TRUE(map.Zoom(true));
    EXPECT_EQ(picture.size(), QSize(1536, 1024));
    // Tile 4 now covers 512 to 1023 both ways, so its first and last pixels are probed, then the
    // pixel just past each side edge.
    EXPECT_EQ(TileAt(512, 512), 4);
    EXPECT_EQ(TileAt(1023, 1023), 4);
    EXPECT_EQ(TileAt(1024, 1023), 5);
    EXPECT_EQ(TileAt(511, 512), 3);
}

TEST_F(MapTiles, TilesAlreadyHeldAreNotReadAgain) {
    ASSERT_TRUE(map.Open(&canvas, QPath("mapinfo.dat")));
    // Only the tiles go; mapinfo.dat stays, because Reload looks at it again to see whether the
    // description has changed.
    for (int n = 0; n < 6; ++n) std::filesystem::remove(Path(std::to_string(n) + ".bmp"));
    ASSERT_TRUE(map.Zoom(false));
    EXPECT_EQ(TileAt(200, 200), 4);
    ASSERT_TRUE(map.Zoom(true));
    ASSERT_TRUE(map.Reload());
    EXPECT_EQ(TileAt(600, 300), 5);
    // A changed description starts afresh, and then misses its tiles.
    ASSERT_TRUE(WriteText(Path("mapinfo.dat"), MapInfo("101", "bmp", 2, 2)));
    // The 2 x 2 description needs tiles 0 to 3 from disk, and they were deleted above.
    EXPECT_FALSE(map.Reload());
}

TEST_F(MapTiles, HeaderChecks) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // Versions compare as text, not as numbers: "2" is refused although 2 is less than 101,
    // because '2' sorts after '1'. The last two rows bracket the limit on the tile count: 256 x
    // 256 = 65536 tiles pass, 300 x 300 = 90000 do not.
    const Case cases[] = {
        {MapInfo("101"), true},
        {MapInfo("100"), true},
        {MapInfo("1"), true},  // shorter than "101" compares below it
        {MapInfo("102"), false},
        {MapInfo("2"), false},
        {MapInfo("101", "2bp"), false},
        {MapInfo("101", "2b"), true},
        {"Plorix CE\r\n", false},                                  // one line
        {MapInfo().substr(0, MapInfo().rfind("256\r\n")), false},  // ten lines
        {"", false},
        {"Plorix XE\r\n" + MapInfo().substr(MapInfo().find('\n') + 1), false},
        {MapInfo("101", "bmp", 0, 2), false},
        {MapInfo("101", "bmp", 3, -2), false},
        {MapInfo("101", "bmp", 3, 2, 0), false},
        {MapInfo("101", "bmp", 3000, 2000, 256), false},  // a mosaic far over the limits
        {MapInfo("101", "bmp", 300, 300, 1), false},      // 90000 tiles of one pixel
        {MapInfo("101", "bmp", 256, 256, 1), true},
    };
    for (const Case& c : cases) {
        TileSet tiles;
        QString why;
        EXPECT_EQ(ParseMapInfo(c.text, tiles, why), c.accepted) << c.text;
        // A reason is given exactly when the text is refused.
        EXPECT_EQ(why.isEmpty(), c.accepted) << c.text;
    }
}

TEST_F(MapTiles, BoundsThatAreNoBoxAreRefused) {
    // Each case puts its four bounds between head and tail in the order north, west, south, east.
    // In the last one both latitudes are finite, but their difference, 2e308, overflows a double
    // to infinity.
    const std::string head = "Plorix CE\n101\nbmp\n3\n2\n";
    const std::string tail = "256\n256\n";
    const std::string refused[] = {
        head + "35\n135\n36\n136\n" + tail,  // north below south
        head + "36\n136\n35\n135\n" + tail,  // east west of west
        head + "nan\n135\n35\n136\n" + tail,       head + "36\n135\n35\ninf\n" + tail,
        head + "1e308\n135\n-1e308\n136\n" + tail,  // a span beyond every number
    };
    for (const std::string& text : refused) {
        TileSet tiles;
        QString why;
        EXPECT_FALSE(ParseMapInfo(text, tiles, why)) << text;
    }
}

TEST_F(MapTiles, ARefusedFileChangesNothing) {
    // Known bounds and a black picture serve as the reference: a refused Open that touched either
    // would show below.
    ASSERT_TRUE(map.SetBounds(10, 50, 20, 40, false));
    picture.fill(Qt::black);
    ASSERT_TRUE(WriteText(Path("mapinfo.dat"), MapInfo("102")));
    EXPECT_FALSE(map.Open(&canvas, QPath("mapinfo.dat")));
    EXPECT_NE(map.LastError().indexOf("101"), -1);
    EXPECT_EQ(picture.size(), QSize(200, 100));
    EXPECT_EQ(canvas.Pixel(5, 5), 0u);
    double w, n, e, s;
    map.GetBounds(w, n, e, s);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(e, 20);
}

TEST_F(MapTiles, AMissingOrBrokenTileFailsTheLoad) {
    // Tile 5 is the last one, so the load fails with five good tiles present, and the shown
    // picture must still keep its 200 x 100.
    std::filesystem::remove(Path("5.bmp"));
    EXPECT_FALSE(map.Open(&canvas, QPath("mapinfo.dat")));
    EXPECT_NE(map.LastError().indexOf("5.bmp"), -1);
    EXPECT_EQ(picture.size(), QSize(200, 100));
    ASSERT_TRUE(WriteText(Path("5.bmp"), "not a bitmap"));
    EXPECT_FALSE(map.Open(&canvas, QPath("mapinfo.dat")));
    // Counts larger than the tiles present.
    ASSERT_TRUE(WriteBitmap(Path("5.bmp"), 256, 256, TileColour(5)));
    ASSERT_TRUE(WriteText(Path("mapinfo.dat"), MapInfo("101", "bmp", 3, 3)));
    EXPECT_FALSE(map.Open(&canvas, QPath("mapinfo.dat")));
    // 3 x 3 asks for tiles 0 to 8, and 6 is the first without a file.
    EXPECT_NE(map.LastError().indexOf("6.bmp"), -1);
}

// The tiles' files are looked at before any is decoded: tiles larger than the description that
// together would not fit are refused from what they declare, as is a tile that would not decode
// whole.
TEST_F(MapTiles, TilesAreCheckedTogetherBeforeAnyIsDecoded) {
    // At four bytes a pixel a tile of 12000 x 12000 takes about 549 MiB. One fits in 1024 MiB, two
    // need about 1099, so the error names the second tile.
    ASSERT_TRUE(WriteText(Path("mapinfo.dat"), MapInfo("101", "bmp", 2, 1)));
    for (const char* name : {"0.bmp", "1.bmp"})
        ASSERT_TRUE(WriteText(Path(name), crafted::WholeRle8(12000, 12000)));
    EXPECT_FALSE(map.Open(&canvas, QPath("mapinfo.dat")));
    EXPECT_NE(map.LastError().indexOf("the tiles up to 1.bmp need more than 1024 MiB"), -1)
        << map.LastError().toStdString();
    // Tile 0 is now small and whole, which leaves the cut-off tile 1 as the only cause of failure.
    ASSERT_TRUE(WriteText(Path("0.bmp"), crafted::WholeRle8(256, 256)));
    ASSERT_TRUE(WriteText(Path("1.bmp"), crafted::HeaderOnlyBitmap(256, 256)));
    EXPECT_FALSE(map.Open(&canvas, QPath("mapinfo.dat")));
    EXPECT_NE(map.LastError().indexOf("1.bmp: the file ends after 1 of"), -1)
        << map.LastError().toStdString();
    EXPECT_EQ(picture.size(), QSize(200, 100));
}

TEST_F(MapTiles, UpperCaseNamesAreFound) {
    // The description still says "bmp" in lower case, so on a case-sensitive file system the tiles
    // are found only if the lookup ignores case.
    for (int n = 0; n < 6; ++n)
        std::filesystem::rename(Path(std::to_string(n) + ".bmp"), Path(std::to_string(n) + ".BMP"));
    std::filesystem::rename(Path("mapinfo.dat"), Path("MAPINFO.DAT"));
    ASSERT_TRUE(map.Open(&canvas, QPath("MAPINFO.DAT"))) << map.LastError().toStdString();
    EXPECT_EQ(TileAt(300, 300), 4);
}

TEST(TileGeometry, RectanglesUseIntegerDivisionPerTile) {
    TileSet t;
    t.across = 3;
    t.down = 2;
    t.tileWidth = 255;
    t.tileHeight = 255;
    // Level -1: the mosaic is 765 / 2 = 382 across, a tile 127 pixels at 255 * c / 2.
    QSize whole;
    // The products are taken in 64 bits so that large counts reach the size limits without
    // overflowing an int first.
    ASSERT_TRUE(Map::SizeAtLevel(int64_t{t.tileWidth} * t.across, int64_t{t.tileHeight} * t.down,
                                 -1, whole));
    EXPECT_EQ(whole, QSize(382, 255));
    // Tile 4 is column 1, row 1. Its offset multiplies before halving, 255 * 1 / 2 = 127, and its
    // side is 255 / 2 = 127, so it ends at pixel 253.
    EXPECT_EQ(TileRect(t, 4, -1), QRect(127, 127, 127, 127));
    // Column 2 starts at 255 * 2 / 2 = 255, not at 2 * 127 = 254. The halves lost to rounding do
    // not add up along the row, and 255 + 127 meets the mosaic's width of 382.
    EXPECT_EQ(TileRect(t, 5, -1), QRect(255, 127, 127, 127));
    ASSERT_TRUE(Map::SizeAtLevel(int64_t{t.tileWidth} * t.across, int64_t{t.tileHeight} * t.down, 2,
                                 whole));
    EXPECT_EQ(whole, QSize(3060, 2040));
    // Level 2 multiplies by four without rounding: 255 * 2 * 4 = 2040 across and 255 * 4 = 1020
    // down.
    EXPECT_EQ(TileRect(t, 5, 2), QRect(2040, 1020, 1020, 1020));
}
