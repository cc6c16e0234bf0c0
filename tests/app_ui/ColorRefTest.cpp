/*
 * Checks the conversion between colour numbers and QColor in both directions, and that two numbers
 * with the top bit set give colours of the application's palette.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "app/ui/ColorRef.h"

TEST(ColorRef, RedIsInTheLowestByte) {
    struct Case {
        uint32_t ref;
        QColor color;
    };
    // In 0x123456 the lowest byte is 0x56, so red is 0x56, green 0x34 and blue 0x12.
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {0x008080, QColor(128, 128, 0)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromRef(c.ref), c.color) << std::hex << c.ref;
        EXPECT_EQ(RefFromColor(c.color), c.ref) << std::hex << c.ref;
    }
}

TEST(ColorRef, SystemColoursComeFromThePalette) {
    EXPECT_EQ(ColorFromRef(0x8000000F), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ColorFromRef(0x80000005), QApplication::palette().color(QPalette::Base));
}
