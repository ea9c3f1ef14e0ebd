#pragma once
// Registers the components of the level's settings and quit pop-ups with the component registry,
// so that their templates can create them. Idempotent.
namespace brelm {

void RegisterLevelSetTypes();

}  // namespace brelm
