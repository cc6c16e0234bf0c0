// Tool buttons whose pictures a person can hardly tell apart: of the pixels that either picture
// paints, fewer than a quarter differ. One line per pair, and one per button without a picture.
#pragma once

#include <QStringList>

class QToolBar;

QStringList LookAlikeButtons(const QToolBar* bar);
