#include "app/ui/LineBreaks.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Closing marks, small kana, iteration and long-vowel marks, in full and half width.
const QString kNoStart = QString::fromUtf8(
    "、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〕〉》〙〟’”｠»"
    "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ‐〜～"
    ",.:;?!)]}%"
    "｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ");
// Opening marks.
const QString kNoEnd = QString::fromUtf8("（［｛「『【〔〈《〘〝‘“｟«([{｢");

// Kana, kanji and full-width forms: a line may break on either side of one.
bool IsWide(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

// Whether a line may break before position `k` of `text` (0 < k < size).
bool MayBreakBefore(const QString& text, qsizetype k) {
    const QChar before = text[k - 1], after = text[k];
    if (after.isSpace() || before.isSpace()) return !after.isSpace() && !MayNotStartLine(after);
    if (!IsWide(before) && !IsWide(after)) return false;
    return !MayNotStartLine(after) && !MayNotEndLine(before);
}

struct Best {
    int lines = std::numeric_limits<int>::max();
    int widest = 0;
    qsizetype from = -1;  // where the last line starts
};

// One paragraph into lines, or itself when it fits or cannot be made to fit.
QStringList BreakParagraph(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return {text};
    std::vector<qsizetype> starts{0};
    for (qsizetype k = 1; k < text.size(); ++k)
        if (MayBreakBefore(text, k)) starts.push_back(k);
    const qsizetype n = static_cast<qsizetype>(starts.size());
    auto lineText = [&](qsizetype a, qsizetype b) {
        const qsizetype end = b < n ? starts[b] : text.size();
        return text.mid(starts[a], end - starts[a]).trimmed();
    };
    // best[b]: the fewest lines, then the narrowest widest line, for the text before starts[b]
    // (b == n: the whole paragraph). A line of the best breaking of the whole ends at a best
    // breaking of what comes before it, so the table is filled from the start.
    std::vector<Best> best(static_cast<size_t>(n) + 1);
    best[0] = {0, 0, -1};
    for (qsizetype b = 1; b <= n; ++b) {
        for (qsizetype a = 0; a < b; ++a) {
            if (best[a].lines == std::numeric_limits<int>::max()) continue;
            const int w = metrics.horizontalAdvance(lineText(a, b));
            if (w > width) continue;
            const Best candidate{best[a].lines + 1, std::max(best[a].widest, w), a};
            Best& current = best[static_cast<size_t>(b)];
            // Of equally wide ones, the one whose last line starts latest: the longer lines first.
            if (candidate.lines < current.lines ||
                (candidate.lines == current.lines && candidate.widest <= current.widest))
                current = candidate;
        }
    }
    if (best[static_cast<size_t>(n)].from < 0) return {text};
    QStringList lines;
    for (qsizetype b = n; b > 0; b = best[static_cast<size_t>(b)].from)
        lines.prepend(lineText(best[static_cast<size_t>(b)].from, b));
    return lines;
}

}  // namespace

bool MayNotStartLine(QChar c) {
    return kNoStart.contains(c);
}

bool MayNotEndLine(QChar c) {
    return kNoEnd.contains(c);
}

QString BreakLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList out;
    for (const QString& paragraph : text.split('\n'))
        out << BreakParagraph(paragraph, metrics, width);
    return out.join('\n');
}
