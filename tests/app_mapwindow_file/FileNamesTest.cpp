/*
 * Checks, without a map window, the name and type rules behind the import and export dialogs. The
 * mapfile functions decide the extension and base name of an exported file, the formats functions
 * map the dialog's type index, counted from 1, to a format and build the filter text, and
 * ParseFileFilters splits that text into caption and pattern pairs. The last test runs FileDialog
 * with a scripted answerer to see what it carries from one Execute to the next.
 */
#include <gtest/gtest.h>

#include "app/mapwindow/FileFormats.h"
#include "app/ui/FileDialog.h"
#include "formats/FormatTable.h"

namespace {

// A path as typed, the extension of the chosen format and the path that must come out.
struct ExtensionCase {
    const char* path;
    const char* extension;
    const char* expected;
};

TEST(ExportFileName, GetsTheFormatsExtensionUnlessItHasAThreeLetterOne) {
    // An extension counts when exactly three letters follow the dot, even if it belongs to another
    // format: "trip.gpx" stays as it is for .kml, while "trip.json" becomes "trip.json.pot". In
    // "/data/abc.d/e" three characters follow the dot too, but one of them is a separator.
    const ExtensionCase cases[] = {
        {"trip", ".pot", "trip.pot"},
        {"a.b", ".pot", "a.b.pot"},
        {"trip.gpx", ".kml", "trip.gpx"},
        {"trip.json", ".pot", "trip.json.pot"},
        {"a.bc", ".pot", "a.bc.pot"},  // four characters: too short to count
        {"ab.cd", ".pot", "ab.cd.pot"},
        {"ab.cde", ".pot", "ab.cde"},
        {"/tmp/trip", ".txt", "/tmp/trip.txt"},
        {"/tmp/trip.gpx", ".pot", "/tmp/trip.gpx"},
        {"/tmp/a", ".igc", "/tmp/a.igc"},
        {"C:\\a", ".pot", "C:\\a.pot"},
        {"C:\\gps\\trip.pot", ".pot", "C:\\gps\\trip.pot"},
        // A folder's dot is not the file's extension.
        {"/data/abc.d/e", ".mps", "/data/abc.d/e.mps"},
        {"/data/old.gps/trip", ".kml", "/data/old.gps/trip.kml"},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(mapfile::WithDefaultExtension(c.path, c.extension), c.expected) << c.path;
}

TEST(ExportFileName, BaseNameHasNoFolderAndNoExtension) {
    // Both kinds of slash end the folder, and just the last extension goes, so "a.b.igc" gives
    // "a.b".
    const std::pair<const char*, const char*> cases[] = {
        {"/log/flight1.igc", "flight1"}, {"C:\\log\\flight1.igc", "flight1"},
        {"flight1", "flight1"},          {"/log/a.b.igc", "a.b"},
        {"/log.d/day", "day"},           {"", ""},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(mapfile::BaseNameOf(path), base) << path;
}

TEST(ExportFormats, TheSevenTypesInTheDialogsOrderWithTheirExtensionsByKind) {
    // The three extension columns follow the kinds 1 to 3, held at places 0 to 2 of
    // defaultExtension.
    struct Row {
        int index;
        const char* name;
        const char* track;
        const char* waypoint;
        const char* route;
    };
    const Row rows[] = {
        {1, "POT", ".pot", ".pot", ".pot"},
        {2, "PCX5", ".trk", ".wpt", ".rte"},
        {3, "MapServer script", ".mps", ".mps", ".mps"},
        {4, "Pro Atlas", ".log", ".csv", ".txt"},
        {5, "text", ".txt", ".txt", ".txt"},
        {6, "IGC", ".igc", ".igc", ".igc"},
        {7, "KML", ".kml", ".kml", ".kml"},
    };
    for (const Row& r : rows) {
        const formats::Format* f = formats::ExportFormat(r.index);
        ASSERT_NE(f, nullptr) << r.index;
        EXPECT_EQ(f->name, r.name);
        EXPECT_EQ(f->defaultExtension[0], r.track) << r.name;
        EXPECT_EQ(f->defaultExtension[1], r.waypoint) << r.name;
        EXPECT_EQ(f->defaultExtension[2], r.route) << r.name;
    }
    EXPECT_EQ(formats::ExportFormat(0), nullptr);
    EXPECT_EQ(formats::ExportFormat(8), nullptr);
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(ParseFileFilters(QString::fromStdString(formats::ExportFilter(kind))).size(), 7u);
}

TEST(ImportFormats, FiveTypesThenAllFilesWhichImportsNothing) {
    const char* names[] = {"POT", "MapServer script", "Pro Atlas", "text", "IGC"};
    for (int i = 1; i <= 5; ++i) {
        ASSERT_NE(formats::ImportFormat(i), nullptr);
        EXPECT_EQ(formats::ImportFormat(i)->name, names[i - 1]);
    }
    // Index 6 is the All files entry: it stands in the list but has no format behind it.
    EXPECT_EQ(formats::ImportFormat(6), nullptr);
    EXPECT_EQ(formats::ImportFormat(0), nullptr);
    const std::vector<FileFilter> f =
        ParseFileFilters(QString::fromStdString(formats::ImportFilter(2)));
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[2].caption, "Pro Atlas file (*.csv)");
    EXPECT_EQ(f[5].caption, "All files");
    EXPECT_EQ(f[5].pattern, "*.*");
    // Pro Atlas tracks are looked for in .log files and waypoints in .csv files, so the pattern
    // changes with the kind.
    EXPECT_EQ(ParseFileFilters(QString::fromStdString(formats::ImportFilter(1)))[2].pattern,
              "*.log");
}

TEST(FileFilters, CaptionAndPatternPairsWithOrWithoutATrailingBar) {
    for (const char* text :
         {"Plorix file|*.zub|All files|*.*", "Plorix file|*.zub|All files|*.*|"}) {
        const std::vector<FileFilter> f = ParseFileFilters(text);
        ASSERT_EQ(f.size(), 2u) << text;
        EXPECT_EQ(f[0].caption, "Plorix file");
        EXPECT_EQ(f[0].pattern, "*.zub");
        EXPECT_EQ(f[1].pattern, "*.*");
    }
    EXPECT_TRUE(ParseFileFilters("").empty());
    // A caption without a pattern makes no pair and is dropped.
    EXPECT_TRUE(ParseFileFilters("odd").empty());
}

TEST(FilePaths, FolderKeepsItsLastSeparatorAndOldBackslashesTurnIntoSlashes) {
    // FolderOfPath leaves backslashes as they are; FolderForDialog turns them round.
    EXPECT_EQ(FolderOfPath("/home/u/gps/trip.px2"), "/home/u/gps/");
    EXPECT_EQ(FolderOfPath("C:\\gps\\trip.px2"), "C:\\gps\\");
    EXPECT_EQ(FolderOfPath("trip.px2"), "");
    EXPECT_EQ(NameOfPath("/home/u/gps/trip.px2"), "trip.px2");
    EXPECT_EQ(FolderForDialog("C:\\gps\\"), "C:/gps/");
    EXPECT_EQ(FolderForDialog("/home/u/"), "/home/u/");
}

// The dialog remembers the type and the file chosen last; a cancel changes neither.
TEST(FileDialogState, KeepsTheLastChoiceAndAddsTheDefaultSuffixToASaveOnly) {
    std::vector<FileDialogRequest> seen;
    FileDialogAnswer next;
    // next is captured by reference, so setting it before an Execute decides that call's answer.
    ScopedFileDialogAnswerer answerer([&](const FileDialogRequest& r) {
        seen.push_back(r);
        return next;
    });
    FileDialog save(FileDialogMode::Save);
    save.Filter = ParseFileFilters("A|*.a|B|*.b|C|*.c");
    save.DefaultExt = "px2";
    save.FileName = "*.px2";
    next = {true, "/tmp/trip", 3};
    ASSERT_TRUE(save.Execute(nullptr));
    // "/tmp/trip" has no suffix and gets px2, though type 3 is *.c; the later "/tmp/old.zub" keeps
    // its own.
    EXPECT_EQ(save.FileName, "/tmp/trip.px2");
    EXPECT_EQ(save.FilterIndex, 3);
    EXPECT_EQ(seen.back().fileName, "*.px2");
    EXPECT_EQ(seen.back().defaultSuffix, "px2");
    EXPECT_EQ(seen.back().mode, FileDialogMode::Save);

    next = {true, "/tmp/old.zub", 2};
    ASSERT_TRUE(save.Execute(nullptr));
    EXPECT_EQ(seen.back().filterIndex, 3);  // starts from the type chosen last
    EXPECT_EQ(save.FileName, "/tmp/old.zub");

    // A default answer is not accepted, so the file and the type of the call before must survive.
    next = {};
    EXPECT_FALSE(save.Execute(nullptr));
    EXPECT_EQ(save.FileName, "/tmp/old.zub");
    EXPECT_EQ(save.FilterIndex, 2);

    // A list shorter than the index kept starts from its first entry.
    save.Filter = ParseFileFilters("A|*.a");
    // The kept index is 2 and the list now has one entry, so the request starts at 1.
    EXPECT_FALSE(save.Execute(nullptr));
    EXPECT_EQ(seen.back().filterIndex, 1);

    FileDialog open(FileDialogMode::Open);
    open.DefaultExt = "px2";
    next = {true, "/tmp/README", 1};
    ASSERT_TRUE(open.Execute(nullptr));
    // An open must name the file as it is on disk, so DefaultExt adds nothing here.
    EXPECT_EQ(open.FileName, "/tmp/README");
}

}  // namespace
