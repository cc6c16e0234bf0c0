// Places a top-level form so that its centre lies over the centre of `window` on screen,
// whether the window is a top-level one or a map window inside the frame, and then inside the
// available area of that screen (without its panels), so that no part of the form opens off
// the screen. A form larger than the area keeps its top-left corner in the area.
#pragma once

class QWidget;

void CenterOverWindow(QWidget* form, QWidget* window);
