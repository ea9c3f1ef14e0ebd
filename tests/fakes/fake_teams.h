#pragma once
// The fake data service's team rules beyond the basic ones: the server, not the client, decides
// who may join (recruiting, the member cap, the level limit), what a team's fields may hold, what
// a chat entry may be (one help request a day), and how many helps a request takes. Each check answers a refusal or lets
// the common handler go on (nullopt).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakes/fake_backend.h"

namespace brelm::fakes {

inline constexpr int kFakeTeamCap = 50;
inline constexpr size_t kFakeTeamNameMax = 24;   // code points
inline constexpr size_t kFakeTeamDescMax = 200;  // code points
inline constexpr size_t kFakeChatMax = 300;      // code points
inline constexpr int kFakeHelpsPerRequest = 5;

struct TeamsWorld {
  std::map<int64_t, FakeBackend::Json>& users;
  std::map<int64_t, FakeBackend::Json>& teams;
  std::map<int64_t, std::vector<FakeBackend::Json>>& chats;
};

// `today` is the server's date as "yyyy-MM-dd" (empty: the machine's local date).
std::optional<FakeBackend::Reply> HandleTeams(const TeamsWorld& world, int64_t uid, const std::string& cmd,
                                              const FakeBackend::Json& param, const std::string& today = "");

}  // namespace brelm::fakes
