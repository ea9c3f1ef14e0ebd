// The three events through the real screens, headless on the virtual clock, against the fake data
// service: won levels fill the collection and the pass, the strip's buttons open their screens,
// milestones, tiers and treasure steps are claimed by tapping, and a second start finds every
// claim kept. The child processes write what they saw; the parent holds the fake service.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/events/UIPassport.h"
#include "src/app/GameObjectSp.h"
#include "src/ui/VirtualScroll.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/shop/HomeGiftController.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/TreasureService.h"
#include "src/events/ActivityController.h"
#include "src/events/CollectController.h"
#include "src/events/HomeActController.h"
#include "src/level/LevelFinishController.h"
#include "tests/fakes/fake_backend.h"
#include "tests/src/events/event_player.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Joins with commas, so {0, 1} becomes "0,1". An empty list becomes "-", which keeps it apart from
// a value that was never recorded and reads back as an empty string.
std::string Join(const std::vector<int32_t>& v) {
  std::string s;
  for (int32_t i : v) s += (s.empty() ? "" : ",") + std::to_string(i);
  return s.empty() ? "-" : s;
}

// Every object of the scene's trees, `root` first.
void Walk(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (GameObject* c : root->children()) Walk(c, out);
}
// Without a root it walks every tree in the world. Inactive objects are included, so callers test
// activeInHierarchy themselves. The result is a snapshot of plain pointers, meant for use within
// the same frame.
std::vector<GameObject*> All(GameObject* root = nullptr) {
  std::vector<GameObject*> out;
  if (root) {
    Walk(root, out);
  } else {
    for (GameObject* r : engine::World::Get().Roots()) Walk(r, out);
  }
  return out;
}

bool MaskUp() {
  for (GameObject* m : All())
    if (m->name() == "UpMaskBtn" && m->activeInHierarchy()) return true;
  return false;
}

// Taps the button `name` under `root` when it is shown and no mask is up.
bool Tap(GameObject* root, const char* name) {
  // A null root is answered with false, so the result of Panel or of a search can be passed
  // straight in and the step is simply tried again next frame.
  GameObject* o = root ? GameObjectSp::FindGameObject(root, name) : nullptr;
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!b || !o->activeInHierarchy() || !b->IsInteractable() || MaskUp()) return false;
  // Calls the click handler directly without a pointer position. True means that the click was
  // delivered, not that the game did anything with it.
  b->onClick.Invoke();
  return true;
}

// Returns null both for a panel that was never created and for one that exists but is hidden.
GameObject* Panel(const char* name) {
  UIPanel* p = UIMananger::Instance().Created(name);
  return p && p->gameObject()->activeInHierarchy() ? p->gameObject() : nullptr;
}

// Asks whether this panel is the top one, which is stricter than Panel: a screen can still be
// active underneath another.
bool On(const char* name) { return UIMananger::Instance().GetPeekUIPanel() == name; }

// One step of the script: it is retried every frame until it answers true.
struct Step {
  const char* what;
  std::function<bool()> run;
};

// Runs the script inside the game, at most one finished step per frame, and keeps the findings in
// `seen`. The file at `out` is the only way those findings leave the process.
class FlowDriver : public engine::Component {
 public:
  std::string out;
  std::vector<Step> steps;
  std::map<std::string, std::string> seen;

 protected:
  void Update() override {
    // A step is called again every frame until it answers true, so whatever it does before
    // answering false is repeated. Steps either check first and act last, or use the repetition on
    // purpose.
    if (next_ < steps.size() && steps[next_].run()) {
      seen["done"] = steps[next_].what;
      ++next_;
      wait_ = 0;
    } else if (next_ < steps.size() && ++wait_ > 60 * 20) {
      // After 60 * 20 = 1200 failed frames in one step, the driver gives up and notes what was on
      // screen: the top panel, masks that are up, reward cells and the strip's buttons. The limit
      // counts per step, as the counter restarts with each success.
      seen["stuck"] = steps[next_].what;
      seen["stuck_peek"] = UIMananger::Instance().GetPeekUIPanel();
      for (GameObject* m : All())
        if (m->name() == "UpMaskBtn" && m->activeInHierarchy()) seen["stuck_mask"] += GameObjectSp::FindParentPath(m) + ";";
      int cells = 0, gets = 0;
      for (GameObject* c : All())
        if (c->name() == "LeftCom" && c->activeInHierarchy()) {
          ++cells;
          GameObject* g = GameObjectSp::FindGameObject(c, "GetBtn");
          gets += g && g->activeSelf() ? 1 : 0;
        }
      // The pass screen may not have been created, or may have no list yet, so both are checked
      // before its numbers are read.
      if (auto* pp = UIMananger::Instance().GetUIPanle<UIPassport>())
        seen["stuck_list"] = pp->VScrollRect ? std::to_string(pp->VScrollRect->numItems()) + " pool " +
                                                   std::to_string(pp->VScrollRect->Pool().size()) +
                                                   (pp->gameObject()->activeInHierarchy() ? " on" : " off")
                                             : "nolist";
      seen["stuck_cells"] = std::to_string(cells) + " " + std::to_string(gets);
      for (const char* b : {"PassportBtn", "TreasureBtn", "CollectBtn"}) {
        GameObject* o = GameObjectSp::FindGameObject(Panel("UIMainControl"), b);
        seen[std::string("stuck_") + b] = o ? (o->activeInHierarchy() ? "shown" : "hidden") : "none";
      }
      // Skips the remaining steps, which makes the check below end the run in this same frame.
      next_ = steps.size();
    }
    if (next_ == steps.size()) engine::Loop::Get().Quit();
    // The file is rewritten in full every frame, including the last one. If the process dies
    // midway, the parent still finds the state of the frame before, with the last finished step
    // under "done".
    std::ofstream f(out);
    for (auto& [k, v] : seen) f << k << " " << v << "\n";
  }

 private:
  size_t next_ = 0;
  int wait_ = 0;
};

// Stores a snapshot of balances and claims under keys that start with `at`. Recording again with
// the same prefix overwrites the earlier values. `at` must be free of spaces, because ReadSeen
// ends a key at the first one.
void Record(std::map<std::string, std::string>& seen, const std::string& at) {
  auto& user = GameUserService::Instance();
  auto& pass = PassService::Instance();
  seen[at + "_coin"] = std::to_string(user.Coin());
  seen[at + "_energy"] = std::to_string(user.Energy());
  seen[at + "_cap"] = std::to_string(TimeUtil::MaxPhyNum);
  seen[at + "_collect"] = std::to_string(CollectService::Instance().CollectNum());
  seen[at + "_collect_got"] = Join(CollectService::Instance().GetIndex());
  seen[at + "_tasknum"] = std::to_string(pass.TaskNum());
  seen[at + "_free"] = Join(pass.GetIndexFree());
  seen[at + "_pay"] = Join(pass.GetIndexPay());
  seen[at + "_active"] = pass.IsActive() ? "1" : "0";
  seen[at + "_treasure"] = std::to_string(TreasureService::Instance().GetIndex());
}

// The home screen counts as ready only when loading has ended, it is the top panel and no mask
// blocks taps.
bool Settled() {
  return !LoadController::Instance().IS_LOADING && On("UIMainControl") && !MaskUp();
}

// The key runs to the first space and the rest of the line is the value, so "done claim milestone"
// gives the value "claim milestone" after the leading space is cut. A missing file gives an empty
// map.
std::map<std::string, std::string> ReadSeen(const fs::path& file) {
  std::map<std::string, std::string> seen;
  std::ifstream in(file);
  for (std::string k, v; in >> k;) {
    std::getline(in, v);
    seen[k] = v.empty() ? "" : v.substr(1);
  }
  return seen;
}

// Each run gets its own process, so the game's singletons start from nothing and only what was
// saved under `dir` or sent to the service carries over. `script` is called in the child, after
// boot, with the driver that will run the steps.
void RunGame(const fs::path& dir, const std::string& endpoint, std::function<std::vector<Step>(FlowDriver*)> script) {
  testing::RunInChild([&] {
    engine::HostOptions options;
    options.headless = true;
    options.frames = 240 * 60;  // an upper bound: the driver quits when its script is done
    options.dataDir = dir.string();
    EXPECT_EQ(engine::Host::Run(options, [&](engine::Host&) {
      // Set before the boot, so the game is already pointed at the fake service when it starts.
      engine::Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
      BootGame();
      // This screen is not about the home offers: none pops up over it.
      HomeGiftController::Instance().HoldArrivalOffers(true);
      auto* obj = GameObject::Create("FlowDriver");
      // The driver has to outlive scene loads, or the script would end with the first scene. The
      // steps also hold references into it.
      engine::DontDestroyOnLoad(obj);
      auto* d = obj->AddComponent<FlowDriver>();
      d->out = (dir / "driver.txt").string();
      // The steps keep a reference to the driver's `seen`, so they are stored in the driver itself
      // and live no longer than it does.
      d->steps = script(d);
    }), 0);
  });
}

TEST(EventFlow, ClaimsThroughTheScreensReachTheServiceAndSurviveARestart) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  ASSERT_TRUE(backend.Start());
  // No scheduled event runs: their introductions would open over the home screen.
  backend.SetSchedule(fakes::FakeBackend::Json::array());
  // The folder holds the game's saved data and the driver's file. It is emptied before the first
  // run only, because the second run has to find what the first one left.
  const fs::path dir = fs::temp_directory_path() / ("brelm_event_flow_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  RunGame(dir, backend.Endpoint(), [](FlowDriver* d) {
    auto& seen = d->seen;
    // Shared by the waiting steps and held by a shared pointer, because they still run after this
    // function has returned.
    auto frames = std::make_shared<int>(0);
    auto after = [frames](int n) {
      // True whenever the shared counter reaches a multiple of n, so n is the longest wait and not
      // its exact length. The first wait of 90 ends at 90; the following wait of 120 then ends at
      // 120, after 30 more frames.
      return [frames, n] { return ++*frames % n == 0; };
    };
    return std::vector<Step>{
        {"home", [] { return Settled(); }},
        {"seed", [] {
           // A level-20 player who has met the three events.
           testing::SeedEventPlayer(20);
           // Done after the player is seeded, so that the collection target and the strip's
           // buttons are worked out for level 20.
           CollectController::Instance().InitTargetID();
           HomeActController::Instance().RefreshHomeBtn();
           return true;
         }},
        {"wins", [&seen] {
           // Won levels of 8 triples each (4 items and a key apiece), until the first milestone.
           auto& collect = CollectController::Instance();
           // The table and the target may not be there in the first frames. Answering false waits
           // for them without adding a win.
           if (!collect.homeCollectCnfs || collect.TargetID == 0) return false;
           if (CollectService::Instance().CollectNum() >= collect.homeCollectCnfs->front().Number) {
             Record(seen, "won");
             return true;
           }
           LevelFinishController::Instance().MatchClearNum = 8;
           // Books one won level per frame and answers false, so the step repeats until the count
           // reaches the first row's number. The exact total depends on the gain per win, which is
           // why the checks later compare differences.
           ActivityController::Instance().AddLocalData();
           return false;
         }},
        {"strip shown", after(90)},
        {"open collect", [] { return Tap(Panel("UIMainControl"), "CollectBtn"); }},
        {"claim milestone", [] {
           GameObject* p = Panel("UICollect");
           // The row is looked up only once the screen is on top, and the tap fails while a mask
           // is up, so the step waits out the opening.
           return On("UICollect") && Tap(GameObjectSp::FindGameObject(p, "Row0"), "BG1");
         }},
        {"claimed", [&seen] {
           Record(seen, "collect");
           // A second tap on the claimed row pays nothing.
           Tap(GameObjectSp::FindGameObject(Panel("UICollect"), "Row0"), "BG1");
           // The result of the second tap is ignored on purpose; the coins recorded again before
           // closing show whether it paid.
           return true;
         }},
        {"float lands", after(120)},
        {"close collect", [&seen] {
           // Recorded on every attempt, so the values that remain are those from just before the
           // tap that closed the screen.
           Record(seen, "collect2");
           return Tap(Panel("UICollect"), "CloseBtn");
         }},
        {"open pass", [] { return On("UIMainControl") && Tap(Panel("UIMainControl"), "PassportBtn"); }},
        {"claim free tier", [] {
           GameObject* row = nullptr;
           // Tier 0 is list row 1: the first "LeftCom" whose claim button shows.
           if (!Panel("UIPassport") || !On("UIPassport")) return false;
           // Objects come in tree order and the first match is kept. A reward that cannot be
           // claimed has its button hidden, so its cell is passed over.
           for (GameObject* c : All())
             if (c->name() == "LeftCom" && c->activeInHierarchy() && !row) {
               GameObject* get = GameObjectSp::FindGameObject(c, "GetBtn");
               if (get && get->activeSelf()) row = c;
             }
           return row && Tap(row, "GetBtn");
         }},
        {"free claimed", [&seen] {
           Record(seen, "free");
           return true;
         }},
        {"float lands", after(90)},
        {"open activation", [] { return Tap(Panel("UIPassport"), "ActiveBtn"); }},
        {"activate", [&seen] {
           if (!On("UIPassActive")) return false;
           // Energy is lowered so that the activation's effect can be seen: from 2 it has to
           // arrive at 5.
           GameUserService::Instance().SetEnergy(2, "test");
           Record(seen, "preactive");
           return Tap(Panel("UIPassActive"), "ActiveBtn");
         }},
        {"redrawn", after(60)},
        {"claim premium tier", [&seen] {
           if (!On("UIPassport")) return false;
           Record(seen, "active");
           GameObject* cell = nullptr;
           for (GameObject* c : All())
             if (c->name() == "RightCom" && c->activeInHierarchy() && !cell) {
               // The same search on the premium side. These buttons can be claimed only after the
               // activation, so the step also waits for the list to be redrawn.
               GameObject* get = GameObjectSp::FindGameObject(c, "GetBtn");
               if (get && get->activeSelf()) cell = c;
             }
           return cell && Tap(cell, "GetBtn");
         }},
        {"premium claimed", [&seen] {
           Record(seen, "premium");
           return true;
         }},
        {"float lands", after(90)},
        {"close pass", [] { return Tap(Panel("UIPassport"), "CloseBtn"); }},
        {"open treasure", [] { return On("UIMainControl") && Tap(Panel("UIMainControl"), "TreasureBtn"); }},
        {"locked step", [&seen] {
           GameObject* p = Panel("UIActTreasure");
           GameObject* step1 = GameObjectSp::FindGameObject(p, "Step1");
           // The mask is checked here as well because the tap's result is ignored below. A tap
           // refused by a mask would leave the index at 0 too and prove nothing about the lock.
           if (!On("UIActTreasure") || !step1 || MaskUp()) return false;
           Tap(step1, "GetBtn");
           Record(seen, "locked");
           return true;
         }},
        {"take step 0", [] { return Tap(GameObjectSp::FindGameObject(Panel("UIActTreasure"), "Step0"), "GetBtn"); }},
        {"step 0 taken", [&seen] {
           Record(seen, "step0");
           return true;
         }},
        {"cards rebuilt", after(120)},
        {"take step 1", [] { return Tap(GameObjectSp::FindGameObject(Panel("UIActTreasure"), "Step1"), "GetBtn"); }},
        {"step 1 taken", [&seen] {
           Record(seen, "step1");
           return true;
         }},
        {"rebuilt again", after(120)},
        {"step 2 now current", [&seen] {
           GameObject* step2 = GameObjectSp::FindGameObject(Panel("UIActTreasure"), "Step2");
           GameObject* lock = step2 ? GameObjectSp::FindGameObject(step2, "Unlock") : nullptr;
           // An active "Unlock" object means that the step is still locked. The step repeats until
           // the rebuilt card exists, so the value comes from the new card.
           seen["step2_locked"] = lock && lock->activeSelf() ? "1" : "0";
           return step2 != nullptr;
         }},
        {"pushes out", after(60)},
    };
  });
  auto seen = ReadSeen(dir / "driver.txt");
  for (auto& [k, v] : seen) std::printf("%s %s\n", k.c_str(), v.c_str());
  // Stops here when the script got stuck, since later keys would be missing and std::stoi throws
  // on an empty string.
  ASSERT_EQ(seen.count("stuck"), 0u) << "stuck at " << seen["stuck"];

  // The first milestone (50 coins) floats up once; a second tap pays nothing.
  EXPECT_EQ(seen["collect_collect_got"], "0");
  // The balance before the wins' rewards were claimed is not fixed, so only the difference of 50
  // is checked.
  EXPECT_EQ(std::stoi(seen["collect_coin"]), std::stoi(seen["won_coin"]) + 50);
  EXPECT_EQ(seen["collect2_coin"], seen["collect_coin"]);
  // Keys from the wins opened tiers; tier 0's free reward, then activation, then premium.
  EXPECT_GE(std::stoi(seen["collect_tasknum"]), 2);
  // This is a list holding index 0, not a count of zero; no claims at all would read "-". The
  // treasure values below are plain step counters, where "0" means that nothing was taken.
  EXPECT_EQ(seen["free_free"], "0");
  EXPECT_EQ(seen["active_active"], "1");
  EXPECT_EQ(seen["active_energy"], "5");
  EXPECT_EQ(seen["active_cap"], "8");
  EXPECT_EQ(seen["premium_pay"], "0");
  // The treasure: the locked card pays nothing, then steps 0 and 1 in order, 2 unlocked after.
  EXPECT_EQ(seen["locked_treasure"], "0");
  EXPECT_EQ(seen["step0_treasure"], "1");
  EXPECT_EQ(seen["step1_treasure"], "2");
  EXPECT_EQ(seen["step2_locked"], "0");

  // What reached the data service: the collection record with its claim, the pass with the
  // free claim (the premium claim waits for the next pass push), the treasure with two steps.
  size_t collectPushes = backend.CountOf("CollectService.SyncData");
  size_t passPushes = backend.CountOf("PassService.SyncData");
  size_t treasurePushes = backend.CountOf("TreasureService.SyncData");
  EXPECT_GT(collectPushes, 0u);
  EXPECT_GT(passPushes, 0u);
  EXPECT_GT(treasurePushes, 0u);
  bool collectClaimSent = false, freeSent = false, treasureSent = false;
  // Every request is searched, not just the last, because a later push of the same record may
  // already hold newer values.
  for (auto& r : backend.Requests()) {
    std::string p = r.param.dump();
    // The search runs on the dumped text, which has no spaces between key and value, so the
    // patterns have none either. Claims are lists and appear as [0], while the treasure index is a
    // single number.
    if (r.cmd == "CollectService.SyncData" && p.find("\"GetIndex\":[0]") != std::string::npos) collectClaimSent = true;
    if (r.cmd == "PassService.SyncData" && p.find("\"GetIndexFree\":[0]") != std::string::npos) freeSent = true;
    if (r.cmd == "TreasureService.SyncData" && p.find("\"GetIndex\":2") != std::string::npos) treasureSent = true;
  }
  EXPECT_TRUE(collectClaimSent);
  EXPECT_TRUE(freeSent);
  EXPECT_TRUE(treasureSent);

  // A second start on the same data keeps every claim.
  RunGame(dir, backend.Endpoint(), [](FlowDriver* d) {
    auto& seen = d->seen;
    return std::vector<Step>{
        {"home", [] { return Settled(); }},
        {"read", [&seen] {
           Record(seen, "restart");
           return true;
         }},
    };
  });
  auto again = ReadSeen(dir / "driver.txt");
  for (auto& [k, v] : again) std::printf("again %s %s\n", k.c_str(), v.c_str());
  EXPECT_EQ(again["restart_collect_got"], "0");
  EXPECT_EQ(again["restart_free"], "0");
  // The premium claim was not followed by a pass push of its own, so finding it here shows that
  // the copy saved in the folder is enough to keep it.
  EXPECT_EQ(again["restart_pay"], "0");
  EXPECT_EQ(again["restart_active"], "1");
  EXPECT_EQ(again["restart_cap"], "8");
  EXPECT_EQ(again["restart_treasure"], "2");
  // Removed only now, because both runs needed the folder.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
