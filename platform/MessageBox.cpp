/*
 * Passes messages to one process-wide handler, or to stderr when none is installed. Show and
 * SetHandler share that handler under a mutex.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace msgbox {

namespace {

// One handler for the process, as there is one desktop; any thread may show a box.
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}

const char* IconWord(Icon icon) {
    switch (icon) {
        case Icon::Stop:
            return "error";
        case Icon::Warning:
            return "warning";
        case Icon::Information:
            return "note";
    }
    return "error";
}

}  // namespace

void Show(std::string_view text, std::string_view caption, Icon icon) {
    Message message{std::string(text), std::string(caption), icon};
    // The handler is copied under the lock and called after it is released, so it may itself call
    // Show or SetHandler without deadlock. A replaced handler can therefore still be running after
    // SetHandler returns.
    Handler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = CurrentHandler();
    }
    if (handler) {
        handler(message);
        return;
    }
    std::fprintf(stderr, "%s: %s: %s\n", message.caption.c_str(), IconWord(icon),
                 message.text.c_str());
}

Handler SetHandler(Handler handler) {
    std::lock_guard lock(HandlerMutex());
    // Taking the old handler and storing the new one happen under one lock, so no replacement is
    // lost.
    Handler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace msgbox
