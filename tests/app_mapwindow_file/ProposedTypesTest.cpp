// The file dialog windows of the map window's commands as a user sees them: a command that
// proposes a pattern ("*.zub;*px2", "*.pot;*.mps", "*.dat") lists the files it matches at first,
// whatever the types of its list are called, and a file chosen there is read as its type.
#include <QFileDialog>
#include <filesystem>
#include <functional>

#include "tests/app_mapwindow_file/FileCommandTest.h"
#include "tests/support/form/FileDialogListing.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"

namespace {

using formatfiles::ReadFile;
using formatfiles::WriteFile;

class ProposedTypesTest : public FileCommandTest {
  protected:
    // A folder of every kind of file the commands ask for, and some they do not.
    void SetUp() override {
        FileCommandTest::SetUp();
        PlorixFile sample;
        FillSample(sample);
        ASSERT_EQ(sample.SaveFile(Path("trip.px2").c_str()), 1);
        ASSERT_EQ(sample.SaveFile(Path("old.zub").c_str()), 1);
        ASSERT_EQ(sample.ExportPot(Path("track.pot").c_str(), 1, "WGS 84", "", 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(sample.ExportPot(Path("route.pot").c_str(), 3, "WGS 84", "", 0, 0, 0, 0, 0), 1);
        const int32_t pens[8] = {};
        sample.ExportMapServer(Path("route.mps").c_str(), true, false, false, true, pens, 8, 1);
        for (const char* other : {"notes.txt", "area.bmp", "area.dat", "mapinfo.dat"})
            WriteFile(Path(other), "not read here\r\n");
        const std::string folder = Path("");
        options_->PlorixDataPath = options_->ImportDataPath = options_->ExportDataPath = folder;
        options_->MapPath = folder;
    }

    // What the next file dialog window showed: its files once those expected are listed, and
    // the type shown; then it chooses `name` as a user types it, or is cancelled without one.
    struct Shown {
        QStringList files;
        QString type;
    };
    void AnswerDialog(Shown& shown, const QStringList& expected, const QString& name,
                      const QString& screenshot = {}) {
        AnswerNextModal(
            [&shown, expected, name, screenshot](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                shown.files = FilesListedOnceShown(*dialog, expected);
                shown.type = dialog->selectedNameFilter();
                if (!screenshot.isEmpty()) SaveScreenshot(dialog, screenshot);
                if (name.isEmpty())
                    dialog->reject();
                else
                    ChooseName(*dialog, name);
            },
            kFileDialogAnswerMs);
    }

    // The dialogs are the program's own windows here.
    ScopedFileDialogAnswerer windows_{FileDialogAnswerer{}};
};

// Each command with a proposed pattern, on a fresh window each time: what its dialog lists at
// first, and what choosing a listed file does.
TEST_F(ProposedTypesTest, APatternProposedListsWhatItMatchesAtFirst) {
    struct Case {
        const char* label;
        std::function<void(TMDIChild&)> before;  // the state an earlier use left, if any
        QAction* TMDIChild::*item;
        QStringList listed;
        QString type;
        QString choose;
        std::function<void(TMDIChild&)> check;
    };
    // An export of PCX5 files leaves its type in the dialog it shares with Save As.
    auto exportPcx5 = [&](TMDIChild& w) {
        AnswerNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectNameFilter("PCX5 file (*.trk)");
            ChooseName(*dialog, "day");
        });
        FillSample(*w.FData);
        w.mnuExportTrack->trigger();
        ASSERT_EQ(w.SaveDialog1.FilterIndex, 2);
        ASSERT_FALSE(ReadFile(Path("day.trk")).empty());
    };
    const Case cases[] = {
        {"Open: the program's own files of both kinds",
         nullptr,
         &TMDIChild::mnuOpen,
         {"old.zub", "trip.px2"},
         "*.zub *px2",
         "trip.px2",
         [&](TMDIChild& w) {
             EXPECT_EQ(w.FData->trackCount, 1);
             EXPECT_EQ(w.windowTitle(), QPath("trip.px2"));
         }},
        {"Save As after an export of another type: the program's current files",
         exportPcx5,
         &TMDIChild::mnuSaveAs,
         {"trip.px2"},
         "Plorix2 file (*.px2)",
         "copy",
         [&](TMDIChild& w) {
             EXPECT_EQ(ReadFile(Path("copy.px2")), Bytes(*w.FData));
             std::filesystem::remove(Path("copy.px2"));
             std::filesystem::remove(Path("day.trk"));
         }},
        {"Import Route: POT files and MapServer scripts; a script is read as one",
         nullptr,
         &TMDIChild::mnuImportRoute,
         {"route.mps", "route.pot", "track.pot"},
         "*.pot *.mps",
         "route.mps",
         [&](TMDIChild& w) {
             EXPECT_EQ(w.FData->routeCount, 2);
             EXPECT_TRUE(messages_.messages().empty());
             EXPECT_EQ(w.OpenDialog1.FilterIndex, 2);
         }},
        {"Import Track after a MapServer import: POT files under their own type",
         [](TMDIChild& w) { w.OpenDialog1.FilterIndex = 2; },
         &TMDIChild::mnuImportTrack,
         {"route.pot", "track.pot"},
         "POT file (*.pot)",
         "track.pot",
         [&](TMDIChild& w) {
             EXPECT_EQ(w.FData->trackCount, 1);
             EXPECT_EQ(w.OpenDialog1.FilterIndex, 1);
         }},
        {"Reopen Map: the maps' calibration and tile files",
         nullptr,
         &TMDIChild::mnuReopenMap,
         {"area.dat", "mapinfo.dat"},
         "*.dat",
         "",
         nullptr},
        {"Save Map: bitmaps",
         nullptr,
         &TMDIChild::mnuSaveMap,
         {"area.bmp"},
         "Bitmap file (*.bmp)",
         "",
         nullptr},
    };
    for (const char* language : {"ja", "en"}) {
        ScopedLanguage scoped(language);
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + ", " + language);
            messages_.clear();
            TMDIChild w(*frame_);
            w.SaveDialog1.InitialDir = QPath("");  // as a save before left it
            if (c.before) c.before(w);
            Shown shown;
            AnswerDialog(shown, c.listed, c.choose,
                         QString("FileDialog-proposed-%1-%2").arg(++n).arg(language));
            (w.*c.item)->trigger();
            EXPECT_EQ(PendingModalAnswers(), 0);
            EXPECT_EQ(shown.files, c.listed);
            EXPECT_EQ(shown.type, c.type);
            if (c.check) c.check(w);
        }
    }
}

}  // namespace
