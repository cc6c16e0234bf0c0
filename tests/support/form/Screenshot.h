// Saves a picture of a window as <name>.png into $PLORIX_SCREENSHOT_DIR when it is set, so that
// a person can look at the forms a test drives; does nothing otherwise.
#pragma once

#include <QDir>
#include <QWidget>
#include <cstdlib>

inline void SaveScreenshot(QWidget* window, const QString& name) {
    const char* dir = std::getenv("PLORIX_SCREENSHOT_DIR");
    if (!dir || !*dir || !window) return;
    QDir().mkpath(dir);
    window->grab().save(QDir(dir).filePath(name + ".png"));
}
