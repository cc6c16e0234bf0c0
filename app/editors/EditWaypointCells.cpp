/*
 * Turns waypoint grid cells into 16-bit numbers and symbol codes, and symbol codes into names to
 * show. Cells hold Shift-JIS while the control speaks UTF-16, so each question to it goes through
 * a conversion. SymbolNamer keeps the answers as long as it lives, so many rows with the same
 * symbol cost one question. Name checks a name through Code before showing it, so both must agree
 * on what a cell means.
 */
#include "app/editors/EditWaypointCells.h"

#include <QString>
#include <QWidget>
#include <charconv>
#include <limits>

#include "app/host/ZelnikHost.h"
#include "app/ui/MessageSink.h"
#include "app/ui/SjisText.h"

namespace {

constexpr int16_t kDefaultSymbol = 18;

std::u16string ToControl(std::string_view sjis) {
    return SjisToQString(sjis).toStdU16String();
}

std::string FromControl(const std::u16string& text) {
    return QStringToSjis(QString::fromStdU16String(text));
}

// The whole cell is a number (blanks around it allowed).
std::optional<int16_t> WholeShort(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text: "12" is a number, but "12abc" is refused here and is
    // then looked up as a symbol name.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    // Checked before the cast, which would turn 40000 into -25536.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(value);
}

}  // namespace

std::optional<int16_t> CellShort(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // std::from_chars takes a minus sign but no plus, so the plus is stepped over here.
    if (i < text.size() && text[i] == '+') ++i;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // The end of the number is not compared with the end of the text: " +12 m" gives 12, while
    // "m12" and an empty cell give nothing.
    if (ec != std::errc()) return std::nullopt;
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(value);
}

SymbolNamer::SymbolNamer(TZelnik* zelnik) : zelnik_(zelnik) {}

bool SymbolNamer::HasTable() {
    // Decided once per object: a control created after the first question goes unnoticed.
    if (!hasTable_)
        hasTable_ = zelnik_ && zelnik_->IsCreated() && zelnik_->GetWaypointSymbolCount() > 0;
    return *hasTable_;
}

std::string SymbolNamer::Name(int code) {
    if (const auto found = names_.find(code); found != names_.end()) return found->second;
    std::string name;
    if (HasTable()) {
        name = FromControl(zelnik_->toWaypointSymbolName(code));
        // The control names a code it does not know after its default symbol; showing that
        // name would store the default in place of the waypoint's own code.
        if (!name.empty() && Code(name) != code) name.clear();
    }
    if (name.empty()) name = std::to_string(code);
    names_.emplace(code, name);
    return name;
}

int16_t SymbolNamer::Code(std::string_view text) {
    // Numbers come before the cache and the table, so the decimal text Name falls back to reads
    // back as the same code even without a table.
    if (const auto number = WholeShort(text)) return *number;
    const std::string key(text);
    if (const auto found = codes_.find(key); found != codes_.end()) return found->second;
    int16_t code = kDefaultSymbol;
    if (HasTable()) {
        const int32_t answer = zelnik_->toWaypointSymbolNo(ToControl(text));
        if (answer >= std::numeric_limits<int16_t>::min() &&
            answer <= std::numeric_limits<int16_t>::max() && answer >= 0)
            code = static_cast<int16_t>(answer);
    }
    // A default given for an unknown name is remembered too.
    codes_.emplace(key, code);
    return code;
}

void ShowEditorWarning(QWidget* form, const QString& text) {
    Message message;
    message.text = text;
    message.caption = form ? form->windowTitle() : QString();
    message.kind = MessageKind::Warning;
    message.parent = form;
    ShowMessage(message);
}
