/*
 * Looks up an error code's text in a fixed table and hands it to the message sink. An installed
 * error window travels along as the message's present callback, so the sink decides whether it
 * opens.
 */
#include "app/ui/ErrorMessage.h"

#include <QApplication>

#include "app/ui/MessageSink.h"
#include "app/ui/UiText.h"

namespace {

struct ErrorText {
    int code;
    UiText text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERR_CANT_OPEN_PORT, {"ポートをオープンできません", "Can't open port"}},
    {ERR_NO_RESPONSE, {"GPSが応答しません", "No response from GPS"}},
    {ERR_NOT_DATA_FILE, {"Plorixファイルではありません", "Not a Plorix file"}},
    {ERR_DUPLICATED_ID, {"IDが重複しています", "Duplicated ID"}},
    {ERR_CANT_EXPORT,
     {"エクスポートに失敗しました。\nこの形式はサポートされていないかもしれません。",
      "Can't export.\nFile type may not be supported."}},
};

// A function-local static is built on its first use, so the window can be set or read at any point
// of start-up.
ErrorWindow& InstalledWindow() {
    static ErrorWindow window;
    return window;
}

}  // namespace

QString ErrorMessageText(int code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) return TextOf(e.text);
    return {};
}

void ShowErrorMessage(int code) {
    const QString text = ErrorMessageText(code);
    if (text.isEmpty()) return;
    Message message;
    message.text = text;
    message.caption = "Message";  // the message form's caption, in every language
    message.kind = MessageKind::Error;
    message.errorCode = code;
    // The callback keeps its own copies of window and text, so a SetErrorWindow call meanwhile
    // does not affect it.
    if (const ErrorWindow window = InstalledWindow()) {
        message.present = [window, text] {
            QApplication::beep();
            window(text);
            return MessageAnswer::Ok;
        };
    }
    ShowMessage(message);
}

ErrorWindow SetErrorWindow(ErrorWindow window) {
    std::swap(InstalledWindow(), window);
    return window;
}
