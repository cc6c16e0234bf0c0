// Plorix2: the program entry. The frame comes first (it hosts the control and owns the
// settings), then the forms created with it; the message loop runs until the frame closes.
#include <QApplication>
#include <cstdio>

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

    frmMain = new TfrmMain;
    if (!frmMain->ControlStarted()) {
        Message message;
        message.text = ControlMissingText(frmMain->ControlResult(), BuiltControlLibrary());
        message.caption = "Plorix2";
        message.kind = MessageKind::Error;
        std::fprintf(stderr, "plorix2: %s\n", message.text.toLocal8Bit().constData());
        ShowMessage(message);
        delete frmMain;
        return 1;
    }
    CreateAutoCreatedForms(*frmMain);
    // A termination ends the program as a close does, without asking the windows.
    TerminationSignal termination([] {
        if (frmMain) frmMain->Shutdown();
        QCoreApplication::quit();
    });
    frmMain->show();
    application.exec();
    delete frmMain;  // writes the settings back
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return WinMain(argc, argv);
}
