/*
 * Looks up the bilingual text of an error code and shows it as an error through the message sink.
 * ErrorMessageText searches a fixed table, and ShowErrorMessage wraps the text with the form's
 * caption, the code and a callback that beeps and runs the form. A code outside the table gives an
 * empty text, which ends the call before a form is touched.
 */
#include "app/dialogs/ErrorMessage.h"

#include <QApplication>
#include <QLabel>
#include <optional>

#include "app/dialogs/MessageForm.h"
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

}  // namespace

QString ErrorMessageText(int code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) return TextOf(e.text);
    return {};
}

void ShowErrorMessage(int code) {
    const QString text = ErrorMessageText(code);
    if (text.isEmpty()) return;
    // Without the main frame's form (a test, an early error) one lives for this message only.
    std::optional<TfrmMessage> own;
    TfrmMessage* form = frmMessage;
    if (!form) form = &own.emplace();
    form->stMsg1->setText(text);

    Message message;
    message.text = text;
    message.caption = form->windowTitle();
    message.kind = MessageKind::Error;
    message.errorCode = code;
    // The callback holds a bare pointer that may lead into `own`, so it must not run after this
    // function has returned.
    message.present = [form] {
        QApplication::beep();
        form->exec();
        return MessageAnswer::Ok;
    };
    ShowMessage(message);
}
