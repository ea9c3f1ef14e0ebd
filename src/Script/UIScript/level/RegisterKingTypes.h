#pragma once

namespace brelm {

// The king levels' board, screens and entry panel, and the activity reward panel, by name.
void RegisterKingTypes();

}  // namespace brelm
