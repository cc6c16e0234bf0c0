#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/ui/NumericLocale.h"

int main(int argc, char** argv) {
    // Forms are tested on the offscreen platform unless the caller chose another (Xvfb).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RestoreNumericLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
