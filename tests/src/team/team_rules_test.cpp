// The team rules as tables: the view index and the views' reactions, the create checks, the
// level limit's bounds, member counts, the team filter, chat entries and energy requests by day,
// the request cooldown, the details panel's buttons and the logo numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/json/json.h"
#include "src/app/LogoController.h"
#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/Script/UIScript/team/UIUnionLogo.h"
#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/Script/UIScript/team/UnionCreate.h"
#include "src/Script/UIScript/team/UnionEnergyTime.h"
#include "src/Script/UIScript/team/UnionMassage.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/data/backend/CmdDto.h"
#include "src/data/service/ServerReply.h"
#include "src/team/UnionCnfController.h"
#include "src/team/UnionController.h"
#include "src/team/UnionEditController.h"

namespace brelm {
namespace {

// ResumeIndex gets its whole input as arguments, so no page is needed here. From 0 and 6 the view
// is chosen afresh, 4 stays but notifies, and 1, 2 and 3 stay without notifying. The saved flag
// outweighs the level: level 5 with the flag set still gets view 1.
TEST(TeamRules, PageResumeChoosesTheViewByLevelAndUnlock) {
  struct Case {
    int current, lv;
    bool unlocked;
    int index;
    // unlockNow is expected just where the level suffices and the flag is not yet set; with the
    // flag already true there is nothing new to save.
    bool notify, unlockNow;
  } cases[] = {
      {6, 31, false, 0, true, false},  // first turn, too low: the locked notice
      {6, 32, false, 1, true, true},   // level 32 unlocks and saves the flag
      {0, 40, true, 1, true, false},
      {0, 5, true, 1, true, false},    // unlocked once stays open
      {4, 50, true, 4, true, false},   // the chat reloads
      {2, 50, true, 2, false, false},  // a form in progress stays, silently
      {3, 50, true, 3, false, false},
      {1, 50, true, 1, false, false},
  };
  for (const Case& c : cases) {
    auto r = UnionController::ResumeIndex(c.current, c.lv, c.unlocked);
    EXPECT_EQ(r.index, c.index) << c.current << " lv " << c.lv;
    EXPECT_EQ(r.notify, c.notify) << c.current << " lv " << c.lv;
    EXPECT_EQ(r.unlockNow, c.unlockNow) << c.current << " lv " << c.lv;
  }
}

// A view whose index is the current one opens if it is hidden or if it reopens; a view with
// another index closes if it is shown. The remaining combinations do nothing, so a hidden view is
// not closed again.
TEST(TeamRules, ViewsOpenAndCloseByTheirOwnIndex) {
  using A = UnionView::Act;
  // Canvas-group views (1, 3, 4) read alpha 1 as shown, the others their active flag.
  struct Case {
    int own, current;
    // With reopen set, a view that is already shown gets Open again instead of None, as in the row
    // 4 at 4.
    bool shown, reopen;
    A act;
  } cases[] = {
      {1, 1, false, false, A::Open},
      {1, 1, true, false, A::None},  // opening view 1 twice does not rebuild it
      {1, 2, true, false, A::Close},
      {3, 1, false, false, A::None},
      {4, 4, true, true, A::Open},   // the chat opens every time
      {4, 1, true, true, A::Close},
      {0, 0, false, false, A::Open},
      {0, 0, true, false, A::None},
      {2, 4, true, false, A::Close},
      {6, 1, false, false, A::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnionView::Decide(c.own, c.current, c.shown, c.reopen), c.act)
        << c.own << " at " << c.current << " shown " << c.shown;
}

// The second argument of CheckCreate is the price, 500 here. Having exactly the price is enough:
// 499 coins lead to the shop, 500 go on to the name, where only an empty string is stopped.
TEST(TeamRules, CreateChecksCoinsBeforeTheName) {
  using C = UnionCreate::Check;
  struct Case {
    int coin;
    std::string name;
    C check;
  } cases[] = {
      {499, "", C::Shop},      // coins first: no tip, the shop
      {499, "Team", C::Shop},
      {500, "", C::EmptyName},
      {500, "Team", C::Send},
      {500, "   ", C::Send},   // blanks pass here; the server refuses them
      {9000, "输入公会名称...", C::Send},
  };
  for (const Case& c : cases) EXPECT_EQ(UnionCreate::CheckCreate(c.coin, 500, c.name), c.check) << c.coin << c.name;
}

// Each step moves by one and is clamped at both ends, so 60 stepped up stays 60 and 1 stepped down
// stays 1 rather than wrapping round.
TEST(TeamRules, LevelLimitStaysWithinOneAndSixty) {
  struct Case {
    int grade;
    bool up;
    int next;
  } cases[] = {{10, true, 11}, {10, false, 9}, {1, false, 1}, {2, false, 1}, {60, true, 60}, {59, true, 60}};
  for (const Case& c : cases) EXPECT_EQ(UnionEditController::StepGrade(c.grade, c.up), c.next) << c.grade;
}

// The cap is 50, but the number after the slash grows with a larger team: 60 members read 60/60,
// not 60/50. Such a team still counts as full.
TEST(TeamRules, MemberCountsAgainstTheCap) {
  struct Case {
    int member;
    const char* text;
    bool full;
  } cases[] = {{0, "0/50", false}, {49, "49/50", false}, {50, "50/50", true}, {60, "60/60", true}, {75, "75/75", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(UnionEditController::GetMemberStr(c.member), c.text);
    EXPECT_EQ(UnionEditController::GetMemberFull(c.member), c.full) << c.member;
  }
}

// The filter works in place and keeps the order of what remains, so the results are checked by
// position.
TEST(TeamRules, FilterKeepsOnlyJoinableTeamsInOrder) {
  auto team = [](int64_t tid, bool state, int limit, int member) {
    Team t;
    t.tid = tid;
    t.state = state;
    t.levelLimit = limit;
    t.member = member;
    return t;
  };
  // Each dropped team fails for a single reason: 2 has a limit of 10, which is not below the 10
  // passed in, 3 has no members, 4 is at the cap of 50, the fifth has tid 0 and 6 has its state
  // off. Team 7 passes at 49 members, one below the cap.
  std::vector<Team> list = {team(1, true, 9, 10),  team(2, true, 10, 10), team(3, true, 9, 0),
                            team(4, true, 9, 50),  team(0, true, 9, 10),  team(6, false, 9, 10),
                            team(7, true, 1, 49)};
  UnionCnfController::FilterTeam(list, 10);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].tid, 1);
  EXPECT_EQ(list[1].tid, 7);
  std::vector<Team> none;
  UnionCnfController::FilterTeam(none, 10);
  EXPECT_TRUE(none.empty());
}

// The last argument of GetMasType is the player's own uid, 1 here. It picks the right side for
// types 0 and 1 when it matches the author; type 2 and the unknown type 7 become tips whoever
// wrote them.
TEST(TeamRules, ChatEntryKindAndHeight) {
  struct Kind {
    int type;
    int64_t uid;
    int kind;
  } kinds[] = {{0, 2, UnionMassage::kInfoLeft}, {0, 1, UnionMassage::kInfoRight}, {1, 2, UnionMassage::kPhyLeft},
               {1, 1, UnionMassage::kPhyRight}, {2, 2, UnionMassage::kTips},      {7, 1, UnionMassage::kTips}};
  for (const Kind& k : kinds) EXPECT_EQ(UnionMassage::GetMasType(k.type, k.uid, 1), k.kind) << k.type << "/" << k.uid;
  // The height is 216 plus 40 for each started run of 28 bytes: 28 letters give 256, 29 give 296
  // and 57 give 336. The ten Chinese characters take 30 bytes in UTF-8, so they need two runs and
  // also give 296.
  struct Height {
    std::string msg;
    float height;
  } heights[] = {{"", 216}, {"a", 256}, {std::string(28, 'a'), 256}, {std::string(29, 'a'), 296},
                 {std::string(56, 'a'), 296}, {"一二三四五六七八九十", 296}, {std::string(57, 'a'), 336}};
  for (const Height& h : heights) EXPECT_EQ(UnionMassage::EntryHeight(h.msg), h.height) << h.msg.size();
}

// Builds an energy request, which is a chat entry of type 1, with the uids of those who have
// already helped.
TeamChat Request(int64_t uid, DateTime at, std::vector<int64_t> helpers) {
  TeamChat c;
  c.id = "c1";
  c.type = 1;
  c.uid = uid;
  c.Time = at;
  c.helpId = std::move(helpers);
  return c;
}

// The order of the checks matters. Expiry comes first, so five helpers on yesterday's request
// still read Expired; then five helpers make it Done, even for the author, who would otherwise see
// Waiting. The player's uid is 1 in all rows.
TEST(TeamRules, HelpRequestStatesByDay) {
  using H = UnionMassage::Help;
  // Thirty seconds past midnight separates calendar days from elapsed time: a request from
  // 23:59:59 is only 31 seconds old and must already be expired.
  const DateTime now = DateTime::FromParts(2026, 12, 27, 0, 0, 30);
  const DateTime justToday = DateTime::FromParts(2026, 12, 27, 0, 0, 0);
  const DateTime lastNight = DateTime::FromParts(2026, 12, 26, 23, 59, 59);
  // The day number is 27 in both months, so a comparison of the day of the month alone would
  // wrongly keep this request open.
  const DateTime monthAgoSameDay = DateTime::FromParts(2026, 11, 27, 0, 0, 10);
  struct Case {
    int64_t author;
    DateTime at;
    std::vector<int64_t> helpers;
    H state;
  } cases[] = {
      {2, justToday, {}, H::CanHelp},
      {1, justToday, {}, H::Waiting},            // the player's own open request
      {2, justToday, {1}, H::Helped},
      {2, justToday, {3, 4, 5, 6, 7}, H::Done},
      {1, justToday, {3, 4, 5, 6, 7}, H::Done},
      {2, lastNight, {}, H::Expired},            // one second before midnight is yesterday
      {2, lastNight, {3, 4, 5, 6, 7}, H::Expired},
      {2, monthAgoSameDay, {}, H::Expired},
  };
  for (const Case& c : cases) {
    TeamChat r = Request(c.author, c.at, c.helpers);
    EXPECT_EQ(UnionMassage::HelpState(r, int(r.helpId.size()), 1, now), c.state) << c.at.ToString();
  }
  // These are C strings, so their contents are compared rather than their addresses.
  EXPECT_STREQ(UnionMassage::HelpKey(H::Expired), "已过期");
  EXPECT_STREQ(UnionMassage::HelpKey(H::Waiting), "待帮助");
}

TEST(TeamRules, ChatTimesReadOneFormAndAnUnreadableOneIsExpired) {
  // Goes through real JSON text, so the conversion of createTime is tested along with the rest. An
  // unreadable time must not fail the whole entry, hence the check that a value came back even for
  // the bad texts.
  auto read = [](const std::string& text) {
    auto c = engine::json::FromJson<TeamChat>(
        engine::json::Dump(engine::json::Json{{"id", "x"}, {"type", 1}, {"uid", 2}, {"createTime", text}}));
    EXPECT_TRUE(c.has_value()) << text;
    return c.value_or(TeamChat{});
  };
  TeamChat good = read("2026-12-27 09:05:00");
  EXPECT_FALSE(good.TimeUnreadable);
  EXPECT_EQ(good.Time, DateTime::FromParts(2026, 12, 27, 9, 5, 0));
  const DateTime now = DateTime::FromParts(2026, 12, 27, 18, 0, 0);
  // An entry from the current day shows hours and minutes, an older one its date, and one with an
  // unreadable time an empty text.
  EXPECT_EQ(UnionMassage::TimeText(good, now), "09:05");
  // The same day of another month is another day.
  EXPECT_EQ(UnionMassage::TimeText(read("2026-11-27 09:05:00"), now), "11/27/2026");
  // The last text has the right form but names a day that does not exist, so matching the pattern
  // is not enough; the date itself has to be valid.
  for (const char* bad : {"27.12.2026 9:05", "yesterday", "", "2026-02-30 10:00:00"}) {
    TeamChat c = read(bad);
    EXPECT_TRUE(c.TimeUnreadable) << bad;
    EXPECT_EQ(UnionMassage::HelpState(c, 0, 1, now), UnionMassage::Help::Expired) << bad;
    EXPECT_EQ(UnionMassage::TimeText(c, now), "") << bad;
  }
}

TEST(TeamRules, AChatListKeepsTheEntriesThatRead) {
  CmdDto reply;
  reply.cmd = "TeamChatService.QueryTeamChat";
  reply.data = R"([{"id":"a","type":0,"uid":1,"msg":"hi"},
                   {"id":"b","type":"not a number","uid":1},
                   {"id":"c","type":1,"uid":"x"},
                   7,
                   {"id":"d","type":2,"msg":"<b>welcome</b>"}])";
  std::vector<TeamChat> list;
  // The result is Read although some entries are faulty: one bad entry must not cost the player
  // the whole chat.
  ASSERT_EQ(server_reply::ReadEach(reply, list), server_reply::Payload::Read);
  // A member of the wrong kind keeps its default (with a log line); what is no entry at all goes.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].id, "a");
  // Both zeros are the members' defaults, left in place because the JSON held a string where a
  // number belongs.
  EXPECT_EQ(list[1].type, 0);
  EXPECT_EQ(list[2].uid, 0);
  EXPECT_EQ(list[3].id, "d");
  EXPECT_EQ(list[3].msg, "<b>welcome</b>");  // kept as data; the view draws it plain
  // Valid JSON that is not an array counts as an error of the whole reply, unlike a bad entry
  // inside an array.
  reply.data = R"({"not":"a list"})";
  EXPECT_EQ(server_reply::ReadEach(reply, list), server_reply::Payload::Error);
}

// The remaining time is the start plus the given number of days, minus now, in seconds. With a
// start of December 27 and one day, 23:00 leaves 3600. Zero still counts as running, so code that
// tests for the end has to look for a negative value.
TEST(TeamRules, CooldownEndsJustAfterTheNextMidnight) {
  const DateTime start = DateTime::FromParts(2026, 12, 27);
  struct Case {
    DateTime now;
    int64_t left;
  } cases[] = {
      {DateTime::FromParts(2026, 12, 27, 0, 0, 0), 86400},
      {DateTime::FromParts(2026, 12, 27, 23, 0, 0), 3600},
      {DateTime::FromParts(2026, 12, 28, 0, 0, 0), 0},    // still counting at midnight
      {DateTime::FromParts(2026, 12, 28, 0, 0, 1), -1},   // over one second later
  };
  for (const Case& c : cases) EXPECT_EQ(UnionEnergyTime::Remaining(c.now, start, 1), c.left) << c.now.ToString();
}

// In the expected sets the first flag goes to the leader, the second to anyone in this team and
// the third to a player without a team who may join. The fourth value is 280 for the leader and 0
// for the others.
TEST(TeamRules, DetailsButtonsByThePlayersRelation) {
  Team t;
  t.tid = 77;
  t.leadId = 1;
  t.member = 49;
  t.state = true;
  t.levelLimit = 32;
  using B = UITeamInfo::ButtonSet;
  struct Case {
    const char* what;
    Team team;
    int64_t myTeam, myUid;
    int lv;
    bool dev;
    B buttons;
  };
  // Each copy differs from the base team in one field, so a refused join has just one possible
  // cause.
  Team full = t, closed = t, high = t;
  full.member = 50;
  closed.state = false;
  high.levelLimit = 33;
  // Level 32 meets a limit of 32, while 31 does not. The dev flag lifts the checks on a full team
  // and on the level, as the last row shows, but it does not let a player who is in another team
  // join.
  const Case cases[] = {
      {"leader", t, 77, 1, 40, false, {true, true, false, 280}},
      {"member", t, 77, 2, 40, false, {false, true, false, 0}},
      {"other team", t, 78, 2, 40, false, {false, false, false, 0}},
      {"other team, dev", t, 78, 2, 40, true, {false, false, false, 0}},
      {"no team, fits", t, 0, 2, 32, false, {false, false, true, 0}},
      {"no team, full", full, 0, 2, 32, false, {false, false, false, 0}},
      {"no team, closed", closed, 0, 2, 32, false, {false, false, false, 0}},
      {"no team, limit 33", high, 0, 2, 32, false, {false, false, false, 0}},
      {"no team, level 31", t, 0, 2, 31, false, {false, false, false, 0}},
      {"no team, dev", full, 0, 2, 1, true, {false, false, true, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(UITeamInfo::Buttons(c.team, c.myTeam, c.myUid, c.lv, c.dev), c.buttons) << c.what;
}

// The whole string has to be a number from 1 to 8. A trailing space or an image path is refused,
// even though both contain a digit.
TEST(TeamRules, LogoNumbersAreOneToEight) {
  struct Case {
    const char* icon;
    bool ok;
    int n;
  } cases[] = {{"1", true, 1}, {"8", true, 8}, {"0", false, 0}, {"9", false, 0}, {"", false, 0},
               {"x", false, 0}, {"3 ", false, 0}, {"Assets/UITexture/TeamsIcon/ui_team_2.png", false, 0}};
  for (const Case& c : cases) {
    // The output is compared only after a successful read, so the test sets no rule for what n
    // holds after a refusal.
    int n = 0;
    EXPECT_EQ(UIUnionLogo::ReadLogo(c.icon, n), c.ok) << c.icon;
    if (c.ok) {
      EXPECT_EQ(n, c.n);
    }
  }
}

// Confirming compares the logo picked last with the one the picker opened with, not the number of
// taps. Picking 5 and then 3 ends where it began, so no callback runs.
TEST(TeamRules, TheLogoPickerConfirmsOnlyAChange) {
  engine::World::Get().Reset();
  LogoController& logo = LogoController::Instance();
  struct Case {
    std::vector<int> picks;
    int calls;
    int index;
  } cases[] = {
      {{}, 0, 3},         // confirmed as opened
      {{3}, 0, 3},        // the start logo picked again
      {{5}, 1, 5},
      {{5, 3}, 0, 3},     // back to the start before confirming
      {{2, 7, 7}, 1, 7},  // a second tap on the picked logo changes nothing
  };
  for (const Case& c : cases) {
    engine::GameObject* obj = engine::GameObject::Create("UIUnionLogo");
    auto* picker = obj->AddComponent<UIUnionLogo>();
    std::vector<engine::GameObject*> markers;
    // The loop starts at 0 so that a marker's position equals its logo number; marker 0 is just a
    // filler that no case picks.
    for (int n = 0; n <= UIUnionLogo::kLogos; ++n) {
      markers.push_back(engine::GameObject::Create("GetImg", obj));
      markers.back()->SetActive(n == 3);
    }
    // These three describe the same opened state and must agree with the one active marker: the
    // current logo, the logo to compare with on confirming, and the marker to switch off at the
    // next pick.
    logo.LogoIndex = 3;
    picker->StartIndex = 3;
    picker->SelectImg = engine::Handle<engine::GameObject>(markers[3]);
    int calls = 0;
    // The callback holds a reference to a counter that lives for one case only, so it must be gone
    // from SureCall before the next case starts.
    logo.AddSureCall("test", [&] { ++calls; });
    for (int n : c.picks) picker->Pick(n, markers[n]);
    picker->OnClickSure();
    EXPECT_EQ(calls, c.calls) << c.picks.size();
    EXPECT_EQ(logo.LogoIndex, c.index);
    EXPECT_TRUE(logo.SureCall.empty());  // cleared whatever happened
    int marked = 0;
    // An active marker adds one, so the sum shows both a marker left on and a missing one.
    for (auto* m : markers) marked += m->activeSelf();
    EXPECT_EQ(marked, 1);  // one marker, on the picked logo
    EXPECT_TRUE(markers[c.index]->activeSelf());
    engine::DestroyImmediate(obj);
  }
  engine::World::Get().Reset();
}

// The limit counts characters, not bytes, and the ellipsis comes on top of it. Three emoji with a
// limit of 2 keep two whole ones, eight bytes; a cut after two bytes would split the first.
TEST(TeamRules, OtherPlayersTextIsCutWholeCharactersAtATime) {
  struct Case {
    std::string text;
    size_t max;
    std::string shown;
  } cases[] = {
      {std::string(10000, 'W'), 16, std::string(16, 'W') + "…"},
      {"😀😀😀", 2, "😀😀…"},                 // four-byte characters stay whole
      {"نجوم الصحراء", 4, "نجوم…"},
      {"<b>Tea</b>", 24, "<b>Tea</b>"},      // short text unchanged, markup and all
      {"", 16, ""},
  };
  // Only the first 20 bytes go into the failure message, which keeps the ten thousand letters out
  // of the log.
  for (const Case& c : cases) EXPECT_EQ(UnionView::Shorten(c.text, c.max), c.shown) << c.text.substr(0, 20);
}

// Both arguments have to fit: 3 arms the introduction while the flag is false, and a true flag
// stops it even at 3.
TEST(TeamRules, TheIntroductionArmsOnTheTeamPage) {
  EXPECT_TRUE(UnionAdd::GuideArms(false, 3));
  EXPECT_FALSE(UnionAdd::GuideArms(false, 4));
  EXPECT_FALSE(UnionAdd::GuideArms(true, 3));
}

}  // namespace
}  // namespace brelm
