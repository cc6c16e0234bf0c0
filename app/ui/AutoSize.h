// Captions placed by pixels grow to their text, as the original toolkit's auto-sized labels do:
// the place a form gives a caption was measured in one font, and a desktop may offer a wider one.
#pragma once

class QWidget;

// A label, button or group box whose caption needs more width than it has grows to it; its left
// edge stays (the right edge for a right-aligned label, the centre for a centred one). A caption
// that fits keeps its place.
void GrowToText(QWidget* widget);
