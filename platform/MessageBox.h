// Stand-in for the Win32 message box without owner window (OK button only). The control shows
// its few internal failures this way; there is no desktop to show them on, so the default
// handler writes one line to stderr. A host (or a test) can install its own handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace msgbox {

enum class Icon { Stop, Warning, Information };

struct Message {
    std::string text;
    std::string caption;
    Icon icon = Icon::Stop;
};

using Handler = std::function<void(const Message&)>;

// Shows `text` under `caption`; returns when the handler has returned (the box was "closed").
void Show(std::string_view text, std::string_view caption, Icon icon = Icon::Stop);

// Installs `handler` (an empty one restores the stderr default) and returns the previous one.
Handler SetHandler(Handler handler);

// Installs a handler for its lifetime and puts the previous one back afterwards.
class ScopedHandler {
  public:
    explicit ScopedHandler(Handler handler) : previous_(SetHandler(std::move(handler))) {}
    ~ScopedHandler() { SetHandler(std::move(previous_)); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

  private:
    Handler previous_;
};

}  // namespace msgbox
