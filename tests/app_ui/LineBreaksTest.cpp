/*
 * Checks where BreakLines puts its line breaks, with widths measured in the same font that it is
 * given. Room is counted in kanji or taken from a piece of the text, so no expected value depends
 * on a pixel count. Japanese text may break between characters, other text at its spaces.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include "app/ui/LineBreaks.h"

namespace {

// The Japanese face the program installs; its kanji are all one width.
QFontMetrics Gothic() {
    QFont font;
    font.setFamilies({"IPAGothic", "IPAPGothic"});
    font.setPixelSize(20);
    return QFontMetrics(font);
}

// The width of n kanji.
int Kanji(int n) {
    // One kanji is repeated n times, which stands for any n kanji because they share one width.
    return Gothic().horizontalAdvance(QString(n, QChar(0x4E00)));
}

QStringList Broken(const char* text, int width) {
    return BreakLines(QString::fromUtf8(text), Gothic(), width).split('\n');
}

TEST(BreakLines, EvenLinesThatKeepTheMarksWithTheirWords) {
    struct Case {
        const char* why;
        const char* text;
        int kanjiWide;
        QStringList lines;
    };
    // Ten kanji in room for seven give 5 and 5, not 7 and 3. With a full stop as the sixth
    // character, an even break would start the second line with it, so the lines become 6 and 4.
    const Case cases[] = {
        {"fits", "一二三四五", 5, {"一二三四五"}},
        {"even halves, not a full line and a rest",
         "一二三四五六七八九十",
         7,
         {"一二三四五", "六七八九十"}},
        {"a full stop stays with its word",
         "一二三四五。六七八九",
         6,
         {"一二三四五。", "六七八九"}},
        {"a small kana stays with its word",
         "一二三四五ゃ六七八九",
         6,
         {"一二三四五ゃ", "六七八九"}},
        {"the long-vowel mark stays with its word",
         "一二三四五ー六七八九",
         6,
         {"一二三四五ー", "六七八九"}},
        {"an opening mark goes with what follows",
         "一二三四五「六七八九",
         5,
         {"一二三四五", "「六七八九"}},
        {"paragraphs keep their own lines", "一二\n三四五六七八", 4, {"一二", "三四五", "六七八"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Broken(c.text, Kanji(c.kanjiWide)), c.lines) << c.why;
}

TEST(BreakLines, TheCantExportMessageBreaksIntoTwoEvenLines) {
    const QString text = QString::fromUtf8("この形式はサポートされていないかもしれません。");
    const int width = Kanji(19);
    const QStringList lines = BreakLines(text, Gothic(), width).split('\n');
    // The message has 23 characters. A first line filled to 19 would leave a rest of about 4, so
    // asking for at least 10 on each line rules that out. Joining the lines shows that no
    // character was lost or added.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString& line : lines) {
        EXPECT_LE(Gothic().horizontalAdvance(line), width);
        EXPECT_GE(line.size(), 10) << line.toStdString();
    }
}

TEST(BreakLines, OtherTextBreaksAtItsSpacesOnly) {
    const QFontMetrics metrics = Gothic();
    const QString text = "File type may not be supported.";
    // The room is exactly the width of the expected first line, so a line that just fits must be
    // accepted.
    const int width = metrics.horizontalAdvance("File type may not");
    const QStringList lines = BreakLines(text, metrics, width).split('\n');
    EXPECT_EQ(lines, QStringList({"File type may not", "be supported."}));
    // One word wider than the place is left whole.
    EXPECT_EQ(BreakLines("Unsupported", metrics, metrics.horizontalAdvance("Unsup")),
              "Unsupported");
    EXPECT_EQ(BreakLines("", metrics, 10), "");
}

}  // namespace
