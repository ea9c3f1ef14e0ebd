#pragma once
// Registers the components of the ad placeholders of the desktop ad network with the component registry, so that their templates can
// create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterAdTypes();

}  // namespace brelm
