/*
 * Renders the team page's scenes, each in a child process against a fake data service and with the
 * device clock standing still. The shot lists give a file name, a locale and a scene, and the
 * scene string picks the branch taken in RenderTeamShot. That function boots the game to the home
 * screen, seeds teams, users and chat, turns to the team page and waits for the scene's own
 * content before it lets the frame be taken. The counts it waits for come from the seeded data, so
 * the two must change together.
 */
#include "tools/team_golden/team_shots.h"

#include <functional>
#include <memory>

#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/Script/UIScript/team/UnionMassage.h"
#include "src/app/DeviceClock.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/team/UnionController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/fakes/fake_backend.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {
namespace {
using Json = fakes::FakeBackend::Json;

// 2026-12-27 10:00:00 UTC.
constexpr int64_t kStillMs = 1798365600000;
constexpr int64_t kTeam = 9001;
constexpr int64_t kLeader = 80001, kMate = 80002;

// The checks run from cheap to exact: loading is over, the home panel is on top, and its page
// takes taps. Turning to the team page waits for all three.
bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = engine::FindObjectsOfType<UIHomepage>();
  return !pages.empty() && pages.front()->TapsOpen();
}

// Served frames: the lists and the chat come from the fake data service in real time, and the
// shot must see them on the same frames however busy the machine is.
bool Until(const std::function<bool()>& done, double seconds = 20) { return testing::ServedUntil(done, seconds); }

// Every team gets the same leader. The member number is only what the lists report; it creates no
// users, so SeedWorld has to add those itself.
Json TeamJson(int64_t tid, const char* icon, const char* name, int member, int score, bool state, int limit,
              int help, const char* desc = "") {
  return Json{{"tid", tid}, {"leadId", kLeader}, {"icon", icon}, {"name", name}, {"desc", desc},
              {"state", state}, {"EnglishName", "China"}, {"levelLimit", limit}, {"helpNum", help},
              {"member", member}, {"score", score}, {"badge", 0}};
}

// As SeedWorld uses them, type 0 is a written message, type 1 a help request and type 2 the
// welcome line with uid 0. The helpers are passed as the text of a JSON array, such as "[80001]",
// not as an array.
Json Chat(const char* id, int type, int64_t uid, const char* nick, const char* msg, const char* at,
          const char* helpers = "[]") {
  return Json{{"id", id}, {"tid", kTeam}, {"type", type}, {"uid", uid}, {"nickName", nick}, {"msg", msg},
              {"helpUid", helpers}, {"createTime", at}, {"timeZone", "+00:00"}};
}

// A few teams for the lists, and the chat of the first one for a player `me` in it.
void SeedWorld(fakes::FakeBackend& b, int64_t me, bool member) {
  // Five teams, which is the number of rows RenderTeamShot waits for in the list. The names mix
  // scripts, an emoji and markup to show how each is drawn.
  b.AddTeam(TeamJson(kTeam, "1", "星光联盟", 3, 980, true, 20, 42, "每天一起闯关，互相送体力！"));
  b.AddTeam(TeamJson(9002, "3", "Brave Bees", 49, 760, true, 10, 130));
  b.AddTeam(TeamJson(9003, "5", "نجوم الصحراء", 12, 540, true, 25, 18));
  b.AddTeam(TeamJson(9004, "6", "Owls 🦉 at Night", 27, 410, false, 30, 64));
  b.AddTeam(TeamJson(9005, "8", "<b>Tea</b> House", 8, 120, true, 1, 5));
  b.SetUser(kLeader, Json{{"Name", "小明"}, {"Lv", 88}, {"TeamId", kTeam}, {"IsActivePass", true}});
  b.SetUser(kMate, Json{{"Name", "Layla ليلى"}, {"Lv", 45}, {"TeamId", kTeam}});
  // Without a team the player sees only the lists, so the chat and the player's own record are
  // left out.
  if (!member) return;
  b.SetUser(me, Json{{"Name", "Ann"}, {"Lv", 40}, {"TeamId", kTeam}});
  // Oldest first, as the service stores them. The player's own request is yesterday's, so no
  // cooldown runs (its count would follow the replies' timing).
  b.AddChat(kTeam, Chat("t1", 2, 0, "", "欢迎加入星光联盟！", "2026-12-26 08:00:00"));
  // The ids do not follow the order; the times do. Together with the welcome line there are seven
  // entries, and the chat scene waits for exactly seven.
  b.AddChat(kTeam, Chat("m3", 0, kMate, "Layla ليلى", "مرحبا بالجميع", "2026-12-26 21:40:00"));
  b.AddChat(kTeam, Chat("r2", 1, me, "Ann", "", "2026-12-26 22:00:00", "[80001,80002]"));
  b.AddChat(kTeam, Chat("m1", 0, kLeader, "小明", "大家好！今天一起冲关吧 💪", "2026-12-27 08:15:00"));
  b.AddChat(kTeam, Chat("m2", 0, me, "Ann", "好的，我刚过了第40关", "2026-12-27 08:20:00"));
  b.AddChat(kTeam, Chat("r1", 1, kMate, "Layla ليلى", "", "2026-12-27 09:00:00", "[80001]"));
  b.AddChat(kTeam, Chat("m4", 0, kLeader, "小明", "<color=#FF0000>not red</color> 😀", "2026-12-27 09:45:00"));
}

// Does nothing when the page bar does not exist; the scene's wait then has to catch it.
void ToTeamPage() {
  if (SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get()) bar->SetPageIndex(UnionController::kTeamPage);
}

// Gives the first live object of the type, or null while there is none, so the waits test it
// before use.
template <class T>
T* View() {
  auto v = engine::FindObjectsOfType<T>();
  return v.empty() ? nullptr : v.front();
}

// A group that is still fading in, say at alpha 0.5, does not count as shown yet.
bool GroupShown(engine::CanvasGroup* g) { return g && g->alpha >= 1; }

}  // namespace

// No branch tests for "recommended": it is what remains when no other scene matches, so a misspelt
// scene would render the plain list under the wrong name.
const std::vector<TeamShot>& TeamShots() {
  static const std::vector<TeamShot> shots = {
      {"locked_zh", "zh_CN.UTF-8", "locked"},       {"recommended_zh", "zh_CN.UTF-8", "recommended"},
      {"recommended_en", "en_US.UTF-8", "recommended"}, {"recommended_ar", "ar_EG.UTF-8", "recommended"},
      {"create_en", "en_US.UTF-8", "create"},       {"search_zh", "zh_CN.UTF-8", "search"},
      {"chat_zh", "zh_CN.UTF-8", "chat"},           {"chat_en", "en_US.UTF-8", "chat"},
      {"chat_ar", "ar_EG.UTF-8", "chat"},           {"info_zh", "zh_CN.UTF-8", "info"},
      {"info_en", "en_US.UTF-8", "info"},           {"info_ar", "ar_EG.UTF-8", "info"},
      {"logo_en", "en_US.UTF-8", "logo"},
  };
  return shots;
}

const std::vector<TeamShot>& MoreTeamShots() {
  static const std::vector<TeamShot> shots = {
      {"recommended_de", "de_DE.UTF-8", "recommended"}, {"create_ru", "ru_RU.UTF-8", "create"},
      {"chat_fa", "fa_IR.UTF-8", "chat"},             {"info_de", "de_DE.UTF-8", "info"},
  };
  return shots;
}

engine::Bitmap RenderTeamShot(const TeamShot& shot, const std::string& work_dir) {
  return RenderInChild({shot.name, work_dir, shot.locale, "the team page did not come up"}, [&] {
    GlobalUtil::Seed(7u);
    // Stood still, so the request cooldown reads the same however long the replies take.
    DeviceClock::Override([] { return kStillMs; });
    // Static because the frame is taken after this body returns; a local service would be gone
    // while the game still has its address.
    static std::unique_ptr<fakes::FakeBackend> backend;
    backend = std::make_unique<fakes::FakeBackend>();
    if (!backend->Start()) return false;
    backend->SetSchedule(Json::array());  // no event cards over the page
    // RenderInChild writes the same key just before the body runs, so the fake's address has to be
    // set here, and before BootGame.
    engine::Settings::Get().Set("backend.endpoints.LOCAL", backend->Endpoint());
    BootGame();
    if (!Until(HomeSettled)) return false;
    GameUserService& user = GameUserService::Instance();
    const bool member = shot.scene == "chat" || shot.scene == "info";
    SeedWorld(*backend, user.Uid(), member);
    // The locked scene needs a level at which the page is still closed. The others use 40, the
    // level SeedWorld gives the member's record.
    user.SetLv(shot.scene == "locked" ? 31 : 40);
    user.AddCoin(1000, "shot");
    // Must come before the page is opened, since the member scenes wait for the chat view and not
    // for the team list.
    if (member) user.SetTeamId(kTeam);
    // Past the introduction, so the pointer does not cover the list.
    ActivityService::Instance().SetIsGuideTeams(true);
    testing::ServedSeconds(1.0);
    ToTeamPage();
    UnionController& u = UnionController::Instance();
    if (shot.scene == "locked") {
      if (!Until([&] { return u.UnionIndex == UnionController::kUnlock; })) return false;
    } else if (member) {
      // Filled data is not enough: the view must have faded in and its first row must be drawn
      // too.
      if (!Until([] {
            auto* m = View<UnionMassage>();
            return m && GroupShown(m->ThisCanvasGroup.Get()) && m->Chats.size() == 7 && m->DrawnRow(0);
          }))
        return false;
      if (shot.scene == "info") {
        testing::ServedSeconds(1.0);
        View<UnionMassage>()->OnClickDetails();
        // Three rows: the leader, the mate and the player, the users SeedWorld puts into this
        // team.
        if (!Until([] {
              auto* p = UIMananger::Instance().GetUIPanle<UITeamInfo>();
              return testing::PanelReady("UITeamInfo") && p && p->Grid && p->Grid->gameObject()->childCount() == 3;
            }))
          return false;
      }
    } else {
      if (!Until([] {
            auto* a = View<UnionAdd>();
            return a && GroupShown(a->ThisCanvasGroup.Get()) && a->Grid && a->Grid->gameObject()->childCount() == 5;
          }))
        return false;
      if (shot.scene == "create" || shot.scene == "logo") {
        // The wait above has proved that the view exists, so the result is used without a null
        // test.
        View<UnionAdd>()->CreateTeam();
        testing::ServedSeconds(0.5);
        if (shot.scene == "logo") {
          UIMananger::Instance().ShowByName("UIUnionLogo", {}, UIPanel::Params{3});
          if (!Until([] { return testing::PanelReady("UIUnionLogo"); })) return false;
        }
      } else if (shot.scene == "search") {
        View<UnionAdd>()->FoundTeam();
        testing::ServedSeconds(0.5);
      }
    }
    // The create and search scenes have no check of their own, so they rest on 0.5 + 2.0 = 2.5
    // seconds of served time.
    testing::ServedSeconds(2.0);
    return true;
  });
}

}  // namespace brelm
