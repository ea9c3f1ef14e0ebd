// Two players through the real team page against the fake data service, each run its own
// process on its own data folder: the locked notice at level 31, the recommended teams at 32,
// a team created with a name typed through an IME, found by id and joined by the second player,
// chat both ways, an energy request helped by the team mate, and leaving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <optional>

#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/Script/UIScript/team/UnionCreate.h"
#include "src/Script/UIScript/team/UnionFound.h"
#include "src/Script/UIScript/team/UnionMassage.h"
#include "src/Script/UIScript/team/UnionUnlock.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/team/UnionController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/fakes/fake_backend.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/profile/profile_boot.h"

namespace brelm {
namespace {
using namespace profiletest;
using Json = fakes::FakeBackend::Json;

// Frames of game time until `done`, each after the service's answers to the frames before.
bool Net(const std::function<bool()>& done, double seconds = 15) { return testing::ServedUntil(done, seconds); }

template <class T>
T* View() {
  auto v = engine::FindObjectsOfType<T>();
  return v.empty() ? nullptr : v.front();
}

bool Shown(UnionView* v) { return v && v->ThisCanvasGroup && v->ThisCanvasGroup->alpha >= 1; }

void TurnTo(int page) {
  if (SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get()) bar->SetPageIndex(page);
  testing::ServedSeconds(1.5);
}

size_t Rows(engine::RectTransform* grid) { return grid ? grid->gameObject()->childCount() : 0; }

engine::Button* ButtonIn(engine::GameObject* root, const char* name) {
  engine::GameObject* o = root ? root->FindDeep(name) : nullptr;
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

// What a player does at a focused field: clears it key by key, types, commits an IME
// composition (shown while composing) and presses Enter.
void Type(engine::InputField* field, const std::string& pinyin, const std::string& committed,
          const std::string& typed) {
  ASSERT_NE(field, nullptr);
  field->ActivateInputField();
  field->End();
  while (!field->text().empty()) field->Backspace();
  if (!pinyin.empty()) {
    field->SetComposition(pinyin);
    EXPECT_NE(field->textComponent->text().find(pinyin), std::string::npos);
    EXPECT_EQ(field->text(), "");  // nothing is text until the IME commits
    field->AppendText(committed);
  }
  field->AppendText(typed);
  field->Submit();
}

int64_t UidOf(const fakes::FakeBackend& b, const std::string& cmd) {
  for (const auto& r : b.Requests())
    if (r.cmd == cmd) return r.uid;
  return 0;
}

TEST(TeamFlow, CreateFindJoinChatHelpAndLeave) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  ASSERT_TRUE(backend.Start());
  backend.SetSchedule(Json::array());
  backend.AddTeam(Json{{"tid", 700}, {"leadId", 1}, {"icon", "3"}, {"name", "Brave Bees"}, {"state", true},
                       {"levelLimit", 1}, {"member", 12}, {"score", 300}});
  backend.AddTeam(Json{{"tid", 701}, {"leadId", 1}, {"icon", "5"}, {"name", std::string(10000, 'W')},
                       {"state", true}, {"levelLimit", 1}, {"member", 3}, {"score", 100}});
  const std::string name = "星光 Team";
  Boot a{FreshDir("team_a"), "zh_CN.UTF-8", backend.Endpoint()};
  Boot b{FreshDir("team_b"), "en_US.UTF-8", backend.Endpoint()};

  OnHome(a, [&] {
    GameUserService& user = GameUserService::Instance();
    ActivityService::Instance().SetIsGuideTeams(true);
    user.SetLv(31);
    TurnTo(UnionController::kTeamPage);
    ASSERT_TRUE(Net([] { return UnionController::Instance().UnionIndex == UnionController::kUnlock; }));
    engine::Handle<UnionUnlock> locked(View<UnionUnlock>());
    ASSERT_TRUE(locked && locked->gameObject()->activeSelf());
    EXPECT_FALSE(ActivityService::Instance().IsUnlockTeam());

    user.SetLv(32);
    TurnTo(SCUtil::kHomePage);
    TurnTo(UnionController::kTeamPage);
    UnionAdd* add = View<UnionAdd>();
    ASSERT_TRUE(Net([&] { return Shown(add) && Rows(add->Grid.Get()) == 2; }));
    EXPECT_TRUE(ActivityService::Instance().IsUnlockTeam());
    EXPECT_FALSE(locked->gameObject()->activeSelf());

    user.AddCoin(1000, "test");
    ButtonIn(add->gameObject(), "CreateBtn")->onClick.Invoke();
    UnionCreate* form = View<UnionCreate>();
    ASSERT_TRUE(Net([&] { return form->gameObject()->activeSelf(); }));
    Type(form->EditName.Get(), "xingguang", "星光", " Team");
    EXPECT_EQ(form->CreateTeam.name, name);
    ButtonIn(form->gameObject(), "SaveBtn")->onClick.Invoke();
    UnionMassage* chat = View<UnionMassage>();
    ASSERT_TRUE(Net([&] { return Shown(chat) && chat->PhyBtn->activeSelf(); }));
    EXPECT_GT(user.TeamId(), 0);
    EXPECT_EQ(chat->CurTeam.name, name);

    Type(chat->MsgInput.Get(), "", "", "你好 <b>team</b>");
    ASSERT_TRUE(Net([&] { return chat->Chats.size() == 1 && chat->DrawnRow(0); }));
    ButtonIn(chat->gameObject(), "PhyBtn")->onClick.Invoke();
    ASSERT_TRUE(Net([&] { return chat->Chats.size() == 2 && chat->DrawnRow(0); }));
    EXPECT_FALSE(UnionController::Instance().IsRefreshEnergy);  // the cooldown runs
    chat->RequestPhysical();  // during the cooldown: nothing is sent
    engine::Loop::Get().Advance(1.0);
    EXPECT_EQ(chat->Chats.size(), 2u);
  });
  const int64_t uidA = UidOf(backend, "TeamService.CreateTeam");
  ASSERT_GT(uidA, 0);
  const int64_t tid = backend.User(uidA)->value("TeamId", int64_t(0));
  ASSERT_GT(tid, 0);
  EXPECT_EQ(backend.Team(tid)->value("name", ""), name);

  OnHome(b, [&] {
    GameUserService& user = GameUserService::Instance();
    ActivityService::Instance().SetIsGuideTeams(true);
    user.SetLv(40);
    user.SynCacheData();  // the service checks the level it holds
    TurnTo(UnionController::kTeamPage);
    UnionAdd* add = View<UnionAdd>();
    ASSERT_TRUE(Net([&] { return Shown(add) && Rows(add->Grid.Get()) == 3; }));
    ButtonIn(add->gameObject(), "FoundBtn")->onClick.Invoke();
    UnionFound* found = View<UnionFound>();
    ASSERT_TRUE(Net([&] { return Shown(found); }));
    Type(found->FindInput.Get(), "", "", std::to_string(tid));
    ButtonIn(found->gameObject(), "FindBtn")->onClick.Invoke();
    ButtonIn(found->gameObject(), "FindBtn")->onClick.Invoke();  // a second tap while searching
    ASSERT_TRUE(Net([&] { return Rows(found->Grid.Get()) == 1; }));
    ButtonIn(found->Grid->gameObject()->GetChild(0), "JoinBtn")->onClick.Invoke();
    UnionMassage* chat = View<UnionMassage>();
    ASSERT_TRUE(Net([&] { return Shown(chat) && chat->Chats.size() == 2 && chat->DrawnRow(1); }));
    EXPECT_EQ(user.TeamId(), tid);
    // Newest first: A's request, then A's message, drawn as typed.
    engine::GameObject* request = chat->DrawnRow(0);
    engine::GameObject* message = chat->DrawnRow(1);
    auto* content = message->FindDeep("Content")->GetComponent<engine::Text>();
    EXPECT_FALSE(content->richText);
    EXPECT_EQ(content->text(), "你好 <b>team</b>");
    auto* help = ButtonIn(request, "HelpBtn");
    ASSERT_NE(help, nullptr);
    help->onClick.Invoke();
    help->onClick.Invoke();  // inert while the first help is under way
    ASSERT_TRUE(Net([&] {
      return request->FindDeep("ProText")->GetComponent<engine::Text>()->text() == "1/5";
    }));
    Type(chat->MsgInput.Get(), "", "", "Hi from B 😀");
    ASSERT_TRUE(Net([&] { return chat->Chats.size() == 3 && chat->DrawnRow(0); }));
  });

  // Counted here: the server runs in this process, each player in its own.
  EXPECT_EQ(backend.CountOf("TeamService.QueryTeamTidAndName"), 1u);
  EXPECT_EQ(backend.CountOf("TeamChatService.AddHelp"), 1u);

  OnHome(a, [&] {
    TurnTo(UnionController::kTeamPage);
    UnionMassage* chat = View<UnionMassage>();
    ASSERT_TRUE(Net([&] { return Shown(chat) && chat->Chats.size() == 3 && chat->DrawnRow(1); }));
    engine::GameObject* newest = chat->DrawnRow(0);
    EXPECT_EQ(newest->FindDeep("Content")->GetComponent<engine::Text>()->text(), "Hi from B 😀");
    engine::GameObject* request = chat->DrawnRow(1);
    EXPECT_EQ(request->FindDeep("ProText")->GetComponent<engine::Text>()->text(), "1/5");
    chat->OnClickDetails();
    ASSERT_TRUE(Net([] { return testing::PanelReady("UITeamInfo"); }));
    UITeamInfo* info = UIMananger::Instance().GetUIPanle<UITeamInfo>();
    ASSERT_TRUE(Net([&] { return Rows(info->Grid.Get()) == 2; }));
    EXPECT_TRUE(info->EditBtn->activeSelf());  // A leads the team
    EXPECT_TRUE(info->LeaveBtn->activeSelf());
    info->OnClickLeave();
    ASSERT_TRUE(Net([] { return UnionController::Instance().UnionIndex == UnionController::kAdd; }));
    EXPECT_EQ(GameUserService::Instance().TeamId(), 0);
  });
  EXPECT_EQ(backend.User(uidA)->value("TeamId", int64_t(-1)), 0);
  EXPECT_EQ(backend.Team(tid)->value("member", 0), 1);  // B stays, and leads now
}

}  // namespace
}  // namespace brelm

namespace brelm {
namespace {

// A long chat from a careless server: three hundred entries, one that is no entry at all, one
// with fields of the wrong kind and a request whose time reads as nothing.
std::string LongChat() {
  Json list = Json::array();
  list.push_back(Json{{"id", "new"}, {"type", 0}, {"uid", 5}, {"nickName", std::string(10000, 'N')},
                      {"msg", "مرحبا 😀 <b>x</b>"}, {"createTime", "2026-12-27 09:00:00"}});
  list.push_back(Json{{"id", "odd"}, {"type", 1}, {"uid", 5}, {"nickName", "Bo"}, {"helpUid", "[]"},
                      {"createTime", "27.12.2026 9:00"}});
  list.push_back(7);
  list.push_back(Json{{"id", "bad"}, {"type", "text"}, {"uid", "five"}, {"msg", 12}});
  for (int i = 0; i < 297; ++i)
    list.push_back(Json{{"id", "m" + std::to_string(i)}, {"type", 0}, {"uid", 5}, {"nickName", "Bo"},
                        {"msg", "message " + std::to_string(i)}, {"createTime", "2026-12-26 10:00:00"}});
  return list.dump();
}

TEST(TeamFlow, AChatOfHundredsDrawsAScreenfulAndKeepsWhatReads) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  ASSERT_TRUE(backend.Start());
  backend.SetSchedule(Json::array());
  backend.AddTeam(Json{{"tid", 800}, {"leadId", 5}, {"icon", "2"}, {"name", "Long"}, {"state", true},
                       {"levelLimit", 1}, {"member", 2}});
  const std::string chat_list = LongChat();
  backend.SetScript("TeamChatService.QueryTeamChat", [chat_list](int64_t, const Json&) {
    return std::optional<fakes::FakeBackend::Reply>(fakes::FakeBackend::Reply{0, "ok", chat_list, false});
  });
  Boot boot{FreshDir("team_long"), "zh_CN.UTF-8", backend.Endpoint()};
  OnHome(boot, [&] {
    GameUserService::Instance().SetLv(40);
    GameUserService::Instance().SetTeamId(800);
    ActivityService::Instance().SetIsGuideTeams(true);
    TurnTo(UnionController::kTeamPage);
    UnionMassage* chat = View<UnionMassage>();
    ASSERT_TRUE(Net([&] { return Shown(chat) && chat->Chats.size() == 300 && chat->DrawnRow(0); }));
    EXPECT_LT(chat->DrawnRows(), 15u);
    EXPECT_LT(chat->Grid->gameObject()->childCount(), 30u);
    // The unreadable time shows its request as expired; the entries after it are all there.
    engine::GameObject* odd = chat->DrawnRow(1);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->FindDeep("HelpText")->GetComponent<engine::Text>()->text(), "已过期");
    auto* name = chat->DrawnRow(0)->FindDeep("Name")->GetComponent<engine::Text>();
    EXPECT_LT(name->text().size(), 40u);  // ten thousand letters are cut for the row
    // To the oldest entry and back.
    chat->scroll->SetVerticalNormalizedPosition(1);
    engine::Loop::Get().Advance(0.2);
    ASSERT_NE(chat->DrawnRow(299), nullptr);
    EXPECT_EQ(chat->DrawnRow(0), nullptr);
    EXPECT_EQ(chat->DrawnRow(299)->FindDeep("Content")->GetComponent<engine::Text>()->text(), "message 296");
    EXPECT_LT(chat->Grid->gameObject()->childCount(), 30u);
    chat->scroll->SetVerticalNormalizedPosition(0);
    engine::Loop::Get().Advance(0.2);
    EXPECT_NE(chat->DrawnRow(0), nullptr);
  });
}

}  // namespace
}  // namespace brelm
