#pragma once
// Rows whose pieces follow the reading order, such as a word and its trailing dots: the template
// lays them out left to right, and a right-to-left language gets the mirror image.
#include "engine/core/core.h"

namespace brelm {

// Mirrors `row` in place for right-to-left reading: every descendant's horizontal anchors, pivot
// and offset, and every text's left or right alignment. Call it once per row.
void MirrorForRightToLeft(engine::GameObject* row);

}  // namespace brelm
