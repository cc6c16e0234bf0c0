/*
 * Drives the Open, Save As and New commands of the map window through their click handlers. A test
 * first queues the answer the file dialog will give, with Choose or Cancel, then clicks, and then
 * looks at the dialog request, the data, the caption, the remembered folder, the changed mark and
 * the messages. Whole data sets are compared as the bytes they save to, so a difference in any
 * saved field shows. Failing saves are tried in two languages, one of them with reduced user
 * rights.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/frame/MainFrame.h"
#include "app/mapview/Map.h"
#include "app/ui/ErrorMessage.h"
#include "tests/app_mapwindow_file/FileCommandTest.h"
#include "tests/support/form/ScopedLanguage.h"

namespace {

using formatfiles::ReadFile;
using formatfiles::WriteFile;

// Takes the four bytes at offset 16 in the machine's own byte order. A file under 20 bytes gives
// 0, which can't pass for the version 8 expected after a save.
int32_t VersionOf(const std::string& file) {
    int32_t v = 0;
    if (file.size() >= 20) std::memcpy(&v, file.data() + 16, 4);
    return v;
}

class OpenSaveTest : public FileCommandTest {};

TEST_F(OpenSaveTest, OpenAppendsTheFileToWhatTheWindowHolds) {
    FillSample(data());
    PlorixFile other;
    other.AddTrack(1);
    other.SetTrackName(0, "OTHER");
    other.AddTrackData(0, TrackData{.lat = 36.0, .lon = 140.0, .segment = 1});
    other.SetTrackSegmentCount(0, 1);
    // The second file holds one track, one waypoint and no route. Added to the sample's one track,
    // three waypoints and two routes, that gives the 2, 4 and 2 checked below, with the new track
    // at index 1 and the new waypoint at index 3.
    other.AddWaypoint(1);
    other.SetWaypoint(0, "FAR", "", 36.0, 140.0, 0, 0, 0, 18, 3);
    ASSERT_EQ(other.SaveFile(Path("other.px2").c_str()), 1);
    options_->PlorixDataPath = "/somewhere/";

    // The number is the one-based place of the chosen type in the dialog's filter list, so 2
    // stands for *.px2 here.
    Choose(Path("other.px2"), 2);
    w().mnuOpenClick();

    const FileDialogRequest& r = LastRequest();
    EXPECT_EQ(r.mode, FileDialogMode::Open);
    EXPECT_EQ(r.title, "Open Plorix Data");
    EXPECT_EQ(r.folder, "/somewhere/");
    EXPECT_EQ(r.fileName, "*.zub;*px2");
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].caption, "Plorix file");
    EXPECT_EQ(r.filters[0].pattern, "*.zub");
    EXPECT_EQ(r.filters[1].pattern, "*.px2");
    EXPECT_EQ(r.filters[2].pattern, "*.*");

    EXPECT_EQ(data().trackCount, 2);
    EXPECT_EQ(data().waypointCount, 4);
    EXPECT_EQ(data().routeCount, 2);
    EXPECT_STREQ(data().GetTrackName(1, nullptr, 0), "OTHER");
    EXPECT_STREQ(data().GetWaypointID(3, nullptr, 0), "FAR");
    EXPECT_EQ(w().windowTitle(), QPath("other.px2"));
    // The folder of the chosen file replaces the one the dialog started in.
    EXPECT_EQ(options_->PlorixDataPath, Path(""));
    EXPECT_TRUE(messages_.messages().empty());
    // The two together are in no file: closing asks first.
    EXPECT_TRUE(w().FModified);
    ExpectFittedToData();
}

TEST_F(OpenSaveTest, OpenIntoAnEmptyWindowLeavesItUnchanged) {
    PlorixFile file;
    FillSample(file);
    ASSERT_EQ(file.SaveFile(Path("trip.px2").c_str()), 1);
    Choose(Path("trip.px2"), 1);
    w().mnuOpenClick();
    // Appending to nothing must give exactly the file's contents. The window then holds what is on
    // disk, so unlike after a merge the changed mark stays off.
    EXPECT_EQ(Bytes(data()), Bytes(file));
    EXPECT_FALSE(w().FModified);
}

TEST_F(OpenSaveTest, OpenOfATextFileIsRefusedAndChangesNothing) {
    FillSample(data());
    const std::string before = Bytes(data());
    w().setWindowTitle("before");
    // The text begins with the same six letters as a real data file and is longer than 20 bytes,
    // so neither that word nor the length is enough to accept it.
    WriteFile(Path("notes.txt"), "PLORIX is not spelled here\r\njust text\r\n");
    Choose(Path("notes.txt"), 3);
    w().mnuOpenClick();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].errorCode, ERR_NOT_DATA_FILE);
    EXPECT_EQ(Bytes(data()), before);
    EXPECT_EQ(w().windowTitle(), "before");
    EXPECT_FALSE(w().FModified);
}

TEST_F(OpenSaveTest, CancelledOpenChangesNothing) {
    options_->PlorixDataPath = "/kept/";
    Cancel();
    w().mnuOpenClick();
    EXPECT_EQ(options_->PlorixDataPath, "/kept/");
    EXPECT_EQ(data().trackCount, 0);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(OpenSaveTest, FoldersFromOlderSettingsWithBackslashesOpenWithSlashes) {
    options_->PlorixDataPath = "C:\\gps\\data\\";
    // Cancelling is enough here, because the folder is already in the request by the time the
    // dialog is answered.
    Cancel();
    w().mnuOpenClick();
    EXPECT_EQ(LastRequest().folder, "C:/gps/data/");
}

TEST_F(OpenSaveTest, SaveAsOverAnOldZubFileWritesTheCurrentVersion) {
    FillSample(data());
    w().FModified = true;
    // The length must be given, as the literal holds zero bytes and would otherwise end after
    // PLORIX. Six letters and ten zeros fill offsets 0 to 15, so VersionOf would read 5 from this
    // file.
    WriteFile(Path("old.zub"), std::string("PLORIX\0\0\0\0\0\0\0\0\0\0\x05\0\0\0", 20));
    Choose(Path("old.zub"), 2);
    w().mnuSaveAsClick();

    const FileDialogRequest& r = LastRequest();
    EXPECT_EQ(r.mode, FileDialogMode::Save);
    EXPECT_EQ(r.title, "Save Plorix Data");
    EXPECT_EQ(r.fileName, "*.px2");
    EXPECT_EQ(r.defaultSuffix, "px2");
    EXPECT_TRUE(r.overwritePrompt);
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].caption, "Plorix2 file");
    EXPECT_EQ(r.filters[1].pattern, "*.zub");

    const std::string file = ReadFile(Path("old.zub"));
    // The version written comes neither from the file being replaced, which said 5, nor from the
    // .zub ending.
    EXPECT_EQ(VersionOf(file), 8);
    EXPECT_EQ(file, Bytes(data()));
    EXPECT_FALSE(w().FModified);
    EXPECT_EQ(w().windowTitle(), QPath("old.zub"));
    EXPECT_EQ(options_->PlorixDataPath, Path(""));
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(OpenSaveTest, SaveAsOfANameWithoutExtensionWritesAPx2File) {
    FillSample(data());
    Choose(Path("trip"), 1);
    w().mnuSaveAsClick();
    EXPECT_EQ(ReadFile(Path("trip.px2")), Bytes(data()));
    // The ending is added before anything is written, so no file under the bare name may appear.
    EXPECT_FALSE(std::filesystem::exists(Path("trip")));
    EXPECT_EQ(w().windowTitle(), QPath("trip.px2"));
}

TEST_F(OpenSaveTest, CancelledSaveKeepsTheChangedMark) {
    w().FModified = true;
    Cancel();
    w().mnuSaveAsClick();
    EXPECT_TRUE(w().FModified);
}

// Root may write into any folder, so as root the save runs with the user nobody's rights.
class AsUser {
  public:
    // The group is changed first, because without root's user id the process may no longer change
    // it. A process that isn't root keeps its rights and sets neither flag.
    AsUser() {
        if (::geteuid() != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0)
            dropped_ = true;
        else
            failed_ = true;
    }
    ~AsUser() {
        // The user id goes back first, since only root's rights allow the group to be set back.
        if (dropped_) {
            (void)!::seteuid(0);
            (void)!::setegid(0);
        }
    }
    bool failed() const { return failed_; }

  private:
    bool dropped_ = false;
    bool failed_ = false;
};

// A save that fails keeps the changed mark, says so, and leaves what was there.
TEST_F(OpenSaveTest, FailedSaveKeepsTheMarkAndTheOldFileAndShowsTheFailure) {
    struct Case {
        const char* label;
        // A function rather than a path, so that each round prepares its target on disk just
        // before the save.
        std::function<std::string()> target;
        bool asUser;
    };
    const Case cases[] = {
        {"a folder of that name",
         [&] {
             // A folder that already exists makes this return false rather than throw, so the
             // round in the second language can call it again.
             std::filesystem::create_directory(Path("folder.px2"));
             return Path("folder.px2");
         },
         false},
        {"a folder nobody may write",
         [&] {
             std::filesystem::create_directory(Path("ro"));
             WriteFile(Path("ro/old.px2"), "old contents");
             ::chmod(Path("ro").c_str(), 0555);
             return Path("ro/old.px2");
         },
         true},
        {"a folder that does not exist", [&] { return Path("missing/trip.px2"); }, false},
    };
    FillSample(data());
    for (const Case& c : cases) {
        for (const char* language : {"en", "ja"}) {
            ScopedLanguage scoped(language);
            const std::string target = c.target();
            // The state before the save is recorded here, to be compared once the save has failed.
            const bool wasFile = std::filesystem::is_regular_file(target);
            const bool wasFolder = std::filesystem::is_directory(target);
            const std::string old = wasFile ? ReadFile(target) : std::string();
            w().FModified = true;
            messages_.clear();
            Choose(target, 1);
            {
                // The reduced rights last only to the end of this block, so the checks after it
                // read files with the original rights again.
                std::optional<AsUser> user;
                if (c.asUser) user.emplace();
                if (user && user->failed()) {
                    // The click that would use up the queued answer never comes on this path, so
                    // the answer is dropped.
                    answers_.clear();
                    GTEST_SKIP() << "cannot take the user nobody's rights here";
                }
                w().mnuSaveAsClick();
            }
            EXPECT_TRUE(w().FModified) << c.label;
            ASSERT_EQ(messages_.messages().size(), 1u) << c.label;
            const Message& m = messages_.messages()[0];
            EXPECT_EQ(m.kind, MessageKind::Error);
            EXPECT_TRUE(m.text.contains(QString::fromStdString(target))) << c.label;
            EXPECT_EQ(m.text.startsWith("Can't save"), language == std::string("en"));
            EXPECT_EQ(m.caption, language == std::string("en") ? "Error" : "エラー");
            if (wasFile) {
                EXPECT_EQ(ReadFile(target), old) << c.label;
            }
            EXPECT_EQ(std::filesystem::is_directory(target), wasFolder) << c.label;
            // The caption names the chosen file even so.
            EXPECT_EQ(w().windowTitle(), QString::fromStdString(target));
        }
    }
    ::chmod(Path("ro").c_str(), 0755);
    // Nothing was left beside the old file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("ro")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(OpenSaveTest, NewIsTheFramesNewWindow) {
    w().mnuFileNewItemClick();
    EXPECT_EQ(frame_->newWindows, 1);
    // New must not ask for a file, so not even a cancelled dialog may be recorded.
    EXPECT_TRUE(requests_.empty());
    EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
