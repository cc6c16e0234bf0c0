// The program's Open Map, Reopen Map and Save Map against map files that are not what they
// claim: FIFOs, pictures whose header declares far more than the file holds, unreadable
// pictures and calibrations, and saves that fail part way or would overwrite the map itself.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MapImageView.h"
#include "app/ui/FileDialog.h"
#include "tests/app_frame/FrameFixture.h"
#include "tests/support/CraftedMaps.h"
#include "tests/support/FormatFiles.h"
#include "tests/support/ProcessMemory.h"

namespace {

namespace fs = std::filesystem;

const GeoBounds kArea{139, 36, 140, 35};

// Once `deadline` has passed, opens and closes the write end of every FIFO until it is stopped:
// a read blocked on one of them then ends, and the test fails instead of hanging.
class FifoWatchdog {
  public:
    FifoWatchdog(std::vector<std::string> fifos, std::chrono::seconds deadline)
        : fifos_(std::move(fifos)), end_(std::chrono::steady_clock::now() + deadline) {
        thread_ = std::thread([this] { Run(); });
    }
    ~FifoWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_until(lock, end_, [this] { return stop_; })) return;
        fired_ = true;
        do {
            for (const std::string& fifo : fifos_) {
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; }));
    }

    std::vector<std::string> fifos_;
    std::chrono::steady_clock::time_point end_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// The growth of the process's peak resident memory from its construction on.
class PeakGrowth {
  public:
    PeakGrowth() {
        RestartPeakMemory();
        start_ = ProcessStatusKiB("VmRSS");
    }
    long MiB() const { return (ProcessStatusKiB("VmHWM") - start_) / 1024; }
    // True when the kernel started the peak again (it counts from the resident memory now).
    bool Restarted() const { return start_ > 0 && ProcessStatusKiB("VmHWM") - start_ < 16 * 1024; }

  private:
    long start_ = 0;
};

// Writes beyond `bytes` fail as on a full disk ("File too large"), for the test's lifetime.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class MapFileCommandsTest : public frametest::FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        ASSERT_EQ(frame->MapWindows().size(), 1);
    }

    std::string Path(const std::string& name) const { return dir.Path(name); }
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }

    // "<base>.bmp" of 64 x 48 pixels with a pattern, and its calibration.
    void WriteMap(const std::string& base, QColor colour = Qt::yellow) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        for (int x = 0; x < 64; ++x) picture.setPixel(x, x % 48, qRgb(x * 4, 0, 0));
        ASSERT_TRUE(picture.save(QPath(base + ".bmp"), "BMP"));
        formatfiles::WriteFile(Path(base + ".dat"), CalibrationText(kArea, 64, 48));
    }
    void WriteTiles(const std::string& folder, int count) {
        fs::create_directories(Path(folder));
        formatfiles::WriteFile(Path(folder + "/mapinfo.dat"), crafted::MapInfo(count, 1, 32, 32));
        QImage tile(32, 32, QImage::Format_RGB32);
        tile.fill(Qt::green);
        for (int n = 0; n < count; ++n)
            ASSERT_TRUE(tile.save(QPath(folder + "/" + std::to_string(n) + ".bmp"), "BMP"));
    }
    void MakeFifo(const std::string& name) {
        fs::remove(Path(name));
        ASSERT_EQ(::mkfifo(Path(name).c_str(), 0600), 0) << name;
    }

    // The frame's Open Map, the file dialog answering `path`.
    void OpenMap(const QString& path) {
        frame->OpenDialog1 = [path](QWidget*, const OpenFileRequest&) { return path; };
        frame->mnuOpenMap->trigger();
    }
    TMDIChild& First() { return *frame->MapWindows().front(); }
    void Choose(const QString& path) {
        FileDialogAnswer answer;
        answer.accepted = true;
        answer.path = path;
        answers.push_back(answer);
    }

    std::vector<QString> ErrorTexts() const {
        std::vector<QString> out;
        for (const Message& m : sink->messages())
            if (m.kind == MessageKind::Error) out.push_back(m.text);
        return out;
    }

    formatfiles::TempDir dir;
    std::deque<FileDialogAnswer> answers;
    std::vector<FileDialogRequest> requests;
    ScopedFileDialogAnswerer answerer{[this](const FileDialogRequest& request) {
        requests.push_back(request);
        if (answers.empty()) return FileDialogAnswer{};
        FileDialogAnswer a = answers.front();
        answers.pop_front();
        return a;
    }};
};

// ---- FIFOs ----

struct FifoCase {
    const char* name;
    const char* fifo;    // the file of the map that is a FIFO
    const char* opened;  // the name the user opens
    bool pictureShown;   // the picture is read, only its calibration is not
};

class FifoMapTest : public MapFileCommandsTest, public ::testing::WithParamInterface<FifoCase> {};

TEST_P(FifoMapTest, OpenAndReopenMapSayWhyWithoutWaitingForAWriter) {
    const FifoCase& c = GetParam();
    WriteMap("area");
    WriteTiles("tiles", 2);
    MakeFifo(c.fifo);
    const FifoWatchdog watchdog({Path(c.fifo)}, std::chrono::seconds(20));

    OpenMap(QPath(c.opened));
    EXPECT_EQ(frame->MapWindows().size(), c.pictureShown ? 2 : 1);
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_TRUE(ErrorTexts()[0].contains(QPath(c.fifo) + ": not a regular file"))
        << ErrorTexts()[0].toStdString();

    Choose(QPath(c.opened));
    First().mnuReopenMap->trigger();
    ASSERT_EQ(ErrorTexts().size(), 2u);
    EXPECT_TRUE(ErrorTexts()[1].contains(QPath(c.fifo) + ": not a regular file"))
        << ErrorTexts()[1].toStdString();
    EXPECT_FALSE(watchdog.Fired()) << "a command waited for the FIFO's writer";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FifoMapTest,
    ::testing::Values(FifoCase{"Picture", "area.bmp", "area.bmp", false},
                      FifoCase{"Calibration", "area.dat", "area.bmp", true},
                      FifoCase{"MapInfo", "tiles/mapinfo.dat", "tiles/mapinfo.dat", false},
                      FifoCase{"Tile", "tiles/1.bmp", "tiles/mapinfo.dat", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures that do not decode whole, or would not fit ----

struct CraftedCase {
    const char* name;
    void (*write)(const formatfiles::TempDir& dir);
    const char* opened;
    const char* why;  // in the message
};

class CraftedMapTest : public MapFileCommandsTest,
                       public ::testing::WithParamInterface<CraftedCase> {};

// Each of these took the program past 1 GB before it was refused or shown with pixels never
// written; now Open Map refuses it from what its files declare, before decoding.
TEST_P(CraftedMapTest, OpenMapRefusesItBeforeDecodingAndOpensNoWindow) {
    const CraftedCase& c = GetParam();
    c.write(dir);
    const PeakGrowth peak;
    ASSERT_TRUE(peak.Restarted());
    OpenMap(QPath(c.opened));
    EXPECT_LT(peak.MiB(), 64);
    EXPECT_EQ(frame->MapWindows().size(), 1);
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_TRUE(ErrorTexts()[0].startsWith("Can't open the map.") ||
                ErrorTexts()[0].startsWith("地図を開けません。"));
    EXPECT_TRUE(ErrorTexts()[0].contains(c.why)) << ErrorTexts()[0].toStdString();
}

void WriteCalibrated(const formatfiles::TempDir& dir, const std::string& base,
                     const std::string& picture) {
    formatfiles::WriteFile(dir.Path(base + ".bmp"), picture);
    formatfiles::WriteFile(dir.Path(base + ".dat"), CalibrationText(kArea, 64, 64));
}

// "tiles/mapinfo.dat" describing `count` tiles of side x side pixels, each tile file `tile`.
void WriteTileFiles(const formatfiles::TempDir& dir, int count, int side, const std::string& tile) {
    fs::create_directories(dir.Path("tiles"));
    formatfiles::WriteFile(dir.Path("tiles/mapinfo.dat"), crafted::MapInfo(count, 1, side, side));
    for (int n = 0; n < count; ++n)
        formatfiles::WriteFile(dir.Path("tiles/" + std::to_string(n) + ".bmp"), tile);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CraftedMapTest,
    ::testing::Values(CraftedCase{"HeaderOnly",
                                  [](const formatfiles::TempDir& dir) {
                                      WriteCalibrated(dir, "header", crafted::HeaderOnlyBitmap());
                                  },
                                  "header.bmp", "the file ends after 1 of the 767871500 bytes"},
                      CraftedCase{"RunsEndEarly",
                                  [](const formatfiles::TempDir& dir) {
                                      WriteCalibrated(dir, "runs", crafted::EndedEarlyRle8());
                                  },
                                  "runs.bmp", "16384 x 16384 bitmap end early in row 1"},
                      CraftedCase{"Truncated",
                                  [](const formatfiles::TempDir& dir) {
                                      WriteCalibrated(dir, "cut", crafted::TruncatedBitmap());
                                  },
                                  "cut.bmp", "the file ends after 20 of the 12288 bytes"},
                      CraftedCase{"TilesOfHeadersOnly",
                                  [](const formatfiles::TempDir& dir) {
                                      WriteTileFiles(dir, 3, 9408,
                                                     crafted::HeaderOnlyBitmap(9408, 9408));
                                  },
                                  "tiles/mapinfo.dat", "tiles/0.bmp: the file ends after 1 of"},
                      CraftedCase{"TilesLargerThanDescribed",
                                  [](const formatfiles::TempDir& dir) {
                                      WriteTileFiles(dir, 2, 100, crafted::WholeRle8(12000, 12000));
                                  },
                                  "tiles/mapinfo.dat",
                                  "the tiles up to 1.bmp need more than 1024 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Unreadable pictures and calibrations ----

TEST_F(MapFileCommandsTest, OpenMapOfAPictureThatCannotBeReadOpensNoWindowAndSaysWhy) {
    formatfiles::WriteFile(Path("text.bmp"), "not a picture\r\n");
    for (const char* name : {"missing.bmp", "text.bmp"}) {
        sink->clear();
        OpenMap(QPath(name));
        EXPECT_EQ(frame->MapWindows().size(), 1) << name;
        ASSERT_EQ(ErrorTexts().size(), 1u) << name;
        EXPECT_TRUE(ErrorTexts()[0].contains(QPath(name) + ": ")) << ErrorTexts()[0].toStdString();
    }
    // With no window left, a map that does not open enables no data button.
    frametest::CloseWindow(&First());
    ASSERT_TRUE(frame->MapWindows().isEmpty());
    OpenMap(QPath("missing.bmp"));
    EXPECT_TRUE(frame->MapWindows().isEmpty());
    EXPECT_FALSE(frame->tbOpenZubdata->isEnabled());
    EXPECT_FALSE(frame->tbSaveAsZubdata->isEnabled());
}

// A calibration that gives no finite box: the picture is shown (it can be calibrated anew) and
// the message says why; the window's bounds are not taken from it.
TEST_F(MapFileCommandsTest, OpenMapOfACalibrationThatGivesNoBoundsShowsThePictureAndSaysWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "names none of ido_top, kei_left, ido_bottom, kei_right"},
        {"\x89PNG\r\n\x1a\n\0\0garbage", "names none of"},
        {"ido_top = 1e308\r\nkei_left = -1e308\r\nido_bottom = -1e308\r\nkei_right = 1e308\r\n",
         "not a box"},
        {"ido_top = 35\r\nkei_left = 139\r\nido_bottom = 36\r\nkei_right = 140\r\n", "not a box"},
    };
    WriteMap("area");
    for (const Case& c : cases) {
        formatfiles::WriteFile(Path("area.dat"), c.text);
        sink->clear();
        OpenMap(QPath("area.bmp"));
        ASSERT_EQ(ErrorTexts().size(), 1u) << c.text;
        EXPECT_TRUE(ErrorTexts()[0].contains(c.why)) << ErrorTexts()[0].toStdString();
        TMDIChild& shown = *frame->MapWindows().back();
        EXPECT_EQ(shown.windowTitle(), QPath("area.bmp"));
        EXPECT_EQ(shown.FMap->BasePicture().size(), QSize(64, 48));
        double west, north, east, south;
        shown.FMap->GetBounds(west, north, east, south);
        EXPECT_TRUE(std::isfinite(east - west) && east > west) << c.text;
        frametest::CloseWindow(&shown);
    }
}

// ---- Save Map ----

TEST_F(MapFileCommandsTest, SaveMapThatFailsPartWayKeepsTheOldFileAndSaysWhy) {
    WriteMap("area");
    OpenMap(QPath("area.bmp"));
    ASSERT_EQ(frame->MapWindows().size(), 2);
    TMDIChild& window = *frame->MapWindows().back();
    WriteMap("old", Qt::blue);
    const std::string old = formatfiles::ReadFile(Path("old.bmp"));
    {
        const FileSizeLimit full(4096);  // smaller than the picture's 9 KB
        Choose(QPath("old.bmp"));
        window.mnuSaveMap->trigger();
    }
    EXPECT_TRUE(formatfiles::ReadFile(Path("old.bmp")) == old) << "the old file changed";
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_TRUE(ErrorTexts()[0].contains(QPath("old.bmp") + ": File too large"))
        << ErrorTexts()[0].toStdString();
    // Nothing is left behind beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 4);

    // A device is no file to replace, also behind a link.
    ASSERT_EQ(::symlink("/dev/full", Path("full.bmp").c_str()), 0);
    Choose(QPath("full.bmp"));
    window.mnuSaveMap->trigger();
    ASSERT_EQ(ErrorTexts().size(), 2u);
    EXPECT_TRUE(ErrorTexts()[1].contains(QPath("full.bmp") + ": not a regular file"))
        << ErrorTexts()[1].toStdString();

    // Without a limit it is written whole, with the map and its drawings.
    Choose(QPath("old.bmp"));
    window.mnuSaveMap->trigger();
    EXPECT_EQ(ErrorTexts().size(), 2u);
    EXPECT_EQ(QImage(QPath("old.bmp")).convertToFormat(QImage::Format_RGB32),
              window.MapImage->Picture().Composed().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MapFileCommandsTest, SaveMapProposesAnotherNameAndNeverWritesOverTheMapsFiles) {
    WriteMap("area");
    ASSERT_EQ(::symlink(Path("area.bmp").c_str(), Path("link.bmp").c_str()), 0);
    WriteTiles("tiles", 2);
    struct Case {
        const char* map;
        std::vector<const char*> refused;
        const char* proposed;
    };
    const Case cases[] = {
        {"area.bmp", {"area.bmp", "area.dat", "link.bmp", "./area.bmp"}, "area-drawn.bmp"},
        {"area.dat", {"area.bmp"}, "area-drawn.bmp"},
        {"tiles/mapinfo.dat",
         {"tiles/mapinfo.dat", "tiles/1.bmp", "tiles/7.BMP"},
         "mapinfo-drawn.bmp"},
    };
    for (const Case& c : cases) {
        OpenMap(QPath(c.map));
        ASSERT_TRUE(ErrorTexts().empty()) << ErrorTexts()[0].toStdString();
        TMDIChild& window = *frame->MapWindows().back();
        for (const char* name : c.refused) {
            const std::string before = formatfiles::ReadFile(Path(name));
            Choose(QPath(name));
            window.mnuSaveMap->trigger();
            EXPECT_EQ(requests.back().fileName, c.proposed);
            EXPECT_TRUE(formatfiles::ReadFile(Path(name)) == before) << name << " changed";
            ASSERT_EQ(ErrorTexts().size(), 1u) << name;
            EXPECT_TRUE(ErrorTexts()[0].contains("The map is read from this file") ||
                        ErrorTexts()[0].contains("このファイルから地図を読み込んでいます"))
                << ErrorTexts()[0].toStdString();
            sink->clear();
        }
        frametest::CloseWindow(&window);
    }
    EXPECT_FALSE(fs::exists(Path("tiles/7.BMP")));
}

}  // namespace
