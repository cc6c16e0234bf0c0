// A message sink for tests: it keeps every message and answers at once, with the queued answers
// first and then with `otherwise`. Installed for its lifetime.
#pragma once

#include <deque>
#include <vector>

#include "app/ui/MessageSink.h"

class RecordingMessageSink {
  public:
    explicit RecordingMessageSink(MessageAnswer otherwise = MessageAnswer::Ok)
        : otherwise_(otherwise), scope_([this](const Message& m) { return Record(m); }) {}

    void Queue(MessageAnswer answer) { answers_.push_back(answer); }
    const std::vector<Message>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

  private:
    MessageAnswer Record(const Message& message) {
        messages_.push_back(message);
        if (answers_.empty()) return otherwise_;
        const MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    MessageAnswer otherwise_;
    std::deque<MessageAnswer> answers_;
    std::vector<Message> messages_;
    ScopedMessageSink scope_;  // last: removed first, before the members it calls
};
