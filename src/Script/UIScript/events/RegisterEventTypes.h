#pragma once
// Registers the components of the live events' panels and widgets with the component registry, so that their templates can
// create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterEventTypes();

}  // namespace brelm
