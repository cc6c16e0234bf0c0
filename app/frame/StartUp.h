// The program's start around the frame: the message when the control cannot be created, and a
// clean end on a termination signal.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "platform/ComTypes.h"

class QSocketNotifier;

// The library file of the control in this build, for the message below; empty when not found.
QString BuiltControlLibrary();
// Why the program cannot start without its control, and the command that registers it.
QString ControlMissingText(com::HRESULT created, const QString& library);

// Runs `onSignal` on the UI thread after SIGTERM, SIGINT or SIGHUP; the signal handler itself
// only writes one byte to a pipe. The default handlers are back after destruction.
class TerminationSignal : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignal(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignal() override;

  private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
