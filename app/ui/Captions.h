// A form's texts in the two languages, kept as a table beside the form.
#pragma once

#include <QString>
#include <span>

#include "app/ui/UiText.h"

class QWidget;

struct Caption {
    const char* objectName;
    UiText text;
};

// Gives each named child of the form its text in the system's language: a group box its title,
// a label or a button its text; a name the form does not have is passed over.
void ApplyCaptions(QWidget* form, std::span<const Caption> captions);
