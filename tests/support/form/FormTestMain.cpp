#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "app/ui/NumericLocale.h"

// Caches that fontconfig and Qt keep until the process ends; never a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Widgets.so\n";
}

int main(int argc, char** argv) {
    // Forms are tested on the offscreen platform unless the caller chose another (Xvfb).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // --plain-fonts: a desktop whose only fonts are DejaVu and IPA Gothic, chosen before the
    // first font is looked up.
#ifdef PLORIX_PLAIN_FONTS_CONF
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plain-fonts") == 0)
            setenv("FONTCONFIG_FILE", PLORIX_PLAIN_FONTS_CONF, 1);
#endif
    QApplication app(argc, argv);
    RestoreNumericLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
