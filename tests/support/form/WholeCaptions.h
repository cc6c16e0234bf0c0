// What a person sees as a broken form, found by walking its widgets: a caption wider than its
// place (a label, a button, a check or radio box, a group box's title), a caption outside the
// widget that holds it, two fields or captions on top of each other. Each fault is one line that
// names the widget and the pixels it needs and has.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QWidget;

QStringList CaptionFaults(QWidget* form);

// For a test's message: the faults one a line, or "" when there are none.
inline std::string FaultText(const QStringList& faults) {
    return faults.join('\n').toStdString();
}
