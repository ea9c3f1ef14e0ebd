#pragma once
// Registers the component types of the panel framework and its overlays with the component
// registry, so templates can create them. Idempotent; the game's boot calls it once.

namespace brelm {

void RegisterPanelTypes();

}  // namespace brelm
