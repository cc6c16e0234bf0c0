/*
 * Checks the conversion between Shift-JIS bytes and QString, and the clipboard functions that rest
 * on the same two encodings. The clipboard holds Unicode for other programs, while the program's
 * own side reads and writes Shift-JIS bytes.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "app/ui/ClipboardText.h"
#include "app/ui/SjisText.h"

namespace {

TEST(SjisText, ConvertsBothWays) {
    struct Case {
        const char* sjis;
        const char* utf8;
    };
    // The degree sign's literal is split after \x8B because the digits 41 would otherwise be read
    // as part of the hex escape.
    const Case cases[] = {
        {"", ""},
        {"WPT1", "WPT1"},
        {"\x93\x8c\x8b\x9e", "東京"},
        {"\xb1\xb2", "ｱｲ"},  // half-width katakana are single bytes
        {"A\tB\n", "A\tB\n"},
        {"C:\\dir~1", "C:\\dir~1"},  // backslash and tilde are the ASCII ones
        {"35\x81\x8B"
         "41'",
         "35°41'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SjisToQString(c.sjis), QString::fromUtf8(c.utf8)) << c.utf8;
        EXPECT_EQ(QStringToSjis(QString::fromUtf8(c.utf8)), c.sjis) << c.utf8;
    }
}

TEST(SjisText, WhatHasNoCounterpartIsReplacedNotLost) {
    // 0x82 is a lead byte with nothing after it, so it becomes U+FFFD. In the other direction the
    // euro sign becomes a question mark.
    EXPECT_EQ(SjisToQString("A\x82"), QString::fromUtf8("A\uFFFD"));
    EXPECT_EQ(QStringToSjis(QString::fromUtf8("a€b")), "a?b");
}

TEST(ClipboardText, TheDesktopSeesUnicodeTheProgramSeesShiftJis) {
    SetClipboardText("WPT1\t\x93\x8c\x8b\x9e\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("WPT1\t東京\n"));

    // Text set from outside must arrive as bytes with its line ending intact.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("富士山,35.5\r\n"));
    EXPECT_EQ(ClipboardText(), "\x95\x78\x8e\x6d\x8e\x52,35.5\r\n");
}

TEST(ClipboardText, NoTextReadsEmpty) {
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(ClipboardText(), "");
}

}  // namespace
