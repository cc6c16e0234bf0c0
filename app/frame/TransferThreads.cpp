/*
 * Runs one transfer with the receiver on a thread of its own and brings the outcome back to the
 * thread the TransferWorker lives on. Start stores the request and launches Run, which hands the
 * blocking sequence of control calls to RunTransfer. Values for the UI are stored under mutex_,
 * then a queued take... call reads them and runs the matching hook. Only the model question also
 * goes the other way, with the thread waiting on answered_. running_ stays true from Start until
 * takeResult or Stop has joined the thread.
 */
#include "app/frame/TransferThreads.h"

#include "app/host/ZelnikHost.h"
#include "app/mapwindow/MDIChild.h"
#include "platform/LastError.h"

TransferResult RunTransfer(TransferKind kind, const TransferParams& params, TZelnik& zelnik,
                           const std::atomic<bool>& abort,
                           const std::function<void(int32_t)>& storeId,
                           const std::function<int32_t()>& askModel) {
    TransferResult result;
    zelnik.SetCommPort(params.port);
    if (params.baudRate > 0) zelnik.SetBaudRate(params.baudRate);
    int32_t id = -1;
    int32_t version = -1;
    zelnik.ReadProductID(id, version);
    // An id still at -1 means the receiver gave none; the result goes back before success is set
    // and no kind is tried.
    if (id == -1) return result;
    storeId(id);
    // The id was handed to storeId before this check, so it is passed on even when the control
    // rejects it. The answer then decides: negative cancels the transfer, 0 goes on without
    // setting another model, and a positive one is set and stored in place of the first.
    if (!zelnik.SetProductID(id)) {
        const int32_t chosen = askModel();
        if (chosen < 0) return result;
        if (chosen > 0) {
            zelnik.SetProductID(chosen);
            storeId(chosen);
        }
    }
    // Says that the receiver was identified and the kinds may start, not that they succeeded; each
    // kind carries its own answer and error.
    result.success = true;

    const bool download = kind == TransferKind::Download;
    // A Cancel that came before a kind started skips it: each transfer of the control clears
    // the control's own abort request when it starts. A kind that failed on the control's
    // time-out found the receiver silent, and each kind after it would wait out its own.
    bool receiverSilent = false;
    // Runs one kind or records why it did not run. For example, if all three are wanted and tracks
    // ends in the time-out, waypoints and routes are marked skipped without a call to the control.
    // A failure with another error code lets the next kind run.
    auto run = [&](bool wanted, TransferResult::Kind& what, auto&& call) {
        if (!wanted) return;
        if (abort) {
            result.aborted = true;
            return;
        }
        if (receiverSilent) {
            what.skipped = true;
            return;
        }
        what.ran = true;
        what.answer = call();
        what.error = zelnik.GetErrorCode();
        receiverSilent =
            what.answer != 1 && what.error == static_cast<int32_t>(lasterror::kSemTimeout);
    };
    run(params.tracks, result.tracks,
        [&]() -> int32_t { return download ? zelnik.DownloadTrack() : zelnik.UploadTrack(); });
    run(params.waypoints, result.waypoints, [&]() -> int32_t {
        return download ? zelnik.DownloadWaypoint() : zelnik.UploadWaypoint();
    });
    run(params.routes, result.routes,
        [&]() -> int32_t { return download ? zelnik.DownloadRoute() : zelnik.UploadRoute(); });
    // Catches a Cancel that came during the last kind, after which no further check in run would
    // see it.
    if (abort) result.aborted = true;
    return result;
}

TransferWorker::TransferWorker(TZelnik& zelnik, TransferHooks hooks, QObject* parent)
    : QObject(parent), zelnik_(zelnik), hooks_(std::move(hooks)) {}

TransferWorker::~TransferWorker() {
    Stop();
}

bool TransferWorker::Start(TransferKind kind, const TransferParams& params, TMDIChild* window) {
    // Besides keeping transfers single, this ensures the old thread is joined before thread_ is
    // assigned; assigning over a joinable std::thread terminates the program.
    if (running_) return false;
    {
        std::lock_guard lock(mutex_);
        kind_ = kind;
        params_ = params;
        result_ = {};
        finished_ = false;
    }
    window_ = window;
    abort_ = false;
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void TransferWorker::RequestAbort() {
    if (!running_) return;
    // Set before the control is told, so that when the interrupted call returns, run already sees
    // the flag and starts no further kind.
    abort_ = true;
    zelnik_.AbortTransfer();
}

void TransferWorker::Stop() {
    if (!running_) return;
    {
        // Changed under the mutex so that askModel cannot test its condition, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    answered_.notify_all();  // a thread waiting for the model answer gets Cancel
    RequestAbort();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

void TransferWorker::Run() {
    TransferKind kind;
    TransferParams params;
    {
        std::lock_guard lock(mutex_);
        kind = kind_;
        params = params_;
    }
    auto storeId = [this](int32_t id) {
        {
            std::lock_guard lock(mutex_);
            modelID_ = id;
        }
        QMetaObject::invokeMethod(this, "takeModelID", Qt::QueuedConnection);
    };
    // Waits for the answer, or for the program to end: the UI thread may be inside the
    // dialog's own loop when it ends the program, so it cannot wait for this thread there.
    auto askModel = [this]() -> int32_t {
        std::unique_lock lock(mutex_);
        if (stopping_) return -1;
        // Cleared before the question is posted, so an answer left from an earlier question cannot
        // end the wait.
        questionAnswered_ = false;
        lock.unlock();
        QMetaObject::invokeMethod(this, "answerProductModel", Qt::QueuedConnection);
        lock.lock();
        answered_.wait(lock, [this] { return questionAnswered_ || stopping_; });
        return questionAnswered_ ? modelAnswer_ : -1;
    };
    const TransferResult result = RunTransfer(kind, params, zelnik_, abort_, storeId, askModel);
    {
        std::lock_guard lock(mutex_);
        result_ = result;
        finished_ = true;
    }
    // Queued calls to one object arrive in the order posted, so an id from storeId reaches its
    // hook before the result does.
    QMetaObject::invokeMethod(this, "takeResult", Qt::QueuedConnection);
}

void TransferWorker::takeModelID() {
    if (stopping_) return;
    int32_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = modelID_;
    }
    if (hooks_.storeModelID) hooks_.storeModelID(id);
}

void TransferWorker::answerProductModel() {
    if (stopping_) return;
    int32_t answer = -1;
    // The dialog runs a loop of its own, in which the program may end and this object go.
    QPointer<TransferWorker> self(this);
    if (hooks_.askProductModel) answer = hooks_.askProductModel();
    if (!self) return;
    {
        std::lock_guard lock(mutex_);
        modelAnswer_ = answer;
        questionAnswered_ = true;
    }
    answered_.notify_all();
}

void TransferWorker::takeResult() {
    if (!running_ || stopping_) return;
    // Posting this call was the thread's last step, so the join hardly waits.
    if (thread_.joinable()) thread_.join();
    TransferResult result;
    TransferKind kind;
    {
        std::lock_guard lock(mutex_);
        result = result_;
        kind = kind_;
    }
    // The worker is idle again before the hook runs, so the hook may start the next transfer; it
    // works on copies that a new Start does not overwrite.
    running_ = false;
    TMDIChild* window = window_.data();
    window_.clear();
    if (hooks_.finished) hooks_.finished(kind, window, result);
}

void TransferWorker::PostProgress(int32_t received, int32_t total) {
    bool post = false;
    {
        std::lock_guard lock(mutex_);
        received_ = received;
        total_ = total;
        // At most one takeProgress is queued for progress and speed together. If 10, 20 and 30 of
        // 100 are posted before it runs, the hook is called once, with 30.
        post = !progressPending_ && !speedPending_;
        progressPending_ = true;
    }
    if (post) QMetaObject::invokeMethod(this, "takeProgress", Qt::QueuedConnection);
}

void TransferWorker::PostSpeed(int32_t speed) {
    bool post = false;
    {
        std::lock_guard lock(mutex_);
        speed_ = speed;
        post = !progressPending_ && !speedPending_;
        speedPending_ = true;
    }
    if (post) QMetaObject::invokeMethod(this, "takeProgress", Qt::QueuedConnection);
}

void TransferWorker::takeProgress() {
    bool progress = false, speed = false;
    int32_t received = 0, total = 0, newSpeed = 0;
    {
        std::lock_guard lock(mutex_);
        // Swapping with false reads and clears each flag in one step under the lock; a value
        // posted after that queues a new call. The hooks run with the lock released, so posting
        // threads do not wait for them.
        std::swap(progress, progressPending_);
        std::swap(speed, speedPending_);
        received = received_;
        total = total_;
        newSpeed = speed_;
    }
    if (progress && hooks_.progress) hooks_.progress(received, total);
    if (speed && hooks_.speedChanged) hooks_.speedChanged(newSpeed);
}
