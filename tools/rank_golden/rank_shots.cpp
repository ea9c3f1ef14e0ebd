/*
 * Renders the ranking page, the gift list and the refill panel against a local data service.
 * RenderRankShot starts the service and gives it either fixed answers (Scripts) or a seeded world,
 * then boots the game in a child process pointed at that service's endpoint. There Settled waits
 * for the home screen and the connection, and Open brings up the wanted screen and waits until its
 * rows are built. The row counts Open waits for depend on the lists made here, so the two must
 * change together.
 */
#include "tools/rank_golden/rank_shots.h"

#include <atomic>
#include <memory>
#include <optional>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "engine/ui/graphic.h"
#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"
#include "src/Script/UIScript/team/UIRank.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/ObjectUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/GameUserService.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_world.h"
#include "tests/src/common/served_frames.h"
#include "tools/shots/child_shot.h"

namespace brelm {
namespace {

using Json = fakes::FakeBackend::Json;
// The player's team. Teams() gives this id to its first row, and Open() puts the player in it.
constexpr int64_t kTeam = 7000;

bool Until(const std::function<bool()>& done, double limit = 20) {
  return testing::ServedUntil(done, limit);
}

// The first live object of the type, or null when there is none yet; callers poll it while a
// screen is still being built.
template <class T>
T* Panel() {
  auto found = engine::FindObjectsOfType<T>();
  return found.empty() ? nullptr : found.front();
}

// Players from many places, in many scripts; the one who asks is among them, fifth.
Json Players(int64_t self) {
  // Rows stand in falling level order, as the service would send them. Lily's 0 is only a filler:
  // her row gets level 470 below, which fits between 503 and 455.
  struct P {
    const char* name;
    const char* region;
    int lv;
    bool pass;
  } rows[] = {{"小明", "CN", 612, true},     {"Emma", "US", 580, false},
              {"محمد", "SA", 544, false},    {"Léa", "FR", 503, true},
              {"Lily", "", 0, false},        {"さくら", "JP", 455, false},
              {"Алексей", "RU", 431, false}, {"Jack 🦘", "AU", 402, false}};
  Json list = Json::array();
  // Counts up only for the others, who get 30001 to 30007; the asking player's row carries the uid
  // of the request, so the game can find itself in the list.
  int64_t uid = 30001;
  for (const P& p : rows) {
    const bool me = std::string(p.name) == "Lily";
    Json e{{"uid", me ? self : uid++}, {"Name", p.name}, {"Lv", me ? 470 : p.lv},
           {"EnglishName", p.region}, {"IsActivePass", p.pass}};
    std::string icon = p.region;
    // Lowers the region code by shifting each letter, so "CN" becomes "cn". This holds for
    // upper-case ASCII letters only; an empty region stays empty.
    for (char& c : icon) c = static_cast<char>(c - 'A' + 'a');
    e["CityIcon"] = icon;
    list.push_back(e);
  }
  return list;
}

Json Teams() {
  struct T {
    const char* name;
    int member, score;
  } rows[] = {{"快乐消消乐", 50, 4820}, {"Tile Masters", 41, 4410}, {"نجوم الصحراء", 38, 3990},
              {"🐨 Koala Crew 🐨", 22, 3120}, {"Die Kachelfreunde", 30, 2870}, {"にゃんこ隊", 12, 1930}};
  Json list = Json::array();
  int i = 0;
  for (const T& t : rows) {
    // Ids run from 7000 to 7005 and icons from "1" to "6", both from the same counter.
    list.push_back(Json{{"tid", kTeam + i}, {"icon", std::to_string(1 + i)}, {"name", t.name},
                        {"member", t.member}, {"score", t.score}});
    ++i;
  }
  return list;
}

void Scripts(fakes::FakeBackend& backend) {
  backend.SetScript("TeamService.Rank", [](int64_t, const Json&) {
    return std::optional<fakes::FakeBackend::Reply>({0, "ok", Teams().dump(), false});
  });
  // An empty schedule: no event is running to put its own screens over the shot.
  backend.SetSchedule(Json::array());
  backend.SetScript("UserService.Rank", [](int64_t uid, const Json&) {
    return std::optional<fakes::FakeBackend::Reply>({0, "ok", Players(uid).dump(), false});
  });
  // Four gifts with ids 501 to 504, all unclaimed by their state flag. Open() waits for exactly
  // four children in the grid, so a name added here needs that number changed too. The last name
  // looks like markup, to show how the row draws it.
  backend.SetScript("FreeEnergyService.GetList", [](int64_t uid, const Json&) {
    Json list = Json::array();
    int64_t id = 501;
    for (const char* name : {"Emma", "小明", "محمد", "<b>Zoë</b>"})
      list.push_back(Json{{"id", id++}, {"uid", uid}, {"teamId", kTeam}, {"sendName", name},
                          {"sendUid", 30001}, {"state", false}});
    return std::optional<fakes::FakeBackend::Reply>({0, "ok", list.dump(), false});
  });
}

// The scroll object is checked because Open() uses it without a check of its own. A level above 0
// shows that the player's data is in.
bool Settled() {
  return !LoadController::Instance().IS_LOADING && SCUtil::srcollRectUpdata &&
         UIMananger::Instance().GetPeekUIPanel() == "UIMainControl" &&
         GameUserService::Instance().Lv() > 0 && ZoltData::Instance().CheckConnect();
}

bool Open(const std::string& screen) {
  GameUserService& user = GameUserService::Instance();
  user.SetTeamId(kTeam);
  // Matches on the ending, so "rank_players" and "world_players" take the same path.
  if (screen.find("_players") != std::string::npos || screen.find("_teams") != std::string::npos) {
    SCUtil::srcollRectUpdata->SetPageIndex(4);
    // Drawn means the list has arrived, building is over and the grid holds one child per entry.
    // With no page yet n is 0, and the test stops before p is used.
    auto drawn = [](bool teams) {
      return Until([teams] {
        UIRank* p = Panel<UIRank>();
        const size_t n = !p ? 0 : teams ? p->RankTeam.size() : p->RankUser.size();
        return n > 0 && !p->Building() && p->Grid && p->Grid->gameObject()->childCount() == n;
      });
    };
    // The players' list is awaited even for a team shot: once it is drawn the page surely exists,
    // so OnRightBtn can be called on it to switch to the teams.
    if (!drawn(false)) return false;
    if (screen.find("_players") != std::string::npos) return true;
    Panel<UIRank>()->OnRightBtn();
    return drawn(true);
  }
  // Out of energy, with no unlimited energy left.
  TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
  user.SetEnergy(0, "shot");
  // Adds the difference, so the balance comes to 1000 whatever it was: from 200 coins it adds 800,
  // from 1500 it takes 500.
  user.AddCoin(1000 - user.Coin(), "shot");
  testing::ServedSeconds(1.1);
  // The home screen's energy countdown follows the wall clock: a plain backdrop takes its place.
  UIMananger::Instance().CloseAll();
  if (engine::GameObject* root = ObjectUtil::Instance().UICanvas.Get()) {
    engine::GameObject* bg = engine::GameObject::Create("ShotBackdrop", root);
    bg->transform()->StretchToParent();
    // First among its siblings, so the backdrop is drawn behind the panel opened next.
    bg->SetAsFirstSibling();
    engine::Image* img = bg->AddComponent<engine::Image>();
    GameObjectSp::SetSprite(img, "Assets/UITexture/bg/sky_garden.png");
  }
  UIMananger::Instance().ShowByName(screen == "gifts" ? "UIFreeEnergy" : "UIFreeEnergyJoin");
  if (screen == "gifts")
    return Until([] {
      UIFreeEnergy* g = Panel<UIFreeEnergy>();
      return g && g->State() == UIFreeEnergy::kListed && g->Grid &&
             g->Grid->gameObject()->childCount() == 4;
    });
  // The refill panel loads its price and its gifts separately; the picture needs both.
  return Until([] {
    UIFreeEnergyJoin* j = Panel<UIFreeEnergyJoin>();
    return j && j->PriceReady() && j->GiftsReady();
  });
}

}  // namespace

const std::vector<RankShot>& RankShots() {
  static const std::vector<RankShot> shots = {
      {"rank_players_zh", "zh_CN.UTF-8", "rank_players"},
      {"rank_players_en", "en_US.UTF-8", "rank_players"},
      {"rank_players_ar", "ar_EG.UTF-8", "rank_players"},
      {"gifts_zh", "zh_CN.UTF-8", "gifts"},
      {"gifts_en", "en_US.UTF-8", "gifts"},
      {"gifts_ar", "ar_EG.UTF-8", "gifts"},
      {"refill_zh", "zh_CN.UTF-8", "refill"},
      {"refill_en", "en_US.UTF-8", "refill"},
      {"refill_ar", "ar_EG.UTF-8", "refill"},
  };
  return shots;
}

const std::vector<RankShot>& MoreRankShots() {
  static const std::vector<RankShot> shots = {
      {"rank_teams_en", "en_US.UTF-8", "rank_teams"},
      // The hand-run server's seeded world, as a player sees it.
      {"world_players_en", "en_US.UTF-8", "world_players"},
      {"world_teams_ar", "ar_EG.UTF-8", "world_teams"},
      {"rank_players_de", "de_DE.UTF-8", "rank_players"},
      {"gifts_ru", "ru_RU.UTF-8", "gifts"},
      {"refill_de", "de_DE.UTF-8", "refill"},
  };
  return shots;
}

engine::Bitmap RenderRankShot(const RankShot& shot, const std::string& work_dir) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  if (!backend.Start()) return {};
  // A prefix test: rfind from position 0 can only match at the start of the name.
  if (shot.screen.rfind("world_", 0) == 0) {
    backend.SetSchedule(Json::array());
    fakes::SeedWorld(backend);
  } else {
    Scripts(backend);
  }
  // The backend is a local of this function and so outlives the child's run, which needs it to
  // answer.
  const std::string endpoint = backend.Endpoint();
  return RenderInChild({shot.name, work_dir, shot.locale, "the screen did not come up"}, [&] {
    // Set before the boot, so the game finds the local service when it first connects.
    engine::Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
    GlobalUtil::Seed(7u);
    BootGame();
    if (!Until(Settled)) return false;
    testing::ServedSeconds(1.5);
    if (!Open(shot.screen)) return false;
    // Past the rows' slide-in and every icon's load.
    testing::ServedSeconds(2.5);
    return true;
  });
}

}  // namespace brelm
