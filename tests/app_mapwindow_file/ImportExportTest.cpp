/*
 * Runs the map window's import and export commands with queued file dialog answers and checks the
 * files, data, view, title, messages and stored settings that result. Exported files are compared
 * with what PlorixFile or the format code gives for the same data when called directly with the
 * arguments the window should pass. Imports are checked by the records that arrive, or by the
 * data's saved bytes staying the same. Expected writes over the file it is asked about, so a test
 * has to read the window's file first.
 */
#include <cmath>
#include <filesystem>

#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "app/ui/ErrorMessage.h"
#include "control/com/ZelnikCtrl.h"
#include "formats/Igc.h"
#include "formats/Pot.h"
#include "tests/app_mapwindow_file/FileCommandTest.h"
#include "tests/support/form/ScopedLanguage.h"

namespace {

using formatfiles::ReadFile;
using formatfiles::WriteFile;
namespace fs = std::filesystem;

// One-based positions in the export dialog's list of types: kPcx5 is 2 and its caption is found at
// filters[1].
constexpr int kPot = 1, kPcx5 = 2, kMapServer = 3, kProAtlas = 4, kText = 5, kIgc = 6, kKml = 7;
// The import list has an order of its own, without PCX5 and KML, so the two sets can't be mixed: 2
// is PCX5 for an export but a MapServer script for an import.
constexpr int kImportPot = 1, kImportMapServer = 2, kImportProAtlas = 3, kImportText = 4,
              kImportIgc = 5, kImportAll = 6;

// Kinds are numbers throughout: 1 for tracks, 2 for waypoints, 3 for routes. The menu item handed
// to a command tells it the kind, and the queued dialog answer tells it the format.
class ImportExportTest : public FileCommandTest {
  protected:
    // The base goes first because it creates options_. The window exists before these values are
    // set, so an export shows them only if the window reads its settings when the command runs.
    void SetUp() override {
        FileCommandTest::SetUp();
        // Settings that differ from the defaults, so each one is seen to arrive.
        options_->PenColor = {0x000011, 0x000022, 0x000033, 0x000044,
                              0x000055, 0x000066, 0x000077, 0x000088};
        options_->PenWidth = 3;
        options_->RoutePenWidth = 5;
        options_->WaypointColor = 0x123456;
        options_->TextCoordinateFormat = 2;
        options_->DatumName = "Tokyo";
    }

    // One handler serves the three import items and tells them apart by the item it is given.
    QAction* ImportItem(int kind) {
        return kind == 1   ? w().mnuImportTrack
               : kind == 2 ? w().mnuImportWaypoint
                           : w().mnuImportRoute;
    }
    QAction* ExportItem(int kind) {
        return kind == 1   ? w().mnuExportTrack
               : kind == 2 ? w().mnuExportWaypoint
                           : w().mnuExportRoute;
    }

    // What the format itself writes with the arguments the window must pass: the settings'
    // datum (no control here), the colours and widths of the kind, the coordinate format.
    // Written over `path` (KML names its own path inside), after the caller read that file.
    std::string Expected(const std::string& path, int format, int kind,
                         const std::string& competitionId) {
        // Reads the window's data as it is now, so the data must not change between the export
        // under test and this call.
        PlorixFile& d = data();
        const std::vector<int32_t> pens(options_->PenColor.begin(), options_->PenColor.end());
        const int32_t waypointColour = options_->WaypointColor;
        switch (format) {
            case kPot:
                // "Tokyo" is the DatumName from SetUp, so this function fits only tests that leave
                // that setting alone. Without a control the ellipsoid is empty and the numbers are
                // 0.
                d.ExportPot(path.c_str(), kind, "Tokyo", "", 0, 0, 0, 0, 0);
                break;
            case kPcx5:
                d.ExportPcx5(path.c_str(), kind, 0, "Tokyo", "", 0, 0, 0, 0, 0);
                break;
            case kMapServer:
                // Waypoints take the single waypoint colour with width 1. Tracks and routes share
                // the eight pens and differ in width: 3 is PenWidth, 5 is RoutePenWidth.
                if (kind == 2)
                    d.ExportMapServer(path.c_str(), false, false, true, false, &waypointColour, 1,
                                      1);
                else
                    d.ExportMapServer(path.c_str(), false, kind == 1, false, kind == 3, pens.data(),
                                      8, kind == 1 ? 3 : 5);
                break;
            case kProAtlas:
                d.ExportProAtlas(path.c_str(), kind);
                break;
            case kText:
                // The last argument is the TextCoordinateFormat from SetUp.
                d.ExportText(path.c_str(), kind, 2);
                break;
            case kIgc:
                // The one format here that uses competitionId; for the others the caller's value
                // has no effect.
                d.ExportIgc(path.c_str(), kind, competitionId.c_str(), "Tokyo");
                break;
            case kKml:
                d.ExportKml(path.c_str(), kind);
                break;
        }
        return ReadFile(path);
    }
};

// One format and kind to write and, where possible, read back. The label is also the name typed
// into the dialog, so for IGC it becomes the competition ID too.
struct Trip {
    const char* label;
    int kind;
    int exportIndex;
    // What the window has to append, as the label is typed without an extension. It can depend on
    // the kind: PCX5 uses .trk, .wpt and .rte, Pro Atlas .log for tracks and .csv for waypoints.
    const char* extension;
    int importIndex;  // 0: the format is only written
};

// Pairs that can't be written have no row: Pro Atlas and text have none for routes, IGC has tracks
// alone.
const Trip kTrips[] = {
    {"pot-tracks", 1, kPot, ".pot", kImportPot},
    {"pot-waypoints", 2, kPot, ".pot", kImportPot},
    {"pot-routes", 3, kPot, ".pot", kImportPot},
    {"pcx5-tracks", 1, kPcx5, ".trk", 0},
    {"pcx5-waypoints", 2, kPcx5, ".wpt", 0},
    {"pcx5-routes", 3, kPcx5, ".rte", 0},
    {"mps-tracks", 1, kMapServer, ".mps", kImportMapServer},
    {"mps-waypoints", 2, kMapServer, ".mps", kImportMapServer},
    {"mps-routes", 3, kMapServer, ".mps", kImportMapServer},
    {"proatlas-tracks", 1, kProAtlas, ".log", kImportProAtlas},
    {"proatlas-waypoints", 2, kProAtlas, ".csv", kImportProAtlas},
    {"text-tracks", 1, kText, ".txt", kImportText},
    {"text-waypoints", 2, kText, ".txt", kImportText},
    {"igc-tracks", 1, kIgc, ".igc", kImportIgc},
    {"kml-tracks", 1, kKml, ".kml", 0},
    {"kml-waypoints", 2, kKml, ".kml", 0},
    {"kml-routes", 3, kKml, ".kml", 0},
};

// Each format through the window: the file the format writes with the window's arguments, and
// read back into another window the same records of the kind.
TEST_F(ImportExportTest, EachFormatWrittenAndReadBackThroughTheWindow) {
    FillSample(data());
    for (const Trip& t : kTrips) {
        SCOPED_TRACE(t.label);
        messages_.clear();
        Export(ExportItem(t.kind), Path(t.label), t.exportIndex);
        const std::string written = Path(std::string(t.label) + t.extension);
        ASSERT_TRUE(fs::exists(written));
        // Has to be read before Expected, which writes its own result to the same path; read
        // later, the comparison would hold whatever the window wrote.
        const std::string bytes = ReadFile(written);
        EXPECT_EQ(bytes, Expected(written, t.exportIndex, t.kind, t.label));
        EXPECT_TRUE(messages_.messages().empty());
        // The title takes the path as typed, without the extension that was appended to the file.
        EXPECT_EQ(w().windowTitle(), QPath(t.label));
        if (!t.importIndex) continue;

        // A second window on the same frame starts with no records, so what is found in it came
        // from the file. It goes at the end of each round, before the frame.
        TMDIChild other(*frame_);
        ScopedLanguage english("en");
        // Choose and not Import, since Import would run the command on window_. The answer queue
        // serves both windows.
        Choose(written, t.importIndex);
        other.mnuImportTrackClick(ImportItem(t.kind));  // found by its name
        EXPECT_TRUE(messages_.messages().empty());
        EXPECT_TRUE(other.FModified);
        EXPECT_EQ(other.windowTitle(), QString::fromStdString(written));
        const PlorixFile& back = *other.FData;
        double lat = 0, lon = 0, alt = 0;
        // A MapServer script gives two tracks of 3 and 2 points, the other formats one track of 5,
        // so the sum is 5 either way.
        if (t.kind == 1) {
            // A script draws each leg as a line of its own, which reads back as a track.
            const int tracks = t.exportIndex == kMapServer ? 2 : 1;
            ASSERT_EQ(back.trackCount, tracks);
            int points = 0;
            for (int i = 0; i < tracks; ++i) points += back.GetTrackDataCount(i);
            EXPECT_EQ(points, 5);
            back.GetTrackPosition(tracks - 1, back.GetTrackDataCount(tracks - 1) - 1, &lat, &lon,
                                  &alt);
            // The sample's fifth point, the last one of the last track. The tolerance leaves room
            // for rounding in the formats: 1e-4 degrees is about 11 m of latitude.
            EXPECT_NEAR(lat, 35.512, 1e-4);
            EXPECT_NEAR(lon, 139.715, 1e-4);
        } else if (t.kind == 2) {
            ASSERT_EQ(back.waypointCount, 3);
            EXPECT_STREQ(back.GetWaypointID(1, nullptr, 0), "PEAK");
            back.GetWaypointPosition(1, &lat, &lon, &alt);
            EXPECT_NEAR(lat, 35.36, 1e-4);
            EXPECT_NEAR(lon, 138.73, 1e-4);
        } else {
            ASSERT_EQ(back.routeCount, 2);
            EXPECT_EQ(back.GetRouteWaypointCount(1), 2);
            // The second waypoint of the second route is LAKE, which shows that the routes were
            // not merged or swapped.
            back.GetRouteWaypointPosition(1, 1, &lat, &lon, &alt);
            EXPECT_NEAR(lat, 35.49, 1e-4);
            EXPECT_NEAR(lon, 138.77, 1e-4);
        }
    }
}

TEST_F(ImportExportTest, ImportDialogByKindStartsInTheImportFolderAndRemembersIt) {
    struct Case {
        int kind;
        const char* title;
        const char* fileName;
        const char* proAtlas;
    };
    const Case cases[] = {
        {1, "Import Track Data", "*.pot", "*.log"},
        {2, "Import Waypoint Data", "*.pot", "*.csv"},
        {3, "Import Route Data", "*.pot;*.mps", "*.csv"},
    };
    // Stored with backslashes but handed to the dialog with forward slashes. The setting itself
    // keeps its form, as checked after the loop.
    options_->ImportDataPath = "C:\\import\\";
    for (const Case& c : cases) {
        Cancel();
        w().mnuImportTrackClick(ImportItem(c.kind));
        const FileDialogRequest& r = LastRequest();
        EXPECT_EQ(r.mode, FileDialogMode::Open);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.fileName, c.fileName);
        EXPECT_EQ(r.folder, "C:/import/");
        ASSERT_EQ(r.filters.size(), 6u);
        EXPECT_EQ(r.filters[0].caption, "POT file (*.pot)");
        EXPECT_EQ(r.filters[1].caption, "MapServerScript(*.mps)");
        EXPECT_EQ(r.filters[2].pattern, c.proAtlas);
        EXPECT_EQ(r.filters[4].pattern, "*.igc");
        EXPECT_EQ(r.filters[5].caption, "All files");
    }
    EXPECT_EQ(options_->ImportDataPath, "C:\\import\\");  // a cancel keeps it

    // An empty file will do: choosing a file is enough to store its folder, whether or not records
    // are read from it.
    WriteFile(Path("a.txt"), "");
    Import(w().mnuImportTrack, Path("a.txt"), kImportAll);
    EXPECT_EQ(options_->ImportDataPath, Path(""));
    // The type chosen last is where the next dialog starts.
    Cancel();
    // The type was chosen for tracks and is looked up for waypoints, so it is remembered across
    // kinds.
    w().mnuImportTrackClick(w().mnuImportWaypoint);
    EXPECT_EQ(LastRequest().filterIndex, kImportAll);
}

TEST_F(ImportExportTest, AllFilesImportsNothingButNamesTheFileAndFitsTheView) {
    FillSample(data());
    const std::vector<uint8_t> before = data().SaveBytes();
    // A view far from the sample, so that the fit at the end can be seen to have happened.
    w().FMap->SetBounds(0, 10, 10, 0, false);
    // A proper POT file with one waypoint, so it is the "All files" type and not a bad file that
    // keeps the data unchanged.
    PlorixFile pot;
    pot.AddWaypoint(1);
    pot.SetWaypoint(0, "X", "", 1, 1, 0, 0, 0, 18, 3);
    pot.ExportPot(Path("w.pot").c_str(), 2, "WGS 84", "", 0, 0, 0, 0, 0);
    Import(w().mnuImportWaypoint, Path("w.pot"), kImportAll);
    EXPECT_EQ(data().SaveBytes(), before);
    EXPECT_EQ(w().windowTitle(), QPath("w.pot"));
    EXPECT_FALSE(w().FModified);
    EXPECT_TRUE(messages_.messages().empty());
    ExpectFittedToData();
}

// An open map keeps its own view and picture.
TEST_F(ImportExportTest, ImportsIntoAWindowWithAMapLeaveTheMapsView) {
    QImage map(40, 20, QImage::Format_RGB32);
    map.fill(Qt::blue);
    ASSERT_TRUE(map.save(QPath("map.bmp"), "BMP"));
    // The map's edges go in a .dat file beside the picture, with the same base name. ido_top comes
    // back as north, kei_left as west.
    WriteFile(Path("map.dat"),
              "ido_top = 36.0\r\nkei_left = 135.0\r\nido_bottom = 35.0\r\nkei_right = 137.0\r\n");
    QImage picture(40, 20, QImage::Format_RGB32);
    Canvas canvas(&picture);
    ASSERT_TRUE(w().FMap->Open(&canvas, QPath("map.bmp")));
    PlorixFile file;
    FillSample(file);
    file.ExportPot(Path("t.pot").c_str(), 1, "", "", 0, 0, 0, 0, 0);
    // The track lies near longitude 139.7, outside the map's 135 to 137, so fitting the view to
    // the data would move the bounds checked below.
    Import(w().mnuImportTrack, Path("t.pot"), kImportPot);
    EXPECT_EQ(data().trackCount, 1);
    double west = 0, north = 0, east = 0, south = 0;
    w().FMap->GetBounds(west, north, east, south);
    EXPECT_EQ(west, 135.0);
    EXPECT_EQ(north, 36.0);
    EXPECT_EQ(east, 137.0);
    EXPECT_EQ(south, 35.0);
    // The canvas still shows the blue map, so the import did not clear or redraw it as an empty
    // view.
    EXPECT_EQ(canvas.Image()->pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(ImportExportTest, AnImportThatCannotReadItsFileSaysSoInTheCaptionsLanguage) {
    FillSample(data());
    const std::vector<uint8_t> before = data().SaveBytes();
    WriteFile(Path("empty.pot"), "");
    // A folder exists under that name but can't be read as a file, which is a different failure
    // from a missing one.
    fs::create_directory(Path("folder.mps"));
    struct Case {
        const char* file;
        int index;
        int kind;
    };
    // The chosen type decides which reader runs, not the extension: empty.pot is also given to the
    // text and IGC readers. Each row runs in two languages, so every failure is seen with both
    // captions.
    const Case cases[] = {
        {"missing.pot", kImportPot, 2},       {"empty.pot", kImportPot, 1},
        {"missing.mps", kImportMapServer, 2}, {"folder.mps", kImportMapServer, 1},
        {"missing.csv", kImportProAtlas, 2},  {"empty.pot", kImportText, 2},
        {"empty.pot", kImportIgc, 1},
    };
    for (const Case& c : cases) {
        for (const char* language : {"en", "ja"}) {
            SCOPED_TRACE(std::string(c.file) + " " + language);
            ScopedLanguage scoped(language);
            messages_.clear();
            Import(ImportItem(c.kind), Path(c.file), c.index);
            ASSERT_EQ(messages_.messages().size(), 1u);
            const Message& m = messages_.messages()[0];
            EXPECT_EQ(m.kind, MessageKind::Error);
            // The caption is the first line of the text and the path is its end; what stands
            // between them is not checked.
            EXPECT_EQ(m.text.split('\n')[0],
                      language == std::string("en") ? "Can't import." : "インポートできません。");
            EXPECT_TRUE(m.text.endsWith(QPath(c.file)));
            EXPECT_EQ(data().SaveBytes(), before);
            EXPECT_FALSE(w().FModified);
            // The title changes even though the import failed, while the data and FModified stay
            // as they were.
            EXPECT_EQ(w().windowTitle(), QPath(c.file));
        }
    }
}

// A kind the format does not carry imports nothing and is no failure.
TEST_F(ImportExportTest, WaypointsFromAnIgcFileImportNothingWithoutAMessage) {
    FillSample(data());
    // Exported with its tracks, so the file is readable and merely lacks the two kinds asked for
    // below. This is the difference from the failures in the test before, which do give a message.
    data().ExportIgc(Path("f.igc").c_str(), 1, "f", "WGS 84");
    const std::vector<uint8_t> before = data().SaveBytes();
    Import(w().mnuImportWaypoint, Path("f.igc"), kImportIgc);
    Import(w().mnuImportRoute, Path("f.igc"), kImportIgc);
    EXPECT_EQ(data().SaveBytes(), before);
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_FALSE(w().FModified);
}

// Imports that replace the waypoints mark the window changed, so closing it asks first.
TEST_F(ImportExportTest, WaypointsReplacedByAnImportMarkTheWindowChanged) {
    FillSample(data());
    PlorixFile file;
    file.AddWaypoint(3);
    for (int i = 0; i < 3; ++i) file.SetWaypoint(i, "NEW", "", 30 + i, 130, 0, 0, 0, 18, 3);
    file.ExportPot(Path("new.pot").c_str(), 2, "WGS 84", "", 0, 0, 0, 0, 0);
    file.ExportProAtlas(Path("new.csv").c_str(), 2);
    file.ExportText(Path("new.txt").c_str(), 2, 2);
    const std::pair<const char*, int> cases[] = {
        {"new.pot", kImportPot}, {"new.csv", kImportProAtlas}, {"new.txt", kImportText}};
    for (const auto& [name, index] : cases) {
        *w().FData = PlorixFile();
        // FillSample names track 0 and sets waypoints 0 to 2, so it needs the empty data assigned
        // just before. Without the refill the NEW waypoints of one round would satisfy the checks
        // of the next.
        FillSample(data());
        // Cleared each round, or the flag left by the first import would hide a format that fails
        // to set it.
        w().FModified = false;
        Import(w().mnuImportWaypoint, Path(name), index);
        // Three waypoints replace three, so comparing counts before and after would miss the
        // change.
        EXPECT_EQ(data().waypointCount, 3) << name;  // the same count, other waypoints
        EXPECT_STREQ(data().GetWaypointID(0, nullptr, 0), "NEW") << name;
        EXPECT_TRUE(w().FModified) << name;
    }
}

TEST_F(ImportExportTest, ExportDialogProposesTheFileLastOpenedHereWithoutItsExtension) {
    FillSample(data());
    options_->ExportDataPath = "/export/";
    Cancel();
    w().mnuExportTrackClick(w().mnuExportRoute);
    // A reference into the vector of requests, which the next dialog may reallocate, so its checks
    // are all done before another command runs.
    const FileDialogRequest& first = LastRequest();
    EXPECT_EQ(first.mode, FileDialogMode::Save);
    EXPECT_EQ(first.title, "Export Route Data");
    EXPECT_EQ(first.folder, "/export/");
    EXPECT_TRUE(first.overwritePrompt);
    EXPECT_TRUE(first.defaultSuffix.isEmpty());
    EXPECT_TRUE(first.fileName.isEmpty());  // nothing opened yet
    ASSERT_EQ(first.filters.size(), 7u);
    EXPECT_EQ(first.filters[1].caption, "PCX5 file (*.rte)");
    EXPECT_EQ(first.filters[6].caption, "KML file (*.kml)");

    // Written straight from the data, not through the window, so the file name proposed later can
    // come only from the import that follows.
    data().ExportPot(Path("day1.pot").c_str(), 1, "", "", 0, 0, 0, 0, 0);
    Import(w().mnuImportTrack, Path("day1.pot"), kImportPot);
    Cancel();
    w().mnuExportTrackClick(w().mnuExportTrack);
    EXPECT_EQ(LastRequest().fileName, "day1");
    EXPECT_EQ(LastRequest().filters[1].caption, "PCX5 file (*.trk)");
    // Two cancelled exports and an import from another folder have left the export folder alone;
    // the accepted export below changes it.
    EXPECT_EQ(options_->ExportDataPath, "/export/");

    Export(w().mnuExportWaypoint, Path("w"), kPot);
    EXPECT_EQ(options_->ExportDataPath, Path(""));
    Cancel();
    w().mnuExportTrackClick(w().mnuExportWaypoint);
    EXPECT_EQ(LastRequest().filterIndex, kPot);
    EXPECT_EQ(LastRequest().title, "Export Waypoint Data");
}

TEST_F(ImportExportTest, FileNamesOfExports) {
    FillSample(data());
    struct Case {
        const char* typed;
        int kind;
        int index;
        const char* written;  // null: the export fails and writes nothing
    };
    // A known extension is kept even if it belongs to another type: trip.gpx receives KML. One the
    // window does not know counts as part of the name, so a.b becomes a.b.pot and trip.json
    // becomes trip.json.pot.
    const Case cases[] = {
        {"trip", 1, kKml, "trip.kml"},
        {"trip.gpx", 1, kKml, "trip.gpx"},
        {"a.b", 2, kPot, "a.b.pot"},
        {"trip.json", 2, kPot, "trip.json.pot"},
        {"x.y", 3, kPcx5, "x.y.rte"},
        {"routes", 3, kProAtlas, nullptr},  // as "routes.txt", which Pro Atlas cannot hold
        {"flight", 3, kIgc, nullptr},
        {"marks", 2, kIgc, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        // Counted anew for each case, since files from the earlier cases stay in the folder.
        const auto before =
            std::distance(fs::directory_iterator(Path("")), fs::directory_iterator());
        Export(ExportItem(c.kind), Path(c.typed), c.index);
        EXPECT_EQ(w().windowTitle(), QPath(c.typed));
        if (c.written) {
            EXPECT_TRUE(messages_.messages().empty());
            const std::string bytes = ReadFile(Path(c.written));
            // The empty competition ID does not matter, because the IGC rows here all fail.
            EXPECT_EQ(bytes, Expected(Path(c.written), c.index, c.kind, ""));
        } else {
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0].errorCode, ERR_CANT_EXPORT);
            // The same number of entries as before means that a refused export leaves no partial
            // or empty file behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()),
                      before);
        }
    }
    EXPECT_FALSE(fs::exists(Path("routes.txt")));
}

TEST_F(ImportExportTest, IgcCompetitionIdIsTheFileNameWithoutFolderAndExtension) {
    FillSample(data());
    fs::create_directory(Path("log"));
    // Both spellings lead to log/flight1.igc and to the ID "flight1": neither the folder nor a
    // typed extension gets into it.
    for (const char* typed : {"log/flight1", "log/flight1.igc"}) {
        Export(w().mnuExportTrack, Path(typed), kIgc);
        const std::string file = ReadFile(Path("log/flight1.igc"));
        // Only the start is compared here, so a wrong ID shows up as a header difference before
        // the whole file is compared.
        EXPECT_EQ(file.substr(0, IGC::MakeHeader("flight1", "Tokyo").size()),
                  IGC::MakeHeader("flight1", "Tokyo"))
            << typed;
        EXPECT_EQ(file, Expected(Path("log/flight1.igc"), kIgc, 1, "flight1"));
        // Removed so that the second round has to write the file itself and can't pass on the
        // first round's result.
        fs::remove(Path("log/flight1.igc"));
    }
}

TEST_F(ImportExportTest, MapServerScriptsAreWgs84OnlyForExactlyThatDatumName) {
    FillSample(data());
    // The match is exact: a missing space, lower case or a trailing space each make it another
    // name.
    const std::pair<const char*, bool> cases[] = {{"WGS 84", true},
                                                  {"WGS84", false},
                                                  {"wgs 84", false},
                                                  {"WGS 84 ", false},
                                                  {"Tokyo", false}};
    for (const auto& [name, wgs84] : cases) {
        options_->DatumName = name;
        Export(w().mnuExportWaypoint, Path("w.mps"), kMapServer);
        // The script spells the datum without a space, unlike the setting. A setting of "WGS84"
        // must still not bring that word into the file.
        EXPECT_EQ(ReadFile(Path("w.mps")).find("WGS84") != std::string::npos, wgs84) << name;
    }
}

TEST_F(ImportExportTest, AnExportThatCannotWriteItsFileSaysSo) {
    FillSample(data());
    // The folder "missing" is not created, so no format can open its file, and each must report
    // that with the same error code.
    for (int index : {kPot, kPcx5, kMapServer, kProAtlas, kText, kIgc, kKml}) {
        messages_.clear();
        Export(w().mnuExportTrack, Path("missing/t"), index);
        ASSERT_EQ(messages_.messages().size(), 1u) << index;
        EXPECT_EQ(messages_.messages()[0].errorCode, ERR_CANT_EXPORT);
    }
    // A path longer than the system takes is refused, not cut.
    messages_.clear();
    Export(w().mnuExportTrack, Path(std::string(5000, 'n')), kPot);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].errorCode, ERR_CANT_EXPORT);
}

// With the frame's control the export names the datum the control has selected.
TEST_F(ImportExportTest, ExportsNameTheControlsSelectedDatum) {
    // Create hands over a reference, given back with Release once zelnik is attached; from then on
    // zelnik keeps the control alive.
    CZelnikCtrl* control = CZelnikCtrl::Create();
    ASSERT_NE(control, nullptr);
    TZelnik zelnik;
    ASSERT_EQ(zelnik.Attach(control), com::S_OK);
    control->Release();
    // A local frame, destroyed when the test ends and so before TearDown runs. That is why
    // window_, which refers to it, is reset at the end of the body.
    TestMapWindowFrame frame(*options_, &zelnik);
    window_ = std::make_unique<TMDIChild>(frame);
    FillSample(data());
    // The datum table's rows; the flattening difference as the control gives it (the table
    // lists it times 10^4).
    struct Datum {
        int index;
        const char* name;
        const char* ellipsoid;
        double dA, dF, dX, dY, dZ;
    };
    const Datum datums[] = {
        {116, "Tokyo", "Bessel_1841", 739.845, 0.10037483e-4, -128, 481, 664},
        {0, "Adindan", "Clarke_1880", -112.145, -0.54750714e-4, -162, -12, 206},
        {121, "WGS 84", "WGS 84", 0, 0, 0, 0, 0},
    };
    for (const Datum& d : datums) {
        // The DatumName in the settings is still "Tokyo", so the Adindan and WGS 84 rows show that
        // the control's choice goes before the setting.
        zelnik.SelectDatum(d.index);
        Export(w().mnuExportTrack, Path("t.pot"), kPot);
        // The datum line opens a POT file, so comparing a prefix of its length is enough and the
        // track records don't matter.
        const std::string line = POT::DatumLine(d.name, d.ellipsoid, d.dA, d.dF, d.dX, d.dY, d.dZ);
        EXPECT_EQ(ReadFile(Path("t.pot")).substr(0, line.size()), line) << d.name;

        Export(w().mnuExportTrack, Path("t.trk"), kPcx5);
        // Read before the direct export below, which writes to the same path.
        const std::string written = ReadFile(Path("t.trk"));
        // PCX5 also takes the datum's row index, here d.index; without a control the window passes
        // 0, as in Expected.
        data().ExportPcx5(Path("t.trk").c_str(), 1, d.index, d.name, d.ellipsoid, d.dA, d.dF, d.dX,
                          d.dY, d.dZ);
        EXPECT_EQ(written, ReadFile(Path("t.trk"))) << d.name;
    }
    EXPECT_TRUE(messages_.messages().empty());
    window_.reset();  // before its frame
}

}  // namespace
