// brelm-fake-backend: the fake data service for local play.
//   brelm-fake-backend [--port 5003] [--settings path/to/settings.json] [--events-end-in S] [--empty]
// Point the game's "backend.endpoints.LOCAL" at ws://127.0.0.1:<port>/websocket. It starts with
// a world of simulated teams and players (--empty: none). --events-end-in ends the trophy cup,
// the flying race and plant growth S seconds after the start, to see their end pop-ups and
// claims locally.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "engine/platform/settings.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_events.h"
#include "tests/fakes/fake_world.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  int port = 5003;
  std::string settings;
  long end_in = -1;
  bool empty = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (a == "--settings" && i + 1 < argc) {
      settings = argv[++i];
    } else if (a == "--events-end-in" && i + 1 < argc) {
      end_in = std::atol(argv[++i]);
    } else if (a == "--empty") {
      empty = true;
    } else {
      std::cerr << "usage: brelm-fake-backend [--port N] [--settings file] [--events-end-in S] [--empty]\n";
      return 2;
    }
  }
  if (port <= 0 || port > 65535) {
    std::cerr << "brelm-fake-backend: bad port\n";
    return 2;
  }
  brelm::engine::Settings::Get().LoadDefaults(settings);
  brelm::fakes::FakeBackend backend({.port = static_cast<uint16_t>(port)});
  if (end_in >= 0)
    for (int type : {1, 2, 5}) backend.Events().SetEndIn(type, end_in);
  if (!empty) {
    brelm::fakes::WorldSummary world = brelm::fakes::SeedWorld(backend);
    std::cout << "brelm-fake-backend: " << world.teams << " teams, " << world.players
              << " players, " << world.chats << " chat entries, " << world.gifts << " gifts"
              << std::endl;
  }
  if (!backend.Start()) return 1;
  std::cout << "brelm-fake-backend: serving " << backend.Endpoint() << " (Ctrl-C stops)" << std::endl;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  backend.Stop();
  return 0;
}
