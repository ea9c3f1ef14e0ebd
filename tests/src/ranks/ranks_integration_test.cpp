// The leaderboard page and the team gifts on the real game, headless on the virtual clock,
// against the fake data service: the tabs and scopes ask the server only for a new selection, a
// long list comes in ten rows a step, broken or hostile entries never take the list down, and
// out of energy a gift from a team mate starts the level, claimed once however often it is tapped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/platform/settings.h"
#include "engine/ui/events.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"
#include "src/Script/UIScript/team/UIRank.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/FreeEneService.h"
#include "src/data/service/GameUserService.h"
#include "src/team/FreeEneController.h"
#include "src/team/PlayerText.h"
#include "src/team/RankController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_world.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"
#include "tests/src/common/served_frames.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using Json = fakes::FakeBackend::Json;
using testing::ServedSeconds;
using testing::ServedUntil;
using testing::TapWhenReady;

constexpr int64_t kTeam = 7000;
constexpr int kRankPage = 4;

// Boots the game in a child process against `backend`, with a fresh data folder, and runs `body`
// once the home screen is up and the data service connected; answers the run's log.
std::string OnHomeScreen(fakes::FakeBackend& backend, const char* tag,
                         const std::function<void()>& body) {
  const fs::path dir =
      fs::temp_directory_path() / (std::string("brelm_ranks_") + tag + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string endpoint = backend.Endpoint();
  testing::RunInChild([&] {
    // A player from the United States (the region comes from the system's culture).
    setenv("LC_ALL", "en_US.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the body runs the clock itself
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o,
                                [&](engine::Host&) {
                                  engine::Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
                                  BootGame();
                                  ASSERT_TRUE(ServedUntil(
                                      [] {
                                        return !LoadController::Instance().IS_LOADING &&
                                               SCUtil::srcollRectUpdata &&
                                               UIMananger::Instance().GetPeekUIPanel() ==
                                                   "UIMainControl" &&
                                               GameUserService::Instance().Lv() > 0 &&
                                               ZoltData::Instance().CheckConnect();
                                      },
                                      20));
                                  body();
                                }),
              0);
  });
  std::ifstream in(dir / "brelm-match.log");
  std::string log(std::istreambuf_iterator<char>(in), {});
  fs::remove_all(dir);
  return log;
}

// The server reads the application's id and secret when it is made.
struct SettingsLoaded {
  SettingsLoaded() {
    if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  }
};

struct Server : SettingsLoaded {
  fakes::FakeBackend backend;
  Server() {
    EXPECT_TRUE(backend.Start());
    // No scheduled event: their introductions would open over the home screen.
    backend.SetSchedule(Json::array());
  }
};

UIRank* Rank() {
  auto pages = engine::FindObjectsOfType<UIRank>();
  return pages.empty() ? nullptr : pages.front();
}

void TurnTo(int page) {
  ASSERT_TRUE(SCUtil::srcollRectUpdata);
  SCUtil::srcollRectUpdata->SetPageIndex(page);
}

// The rows under the grid, in the order the list shows them.
std::vector<engine::GameObject*> Rows(UIRank* p) {
  std::vector<engine::GameObject*> rows;
  if (!p || !p->Grid) return rows;
  auto children = p->Grid->gameObject()->children();
  // Made from the last rank to the first: the grid shows them in reverse.
  for (auto it = children.rbegin(); it != children.rend(); ++it) rows.push_back(*it);
  return rows;
}

engine::GameObject* Child(engine::GameObject* root, const char* name);

// The text of the named object under `root`.
std::string TextOf(engine::GameObject* root, const char* name) {
  engine::GameObject* o = Child(root, name);
  auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text() : "<none>";
}

// The named object anywhere under `root`.
engine::GameObject* Child(engine::GameObject* root, const char* name) {
  return root ? GameObjectSp::FindGameObject(root, name) : nullptr;
}

// The page's list is drawn for the current selection: the answer came and every row is made.
bool Drawn(size_t atLeast = 1) {
  UIRank* p = Rank();
  if (!p || !p->IsInit || p->Building() || (p->CircleCom && p->CircleCom->activeSelf()))
    return false;
  const size_t n = RankController::Instance().RankSelect1 == RankController::kTeams
                       ? p->RankTeam.size()
                       : p->RankUser.size();
  return n >= atLeast && Rows(p).size() == n;
}

void Tap(engine::GameObject* o) {
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  ASSERT_NE(b, nullptr);
  b->onClick.Invoke();
}

TEST(RankPage, TabsAndScopesAskTheServerOnlyForANewSelectionAndPersistForTheRun) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  fakes::WorldSummary world = fakes::SeedWorld(backend, {.playerGifts = 0});
  (void)world;
  OnHomeScreen(backend, "tabs", [] {
    ASSERT_EQ(GameUserService::Instance().Region(), "US");
    TurnTo(kRankPage);
    ASSERT_TRUE(ServedUntil([] { return Drawn(); }, 5)) << "the first visit draws nothing";
    UIRank* p = Rank();
    // Players of the whole world, in the order the server ranked them.
    ASSERT_GT(p->RankUser.size(), 100u);
    auto rows = Rows(p);
    EXPECT_EQ(TextOf(rows[0], "NameText"), PlayerText::ForRow(p->RankUser[0].Name));
    EXPECT_EQ(TextOf(rows[5], "NameText"), PlayerText::ForRow(p->RankUser[5].Name));
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Child(rows[i], "Icon")->activeSelf(), i < 3) << "ranks 1 to 3 show a medal";
      EXPECT_EQ(Child(rows[i], "RankNum")->activeSelf(), i >= 3);
    }
    EXPECT_EQ(TextOf(rows[3], "RankNum"), "4");
    EXPECT_TRUE(p->CityBtn->activeSelf());
    EXPECT_FALSE(p->WorldBtn->activeSelf());

    // The tab already shown: nothing is asked, the rows stay.
    engine::Handle<engine::GameObject> first(rows[0]);
    Tap(p->LeftBtn->gameObject());
    ServedSeconds(0.5);
    EXPECT_TRUE(first) << "the rows were rebuilt";

    // Teams, world-wide.
    Tap(p->RightBtn->gameObject());
    ASSERT_TRUE(ServedUntil([] { return Drawn(); }, 5));
    EXPECT_GE(p->RankTeam.size(), 24u);
    EXPECT_EQ(TextOf(Rows(p)[0], "NameText"), PlayerText::ForRow(p->RankTeam[0].name));
    EXPECT_EQ(TextOf(Rows(p)[0], "TeamNum"), std::to_string(p->RankTeam[0].member));
    // Teams of the region, then players of the region.
    Tap(p->CityBtn.Get());
    ASSERT_TRUE(ServedUntil([] { return Drawn(); }, 5));
    EXPECT_TRUE(p->WorldBtn->activeSelf());
    EXPECT_FALSE(p->CityBtn->activeSelf());
    for (const Team& t : p->RankTeam) EXPECT_EQ(t.EnglishName, "US");
    Tap(p->LeftBtn->gameObject());
    ASSERT_TRUE(ServedUntil([] { return Drawn(); }, 5));
    ASSERT_FALSE(p->RankUser.empty());
    for (const GameUser& u : p->RankUser) EXPECT_EQ(u.EnglishName, "US");

    // Another page and back: the same tab and scope, nothing asked again.
    TurnTo(2);
    ServedSeconds(1);
    TurnTo(kRankPage);
    ServedSeconds(1);
    EXPECT_EQ(RankController::Instance().RankSelect1, RankController::kPlayers);
    EXPECT_EQ(RankController::Instance().RankSelect2, RankController::kRegion);

    // Two taps before any answer: only the last selection's rows are drawn.
    Tap(p->RightBtn->gameObject());
    Tap(p->LeftBtn->gameObject());
    ASSERT_TRUE(ServedUntil([] { return Drawn(); }, 5));
    ServedSeconds(1);
    EXPECT_EQ(Rows(p).size(), p->RankUser.size());
    EXPECT_EQ(Rows(p)[0]->name(), "Rank1");
    EXPECT_NE(Child(Rows(p)[0], "GradeText"), nullptr) << "a team row among the players";

    // Back to the world.
    Tap(p->WorldBtn.Get());
    ASSERT_TRUE(ServedUntil([] { return Drawn(100); }, 5));
  });

  // What reached the server, in order.
  std::vector<std::string> asked;
  for (const auto& r : backend.Requests())
    if (r.cmd == "UserService.Rank" || r.cmd == "TeamService.Rank")
      asked.push_back(r.cmd.substr(0, 4) + (r.param.is_object() && r.param.contains("EnglishName")
                                                ? ":" + r.param["EnglishName"].get<std::string>()
                                                : ""));
  const std::vector<std::string> expected = {"User",    "Team",    "Team:US", "User:US",
                                             "Team:US", "User:US", "User"};
  EXPECT_EQ(asked, expected);
}

TEST(RankPage, ALongListComesInTenRowsAStepAndRankOneSlidesInFirst) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  Json list = Json::array();
  for (int i = 0; i < 25; ++i)
    list.push_back(Json{{"uid", 30000 + i}, {"Name", "P" + std::to_string(i + 1)}, {"Lv", 900 - i},
                        {"EnglishName", "DE"}, {"CityIcon", "de"}});
  backend.SetScript("UserService.Rank", [list](int64_t, const Json&) {
    return std::optional<fakes::FakeBackend::Reply>({0, "ok", list.dump(), false});
  });
  OnHomeScreen(backend, "steps", [] {
    TurnTo(kRankPage);
    ASSERT_TRUE(ServedUntil([] {
      UIRank* p = Rank();
      return p && p->RankUser.size() == 25;
    }, 5));
    UIRank* p = Rank();
    // Row counts as the fixed steps pass, from the list's arrival to the last row.
    std::vector<size_t> seen;
    for (int frame = 0; frame < 60 && (seen.empty() || seen.back() < 25); ++frame) {
      size_t n = Rows(p).size();
      if (n > 0 && (seen.empty() || seen.back() != n)) seen.push_back(n);
      engine::Loop::Get().Advance(1.0 / 60);
    }
    if (seen.back() != Rows(p).size()) seen.push_back(Rows(p).size());
    // The first step makes ranks 25 to 21, each later one ten more.
    EXPECT_EQ(seen, (std::vector<size_t>{5, 15, 25}));
    // Rank 1, made last, is the first to arrive; rank 25 still waits off to the right.
    ServedSeconds(0.35);
    auto rows = Rows(p);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_FLOAT_EQ(rows[0]->Find("Item")->transform()->localPosition().x, 0);
    EXPECT_GT(rows[24]->Find("Item")->transform()->localPosition().x, 1000);
    ServedSeconds(2.5);
    EXPECT_FLOAT_EQ(rows[24]->Find("Item")->transform()->localPosition().x, 0);
    EXPECT_EQ(TextOf(rows[24], "RankNum"), "25");
    EXPECT_EQ(TextOf(rows[24], "NameText"), "P25");
  });
}

TEST(RankPage, BrokenAndHostileEntriesAreDroppedOrShownAsPlainText) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  const std::string huge(10000, 'W');
  Json users = Json::array({Json{{"uid", 1}, {"Name", "Good"}, {"Lv", 50}}, 42,
                            Json{{"uid", 2}, {"Name", huge}, {"Lv", 40}},
                            Json{{"uid", 3}, {"Name", "<b>Boss</b>"}},
                            Json{{"uid", 4}, {"Name", "مرحبا 🌟"}, {"EnglishName", "SA"}},
                            Json{{"uid", 5}, {"Name", "Odd level"}, {"Lv", "high"}},
                            Json::object()});
  backend.SetScript("UserService.Rank", [users](int64_t, const Json&) {
    return std::optional<fakes::FakeBackend::Reply>({0, "ok", users.dump(), false});
  });
  backend.SetScript("TeamService.Rank", [](int64_t, const Json&) {
    return std::optional<fakes::FakeBackend::Reply>({0, "ok", R"({"tid": 1})", false});
  });
  const std::string log = OnHomeScreen(backend, "bad", [&] {
    TurnTo(kRankPage);
    ASSERT_TRUE(ServedUntil([] { return Drawn(6); }, 5));
    UIRank* p = Rank();
    auto rows = Rows(p);
    ASSERT_EQ(rows.size(), 6u) << "one entry is not a record; the other six show";
    EXPECT_EQ(TextOf(rows[0], "NameText"), "Good");
    EXPECT_EQ(TextOf(rows[1], "NameText"), std::string(24, 'W') + "\xE2\x80\xA6");
    auto* boss = Child(rows[2], "NameText")->GetComponent<engine::Text>();
    EXPECT_EQ(boss->text(), "<b>Boss</b>");
    EXPECT_FALSE(boss->richText) << "another player's name is read as markup";
    EXPECT_EQ(TextOf(rows[3], "NameText"), "مرحبا 🌟");
    EXPECT_EQ(TextOf(rows[3], "CityText"), "SA");
    EXPECT_EQ(TextOf(rows[4], "GradeText"), "1");
    EXPECT_EQ(TextOf(rows[5], "CityText"), "Unknown Area");
    ServedSeconds(2);  // every row drawn, the long one included

    // A team list that is no list: no rows, the spinner gone.
    Tap(p->RightBtn->gameObject());
    ASSERT_TRUE(ServedUntil([p] { return !p->CircleCom->activeSelf() && !p->Building(); }, 5));
    ServedSeconds(0.5);
    EXPECT_TRUE(Rows(p).empty());
  });
  EXPECT_NE(log.find("UserService.Rank has an unreadable entry at 1; it is dropped"), std::string::npos);
  EXPECT_NE(log.find("TeamService.Rank is not a list"), std::string::npos);
}

TEST(RankPage, ATeamRowOpensItsBubbleAndATapElsewhereClosesIt) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  fakes::SeedWorld(backend, {.playerGifts = 0});
  OnHomeScreen(backend, "bubble", [] {
    TurnTo(kRankPage);
    ASSERT_TRUE(ServedUntil([] { return Drawn(); }, 5));
    UIRank* p = Rank();
    Tap(p->RightBtn->gameObject());
    ASSERT_TRUE(ServedUntil([] { return Drawn(3); }, 5));
    ServedSeconds(2);
    auto rows = Rows(p);
    engine::GameObject* a = rows[0]->Find("Details");
    engine::GameObject* b = rows[1]->Find("Details");
    ASSERT_TRUE(a && b);
    auto& events = engine::EventSystem::Get();
    // A real tap on a row: down, a frame, up.
    auto tapAt = [&](engine::GameObject* o) {
      engine::Vec3 c = o->transform()->position();
      engine::Rect r = o->transform()->rect();
      engine::Vec2 at{c.x + r.x + r.width / 2, c.y + r.y + r.height / 2};
      events.PointerDown(at);
      ServedSeconds(1.0 / 60);
      events.PointerUp(at);
      engine::Loop::Get().Advance(1.0 / 60);
    };
    tapAt(rows[0]->Find("Item"));
    EXPECT_TRUE(a->activeSelf());
    tapAt(rows[1]->Find("Item"));
    EXPECT_FALSE(a->activeSelf()) << "a second bubble closes the first";
    EXPECT_TRUE(b->activeSelf());
    // Empty space under the header.
    tapAt(p->gameObject()->Find("Header"));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(p->TempDetails);
  });
}

// ---- the team gifts ----

void OutOfEnergy() {
  TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
  GameUserService::Instance().SetEnergy(0, "test");
  ServedSeconds(1.1);  // the energy timer notices once a second
  ASSERT_FALSE(TimeUtil::IsFreePhy);
}

void InTeam(fakes::FakeBackend& backend) {
  backend.AddTeam(Json{{"tid", kTeam}, {"leadId", 20001}, {"icon", "3"}, {"name", "Tile Masters"},
                       {"EnglishName", "US"}, {"member", 2}, {"score", 10}, {"state", true}});
  backend.SetUser(20001, Json{{"Name", "Emma"}, {"Lv", 80}, {"TeamId", kTeam}});
}

// The shown panel of type T, or null.
template <class T>
T* Panel() {
  auto found = engine::FindObjectsOfType<T>();
  return found.empty() ? nullptr : found.front();
}

UIFreeEnergy* Gifts() { return Panel<UIFreeEnergy>(); }

TEST(TeamGifts, OutOfEnergyAGiftFromATeamMateStartsTheLevelAndIsClaimedOnce) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  InTeam(backend);
  // An editor run signs in with a made-up id: the gifts are made for whoever asks first.
  auto once = std::make_shared<std::atomic<bool>>(false);
  fakes::FakeBackend* srv = &backend;
  backend.SetScript("FreeEnergyService.GetList", [srv, once](int64_t uid, const Json&) {
    if (!once->exchange(true)) {
      srv->AddGift(Json{{"id", 71}, {"uid", uid}, {"teamId", kTeam}, {"sendName", "Emma"},
                           {"sendUid", 20001}, {"state", false}});
      srv->AddGift(Json{{"id", 72}, {"uid", uid}, {"teamId", kTeam},
                           {"sendName", "<size=300>Zoë</size>"}, {"sendUid", 20001},
                           {"state", false}});
    }
    return std::optional<fakes::FakeBackend::Reply>();
  });
  // Somebody else's gift: never listed for this player, never theirs to claim.
  backend.AddGift(Json{{"id", 73}, {"uid", 20001}, {"teamId", kTeam}, {"sendName", "Me"},
                       {"sendUid", 20002}, {"state", false}});
  OnHomeScreen(backend, "gifts", [] {
    GameUserService::Instance().SetTeamId(kTeam);
    OutOfEnergy();
    ASSERT_TRUE(ServedUntil([] { return TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
    ASSERT_TRUE(ServedUntil([] { return UIMananger::Instance().GetPeekUIPanel() == "UIFreeEnergyJoin"; }, 5));
    ASSERT_TRUE(ServedUntil([] { return Panel<UIFreeEnergyJoin>() != nullptr; }, 5));
    auto* join = Panel<UIFreeEnergyJoin>();
    ASSERT_TRUE(ServedUntil([join] { return join->GiftsReady(); }, 5));
    EXPECT_EQ(TextOf(join->gameObject(), "Free"), "2");
    ASSERT_TRUE(ServedUntil([] { return TapWhenReady("CheckBtn", "UIFreeEnergyJoin"); }, 5));
    ASSERT_TRUE(ServedUntil([] { return Gifts() && UIMananger::Instance().GetPeekUIPanel() == "UIFreeEnergy"; }, 5));
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIFreeEnergyJoin"));
    UIFreeEnergy* g = Gifts();
    ASSERT_TRUE(ServedUntil([g] { return g->Grid->gameObject()->childCount() == 2; }, 5));
    EXPECT_EQ(g->State(), UIFreeEnergy::kListed);
    EXPECT_EQ(g->FreeNum->text(), "2");
    ServedSeconds(1.5);  // the rows have slid in
    engine::GameObject* row0 = g->Grid->gameObject()->GetChild(0);
    engine::GameObject* row1 = g->Grid->gameObject()->GetChild(1);
    EXPECT_EQ(TextOf(row0, "Name"), "Emma");
    auto* zoe = Child(row1, "Name")->GetComponent<engine::Text>();
    EXPECT_EQ(zoe->text(), "<size=300>Zoë</size>");
    EXPECT_FALSE(zoe->richText);

    // Two taps before the answer: the second one claims nothing more.
    engine::GameObject* add = Child(row0, "AddBtn");
    Tap(add);
    EXPECT_TRUE(g->Pending(71));
    EXPECT_FALSE(add->GetComponent<engine::Button>()->IsInteractable());
    Tap(add);
    engine::Handle<engine::GameObject> claimed(row0);
    ASSERT_TRUE(ServedUntil([] { return GameUserService::Instance().Energy() == 1; }, 5));
    EXPECT_FALSE(g->Pending(71));
    ASSERT_TRUE(ServedUntil([claimed] { return !claimed; }, 2)) << "the claimed row never left";
    EXPECT_EQ(g->FreeNum->text(), "2") << "a claim leaves the count as listed";

    // Claimed once: the server refuses the same gift again, and somebody else's.
    std::atomic<int> answers{0};
    bool again = true, other = true;
    FreeEneService::Instance().Receive(71, [&](bool ok) { again = ok, ++answers; });
    FreeEneService::Instance().Receive(73, [&](bool ok) { other = ok, ++answers; });
    ASSERT_TRUE(ServedUntil([&] { return answers == 2; }, 5));
    EXPECT_FALSE(again);
    EXPECT_FALSE(other);
    EXPECT_EQ(GameUserService::Instance().Energy(), 1);

    // The energy from the gift starts the level.
    g->OnClickClose();
    ASSERT_TRUE(ServedUntil([] { return UIMananger::Instance().GetPeekUIPanel() == "UIMainControl"; }, 5));
    ASSERT_TRUE(ServedUntil([] { return TapWhenReady("LevelBtn", "UIMainControl"); }, 5));
    ASSERT_TRUE(ServedUntil([] { return TapWhenReady("StartBtn", "UILevelTarget"); }, 10));
    EXPECT_TRUE(ServedUntil(testing::BoardDealt, 15));
    EXPECT_EQ(GameUserService::Instance().Energy(), 0);
  });
  EXPECT_EQ(backend.CountOf("FreeEnergyService.receiveEnergy"), 3u)
      << "one claim for the double tap, then the two refused ones";
}

TEST(TeamGifts, TheListShowsOneOfFourStatesAndAFinalOneStays) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  InTeam(backend);
  // The list's answers in turn: none at all, an empty list, then one gift.
  auto calls = std::make_shared<std::atomic<int>>(0);
  fakes::FakeBackend* srv = &backend;
  backend.SetScript("FreeEnergyService.GetList",
                    [calls, srv](int64_t uid, const Json&) -> std::optional<fakes::FakeBackend::Reply> {
                      int n = (*calls)++;
                      if (n == 0) return fakes::FakeBackend::Reply{0, "", "", true};
                      if (n == 1) return fakes::FakeBackend::Reply{0, "ok", "[]", false};
                      if (n == 2)
                        srv->AddGift(Json{{"id", 81}, {"uid", uid}, {"teamId", kTeam},
                                             {"sendName", "Emma"}, {"sendUid", 20001},
                                             {"state", false}});
                      return std::nullopt;
                    });
  OnHomeScreen(backend, "states", [] {
    struct Shown {
      bool circle, g1, g2, g3, g4;
    };
    auto shown = [](UIFreeEnergy* g) {
      return Shown{g->CircleCom->activeSelf(), g->Group1->activeSelf(), g->Group2->activeSelf(),
                   g->Group3->activeSelf(), g->Group4->activeSelf()};
    };
    auto expect = [&](UIFreeEnergy* g, int state, Shown want, const char* num) {
      SCOPED_TRACE(state);
      EXPECT_EQ(g->State(), state);
      Shown s = shown(g);
      EXPECT_EQ(s.circle, want.circle);
      EXPECT_EQ(s.g1, want.g1);
      EXPECT_EQ(s.g2, want.g2);
      EXPECT_EQ(s.g3, want.g3);
      EXPECT_EQ(s.g4, want.g4);
      if (num) {
        EXPECT_EQ(g->FreeNum->text(), num);
      }
    };
    auto open = [] {
      UIMananger::Instance().Show<UIFreeEnergy>();
      EXPECT_TRUE(ServedUntil([] { return Gifts() && Gifts()->gameObject()->activeInHierarchy(); }, 5));
      return Gifts();
    };
    auto close = [] {
      UIMananger::Instance().Hide<UIFreeEnergy>();
      ServedSeconds(0.5);
    };

    // Not in a team: state 4 at once, and the time-out changes nothing.
    UIFreeEnergy* g = open();
    expect(g, UIFreeEnergy::kNoTeam, {false, false, false, false, true}, "0");
    ServedSeconds(3.2);
    expect(g, UIFreeEnergy::kNoTeam, {false, false, false, false, true}, "0");
    close();

    GameUserService::Instance().SetTeamId(kTeam);
    // No answer: loading, then no gifts after 3 s.
    g = open();
    expect(g, UIFreeEnergy::kLoading, {true, false, false, false, false}, nullptr);
    ServedSeconds(3.1);
    expect(g, UIFreeEnergy::kNoGifts, {false, true, false, true, false}, "0");
    close();
    // An empty list: no gifts.
    g = open();
    ASSERT_TRUE(ServedUntil([g] { return g->State() != UIFreeEnergy::kLoading; }, 2));
    expect(g, UIFreeEnergy::kNoGifts, {false, true, false, true, false}, "0");
    close();
    // Gifts: listed, and final: neither the time-out nor a later switch changes it.
    g = open();
    ASSERT_TRUE(ServedUntil([g] { return g->State() == UIFreeEnergy::kListed; }, 2));
    ServedSeconds(3.2);
    g->SwitchState(UIFreeEnergy::kLoading);
    g->SwitchState(9);
    expect(g, UIFreeEnergy::kListed, {false, false, true, true, false}, "1");

    // At the cap a claim sends nothing and says so.
    GameUserService::Instance().SetEnergy(TimeUtil::MaxPhyNum, "test");
    engine::GameObject* row = g->Grid->gameObject()->GetChild(0);
    Tap(Child(row, "AddBtn"));
    EXPECT_FALSE(g->Pending(81));
    ServedSeconds(0.5);
    EXPECT_EQ(GameUserService::Instance().Energy(), TimeUtil::MaxPhyNum);
    EXPECT_TRUE(row->activeSelf());
  });
  EXPECT_EQ(backend.CountOf("FreeEnergyService.GetList"), 3u) << "state 4 asks for no list";
  EXPECT_EQ(backend.CountOf("FreeEnergyService.receiveEnergy"), 0u);
}

TEST(TeamGifts, TheListLeadsToTheTeamPageOrToTheEnergyPurchase) {
  Server server;
  fakes::FakeBackend& backend = server.backend;
  OnHomeScreen(backend, "ways", [] {
    auto views = std::make_shared<std::vector<int>>();
    FreeEneController::SetUnionShowIndex = [views](int view) { views->push_back(view); };
    auto open = [] {
      UIMananger::Instance().Show<UIFreeEnergy>();
      EXPECT_TRUE(ServedUntil([] {
        return Gifts() && Gifts()->gameObject()->activeInHierarchy() && !Gifts()->UpMaskBtn->activeSelf();
      }, 5));
      return Gifts();
    };
    auto gone = [] { return ServedUntil([] { return !UIMananger::Instance().GetActiveByName("UIFreeEnergy"); }, 2); };
    // Not in a team: join one.
    Tap(open()->JoinBtn->gameObject());
    EXPECT_TRUE(gone());
    EXPECT_TRUE(ServedUntil([] { return SCUtil::PageIndex == FreeEneController::kTeamPage; }, 2));
    EXPECT_TRUE(views->empty());
    SCUtil::srcollRectUpdata->SetPageIndex(2);
    ServedSeconds(0.5);

    // In a team: ask team mates, on the team page's chat view.
    GameUserService::Instance().SetTeamId(kTeam);
    Tap(open()->RequestBtn->gameObject());
    EXPECT_TRUE(gone());
    EXPECT_TRUE(ServedUntil([] { return SCUtil::PageIndex == FreeEneController::kTeamPage; }, 2));
    EXPECT_EQ(*views, std::vector<int>{FreeEneController::kChatView});

    // Or buy energy, below the cap and with no unlimited energy running.
    OutOfEnergy();
    Tap(open()->BuyBtn->gameObject());
    EXPECT_TRUE(gone());
    EXPECT_TRUE(ServedUntil([] { return UIMananger::Instance().GetActiveByName("UIPropsPurchase"); }, 5));
  });
}

}  // namespace
}  // namespace brelm
