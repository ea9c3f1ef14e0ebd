#pragma once
// A living world for the fake data service: a few dozen simulated teams and players across
// regions, with chat histories, open help requests and the gifts that answered them. The
// hand-run server seeds it at start; a test asks for it explicitly, so tests that count teams
// or players see only what they made.
#include <cstdint>

#include "tests/fakes/fake_backend.h"

namespace brelm::fakes {

struct WorldOptions {
  uint32_t seed = 7;
  int teams = 36;
  int players = 140;
  // Gifts from team mates that wait for each player who connects (an editor run signs in with a
  // made-up id), once they are in one of the seeded teams: sent the first time they ask for
  // their gifts from inside a team. 0 sends none.
  int playerGifts = 3;
};

struct WorldSummary {
  int teams = 0;
  int players = 0;
  int chats = 0;
  int helpRequests = 0;
  int gifts = 0;
  int64_t firstTeam = 0;  // tid of the first seeded team
  int64_t firstUser = 0;  // uid of the first seeded player
};

// Adds the world to `backend` through its public state calls; the same options give the same
// world. With playerGifts it also scripts "FreeEnergyService.GetList" (a test's own script for
// that command replaces it).
WorldSummary SeedWorld(FakeBackend& backend, const WorldOptions& options = {});

}  // namespace brelm::fakes
