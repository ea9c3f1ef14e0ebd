#pragma once
// Registers the components of the main screen, its pages and the estate view with the component registry, so that their templates can
// create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterHomeTypes();

}  // namespace brelm
