/*
 * Locates the control's library beside the executable, words the message for a control that could
 * not be created, and turns termination signals into a callback on the event loop. A signal
 * handler may only do async-signal-safe work, so the byte it writes wakes a QSocketNotifier, and
 * the callback runs from there.
 */
#include "app/frame/StartUp.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>

QString BuiltControlLibrary() {
    const QDir here(QCoreApplication::applicationDirPath());
    // Tried in this order from the executable's folder, not the working directory; the first that
    // exists wins.
    for (const char* relative :
         {"../control/libZelnik.so", "control/libZelnik.so", "libZelnik.so"}) {
        const QFileInfo file(here.filePath(relative));
        if (file.exists()) return file.canonicalFilePath();
    }
    return {};
}

QString ControlMissingText(com::HRESULT created, const QString& library) {
    // Any other code is printed unsigned and padded to eight hex digits, so E_FAIL reads
    // 0x80004005.
    const QString why = created == com::REGDB_E_CLASSNOTREG
                            ? QStringLiteral("The receiver control Zelnik is not registered.")
                            : QStringLiteral(
                                  "The receiver control Zelnik could not be created "
                                  "(error 0x%1).")
                                  .arg(uint32_t(created), 8, 16, QChar('0'));
    return why + "\nPlorix2 cannot start without it. Register it once with\n\n    plorix-regsvr " +
           (library.isEmpty() ? QStringLiteral("<path>/libZelnik.so") : library) +
           "\n\nthen start Plorix2 again.";
}

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the drain loop below
    // ends once the pipe is empty.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Signals that arrived together are drained together and give one call.
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (onSignal_) onSignal_();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    for (int s : kSignals) std::signal(s, SIG_DFL);
}
