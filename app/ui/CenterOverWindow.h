// Places a top-level form so that its centre lies over the centre of `window` on screen,
// whether the window is a top-level one or a map window inside the frame.
#pragma once

class QWidget;

void CenterOverWindow(QWidget* form, QWidget* window);
