// Tool buttons whose pictures are all but one: of the pixels that either picture paints, fewer
// than a quarter differ in shape or colour. One line per pair, and one per button without a
// picture. Whether two different pictures say the same thing is for a person to see.
#pragma once

#include <QStringList>

class QToolBar;

QStringList LookAlikeButtons(const QToolBar* bar);
