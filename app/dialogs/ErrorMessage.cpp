/*
 * Turns an error code into a text in one of two languages and puts it before the user.
 * ShowErrorMessage looks the text up, writes it into the label of the red form and hands
 * ShowMessage a Message holding the same text, the code and a callback that beeps and runs the
 * form.
 */
#include "app/dialogs/ErrorMessage.h"

#include <QApplication>
#include <QLabel>
#include <optional>

#include "app/dialogs/MessageForm.h"
#include "app/ui/Language.h"
#include "app/ui/MessageSink.h"

namespace {

struct ErrorText {
    int code;
    const char16_t* english;
    const char16_t* japanese;
};

const ErrorText kErrorTexts[] = {
    {ERR_CANT_OPEN_PORT, u"Can't open port", u"ポートをオープンできません"},
    {ERR_NO_RESPONSE, u"No response from GPS", u"GPSが応答しません"},
    {ERR_NOT_DATA_FILE, u"Not a Plorix file", u"Plorixファイルではありません"},
    {ERR_DUPLICATED_ID, u"Duplicated ID", u"IDが重複しています"},
    {ERR_CANT_EXPORT, u"Can't export.\nFile type may not be supported.",
     u"エクスポートに失敗しました。\nこの形式はサポートされていないかもしれません。"},
};

}  // namespace

QString ErrorMessageText(int code, bool japanese) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) return QString::fromUtf16(japanese ? e.japanese : e.english);
    return {};
}

void ShowErrorMessage(int code) {
    const QString text = ErrorMessageText(code, IsJapaneseSystem());
    if (text.isEmpty()) return;
    // Without the main frame's form (a test, an early error) one lives for this message only.
    std::optional<TfrmMessage> own;
    TfrmMessage* form = frmMessage;
    // The callback below keeps a bare pointer to the form, so it has to run before this function
    // returns: a form held in `own` is destroyed here.
    if (!form) form = &own.emplace();
    form->stMsg1->setText(text);

    Message message;
    message.text = text;
    message.caption = form->windowTitle();
    message.kind = MessageKind::Error;
    message.errorCode = code;
    message.present = [form] {
        QApplication::beep();
        form->exec();
        return MessageAnswer::Ok;
    };
    ShowMessage(message);
}
