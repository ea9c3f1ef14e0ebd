/*
 * Shows the team chat as a list that draws only the entries near the visible part. Chats holds the
 * data with the newest entry at index 0; Relayout turns it into heights_ and tops_, and
 * RefreshVisible gives rows to the indices in view, taking them from per-kind pools. Opening
 * fetches the team, then the chat, then runs Build. Sending and helping change Chats first and the
 * rows afterwards, because a row is only a temporary picture of an entry. Any insertion into Chats
 * needs a Relayout before indices and rows agree again.
 */
#include "src/Script/UIScript/team/UnionMassage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/team/UITeamInfo.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/TeamService.h"
#include "src/team/UnionCnfController.h"
#include "src/team/UnionController.h"
#include "src/ui/LangController.h"
#include "src/ui/UIWait.h"

namespace brelm {
namespace {

constexpr PanelHandler<UnionMassage> kHandlers[] = {
    {"RequestPhysical", &UnionMassage::RequestPhysical},
    {"OnClickDetails", &UnionMassage::OnClickDetails},
    {"OnClickMsgBtn", &UnionMassage::OnClickMsgBtn},
};



// An empty string counts as blank too. The unsigned char matters: isspace is undefined for the
// negative values that UTF-8 bytes can give as plain char.
bool IsBlank(const std::string& s) {
  for (unsigned char c : s)
    if (!std::isspace(c)) return false;
  return true;
}

}  // namespace

void UnionMassage::MirrorSides(engine::GameObject* item) {
  for (engine::GameObject* child : item->children()) {
    engine::RectTransform* r = child->transform();
    // Both old values are read first, since each new anchor is computed from the opposite old one.
    const float minX = r->anchorMin.x, maxX = r->anchorMax.x;
    r->anchorMin.x = 1 - maxX;
    r->anchorMax.x = 1 - minX;
    r->pivot.x = 1 - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
    if (auto* t = child->GetComponent<engine::Text>()) {
      using A = engine::TextAnchor;
      switch (t->alignment) {
        case A::UpperLeft: t->alignment = A::UpperRight; break;
        case A::UpperRight: t->alignment = A::UpperLeft; break;
        case A::MiddleLeft: t->alignment = A::MiddleRight; break;
        case A::MiddleRight: t->alignment = A::MiddleLeft; break;
        case A::LowerLeft: t->alignment = A::LowerRight; break;
        case A::LowerRight: t->alignment = A::LowerLeft; break;
        default: break;
      }
    }
  }
}

// Type 0 is a text message and type 1 an energy request, each with a side for the player's own
// entries. Any other type is a tip, whoever sent it.
int UnionMassage::GetMasType(int type, int64_t uid, int64_t myUid) {
  const bool mine = uid == myUid;
  if (type == 0) return mine ? kInfoRight : kInfoLeft;
  if (type == 1) return mine ? kPhyRight : kPhyLeft;
  return kTips;
}

// Each started group of 28 bytes adds a line of 40. Ten Chinese characters of 3 bytes make 30
// bytes, so (30 + 27) / 28 = 2 lines and a height of 296; an empty message stays at 216.
float UnionMassage::EntryHeight(const std::string& msg) {
  const int bytes = int(msg.size());  // UTF-8 bytes
  return 216.0f + 40.0f * float((bytes + 27) / 28);
}

// Age counts from the midnight of the entry's day, not from its hour: sent at 23:00 and read at
// 01:00 the next day, it is already 1 day old. An unreadable or unset time gives the largest int,
// which reaches any overDays limit and so reads as expired.
int64_t UnionMassage::AgeDays(const TeamChat& chat, DateTime now) {
  if (chat.TimeUnreadable || chat.Time == DateTime{}) return INT32_MAX;
  return int64_t(std::floor(now.TotalDaysSince(chat.Time.Date())));
}

// The order of the tests decides. Expiry beats everything, and a full request reads Done even to a
// player who helped with it. Only an open request that the player has not helped tells the owner,
// who waits, from the others, who can help.
UnionMassage::Help UnionMassage::HelpState(const TeamChat& chat, int helps, int64_t myUid, DateTime now,
                                           int energyNum, int overDays) {
  if (AgeDays(chat, now) >= overDays) return Help::Expired;
  if (helps >= energyNum) return Help::Done;
  for (int64_t id : chat.helpId)
    if (id == myUid) return Help::Helped;
  return chat.uid == myUid ? Help::Waiting : Help::CanHelp;
}

// These are keys that DrawHelp passes through LangController::Convert, not final texts.
const char* UnionMassage::HelpKey(Help h) {
  switch (h) {
    case Help::Expired: return "已过期";
    case Help::Done: return "已完成";
    case Help::Helped: return "已帮助";
    case Help::CanHelp: return "帮助";
    case Help::Waiting: return "待帮助";
  }
  return "";
}

// An entry from today shows its clock time, such as 09:05, and an older one its date. An
// unreadable time gives an empty text instead of a made-up date.
std::string UnionMassage::TimeText(const TeamChat& chat, DateTime now) {
  if (chat.TimeUnreadable) return "";
  if (chat.Time.Date() == now.Date()) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", chat.Time.Hour(), chat.Time.Minute());
    return buf;
  }
  return chat.Time.ToShortDateString();
}

void UnionMassage::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "scroll"), scroll);
  ctx.BindRef(TemplateContext::Field(fields, "InfoItemLeft"), InfoItemLeft);
  ctx.BindRef(TemplateContext::Field(fields, "InfoItemRight"), InfoItemRight);
  ctx.BindRef(TemplateContext::Field(fields, "TipsItem"), TipsItem);
  ctx.BindRef(TemplateContext::Field(fields, "PhyItemLeft"), PhyItemLeft);
  ctx.BindRef(TemplateContext::Field(fields, "PhyItemRight"), PhyItemRight);
  ctx.BindRef(TemplateContext::Field(fields, "MsgInput"), MsgInput);
  ctx.BindRef(TemplateContext::Field(fields, "UnionInfo"), UnionInfo);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "Connection"), Connection);
  ctx.BindRef(TemplateContext::Field(fields, "InfoBtn"), InfoBtn);
  ctx.BindRef(TemplateContext::Field(fields, "PhyBtn"), PhyBtn);
  ReadPanelButtons<UnionMassage>(fields, ctx, kHandlers, Buttons);
}

void UnionMassage::Wire() {
  WirePanelButtons<UnionMassage>(this, kHandlers, Buttons, {});
  if (MsgInput) {
    engine::Handle<UnionMassage> self(this);
    MsgInput->onEndEdit.AddListener([self](const std::string& t) {
      if (UnionMassage* m = self.Get()) m->OnEditMsg(t);
    });
  }
  UnionController::Instance().LeaveTeamCall.Add([] {});
  if (scroll) {
    engine::Handle<UnionMassage> self(this);
    scroll->onValueChanged.AddListener([self](engine::Vec2) {
      if (UnionMassage* m = self.Get()) m->RefreshVisible();
    });
  }
}

void UnionMassage::SetUIShow(int index) {
  engine::Log::Info("SetUIShow====================>");
  UnionView::SetUIShow(index);
}

void UnionMassage::OpenUI() {
  engine::StopAllCoroutines(this);
  // A stopped Build never reaches the line that clears this flag. Left true, it would make SendMsg
  // skip drawing the new entry.
  building_ = false;
  if (gameObject()->activeInHierarchy()) engine::StartCoroutine(this, Open());
}

void UnionMassage::CloseUI() {
  engine::StopAllCoroutines(this);
  building_ = false;
  Show(CircleCom, false);
  ClearEntries();
  ShowGroup(false);
}

engine::Routine UnionMassage::Open() {
  co_await engine::WaitNextFrame{};
  co_await engine::WaitEndOfFrame{};
  Show(PhyBtn, false);
  Show(Connection, false);
  Show(InfoBtn, false);
  Show(CircleCom, true);
  ShowGroup(true);
  // From here on sent_ collects what the player sends during this opening, for the merge with the
  // fetched list below.
  sent_.clear();
  engine::Handle<UnionMassage> self(this);
  UnionController::Instance().GetCurTeam([self](const Team* team) {
    UnionMassage* m = self.Get();
    if (!m || !team) return;  // no team: the spinner keeps turning
    m->CurTeam = *team;
    m->HasTeam = true;
    if (m->UnionInfo) {
      if (auto* logo = GameObjectSp::Find<engine::Image>(m->UnionInfo.Get(), "Logo"))
        GameObjectSp::SetSprite(logo, PathUtil::Instance().GetLogoPath(team->icon));
      Plain(m->UnionInfo.Get(), "Name", Shorten(team->name, kTeamNameShown));
    }
    engine::Log::Info("RefreshInfo：" + team->icon + ":" + team->name);
    UnionCnfController::Instance().TeameChat([self](const std::vector<TeamChat>& list) {
      UnionMassage* v = self.Get();
      if (!v) return;
      v->Chats = list;
      // The list may have been put together before a message sent meanwhile was in it. Such
      // messages are put back in front, matched by id so that none shows twice. sent_ runs from
      // oldest to newest, so inserting a and then b at the front gives b, a, which is the list's
      // newest-first order.
      for (const TeamChat& mine : v->sent_) {
        bool listed = false;
        for (const TeamChat& c : list) listed = listed || c.id == mine.id;
        if (!listed) v->Chats.insert(v->Chats.begin(), mine);
      }
      engine::Log::Info("UnionCnfController.Instance.GetTeamChats:进入");
      Show(v->Connection, false);
      Show(v->UnionInfo, true);
      Show(v->CircleCom, false);
      Show(v->InfoBtn, true);
      Show(v->PhyBtn, true);
      // Ends a Build that is still waiting, so that only one fills the list.
      engine::StopAllCoroutines(v);
      if (v->gameObject()->activeInHierarchy()) engine::StartCoroutine(v, v->Build());
    });
  });
}

engine::Routine UnionMassage::Build() {
  building_ = true;
  co_await engine::WaitFixedStep{};
  ClearEntries();
  co_await engine::WaitFixedStep{};
  co_await engine::WaitEndOfFrame{};
  // The newest own request (list order) starts the cooldown display, drawn or not.
  const int64_t me = GameUserService::Instance().Uid();
  UnionController& u = UnionController::Instance();
  for (const TeamChat& c : Chats) {
    // The loop stops at the first own request, so an older one cannot restart the cooldown. A
    // cooldown already running or an unreadable time sends nothing. The time is cut to midnight,
    // where the cooldown starts counting.
    if (c.type != 1 || c.uid != me) continue;
    if (u.IsRefreshEnergy && !c.TimeUnreadable) u.RefreshEnergy.Invoke(c.Time.Date());
    break;
  }
  Relayout();
  building_ = false;
  // The scroll waits one more frame end after the list has got its new height.
  co_await engine::WaitEndOfFrame{};
  ScrollToNewest();
}

// Walks from the oldest entry, the last index, down to 0. Heights {100, 50} with spacing 10 and
// paddings of 5 give tops[1] = 5 and tops[0] = 5 + 50 + 10 = 65, and total = 65 + 100 + 5 = 170.
// No spacing follows index 0, and an empty list is just the two paddings.
std::vector<float> UnionMassage::EntryTops(const std::vector<float>& heights, float spacing, float padTop,
                                           float padBottom, float& total) {
  // Index 0 is the newest and sits at the bottom; tops are measured down from the list's top.
  std::vector<float> tops(heights.size());
  float y = padTop;
  // The test comes before the decrement, so the unsigned k stops at 0 and the body never sees a
  // wrapped value.
  for (size_t k = heights.size(); k-- > 0;) {
    tops[k] = y;
    y += heights[k] + (k > 0 ? spacing : 0);
  }
  total = y + padBottom;
  return tops;
}

// An entry counts if any part of it lies inside the range; merely touching an edge is not enough.
// With tops {65, 5}, heights {100, 50} and a range of 60 to 200, entry 0 spans 65 to 165 and is
// in, while entry 1 ends at 55 and is out.
std::vector<int> UnionMassage::VisibleEntries(const std::vector<float>& tops, const std::vector<float>& heights,
                                              float from, float to) {
  std::vector<int> out;
  for (size_t i = 0; i < tops.size(); ++i)
    if (tops[i] < to && tops[i] + heights[i] > from) out.push_back(int(i));
  return out;
}

// Text messages grow with their text; the other kinds keep their template's height, or 0 if the
// template is not bound.
float UnionMassage::HeightOf(const TeamChat& chat) const {
  const int kind = GetMasType(chat.type, chat.uid, GameUserService::Instance().Uid());
  if (kind == kInfoLeft || kind == kInfoRight) return EntryHeight(chat.msg);
  engine::GameObject* tpl = Template(kind);
  return tpl ? tpl->transform()->sizeDelta.y : 0;
}

engine::GameObject* UnionMassage::Template(int kind) const {
  switch (kind) {
    case kInfoLeft: return InfoItemLeft.Get();
    case kInfoRight: return InfoItemRight.Get();
    case kPhyLeft: return PhyItemLeft.Get();
    case kPhyRight: return PhyItemRight.Get();
    default: return TipsItem.Get();
  }
}

// Gives null for an entry outside the drawn range. The row may be reused for another entry after
// the next scroll, so it should not be kept.
engine::GameObject* UnionMassage::DrawnRow(int index) const {
  auto it = live_.find(index);
  return it == live_.end() ? nullptr : it->second.obj.Get();
}

// Pooled rows are destroyed along with the drawn ones and both containers emptied, so no handle to
// a dead row stays behind. Chats is untouched, and Relayout can draw everything again from it.
void UnionMassage::ClearEntries() {
  for (auto& [index, live] : live_)
    if (engine::GameObject* o = live.obj.Get()) engine::Destroy(o);
  live_.clear();
  for (auto& pool : pools_) {
    for (auto& h : pool)
      if (engine::GameObject* o = h.Get()) engine::Destroy(o);
    pool.clear();
  }
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
}

// Has to run after entries are added to Chats: heights_ and tops_ are parallel to it by index, and
// an insertion at the front turns entry 3 into entry 4.
void UnionMassage::Relayout() {
  heights_.clear();
  for (const TeamChat& c : Chats) heights_.push_back(HeightOf(c));
  float total = 0;
  tops_ = EntryTops(heights_, kSpacing, kPadTop, kPadBottom, total);
  if (Grid) Grid->sizeDelta.y = total;
  // Every drawn entry may now stand for another index: draw again.
  for (auto& [index, live] : live_) Release(live);
  live_.clear();
  RefreshVisible();
}

void UnionMassage::Release(const Live& live) {
  engine::GameObject* o = live.obj.Get();
  if (!o) return;
  // A grow animation still running would otherwise keep scaling the row after it has been handed
  // to another entry.
  engine::Tweens::Kill(o->transform());
  o->SetActive(false);
  pools_[live.kind].push_back(live.obj);
}

void UnionMassage::RefreshVisible() {
  if (!Grid || !scroll) return;
  engine::RectTransform* view = scroll->viewport ? scroll->viewport.Get() : scroll->transform();
  // The grid's offset is how far the list is scrolled down from its top. At an offset of 500 with
  // a view 800 high, entries between 500 and 1300 are wanted, widened by kDrawMargin at both ends
  // so that rows exist just before they come into sight.
  const float from = Grid->anchoredPosition.y - kDrawMargin;
  const float to = Grid->anchoredPosition.y + view->rect().height + kDrawMargin;
  std::vector<int> want = VisibleEntries(tops_, heights_, from, to);
  // Rows that left the range go back to the pools first, so the loop below can reuse them instead
  // of creating new ones.
  for (auto it = live_.begin(); it != live_.end();) {
    if (std::find(want.begin(), want.end(), it->first) == want.end()) {
      Release(it->second);
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
  const int64_t me = GameUserService::Instance().Uid();
  for (int i : want) {
    // Entries already drawn keep their row. The bound matters while a shorter fetched list has
    // replaced Chats and tops_ still describes the old one, until Build lays it out.
    if (live_.count(i) || i >= int(Chats.size())) continue;
    const int kind = GetMasType(Chats[i].type, Chats[i].uid, me);
    engine::GameObject* item = Take(kind);
    if (!item) continue;
    Fill(item, Chats[i], kind);
    Place(item, i);
    live_[i] = {engine::Handle<engine::GameObject>(item), kind};
  }
}

engine::GameObject* UnionMassage::Take(int kind) {
  auto& pool = pools_[kind];
  // Handles whose object has been destroyed are dropped on the way, until a living row turns up or
  // the pool is empty.
  while (!pool.empty()) {
    engine::GameObject* o = pool.back().Get();
    pool.pop_back();
    if (o) {
      o->SetActive(true);
      return o;
    }
  }
  engine::GameObject* tpl = Template(kind);
  if (!tpl || !Grid) return nullptr;
  engine::GameObject* item = engine::Instantiate(tpl, Grid->gameObject());
  item->SetActive(true);
  // Right-to-left languages read the chat mirrored: the player's own entries on the left.
  if (LangController::IsRightToLeft(LangController::NowLanguage)) MirrorSides(item);
  LangController::SetUILang(item);
  return item;
}

void UnionMassage::Place(engine::GameObject* item, int index) {
  engine::RectTransform* rt = item->transform();
  rt->anchorMin = {0.5f, 1};
  rt->anchorMax = {0.5f, 1};
  rt->sizeDelta.y = heights_[index];
  // Turns the top edge into the pivot's position, with y pointing up. For top 65, height 100 and
  // pivot y 0.5 it gives -65 - 50 = -115. The x term keeps the row centred whatever its pivot:
  // width 600 and pivot x 1 give 300.
  rt->anchoredPosition = {(rt->pivot.x - 0.5f) * rt->sizeDelta.x, -tops_[index] - (1 - rt->pivot.y) * heights_[index]};
  // A reused row may have been stopped in mid-growth, so its scale is put back to full.
  rt->localScale = {1, 1, 1};
  rt->MarkChanged();
}

void UnionMassage::Fill(engine::GameObject* item, const TeamChat& chat, int kind) {
  if (kind == kInfoLeft || kind == kInfoRight) {
    FillInfo(item, chat);
  } else if (kind == kPhyLeft || kind == kPhyRight) {
    FillPhysical(item, chat);
  } else {
    Plain(item, "Content", Shorten(chat.msg, kMessageShown));
  }
}

void UnionMassage::FillInfo(engine::GameObject* item, const TeamChat& chat) {
  Plain(item, "Name", Shorten(chat.nickName, kNameShown));
  Plain(item, "Content", Shorten(chat.msg, kMessageShown));
  Plain(item, "Time", TimeText(chat, TimeUtil::NowNetTime));
}

void UnionMassage::FillPhysical(engine::GameObject* item, const TeamChat& chat) {
  Plain(item, "Name", Shorten(chat.nickName, kNameShown));
  // A recycled row still carries the listener of the entry it showed before; without this, a click
  // would help that one as well. DrawHelp adds a new listener only where help is possible.
  if (auto* b = GameObjectSp::Find<engine::Button>(item, "HelpBtn")) b->onClick.RemoveAllListeners();
  if (chat.TimeUnreadable)
    engine::Log::Error("InitPhysicalItem: the time of chat entry " + chat.id +
                       " does not read; shown as expired");
  DrawHelp(item, chat, int(chat.helpId.size()));
}

void UnionMassage::DrawHelp(engine::GameObject* item, const TeamChat& chat, int helps) {
  UnionController& u = UnionController::Instance();
  // Only the bar is capped. With EnergyNum 5, 3 helps fill 0.6 of kBarWidth and 7 helps fill it
  // exactly, while the text reads 7/5.
  const int shown = std::min(helps, u.EnergyNum);
  if (auto* bar = GameObjectSp::Find<engine::RectTransform>(item, "ProImg")) {
    // Anchors and pivot are pinned to the left edge, so that changing the width makes the bar grow
    // to the right.
    bar->anchorMin = {0, bar->anchorMin.y};
    bar->anchorMax = {0, bar->anchorMax.y};
    bar->pivot = {0, bar->pivot.y};
    bar->anchoredPosition.x = 0;
    bar->sizeDelta.x = float(shown) / float(u.EnergyNum) * kBarWidth;
  }
  Plain(item, "ProText", std::to_string(helps) + "/" + std::to_string(u.EnergyNum));
  const int64_t me = GameUserService::Instance().Uid();
  Help h = HelpState(chat, helps, me, TimeUtil::NowNetTime, u.EnergyNum, u.EnergyOverTime);
  if (auto* t = GameObjectSp::Find<engine::Text>(item, "HelpText")) t->SetText(LangController::Convert(HelpKey(h)));
  engine::GameObject* btn = GameObjectSp::FindGameObject(item, "HelpBtn");
  // Set in both directions, because a reused row may have hidden its button for an entry that was
  // waiting.
  if (btn) btn->SetActive(h != Help::Waiting);
  if (h == Help::CanHelp && btn) {
    if (auto* b = btn->GetComponent<engine::Button>()) {
      engine::Handle<UnionMassage> self(this);
      engine::Handle<engine::GameObject> row(item);
      // The entry is captured by copy, as its index in Chats can shift before the click.
      b->onClick.AddListener([self, row, chat] {
        if (UnionMassage* m = self.Get()) m->OnHelp(row, chat);
      });
    }
  }
}

void UnionMassage::OnHelp(engine::Handle<engine::GameObject> item, TeamChat chat) {
  (void)item;
  if (helping_) return;  // one help at a time; the first answer decides
  helping_ = true;
  UIMananger::Instance().Show<UIWait>();
  engine::Log::Info("开始帮助体力");
  engine::Handle<UnionMassage> self(this);
  TeamService::Instance().AddHelp(chat.id, [self, chat](bool ok) {
    UIMananger::Instance().Hide<UIWait>();
    UnionMassage* m = self.Get();
    // Cleared before the result is looked at, so a failed help does not block the next one.
    if (m) m->helping_ = false;
    if (!ok) {
      ComUtil::Tips("失败", 0.8f);
      return;
    }
    engine::Log::Info("帮助体力成功");
    if (!m) return;
    // The drawn rows are recycled, so the help is kept with the entry itself: the row that shows
    // it now, and any row that shows it later, counts it.
    for (size_t i = 0; i < m->Chats.size(); ++i) {
      // Searched by id, since messages may have been inserted while the request was out. The added
      // uid turns the state to Helped, or to Done if it was the last help needed: 4 of 5 becomes 5
      // of 5.
      if (m->Chats[i].id != chat.id) continue;
      m->Chats[i].helpId.push_back(GameUserService::Instance().Uid());
      auto live = m->live_.find(int(i));
      if (live != m->live_.end())
        if (engine::GameObject* row = live->second.obj.Get()) m->FillPhysical(row, m->Chats[i]);
    }
    ComUtil::Tips("完成", 0.8f);
  });
}

void UnionMassage::RequestPhysical() {
  // While the cooldown runs the flag is false and the click does nothing.
  if (!UnionController::Instance().IsRefreshEnergy) return;
  SendMsg("", 1);
}

void UnionMassage::OnClickDetails() {
  if (!HasTeam) return;
  UIMananger::Instance().Show<UITeamInfo>(UIPanel::Params{CurTeam});
}

// Ending the edit is what sends: a text with something besides whitespace goes out as typed,
// untrimmed, and a blank one only brings a tip. The field is emptied in both cases.
void UnionMassage::OnEditMsg(const std::string& text) {
  TempText = text;
  if (IsBlank(text)) {
    ComUtil::Tips("消息不能为空", 0.8f);
  } else {
    SendMsg(text, 0);
  }
  if (MsgInput) MsgInput->SetText("", false);
}

void UnionMassage::SendMsg(const std::string& msg, int type) {
  engine::Handle<UnionMassage> self(this);
  UnionController::Instance().SendMsg(type, msg, [self, type](const TeamChat* entry) {
    if (!entry) {
      ComUtil::Tips("消息发送失败！", 0.8f);
      return;
    }
    // The tip for a failed message appears even without the view; everything from here on needs it
    // alive.
    UnionMassage* m = self.Get();
    if (!m) return;
    engine::Log::Info("RequestPhysical:" + entry->id);
    m->Chats.insert(m->Chats.begin(), *entry);
    m->sent_.push_back(*entry);
    // The service's own list gets the entry too, if there is one, and keeps the same newest-first
    // order.
    if (TeamService::Instance().chats) TeamService::Instance().chats->insert(TeamService::Instance().chats->begin(), *entry);
    if (type == 1 && !entry->TimeUnreadable) UnionController::Instance().RefreshEnergy.Invoke(entry->Time.Date());
    // A rebuild under way draws it from Chats.
    if (m->building_) return;
    m->Relayout();
    m->ScrollToNewest();
    // After Relayout the new entry is index 0, but it has a row only if it lies within the drawn
    // range.
    auto live = m->live_.find(0);
    if (live != m->live_.end()) {
      if (engine::GameObject* item = live->second.obj.Get()) {
        // It grows from its bottom right corner.
        auto* rt = item->transform();
        rt->pivot = {1, 0};
        // Changing the pivot alone would shift the row, so its position is worked out again for
        // the new one. Place also resets the scale to 1, which is why the zero scale comes after
        // it.
        m->Place(item, 0);
        rt->localScale = {0, 0, 1};
        engine::Tweens::Scale(rt, {1, 1, 0}, m->AddItemTime);
      }
    }
  });
}

void UnionMassage::ScrollToNewest() {
  if (!scroll) return;
  engine::Handle<engine::ScrollRect> s = scroll;
  // Position 0 is the bottom of the list, where the newest entry sits. The short delay lets the
  // changed height settle before the scroll starts.
  engine::Invoke(0.02, [s] {
    engine::ScrollRect* r = s.Get();
    if (!r) return;
    // An earlier scroll still under way is stopped, or two would pull at the same position.
    // SetTarget below is what lets this call find it.
    engine::Tweens::Kill(r);
    engine::Tweens::To([s] { return s ? s->verticalNormalizedPosition() : 0.0f; },
                       [s](float v) {
                         if (s) s->SetVerticalNormalizedPosition(v);
                       },
                       0.0f, 0.3f)
        .SetTarget(r);
  }, this);
  engine::Log::Info("======SetGridDown======");
}

}  // namespace brelm
