// Peak memory of opening one map through the program's Open Map: the main frame with the control,
// the file dialog answered with the path, then the windows that stand and every message.
//
//   map-open-peak make FOLDER   writes the crafted maps there (see tests/support/CraftedMaps.h):
//                               header.bmp, rle8.bmp, truncated.bmp, tiles/mapinfo.dat with
//                               three tiles of header only, big-tiles/mapinfo.dat with two whole
//                               tiles larger than it says
//   map-open-peak PATH          opens PATH, then draws a waypoint on each window as a window
//                               with data does; prints the windows, the messages and VmHWM
//
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/app_mapwindow/map-open-peak PATH
// (or under /usr/bin/time -v for "Maximum resident set size").
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommonLib/PlorixFile.h"
#include "app/frame/MainFrame.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/ui/MessageSink.h"
#include "app/ui/NumericLocale.h"
#include "control/com/ZelnikCtrl.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/CraftedMaps.h"
#include "tests/support/ProcessMemory.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return out.good();
}

int Make(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "tiles");
    std::filesystem::create_directories(folder / "big-tiles");
    bool ok = Write(folder / "header.bmp", crafted::HeaderOnlyBitmap()) &&
              Write(folder / "rle8.bmp", crafted::EndedEarlyRle8()) &&
              Write(folder / "truncated.bmp", crafted::TruncatedBitmap()) &&
              Write(folder / "tiles/mapinfo.dat", crafted::MapInfo(3, 1, 9408, 9408)) &&
              Write(folder / "big-tiles/mapinfo.dat", crafted::MapInfo(2, 1, 100, 100));
    for (const char* name : {"header", "rle8", "truncated"})
        ok = ok && Write(folder / (std::string(name) + ".dat"),
                         ";\r\nido_top = 36\r\nkei_left = 139\r\nido_bottom = 35\r\n"
                         "kei_right = 140\r\n");
    for (int n = 0; n < 3; ++n)
        ok = ok && Write(folder / "tiles" / (std::to_string(n) + ".bmp"),
                         crafted::HeaderOnlyBitmap(9408, 9408));
    for (int n = 0; n < 2; ++n)
        ok = ok && Write(folder / "big-tiles" / (std::to_string(n) + ".bmp"),
                         crafted::WholeRle8(12000, 12000));
    return ok ? 0 : 1;
}

long PeakKiB() {
    return ProcessStatusKiB("VmHWM");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "make") == 0) return Make(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: map-open-peak make FOLDER | map-open-peak PATH\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TempConfig config;
    QApplication app(argc, argv);
    RestoreNumericLocale();
    ScopedMessageSink messages([](const Message& m) {
        std::printf("message: %s\n", m.text.toUtf8().replace('\n', " | ").constData());
        return MessageAnswer::Ok;
    });
    int windows = 0;
    {
        CZelnikCtrl* control = CZelnikCtrl::Create(CZelnikCtrl::CreateData);
        TfrmMain frame(control);
        control->Release();
        frmMain = &frame;
        frame.show();
        QApplication::processEvents();
        const long before = PeakKiB();
        const QString path = QString::fromLocal8Bit(argv[1]);
        frame.OpenDialog1 = [&](QWidget*, const OpenFileRequest&) { return path; };
        frame.mnuOpenMapClick();
        QApplication::processEvents();
        windows = static_cast<int>(frame.MapWindows().size());
        for (TMDIChild* w : frame.MapWindows()) {
            double west, north, east, south;
            w->FMap->GetBounds(west, north, east, south);
            w->FData->AddWaypoint(1);
            w->FData->SetWaypoint(0, "HOME", "", (north + south) / 2, (west + east) / 2, 0, 0, 0,
                                  18, 3);
            w->RedrawMap();
            QApplication::processEvents();
            std::printf("window: %s, picture %d x %d\n", w->windowTitle().toUtf8().constData(),
                        w->MapImage ? w->FMap->BasePicture().width() : 0,
                        w->MapImage ? w->FMap->BasePicture().height() : 0);
        }
        std::printf("VmHWM before Open Map: %ld KiB, after: %ld KiB\n", before, PeakKiB());
    }
    frmMain = nullptr;
    return windows > 1 ? 0 : 1;
}
