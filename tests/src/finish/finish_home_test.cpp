// The star flight over the real home page, booted headless in a child process: it lands on the
// star counter's icon, the counter hears the new total, and the home page is on top again.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/level/RegisterFinishTypes.h"
#include "src/Script/UIScript/level/UIFinishAnim.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/level/flow/FinishAnimController.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

// Plays the time in frames of 1/60 s, not in one jump. Step(1.0 / 60) is exactly one frame.
void Step(double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 60) engine::Loop::Get().Advance(1.0 / 60);
}

TEST(FinishHome, StarLandsOnTheRealStarCounterAndHandsTheHomePageBack) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  // The process id is taken before the child starts, so the parent knows the same path and can
  // remove it at the end.
  const std::string data = ::testing::TempDir() + "brelm_finish_home_" + std::to_string(::getpid());
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = data;
    EXPECT_EQ(engine::Host::Run(
                  o,
                  [&](engine::Host&) {
                    BootGame();
                    RegisterFinishTypes();
                    UIMananger& ui = UIMananger::Instance();
                    // Loading gets at most 900 frames, 15 virtual seconds. Running out is not
                    // reported here; the checks on the counters that follow have to catch it.
                    for (int i = 0; i < 60 * 15 && ui.GetPeekUIPanel() != "UIMainControl"; ++i)
                      Step(1.0 / 60);
                    Step(1);
                    HomeController& home = HomeController::Instance();
                    ASSERT_TRUE(home.StarBtn && home.GoldBtn) << "the home page stored no counters";
                    engine::GameObject* counterIcon = home.StarBtn->Find("StarIcon");
                    ASSERT_NE(counterIcon, nullptr);

                    GameUserService& user = GameUserService::Instance();
                    // The star is granted before the listener is added, so `heard` can hold only
                    // what is announced from then on: one entry with the new total.
                    user.AddStar(1, "test");
                    std::vector<int> heard;
                    user.OnStarChange.Add([&](int v) { heard.push_back(v); });
                    // Has to be set before the panel opens, because opening takes the amount and
                    // sets it back to 0. An amount above zero adds the coin phase; without it the
                    // panel would close after about 2.4 s.
                    FinishAnimController::Instance().AddGoldNum = 50;
                    UIFinishAnim* panel = nullptr;
                    ui.Show<UIFinishAnim>(false, [&](UIFinishAnim* p) { panel = p; });
                    double t = 0;
                    for (; t < 3 && !panel; t += 1.0 / 60) Step(1.0 / 60);
                    ASSERT_NE(panel, nullptr);
                    // Counts from the frame in which the panel was handed over. A panel that never
                    // closes ends the loop at 6 s, which the expected 3.2 then rejects.
                    double open = 0;
                    for (; open < 6 && ui.GetActiveByName(UIFinishAnim::kName); open += 1.0 / 60)
                      Step(1.0 / 60);
                    EXPECT_NEAR(open, 3.2,
                                0.2);  // coins 0.8, pop 1.0, flight 0.9, after the burst 0.5
                    EXPECT_EQ(ui.GetPeekUIPanel(), "UIMainControl");
                    EXPECT_EQ(heard, std::vector<int>{user.Star()});
                    // Read after the panel has closed, so this is where the star came to rest.
                    // World positions are used because the star and the icon hang under different
                    // parents and their local ones cannot be compared.
                    const engine::Vec3 landed = panel->FinishStar->transform()->position();
                    const engine::Vec3 target = counterIcon->transform()->position();
                    EXPECT_NEAR(landed.x, target.x, 4);
                    EXPECT_NEAR(landed.y, target.y, 4);
                  }),
              0);
  });
  // The error code keeps a failed cleanup from throwing out of the test.
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace brelm
