#pragma once
// Registers the components of the fail panels with the component registry, so that their templates can
// create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterFailTypes();

}  // namespace brelm
