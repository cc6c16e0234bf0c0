// The pictures of the waypoint editor's tool buttons, drawn at start.
#pragma once

#include <QIcon>
#include <QList>

// Eight 16 x 16 pictures by image index: 1 apply, 2 discard, 3 delete, 4 add, 5 copy, 6 paste,
// 7 select all (0 is blank).
QList<QIcon> EditWaypointImages();
