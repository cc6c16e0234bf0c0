#include "app/resources/Pictures.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitPicturesOnce() {
    Q_INIT_RESOURCE(pictures);
}

void InitPictureResources() {
    static const bool done = (InitPicturesOnce(), true);
    (void)done;
}
