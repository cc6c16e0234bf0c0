// The lines of a message in the place that shows it. The place's own wrapping breaks a line as
// late as it can, so a Japanese sentence may leave its last character and full stop alone on a
// line; here every paragraph that does not fit is broken into as few lines as it needs, as even
// in width as they can be. Japanese text breaks between two characters except before a closing
// mark, a small kana or the long-vowel mark and after an opening mark (the rules of kinsoku);
// other text breaks at its spaces.
#pragma once

#include <QString>

class QFontMetrics;

// `text` with a line feed at every chosen break, each line at most `width` pixels wide in
// `metrics`. A paragraph that cannot be broken to fit (one long word) is left as it is.
QString BreakLines(const QString& text, const QFontMetrics& metrics, int width);

// A line may not start with this character (closing marks, small kana, the long-vowel mark).
bool MayNotStartLine(QChar c);
// A line may not end with this character (opening marks).
bool MayNotEndLine(QChar c);
