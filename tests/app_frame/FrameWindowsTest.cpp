// The main frame's form: captions in both languages, tool bar and status bar, map windows and
// their names, the data buttons, the merged menu bar, open map, the start with its control,
// and closing with the settings written back.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <fstream>

#include "FrameFixture.h"
#include "app/altitude/AltView.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/CalMap.h"
#include "app/dialogs/Message.h"
#include "app/dialogs/PreferenceGlue.h"
#include "app/editors/EditRoute.h"
#include "app/editors/EditTrack.h"
#include "app/editors/EditWaypoint.h"
#include "app/frame/FrameCaptions.h"
#include "app/frame/StartUp.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/transfer/ModelID.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/SjisText.h"
#include "platform/Registry.h"
#include "tests/support/FormatFiles.h"
#include "tests/support/form/FileDialogListing.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

using namespace frametest;

namespace {

QStringList MenuBarTitles(TfrmMain& frame) {
    QStringList out;
    for (QAction* a : frame.menuBar()->actions()) out.push_back(a->text());
    return out;
}

// The entries of the Window menu that list open windows: whatever follows the first separator,
// with " *" added to a checked one. The commands above the separator are left out, and a menu
// without a separator gives an empty list.
QStringList WindowMenuEntries(TfrmMain& frame) {
    QStringList out;
    bool listing = false;
    for (QAction* a : frame.mnuWindow->actions()) {
        if (a->isSeparator()) {
            listing = true;
            continue;
        }
        if (listing) out.push_back(a->text() + (a->isChecked() ? " *" : ""));
    }
    return out;
}

// The caption a table entry puts on the frame, whichever kind of component it names.
QString ShownText(TfrmMain& frame, const char* name) {
    // The search stays with the frame's direct children, so an object of the same name inside a
    // map window or another form cannot be picked up instead.
    if (auto* menu = frame.findChild<QMenu*>(name, Qt::FindDirectChildrenOnly))
        return menu->title();
    auto* action = frame.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    if (!action) return "<missing>";
    // Tool bar buttons are compared by their hints. When tool tip and status text differ they are
    // joined with "|", so a table entry for such a button has to hold both parts in that form.
    if (frame.ToolBar2->actions().contains(action)) {
        const QString tip = action->toolTip(), status = action->statusTip();
        return tip == status ? tip : tip + "|" + status;
    }
    // The text after the tab is the shortcut, which is not part of the table's caption: of
    // "name\tCtrl+N" only "name" is compared.
    return action->text().section('\t', 0, 0);
}

// "<name>.bmp" in the folder, a small calibrated map; its path.
QString WriteSmallMap(const formatfiles::TempDir& folder, const std::string& name) {
    const QString path = QString::fromStdString(folder.Path(name + ".bmp"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    EXPECT_TRUE(picture.save(path, "BMP"));
    // The calibration shares the picture's base name and is given the same 40 by 30 size. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone opens the map.
    std::ofstream(folder.Path(name + ".dat"), std::ios::binary)
        << CalibrationText(GeoBounds{139, 36, 140, 35}, 40, 30);
    return path;
}

}  // namespace

TEST_F(FrameTest, CaptionsAndHintsFollowTheLanguage) {
    for (const char* language : {"ja", "en"}) {
        // The language is set before the frame is built and stays in force until the end of the
        // loop pass, after the frame is gone.
        ScopedLanguage chosen(language);
        MakeFrame();
        const bool japanese = std::string(language) == "ja";
        for (const FrameCaption& c : FrameCaptions())
            EXPECT_EQ(ShownText(*frame, c.objectName),
                      QString::fromUtf8(japanese ? c.text.japanese : c.text.english))
                << language << " " << c.objectName;
        EXPECT_EQ(frame->windowTitle(), "Plorix2");
        // A menu item shows the shortcut of its action.
        EXPECT_EQ(frame->mnuFileNewItem->text().section('\t', 1), "Ctrl+N");
        EXPECT_EQ(frame->FileNew1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        SaveScreenshot(frame.get(), QString("frmMain-") + language);
        EXPECT_EQ(FaultText(CaptionFaults(frame.get())), "");
        // Destroying the frame here, not at the next MakeFrame, keeps it from outliving the
        // language it was built with.
        frame.reset();
    }
}

// The system's language decides when nothing overrides it (a child process, as the locale is
// read once per program).
TEST_F(FrameTest, SystemLanguageChoosesTheCaptions) {
    // The variable marks the child process. In the child the test checks the captions and returns;
    // in the parent it is absent and the loop below starts the children. Without the early return
    // each child would start children of its own.
    if (const char* expect = std::getenv("PLORIX_EXPECT_LANGUAGE")) {
        MakeFrame();
        EXPECT_EQ(frame->mnuFile->title(), std::string(expect) == "ja" ? "ファイル(&F)" : "&File");
        EXPECT_EQ(frame->tbDownload->toolTip(),
                  std::string(expect) == "ja" ? "ダウンロード" : "Download");
        return;
    }
    for (const char* lang : {"C", "ja_JP.UTF-8"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // PLORIX_LANGUAGE would override the system's choice, and LC_ALL and LC_MESSAGES take
        // precedence over LANG. With the three removed, LANG alone decides.
        env.remove("PLORIX_LANGUAGE");
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.insert("LANG", lang);
        env.insert("PLORIX_EXPECT_LANGUAGE", std::string(lang) == "C" ? "en" : "ja");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=FrameTest.SystemLanguageChoosesTheCaptions"});
        ASSERT_TRUE(child.waitForFinished(30000));
        // A failed expectation in the child makes its exit code nonzero, so 0 means the captions
        // matched there. The child's output is printed on failure, as its messages would otherwise
        // be lost.
        EXPECT_EQ(child.exitCode(), 0) << lang << "\n"
                                       << child.readAllStandardOutput().toStdString();
    }
}

TEST_F(FrameTest, ToolBarStatusBarAndComponentNames) {
    MakeFrame();
    EXPECT_EQ(frame->objectName(), "frmMain");
    EXPECT_EQ(frame->ToolBar2->height(), 30);
    // Nine buttons and three 8-pixel separators, in order.
    QStringList order;
    for (QAction* a : frame->ToolBar2->actions()) {
        QWidget* w = frame->ToolBar2->widgetForAction(a);
        ASSERT_NE(w, nullptr);
        order.push_back(w->objectName());
        // A separator has a widget and an object name as well, so it takes its place in the order
        // list. Being no QToolButton is what tells it from a button.
        if (!qobject_cast<QToolButton*>(w)) {
            EXPECT_EQ(w->width(), 8) << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(order, QStringList({"tbFileNew", "tbOpenMap", "ToolButton3", "tbOpenZubdata",
                                  "tbSaveAsZubdata", "ToolButton7", "tbDownload", "tbUpload",
                                  "ToolButton2", "tbCascade", "tbArrangeH", "tbArrangeV"}));
    for (QAction* a : {frame->tbFileNew, frame->tbOpenMap, frame->tbOpenZubdata,
                       frame->tbSaveAsZubdata, frame->tbDownload, frame->tbUpload, frame->tbCascade,
                       frame->tbArrangeH, frame->tbArrangeV})
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    EXPECT_EQ(frame->sbPanel0->minimumWidth(), 300);
    // The extent panels are 80 pixels wide at least and show their whole text.
    for (QLabel* panel : {frame->sbPanel1, frame->sbPanel2}) {
        EXPECT_EQ(panel->minimumWidth(), 80);
        // The minimum width alone would allow a longer text to be cut off, so the size hint is
        // measured against the text in the panel's own font.
        EXPECT_GE(panel->sizeHint().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    }
    for (const char* name : {"Timer1", "mdiArea", "sbMain", "ToolBar2", "FileNew1", "FileExit1",
                             "HelpAbout1", "WindowCascade1", "WindowTileHorizontal1",
                             "WindowTileVertical1", "WindowMinimizeAll1", "WindowArrangeAll1"})
        EXPECT_NE(frame->findChild<QObject*>(name), nullptr) << name;
    EXPECT_EQ(frame->Timer1->interval(), 100);
    // The timer is created with its interval but stands still until a replay starts it.
    EXPECT_FALSE(frame->Timer1->isActive());
}

TEST_F(FrameTest, WindowsAreNamedByTheirCountWhenCreated) {
    MakeFrame();
    EXPECT_EQ(Titles(), std::vector<QString>{"NONAME1"});  // opened when the frame is shown
    QTest::mouseClick(frame->ToolBar2->widgetForAction(frame->tbFileNew), Qt::LeftButton);
    EXPECT_EQ(Titles(), (std::vector<QString>{"NONAME1", "NONAME2"}));
    CloseWindow(frame->MapWindows()[0]);
    EXPECT_EQ(Titles(), std::vector<QString>{"NONAME2"});
    // One window open now: the new one is number 2 again.
    QTest::keyClick(frame.get(), Qt::Key_N, Qt::ControlModifier);
    // The number is the count of open windows plus one, not a running number, so duplicates can
    // occur: with NONAME2 alone left open, the next window is 1 + 1 = 2 again. Nothing may rely on
    // these titles being unique.
    EXPECT_EQ(Titles(), (std::vector<QString>{"NONAME2", "NONAME2"}));
}

TEST_F(FrameTest, DataButtonsFollowTheWindows) {
    // The frame stays hidden at first because showing it opens the first map window, which would
    // enable the buttons before the state without windows could be checked.
    MakeFrame(false);
    auto states = [&] {
        return std::vector<bool>{frame->tbOpenZubdata->isEnabled(),
                                 frame->tbSaveAsZubdata->isEnabled(),
                                 frame->tbDownload->isEnabled(), frame->tbUpload->isEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));
    frame->show();
    QApplication::processEvents();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    CloseWindow(frame->MapWindows()[0]);
    ASSERT_TRUE(frame->MapWindows().isEmpty());
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));

    // Open Map enables the two file buttons; Download and Upload follow the new window's menu
    // items, which are enabled.
    const formatfiles::TempDir maps;
    const QString map = WriteSmallMap(maps, "a");
    // Replacing the chooser answers at once with the prepared map, so no dialog opens and the
    // command runs to its end inside the call.
    frame->OpenDialog1 = [map](QWidget*, const OpenFileRequest&) { return map; };
    frame->mnuOpenMapClick();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    frame->FileNew1Execute();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(FrameTest, OpenMapAsksForABitmapAndKeepsItsFolder) {
    MakeFrame();
    pOption->MapPath = "/data/maps/";
    const formatfiles::TempDir maps;
    const QString tokyo = WriteSmallMap(maps, "tokyo");
    std::vector<OpenFileRequest> asked;
    frame->OpenDialog1 = [&](QWidget*, const OpenFileRequest& r) {
        asked.push_back(r);
        // The first request gets an empty name, which the command takes as a cancel; the second
        // gets the map.
        return asked.size() == 1 ? QString() : tokyo;
    };
    frame->mnuOpenMapClick();  // cancelled: nothing changes
    EXPECT_EQ(Titles(), std::vector<QString>{"NONAME1"});
    EXPECT_EQ(pOption->MapPath, "/data/maps/");
    frame->tbOpenMap->trigger();
    ASSERT_EQ(asked.size(), 2u);
    // The second request still proposes the stored folder, which shows that the cancelled one did
    // not change it. Only the chosen map moves the setting, to the folder that holds it.
    EXPECT_EQ(asked[1].folder, "/data/maps/");
    EXPECT_EQ(asked[1].title, "Open Map");
    EXPECT_EQ(asked[1].fileName, "*.dat");
    EXPECT_EQ(asked[1].filter, "MAP file|*.bmp|All files|*.*");
    // The setting holds Shift-JIS bytes, so it is converted before comparing. It keeps the
    // trailing slash that Path("") yields.
    EXPECT_EQ(SjisToQString(pOption->MapPath), QString::fromStdString(maps.Path("")));
    // A window opened from a map is titled with the map's full path instead of a NONAME number.
    EXPECT_EQ(Titles(), (std::vector<QString>{"NONAME1", tokyo}));
}

// Without a chooser of the test's the command shows the program's file dialog, which lists the
// maps' calibration and tile files at first, as the name it proposes asks.
TEST_F(FrameTest, OpenMapListsTheMapFilesItProposes) {
    formatfiles::TempDir dir;
    for (const char* name : {"area.bmp", "area.dat", "mapinfo.dat", "notes.txt"})
        std::ofstream(dir.Path(name)) << "not read here\r\n";
    MakeFrame();
    pOption->MapPath = dir.Path("");
    QStringList listed;
    QString type;
    // The answer is registered before the click because the modal dialog runs its own event loop:
    // the click returns only after the dialog has been closed by this callback.
    AnswerNextModal(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Open Map");
            listed = FilesListedOnceShown(*dialog, {"area.dat", "mapinfo.dat"});
            type = dialog->selectedNameFilter();
            dialog->reject();
        },
        kFileDialogAnswerMs);
    QTest::mouseClick(frame->ToolBar2->widgetForAction(frame->tbOpenMap), Qt::LeftButton);
    // No answer left pending proves that the dialog appeared and the callback ran. Otherwise
    // `listed` and `type` would merely be empty.
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_EQ(listed, QStringList({"area.dat", "mapinfo.dat"}));
    EXPECT_EQ(type, "*.dat");
    EXPECT_EQ(Titles(), std::vector<QString>{"NONAME1"});
}

TEST_F(FrameTest, ActiveWindowMenusMergeIntoTheMenuBar) {
    ScopedLanguage english("en");
    MakeFrame();
    const QStringList merged({"&File", "&Edit", "&View", "&GPS", "&Option", "&Window", "&Help"});
    TMDIChild* first = frame->MapWindows()[0];
    // The map window's File (group 0) replaces the frame's; its Edit, View and GPS (group 1)
    // stand before Option, Window and Help (group 9).
    EXPECT_EQ(MenuBarTitles(*frame), merged);
    // The frame and each map window have a menu titled "&File", so the titles cannot tell whose
    // menu is shown. Comparing the action pointers can.
    EXPECT_EQ(frame->menuBar()->actions()[0], first->mnuFile->menuAction());
    EXPECT_EQ(WindowMenuEntries(*frame), QStringList({"&1 NONAME1 *"}));

    TMDIChild* second = frame->CreateMapWindow("NONAME2");
    EXPECT_EQ(MenuBarTitles(*frame), merged);
    EXPECT_EQ(frame->menuBar()->actions()[0], second->mnuFile->menuAction());
    EXPECT_EQ(frame->menuBar()->actions()[3], second->mnuGPS->menuAction());
    EXPECT_EQ(WindowMenuEntries(*frame), QStringList({"&1 NONAME1", "&2 NONAME2 *"}));

    // The area activates sub-windows, not their contents. The map window's parent is the
    // QMdiSubWindow that wraps it, hence the cast.
    frame->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(frame->menuBar()->actions()[0], first->mnuFile->menuAction());
    EXPECT_EQ(WindowMenuEntries(*frame), QStringList({"&1 NONAME1 *", "&2 NONAME2"}));

    // The Window menu's entry activates its window.
    QAction* entry = frame->mnuWindow->actions().last();
    // The last entry is "&2 NONAME2", while the first window is active, so triggering it has to
    // switch both the active window and the merged menus.
    entry->trigger();
    EXPECT_EQ(frame->ActiveMapWindow(), second);
    EXPECT_EQ(frame->menuBar()->actions()[0], second->mnuFile->menuAction());
    CloseWindow(second);
    CloseWindow(first);
    // Without a map window the frame's own File is back.
    EXPECT_EQ(MenuBarTitles(*frame), QStringList({"&File", "&Option", "&Window", "&Help"}));
    EXPECT_EQ(frame->menuBar()->actions()[0], frame->mnuFile->menuAction());
    EXPECT_TRUE(WindowMenuEntries(*frame).isEmpty());
}

TEST_F(FrameTest, WindowCommandsArrangeTheWindows) {
    MakeFrame();
    frame->resize(800, 600);
    frame->FileNew1Execute();
    QApplication::processEvents();
    auto subs = frame->mdiArea->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // The windows are laid out inside the viewport, not the whole frame, so the expected
    // rectangles are derived from its size after the resize and the pending events have been
    // handled.
    const QSize area = frame->mdiArea->viewport()->size();
    frame->tbArrangeH->trigger();  // one above the other, each as wide as the frame
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(subs[1]->geometry().top(), area.height() / 2);
    frame->tbArrangeV->trigger();  // side by side
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(subs[1]->geometry().left(), area.width() / 2);
    frame->WindowMinimizeAll1->trigger();
    EXPECT_TRUE(subs[0]->isMinimized());
    EXPECT_TRUE(subs[1]->isMinimized());
    frame->WindowArrangeAll1->trigger();
    // QRect's bottom() is top + height - 1, so a window resting on the lower edge ends at
    // area.height() - 1. Likewise right() + 1 is the first free column, where the second icon
    // begins.
    EXPECT_EQ(subs[0]->geometry().bottom(), area.height() - 1);
    EXPECT_EQ(subs[1]->geometry().left(), subs[0]->geometry().right() + 1);
}

TEST_F(FrameTest, TooOldControlWarnsOnce) {
    struct Case {
        int32_t version;
        bool warns;
    };
    // The limit lies between 0x20000 and 0x20001: the first still warns, the second is new enough.
    // Version 0 counts as too old as well.
    for (const Case c :
         {Case{0x20000, true}, Case{0x20001, false}, Case{0x60002, false}, Case{0, true}}) {
        // The sink outlives the frames, so it is emptied on each pass; otherwise the warning of
        // one case would be counted in the next.
        sink->clear();
        MakeFrame(true, c.version);
        ASSERT_TRUE(frame->ControlStarted());
        EXPECT_EQ(frame->Zelnik1.GetVersion(), c.version);
        if (c.warns) {
            ASSERT_EQ(sink->messages().size(), 1u) << c.version;
            EXPECT_EQ(sink->messages()[0].text, "Zelnik.ocx is too old.");
            EXPECT_EQ(sink->messages()[0].caption, "Warning");
            EXPECT_EQ(sink->messages()[0].kind, MessageKind::Warning);
        } else {
            EXPECT_TRUE(sink->messages().empty()) << c.version;
        }
        // The program goes on with the control either way.
        EXPECT_EQ(Titles(), std::vector<QString>{"NONAME1"});
        frame.reset();
    }
}

TEST_F(FrameTest, StartTakesTheStoredModelAndDatum) {
    // The values go into the registry before the frame is made, as the frame reads its settings
    // while starting. Writing them afterwards would leave this start with the defaults.
    ASSERT_TRUE(registry::Update(registry::Hive::CurrentUser, [](registry::HiveImage& hive) {
        hive.WriteDword(VXTOption::kRegistryKey, "GPSModelID", 173);
        hive.WriteString(VXTOption::kRegistryKey, "DatumName", "WGS 84");
    }));
    MakeFrame();
    EXPECT_EQ(pOption->GPSModelID, 173);
    EXPECT_EQ(frame->Zelnik1.GetDatumName(), u"WGS 84");
    frame.reset();
    // pOption lives only as long as the frame. Once the frame is destroyed it is null, so it must
    // not be read between two frames.
    EXPECT_EQ(pOption, nullptr);
    // Unknown datum names select Tokyo.
    ASSERT_TRUE(registry::Update(registry::Hive::CurrentUser, [](registry::HiveImage& hive) {
        hive.WriteString(VXTOption::kRegistryKey, "DatumName", "Atlantis");
    }));
    MakeFrame();
    EXPECT_EQ(frame->Zelnik1.GetDatumName(), u"Tokyo");
}

TEST_F(FrameTest, UnregisteredControlEndsTheStartWithTheWayToRegisterIt) {
    frame = std::make_unique<TfrmMain>();  // by class id; this test's registry is empty
    EXPECT_FALSE(frame->ControlStarted());
    EXPECT_EQ(frame->ControlResult(), com::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(pOption, nullptr);  // nothing started, nothing to write back
    frame->show();
    QApplication::processEvents();
    // Showing the frame opens NONAME1 only when the control has started; here the show leaves it
    // without a window.
    EXPECT_TRUE(frame->MapWindows().isEmpty());
    EXPECT_TRUE(sink->messages().empty());  // the program entry shows the message
    const QString text = ControlMissingText(frame->ControlResult(), "/opt/p/libZelnik.so");
    EXPECT_TRUE(text.contains("not registered")) << text.toStdString();
    EXPECT_TRUE(text.contains("plorix-regsvr /opt/p/libZelnik.so")) << text.toStdString();
    // When the module's path is not known, the text keeps the command and puts the placeholder
    // <path> in its place.
    EXPECT_TRUE(ControlMissingText(com::E_FAIL, "").contains("plorix-regsvr <path>/libZelnik.so"));
}

TEST_F(FrameTest, ClosingAsksEveryWindowAndWritesTheSettings) {
    MakeFrame();
    frame->FileNew1Execute();
    pOption->GPSModelID = 292;
    // A busy window keeps the program open.
    frame->MapWindows()[1]->FBusy = true;
    frame->FileExit1->trigger();
    EXPECT_TRUE(frame->isVisible());
    // One busy window stops the exit for the whole program: the idle first window is still there
    // too, so a refused close loses nothing.
    EXPECT_EQ(frame->MapWindows().size(), 2);
    frame->MapWindows()[1]->FBusy = false;
    frame->close();  // as the window manager's close box does
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->MapWindows().size(), 2);  // destroyed with the frame, after the settings
    frame.reset();
    EXPECT_EQ(pOption, nullptr);
    const std::string hive = ReadFile(registry::HivePath(registry::Hive::CurrentUser));
    // The settings are written as hexadecimal dwords of eight digits: 292 = 256 + 36 = 0x124. The
    // file is read after the frame is gone, when the write is complete.
    EXPECT_NE(hive.find("GPSModelID=dword:00000124"), std::string::npos) << hive;
}

TEST_F(FrameTest, PreferenceOKAppliesToTheSettingsAndCancelDoesNot) {
    MakeFrame();
    // Result 2 stands for Cancel and 1 for OK. The cancelled answer carries usable values on
    // purpose, so that applying them by mistake would show in the settings.
    std::vector<PreferenceAnswer> answers = {{2, "5", "6", 3}, {1, "4", "3", 6}};
    int shown = 0;
    PreferenceDialogRunner previous =
        SetPreferenceDialogRunner([&](QWidget* owner, VXTOption& settings) {
            EXPECT_EQ(owner, frame.get());
            EXPECT_EQ(&settings, &frame->Settings());
            return answers[shown++];
        });
    frame->mnuPreference->trigger();
    EXPECT_EQ(pOption->PenWidth, 1);
    EXPECT_EQ(pOption->CommPort, 1);
    frame->mnuPreference->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(pOption->PenWidth, 4);
    EXPECT_EQ(pOption->RoutePenWidth, 3);
    EXPECT_EQ(pOption->CommPort, 6);
    SetPreferenceDialogRunner(std::move(previous));
}

TEST_F(FrameTest, AboutShowsTheAboutBox) {
    MakeFrame();
    ASSERT_NE(frame->AboutBox, nullptr);
    QWidget* seen = nullptr;
    AnswerNextModal([&](QWidget* modal) {
        seen = modal;
        // Escape closes the box from inside the callback. Without it the trigger below would not
        // return, since the box is modal.
        PressKey(Qt::Key_Escape)(modal);
    });
    frame->HelpAbout1->trigger();
    EXPECT_EQ(seen, frame->AboutBox);
}

// The forms every map window reuses are made once with the frame, are its children, and go
// with it.
TEST_F(FrameTest, TheFormsAreMadeWithTheFrameAndGoWithIt) {
    MakeFrame();
    const MapWindowForms& forms = frame->Forms();
    // A QPointer turns null when its widget is destroyed, so the forms can still be checked after
    // the frame is gone. Plain pointers would dangle, and `forms` itself refers into the frame.
    std::vector<QPointer<QWidget>> made;
    for (QWidget* form : std::initializer_list<QWidget*>{
             frame->AboutBox, frame->frmModelID, frame->frmMessage, forms.editWaypoint,
             forms.editWaypointUTM, forms.editRoute, forms.editTrack, forms.altView, forms.calMap,
             forms.transferControl, forms.transferStatus}) {
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), frame.get()) << form->objectName().toStdString();
        made.emplace_back(form);
    }
    const qsizetype before = frame->MapWindows().size();
    frame->FileNew1Execute();
    frame->FileNew1Execute();
    const QList<TMDIChild*> windows = frame->MapWindows();
    // The two new windows come on top of the one opened when the frame was shown, so the count is
    // compared with the one taken before.
    ASSERT_EQ(windows.size(), before + 2);
    for (TMDIChild* window : windows) EXPECT_EQ(&window->Frame(), frame.get());
    frame.reset();
    for (const QPointer<QWidget>& form : made) EXPECT_TRUE(form.isNull());
}

TEST_F(FrameTest, ReplayAdvancesOncePerWindowAndStopsWhenNoneHasPoints) {
    MakeFrame();
    frame->FileNew1Execute();
    for (TMDIChild* w : frame->MapWindows()) {
        // Each window gets a checkable action of its own, switched on as during a replay and owned
        // by the window, so that the uncheck at the end of the replay can be observed.
        w->mnuViewTrace = new QAction(w);
        w->mnuViewTrace->setCheckable(true);
        w->mnuViewTrace->setChecked(true);
    }
    frame->FTraceIndex = 0;
    frame->Timer1->start();
    // The handler is called directly, so the test does not depend on the 100 ms interval; the
    // timer is started only to see it stopped.
    frame->Timer1Timer();  // windows without a track have nothing to show
    // Both windows were asked, for points 0 and 1, so the index ends at 2 even though neither had
    // a point. Two refusals in one tick end the replay: the timer stops and the trace items are
    // unchecked.
    EXPECT_EQ(frame->FTraceIndex, 2);
    EXPECT_FALSE(frame->Timer1->isActive());
    for (TMDIChild* w : frame->MapWindows()) EXPECT_FALSE(w->mnuViewTrace->isChecked());
}
