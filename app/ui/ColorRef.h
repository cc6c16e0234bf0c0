// Colours as the data and the settings keep them: 0x00BBGGRR, red in the lowest byte. A high
// byte of 0x80 names a system colour by its index (0x8000000F, the button face). These two
// functions are the only place where such a value meets a QColor.
#pragma once

#include <QColor>
#include <cstdint>

QColor ColorFromRef(uint32_t ref);
// A QColor as 0x00BBGGRR (alpha dropped).
uint32_t RefFromColor(const QColor& color);
