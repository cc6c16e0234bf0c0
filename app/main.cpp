// Plorix2: the program entry. The frame comes first (it hosts the control and owns the
// settings), then the forms created with it; the message loop runs until the frame closes.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <memory>

#include "app/frame/MainFrame.h"
#include "app/frame/StartUp.h"
#include "app/ui/MessageSink.h"
#include "app/ui/NumericLocale.h"

namespace {

int WinMain(int argc, char** argv) {
    QApplication application(argc, argv);
    RestoreNumericLocale();
    QApplication::setApplicationName("Plorix2");
    QApplication::setApplicationDisplayName("Plorix2");

    QApplication::setWindowIcon(QIcon(":/resources/PLORIX_ICON.bmp"));

    // A termination ends the program as a close does, without asking the windows. It is taken
    // from before the frame is made, so that one during the start (long with a large settings
    // file) still ends with the settings written. exit() rather than quit(): it also ends a
    // message shown during the start, where quit() does nothing.
    bool terminated = false;
    TerminationSignal termination([&terminated] {
        terminated = true;
        if (frmMain) frmMain->Shutdown();
        QCoreApplication::exit(0);
    });

    auto frame = std::make_unique<TfrmMain>();
    frmMain = frame.get();
    if (!frame->ControlStarted()) {
        Message message;
        message.text = ControlMissingText(frame->ControlResult(), BuiltControlLibrary());
        message.caption = "Plorix2";
        message.kind = MessageKind::Error;
        std::fprintf(stderr, "plorix2: %s\n", message.text.toLocal8Bit().constData());
        ShowMessage(message);
        return 1;
    }
    if (!terminated) {
        frame->show();
        application.exec();
    }
    frame.reset();  // writes the settings back
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return WinMain(argc, argv);
}
