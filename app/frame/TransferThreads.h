// The download and upload threads of the main frame. One transfer at a time for the whole
// program: the control has one link, one set of stores and one abort flag.
//
// The thread owns a copy of its parameters. Whatever it needs from the UI thread (storing the
// receiver's model id, asking for a model the control does not know, the completion, progress)
// is posted there; data crosses in members guarded by one mutex, never in the posted call.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "app/transfer/TransferResult.h"

class TMDIChild;
class TZelnik;

enum class TransferKind { Download, Upload };

// The thread's own copy of what to transfer; the window stays on the UI thread.
struct TransferParams {
    int16_t port = 1;  // 0 USB, 1..8 COM1..COM8
    // The control's line speed for the transfer; 0 keeps the one it has. Live positions run
    // at 4800 baud, the receiver's link at 9600.
    int32_t baudRate = 0;
    bool tracks = false;
    bool waypoints = false;
    bool routes = false;
};

// What the thread asks of the UI thread. Every hook runs on the UI thread.
struct TransferHooks {
    // The identified receiver's product id, to be kept as the program's model id.
    std::function<void(int32_t id)> storeModelID;
    // The model chosen for a receiver the control does not know; -1 for Cancel. The thread
    // waits for it.
    std::function<int32_t()> askProductModel;
    // The transfer has ended and its thread is joined; `window` is null when it was closed.
    std::function<void(TransferKind, TMDIChild* window, const TransferResult&)> finished;
    // Progress events of the control, as they arrived on the thread.
    std::function<void(int32_t received, int32_t total)> progress;
    std::function<void(int32_t speed)> speedChanged;
};

// The body of one transfer thread, on that thread. `abort` is read between kinds.
TransferResult RunTransfer(TransferKind kind, const TransferParams& params, TZelnik& zelnik,
                           const std::atomic<bool>& abort,
                           const std::function<void(int32_t)>& storeId,
                           const std::function<int32_t()>& askModel);

class TransferWorker : public QObject {
    Q_OBJECT

  public:
    TransferWorker(TZelnik& zelnik, TransferHooks hooks, QObject* parent = nullptr);
    // Stop().
    ~TransferWorker() override;

    // Starts the thread; false (and nothing started) while a transfer runs. UI thread.
    bool Start(TransferKind kind, const TransferParams& params, TMDIChild* window);
    // From Start until the completion has run. UI thread.
    bool Running() const { return running_; }
    // Cancel: the running transfer inside the control ends, the kinds still to come are skipped.
    void RequestAbort();
    // Ends a running transfer for good (the program closes): aborts it, answers its model
    // question with Cancel (an open model dialog stays until its own loop ends), and joins the
    // thread; no completion runs. Safe from inside the model dialog's loop.
    void Stop();

    // The control's progress events; any thread.
    void PostProgress(int32_t received, int32_t total);
    void PostSpeed(int32_t speed);

  private:
    Q_INVOKABLE void takeModelID();
    Q_INVOKABLE void answerProductModel();
    Q_INVOKABLE void takeResult();
    Q_INVOKABLE void takeProgress();
    void Run();

    TZelnik& zelnik_;
    TransferHooks hooks_;
    std::thread thread_;
    bool running_ = false;  // UI thread only
    QPointer<TMDIChild> window_;
    std::atomic<bool> abort_{false};
    std::atomic<bool> stopping_{false};

    // Shared with the thread.
    std::mutex mutex_;
    TransferKind kind_ = TransferKind::Download;
    TransferParams params_;
    TransferResult result_;
    bool finished_ = false;
    int32_t modelID_ = 0;
    int32_t modelAnswer_ = -1;
    bool questionAnswered_ = false;
    std::condition_variable answered_;
    bool progressPending_ = false;
    int32_t received_ = 0;
    int32_t total_ = 0;
    bool speedPending_ = false;
    int32_t speed_ = 0;
};
