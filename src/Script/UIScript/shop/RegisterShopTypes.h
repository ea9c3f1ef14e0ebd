#pragma once
// Registers the components of the reward pop-up and the shop's panels with the component registry, so that their templates can
// create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterShopTypes();

}  // namespace brelm
