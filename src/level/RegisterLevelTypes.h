#pragma once
// Registers the level's components (board, tiles, reel, counters) with the component registry,
// so that their templates can create them. Idempotent; the game's boot calls it.
namespace brelm {

void RegisterLevelTypes();

}  // namespace brelm
