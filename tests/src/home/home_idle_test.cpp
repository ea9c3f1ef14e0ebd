// The home screen of a new player, booted headless: once its entry motions end, a screen where
// nothing moves must not be drawn again, frame after frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/core/core.h"
#include "engine/core/frame_work.h"
#include "engine/loop/loop.h"
#include "engine/host/host.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "tests/src/home/home_boot.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// What every active object shows, by its path (and a text's words): its rect, its group's
// alpha and its graphic's drawing, to name what changed between two frames.
void Collect(engine::GameObject* o, const std::string& parent, std::map<std::string, uint64_t>& out) {
  if (!o->activeSelf()) return;
  std::string path = parent + "/" + o->name();
  const engine::RectTransform* rt = o->transform();
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) { h = (h ^ std::hash<float>()(v)) * 1099511628211ull; };
  if (rt) {
    for (float v : {rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y, rt->pivot.x,
                    rt->pivot.y, rt->anchoredPosition.x, rt->anchoredPosition.y, rt->sizeDelta.x,
                    rt->sizeDelta.y, rt->localScale.x, rt->localScale.y, rt->localRotationZ})
      mix(v);
  }
  for (auto& c : o->components()) {
    if (auto* cg = dynamic_cast<engine::CanvasGroup*>(c.get())) mix(cg->alpha);
    if (auto* g = dynamic_cast<engine::Graphic*>(c.get()); g && g->enabled()) {
      h = (h ^ g->DrawHash()) * 1099511628211ull;
      if (auto* t = dynamic_cast<engine::Text*>(g)) path += " \"" + t->text() + "\"";
    }
  }
  out[path] = h;
  for (engine::GameObject* c : o->children()) Collect(c, path, out);
}

std::map<std::string, uint64_t> Drawn() {
  std::map<std::string, uint64_t> out;
  for (engine::GameObject* root : engine::World::Get().Roots()) Collect(root, "", out);
  return out;
}

std::string Changed(const std::map<std::string, uint64_t>& a,
                    const std::map<std::string, uint64_t>& b) {
  std::string out;
  for (const auto& [k, v] : b) {
    auto it = a.find(k);
    if (it == a.end() || it->second != v) out += "  " + k + "\n";
  }
  for (const auto& [k, v] : a)
    if (!b.count(k)) out += "  (gone) " + k + "\n";
  return out;
}

// Frames of 1/60 s; the frames that drew, with what had changed on screen in each.
struct Watch {
  uint64_t drawn = 0;
  std::string changes;
};
Watch WatchFrames(engine::Host& host, int frames) {
  Watch w;
  auto before = Drawn();
  for (int i = 0; i < frames; ++i) {
    const uint64_t d = host.ui().framesDrawn();
    engine::Loop::Get().Advance(1.0 / 60);
    auto after = Drawn();
    if (host.ui().framesDrawn() != d) {
      ++w.drawn;
      if (w.changes.size() < 4000)
        w.changes += "frame " + std::to_string(i) + ":\n" + Changed(before, after);
    }
    before = std::move(after);
  }
  return w;
}

TEST(HomeIdle, AStillHomeScreenIsNotRedrawn) {
  const fs::path dir = fs::temp_directory_path() / ("brelm_home_idle_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the body below runs the clock
    o.width = 540;
    o.height = 960;
    o.dataDir = dir.string();
    engine::Host::Run(o, [&](engine::Host& host) {
      BootGame();
      ASSERT_TRUE(testing::RunToQuietHome()) << "the home screen did not settle";

      // A new player's starter energy counts down once a second: the one thing that moves, and
      // each tick draws one frame.
      ASSERT_TRUE(TimeUtil::IsFreePhy);
      Watch ticking = WatchFrames(host, 600);
      int ticks = 0;
      std::string others;
      for (size_t at = 0; (at = ticking.changes.find("\n  ", at)) != std::string::npos; ++at) {
        const size_t end = ticking.changes.find('\n', at + 1);
        const std::string line = ticking.changes.substr(at + 3, end - at - 3);
        if (line.find("/Energy/EnergyTime") == std::string::npos) others += line + "\n";
        else if (line.rfind("(gone)", 0) != 0) ++ticks;
      }
      EXPECT_GE(ticks, 9);
      EXPECT_LE(ticking.drawn, uint64_t(ticks)) << ticking.changes;
      EXPECT_EQ(others, "") << "changed besides the countdown";

      // The starter energy runs out: full energy, no countdown, nothing moves.
      TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
      engine::Loop::Get().Advance(2);
      ASSERT_FALSE(TimeUtil::IsFreePhy);
      Watch still = WatchFrames(host, 600);
      EXPECT_EQ(still.drawn, 0u) << "redrawn while still:\n" << still.changes;
      // Nor is it polled: the loop could wait longer than its polling interval.
      std::string polling;
      for (const std::string& c : engine::PollingComponentNames()) polling += "  " + c + "\n";
      EXPECT_GT(engine::Loop::Get().IdleSeconds(), engine::Loop::kIdlePollSeconds)
          << "still polled (" << engine::Loop::Get().IdleReason() << "):\n" << polling;

      // A change on screen is drawn again at once: the idle skip is not a frozen renderer.
      const uint64_t drawn0 = host.ui().framesDrawn();
      HomeController::Instance().GoldBtn->transform()->localScale.x += 0.1f;
      engine::Loop::Get().Advance(1.0 / 60);
      EXPECT_EQ(host.ui().framesDrawn() - drawn0, 1u);
    });
  });
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
