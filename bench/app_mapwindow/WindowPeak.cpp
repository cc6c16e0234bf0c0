// The map window's peak memory, as the program's own resident size shows it (VmHWM):
//
//   map-window-peak open [FOLDER]   File > Open of a native file of 1,000,000 points (legs of
//                                   1,000) into a shown window of 1000 x 800 and its first paint;
//                                   prints the rise of the peak above the program with its empty
//                                   window against the file's size. Goal: at most 1.3x.
//   map-window-peak zoom [FOLDER]   an ordinary 4000 x 4000 map with a track and a waypoint on
//                                   it opened in such a window, then Zoom In twice; prints the
//                                   program's peak and what each step answered. Goal: no window
//                                   above 1.5 GB.
//
// The files are written into FOLDER (default: the temporary folder) by a child process, so
// that the writer's memory stays out of the figures.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/ui/FileDialog.h"
#include "app/ui/MessageSink.h"
#include "app/ui/NumericLocale.h"
#include "bench/plorixfile/BigTrack.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/form/TestMapWindowFrame.h"

namespace {

// Runs `write` in a child process; false when it failed.
template <class Write>
bool InChild(Write&& write) {
    const pid_t child = fork();
    if (child == 0) _exit(write() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void Paint(TMDIChild& window) {
    QImage screen(window.scrollArea->viewport()->size(), QImage::Format_RGB32);
    window.scrollArea->viewport()->render(&screen);
}

struct Window {
    OwnMapWindowFrame own;
    TMDIChild window{own.frame};
    Window() {
        window.resize(1000, 800);
        window.show();
        QApplication::processEvents();
        Paint(window);
    }
};

int Open(const std::string& folder) {
    const std::string path = folder + "/map-window-peak-" + std::to_string(getpid()) + ".px2";
    if (!InChild([&] { return bigtrack::Make().SaveFile(path.c_str()) != 0; })) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    std::ifstream probe(path, std::ios::binary | std::ios::ate);
    const double fileKb = static_cast<double>(probe.tellg()) / 1024;
    probe.close();

    Window w;
    ScopedFileDialogAnswerer answer([&](const FileDialogRequest&) {
        return FileDialogAnswer{true, QString::fromStdString(path), 2};
    });
    RestartPeakMemory();
    const long before = ProcessStatusKiB("VmRSS");
    w.window.mnuOpenClick();
    Paint(w.window);
    QApplication::processEvents();
    const long peak = ProcessStatusKiB("VmHWM");
    const long after = ProcessStatusKiB("VmRSS");
    std::remove(path.c_str());
    if (w.window.FData->GetTrackDataCount(0) != bigtrack::kPoints) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    std::printf("file %.0f kB; resident with the empty window %ld kB, peak %ld kB, after %ld kB\n",
                fileKb, before, peak, after);
    std::printf("peak rise %.0f kB = %.3f x the file; held after the open %.3f x the file\n",
                static_cast<double>(peak - before), (peak - before) / fileKb,
                (after - before) / fileKb);
    return 0;
}

int Zoom(const std::string& folder) {
    const std::string base = folder + "/map-window-peak-" + std::to_string(getpid());
    constexpr int kSide = 4000;
    if (!InChild([&] {
            QImage map(kSide, kSide, QImage::Format_RGB888);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide * 3; ++x)
                    map.scanLine(y)[x] = static_cast<uchar>((x / 3 + y) / 16);
            std::ofstream(base + ".dat", std::ios::binary)
                << CalibrationText({135.0, 36.0, 136.0, 35.0}, kSide, kSide);
            return map.save(QString::fromStdString(base + ".bmp"), "BMP");
        })) {
        std::fprintf(stderr, "could not write %s.bmp\n", base.c_str());
        return 1;
    }
    Window w;
    ScopedMessageSink messages([](const Message& m) {
        std::printf("message: %s\n", m.text.toLocal8Bit().replace('\n', ' ').constData());
        return MessageAnswer::Ok;
    });
    // Something on the map, as a window of a day's trip has.
    const int w0 = w.window.FData->AddWaypoint(1);
    w.window.FData->SetWaypoint(w0, "HOME", "", 35.5, 135.5, 0, 0, 0, 18, 3);
    w.window.FData->AddTrack(1);
    for (int i = 0; i < 1000; ++i) {
        TrackData p;
        p.lat = 35.2 + i * 0.0006;
        p.lon = 135.2 + (i % 100) * 0.006;
        p.segment = 1;
        w.window.FData->AddTrackData(0, p);
    }
    w.window.FData->SetTrackSegmentCount(0, 1);
    const long start = ProcessStatusKiB("VmHWM");
    const bool opened =
        w.window.FMap->Open(w.window.MapImage->GetCanvas(), QString::fromStdString(base + ".bmp"));
    w.window.RedrawMap();
    Paint(w.window);
    std::printf("opened %s: level %d, peak %ld kB\n", opened ? "yes" : "no",
                w.window.FMap->ZoomLevel(), ProcessStatusKiB("VmHWM"));
    for (int step = 1; step <= 2; ++step) {
        w.window.mnuVIewZoomInClick();
        Paint(w.window);
        QApplication::processEvents();
        std::printf("zoom in %d: level %d, %d x %d, peak %ld kB\n", step,
                    w.window.FMap->ZoomLevel(), static_cast<int>(w.window.FMap->Width()),
                    static_cast<int>(w.window.FMap->Height()), ProcessStatusKiB("VmHWM"));
    }
    std::remove((base + ".bmp").c_str());
    std::remove((base + ".dat").c_str());
    const long peak = ProcessStatusKiB("VmHWM");
    std::printf("program peak %ld kB (%.2f GB), %ld kB above the empty window\n", peak,
                peak * 1024.0 / 1e9, peak - start);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : P_tmpdir;
    if (mode != "open" && mode != "zoom") {
        std::fprintf(stderr, "usage: map-window-peak open|zoom [FOLDER]\n");
        return 2;
    }
    QApplication application(argc, argv);
    RestoreNumericLocale();
    return mode == "open" ? Open(folder) : Zoom(folder);
}
