// One start to the first drawn main window, as a process of its own: `first-paint frame` starts
// as the program does (the settings, the control created by class id, the first map window),
// `first-paint qt` shows a minimal main window with a menu, a tool bar and a status bar. Each
// paints once, writes one byte to its standard output and leaves at once.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <cstring>
#include <memory>

#include "app/frame/MainFrame.h"
#include "app/ui/NumericLocale.h"

namespace {

[[noreturn]] void PaintAndLeave(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) _exit(2);
    window.repaint();
    QApplication::processEvents();
    if (write(STDOUT_FILENO, "p", 1) != 1) _exit(3);
    _exit(0);  // the start is what is timed, not the end
}

}  // namespace

int main(int argc, char** argv) {
    const bool frame = argc > 1 && std::strcmp(argv[1], "frame") == 0;
    QApplication application(argc, argv);
    if (!frame) {
        QMainWindow window;
        window.menuBar()->addMenu("File")->addAction("Exit");
        window.addToolBar("Tools")->addAction("New");
        window.setCentralWidget(new QLabel("Map"));
        window.statusBar()->showMessage("Ready");
        window.resize(640, 480);
        PaintAndLeave(window);
    }
    RestoreNumericLocale();
    auto main = std::make_unique<TfrmMain>();
    frmMain = main.get();
    if (!main->ControlStarted()) _exit(4);
    PaintAndLeave(*main);
}
