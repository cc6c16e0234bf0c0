// The main frame's captions and hints in both languages, by object name. A hint "short|long"
// gives the tool tip and the status-bar text.
#pragma once

#include <span>

#include "app/ui/Captions.h"

using FrameCaption = Caption;

std::span<const FrameCaption> FrameCaptions();
// The entry of `name`; null when the frame has none.
const FrameCaption* FindFrameCaption(const char* name);
