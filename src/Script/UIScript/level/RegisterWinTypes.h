#pragma once
// Registers the components of the win panel and the in-level reward counters with the component registry, so that their templates can
// create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterWinTypes();

}  // namespace brelm
