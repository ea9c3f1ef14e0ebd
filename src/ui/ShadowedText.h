#pragma once
// Labels on coloured buttons and ribbons are drawn twice: a dark "Shadow" text under the white
// "Label", both children of one object. Setting one by code must set both.
#include <string>

#include "engine/ui/text.h"

namespace brelm {

void SetShadowedText(engine::Text* label, const std::string& text);
// Sets a text set by code, with the right-to-left shaping of the language for an RTLText.
void SetLabelText(engine::Text* label, const std::string& text);

}  // namespace brelm
