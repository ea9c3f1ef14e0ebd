/*
 * Runs three asynchronous sequences on a house: standing the bought pieces, playing the whole
 * build, and unlocking one item with its flight of dots. They share SenceIndex and the piece
 * loader, and keep their callbacks in separate members, which are emptied before they are run.
 * Loads, timers and animation hooks capture a handle to the house instead of a bare pointer,
 * because the house may be destroyed before they fire. Failed loads still move a sequence forward,
 * so a missing piece or effect does not leave the home screen waiting. The unlock passes from the
 * piece's animation to AddParticleAnim, then CreateMoveAnim, then CreateMoveEnd, which hands out
 * the last two callbacks.
 */
#include "src/home/estate/AreaHouse.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/app/GameUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/AreaService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/AreaPrefab.h"
#include "src/home/estate/LockAreaController.h"
#include "src/ui/AnimEvent.h"

namespace brelm {
namespace {

using engine::Log;
using engine::Vec3;

// Item numbers count from 1 within the current area, so callers with a zero-based row position
// must add one.
bool Bought(int item) {
  const auto& old = AreaService::Instance().AreaOld();
  return std::find(old.begin(), old.end(), item) != old.end();
}

// A piece grows into place while its animation runs, so the stand-in reads as being built.
constexpr float kPopFrom = 0.3f;
constexpr float kPopSeconds = 0.45f;

// Earlier tweens on the transform are killed first, otherwise two of them could write the scale at
// once. SetTarget is what lets a later Kill on the same transform find this tween. OutBack
// overshoots full size a little before settling at 1.
void Pop(engine::GameObject* obj) {
  if (!obj) return;
  engine::RectTransform* rt = obj->transform();
  engine::Tweens::Kill(rt);
  rt->localScale = {kPopFrom, kPopFrom, 1};
  engine::Tweens::Scale(rt, 1.0f, kPopSeconds).SetEase(engine::Ease::OutBack).SetTarget(rt);
}

}  // namespace

void AreaHouse::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "ScaleXY", ScaleXY);
}

std::string AreaHouse::PlainName(std::string name) {
  return ResManager::CleanName(std::move(name));
}

// Both entry points, Init and PlayAllAnim, call this first, so the template's own offset and scale
// do not matter. Only ScaleXY sets the size.
void AreaHouse::SetComPatible() {
  engine::RectTransform* rt = gameObject()->transform();
  rt->localScale = {ScaleXY, ScaleXY, ScaleXY};
  rt->anchoredPosition = {0, 0};
  rt->localZ = 0;
}

// Returns null when no copy could be made, and callers must then carry on without the piece. The
// copy's scale and position are reset so that it lines up with the house root, whatever the
// template was saved with.
engine::GameObject* AreaHouse::Place(const engine::Template& tpl) {
  engine::GameObject* obj = tpl.Instantiate(gameObject());
  if (!obj) return nullptr;
  obj->transform()->localScale = {1, 1, 1};
  obj->transform()->anchoredPosition = {0, 0};
  obj->SetActive(true);
  return obj;
}

// ---- the bought pieces ----

void AreaHouse::Init(int n, std::function<void()> call) {
  SetComPatible();
  SenceIndex = n;
  // With nothing bought there is nothing to load, so the callback runs before Init returns.
  // Callers must be ready for that.
  if (AreaService::Instance().AreaOld().empty()) {
    if (call) call();
    return;
  }
  // Must be stored before the table is requested, because ShowAll and the failure branch both take
  // the callback from here.
  InitCall = std::move(call);
  engine::Handle<AreaHouse> self(this);
  AreaCnfController::Instance().GetAreaCnf(
      n,
      [self](const std::vector<AreaCnf>& rows) {
        if (AreaHouse* h = self.Get()) h->ShowAll(rows);
      },
      [self] {
        // No item table: the house keeps its default look.
        AreaHouse* h = self.Get();
        if (!h || !h->InitCall) return;
        // The callback is moved out and the member cleared before the call, so it runs once and
        // may itself start a new Init.
        auto call = std::move(h->InitCall);
        h->InitCall = nullptr;
        call();
      });
}

// LoadLastIndex starts at the row count. Unbought rows take one off but stop at 1, and JudgeCall
// takes one off for each requested piece. With 5 rows, items 1 and 3 bought and both loads ending
// after the loop, the skips bring 5 down to 2, the first piece makes it 1, and the second brings
// it to 0 and runs InitCall.
void AreaHouse::ShowAll(const std::vector<AreaCnf>& rows) {
  LoadLastIndex = static_cast<int>(rows.size());
  engine::Handle<AreaHouse> self(this);
  int waiting = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    // The row's position plus one is the item number tested here, so the table's order has to
    // match the numbers kept in AreaOld.
    if (!Bought(int(k) + 1)) {
      // Counted down without running the callback: only a placed piece may finish the wait.
      if (InitCall && LoadLastIndex > 1) --LoadLastIndex;
      continue;
    }
    ++waiting;
    AreaPrefab::Instance().LoadChildObject(
        SenceIndex, rows[k].Name.value_or(""),
        [self](std::shared_ptr<const engine::Template> tpl) {
          // A load can end after the house is gone, and then the result is dropped. If Place fails
          // the piece is still counted through JudgeCall, so the wait does not hang on it.
          AreaHouse* h = self.Get();
          if (!h) return;
          if (engine::GameObject* obj = h->Place(*tpl))
            for (auto* s : obj->GetComponentsInChildren<engine::SkeletonGraphic>(true))
              AreaPrefab::Instance().SetAnimtion(s, AreaPrefab::kDefaultAnim, true);
          h->JudgeCall();
        },
        // A missing piece is skipped; the others still stand.
        [self] {
          if (AreaHouse* h = self.Get()) h->JudgeCall();
        });
  }
  // No load was requested, so no JudgeCall will come and the callback must run here. This happens
  // for an empty table, or when the bought numbers lie outside it, such as item 9 with 5 rows.
  if (waiting == 0 && InitCall) {
    auto call = std::move(InitCall);
    InitCall = nullptr;
    call();
  }
}

void AreaHouse::JudgeCall() {
  if (!InitCall) return;
  // The value before the decrement is tested, so the callback belongs to the step from 1 to 0.
  // Once InitCall is empty the counter is left alone.
  const int before = LoadLastIndex--;
  if (before != 1) return;
  auto call = std::move(InitCall);
  InitCall = nullptr;
  call();
}

// ---- the whole build ----

void AreaHouse::PlayAllAnim(int n, std::function<void()> call) {
  SetComPatible();
  AllAnimCall = std::move(call);
  AllPrefab.clear();
  // The children are copied to a separate list because DestroyImmediate changes the house's own
  // list during the walk.
  std::vector<engine::GameObject*> old(gameObject()->children().begin(), gameObject()->children().end());
  // Pieces placed earlier would stand under the ones about to be built, so they go first. The
  // default look stays.
  for (engine::GameObject* c : old)
    if (c->name() != kDefaultLook) engine::DestroyImmediate(c);
  SenceIndex = n;
  HouseData.clear();
  const auto& network = AreaCnfController::Instance().AreaNetwork;
  // Areas count from 1 and the list from 0, so area 3 reads element 2. A number outside the list
  // leaves HouseData empty, which is handled below.
  if (network && n >= 1 && size_t(n) <= network->size()) HouseData = (*network)[size_t(n - 1)];
  building_ = true;
  if (HouseData.empty()) {
    Log::Error("AreaHouse: no build order for area " + std::to_string(n));
    // Without a build order the ending still runs, so the caller's callback arrives after the
    // usual second.
    FinishBuild();
    return;
  }
  LoadPrefab(0);
}

// The index must lie inside HouseData. PlayAllAnim checks that the list is not empty before asking
// for 0, and the other callers compare with the last index before adding one.
void AreaHouse::LoadPrefab(int index) {
  PlayIndex = index;
  engine::Handle<AreaHouse> self(this);
  AreaPrefab::Instance().LoadChildObject(
      SenceIndex, HouseData[size_t(index)],
      [self, index](std::shared_ptr<const engine::Template> tpl) {
        AreaHouse* h = self.Get();
        if (!h) {
          Log::Error("Check Area AreaHouse this is null Or this is Destroy");
          return;
        }
        // Drops a load that ends after the build has moved to another piece, so it can neither be
        // placed out of turn nor advance the build a second time.
        if (h->PlayIndex != index) return;
        engine::GameObject* obj = h->Place(*tpl);
        if (!obj) return h->Advance();
        std::vector<engine::GameObject*> kids(obj->children().begin(), obj->children().end());
        for (engine::GameObject* child : kids) {
          // The copy's name is cleaned before it is used as the animation name below, since a
          // "(Clone)" suffix would not match any animation of that name.
          child->SetName(PlainName(child->name()));
          for (auto* e : child->GetComponentsInChildren<AnimEvent>(true)) e->RemoveEnvet();
          for (auto* e : child->GetComponentsInChildren<SceneParticle>(true)) e->RemoveEvent();
          h->AllPrefab.emplace_back(child);
          // One skeleton drives the piece: the first child whose own name is also one of its
          // animations. Later children are still recorded in AllPrefab, but no build animation is
          // started on them.
          if (h->build_anim_) continue;
          auto* skeleton = child->GetComponent<engine::SkeletonGraphic>();
          auto* entry = skeleton ? AreaPrefab::Instance().SetAnimtion(skeleton, child->name(), false) : nullptr;
          if (!entry) continue;
          h->build_anim_ = engine::Handle<engine::SkeletonGraphic>(skeleton);
          Pop(child);
          entry->Event = [self](const std::string& name) {
            // The track must not change inside its own event: act on the next frame.
            engine::Invoke(0, [self, name] {
              if (AreaHouse* hh = self.Get()) hh->OnAniAllEvent(name);
            });
          };
          entry->Complete = [self] {
            if (AreaHouse* hh = self.Get()) hh->OnCompleteEvent();
          };
        }
        // A piece without a build animation counts as built.
        if (!h->build_anim_) h->Advance();
      },
      [self] {
        if (AreaHouse* h = self.Get()) h->Advance();
      });
}

// Lets the following piece start before the current one has finished. On the last piece the event
// is ignored, and its completion ends the build instead.
void AreaHouse::OnAniAllEvent(const std::string& name) {
  if (name != kNextPieceEvent || PlayIndex >= int(HouseData.size()) - 1) return;
  engine::SkeletonGraphic* s = build_anim_.Get();
  if (!s) return;
  // The driver must be released before the next load, because LoadPrefab picks a new one only
  // while build_anim_ is empty. It also makes a later completion of this piece return early
  // instead of advancing again.
  build_anim_ = {};
  AreaPrefab::Instance().SetAnimtion(s, AreaPrefab::kDefaultAnim, true);
  LoadPrefab(PlayIndex + 1);
}

void AreaHouse::OnCompleteEvent() {
  engine::SkeletonGraphic* s = build_anim_.Get();
  // An empty handle means the "next" event has already moved the build on, or the skeleton is
  // gone.
  if (!s) return;
  build_anim_ = {};
  engine::Handle<engine::SkeletonGraphic> hs(s);
  // Replacing the track inside its own completion is allowed; do it after this frame's walk.
  engine::Invoke(0, [hs] {
    if (auto* sk = hs.Get()) AreaPrefab::Instance().SetAnimtion(sk, AreaPrefab::kDefaultAnim, true);
  });
  Advance();
}

// With three pieces, indexes 0 and 1 lead to the next load and index 2 ends the build.
void AreaHouse::Advance() {
  if (PlayIndex < int(HouseData.size()) - 1)
    LoadPrefab(PlayIndex + 1);
  else
    FinishBuild();
}

// Switches on the first child of each recorded object, then sets two timers. The caller's callback
// comes after 1 second and the children go off after 2, so Building() is still true when the
// callback runs.
void AreaHouse::FinishBuild() {
  for (const auto& h : AllPrefab)
    if (engine::GameObject* o = h.Get(); o && o->childCount() > 0) o->GetChild(0)->SetActive(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAreaOpenLizi();
  Log::Info("开始播放粒子");
  engine::Handle<AreaHouse> self(this);
  engine::Invoke(kBuildCallSeconds, [self] {
    if (AreaHouse* h = self.Get()) h->CompleteAllAnim();
  });
  engine::Invoke(kBuildCloseSeconds, [self] {
    if (AreaHouse* h = self.Get()) h->CloseAllAnim();
  });
}

// The handles are checked again here because pieces may have been destroyed during the two
// seconds.
void AreaHouse::CloseAllAnim() {
  building_ = false;
  for (const auto& h : AllPrefab)
    if (engine::GameObject* o = h.Get(); o && o->childCount() > 0) o->GetChild(0)->SetActive(false);
}

void AreaHouse::CompleteAllAnim() {
  Log::Info("粒子播放完成，执行回调");
  if (!AllAnimCall) return;
  auto call = std::move(AllAnimCall);
  AllAnimCall = nullptr;
  call();
}

// ---- one item's unlock ----

void AreaHouse::PlayUnlockArea(int n, const std::string& name, std::function<void()> unlockCall,
                               std::function<void()> liziCall) {
  SenceIndex = n;
  UnlockCall = std::move(unlockCall);
  LiziCall = std::move(liziCall);
  engine::Handle<AreaHouse> self(this);
  // The home screen is shown before the callbacks run, the same order as in a normal unlock. Both
  // callbacks must run, because the caller may be holding input off until the second one.
  auto missing = [self] {
    // Without its piece the unlock still hands the home screen back.
    AreaHouse* h = self.Get();
    if (!h) return;
    h->CompleteUnlockArea();
    h->RunUnlockCall();
    h->RunLiziCall();
  };
  AreaPrefab::Instance().LoadChildObject(
      n, name,
      [self, missing](std::shared_ptr<const engine::Template> tpl) {
        AreaHouse* h = self.Get();
        if (!h) return;
        engine::GameObject* obj = h->Place(*tpl);
        if (!obj) return missing();
        for (auto* e : obj->GetComponentsInChildren<SceneParticle>(true)) e->RemoveEvent();
        // Replaces what an earlier unlock left behind, so the dots start from this piece's
        // particle systems alone.
        h->particles_.clear();
        for (auto* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) h->particles_.emplace_back(p);
        engine::SkeletonGraphic* driver = nullptr;
        engine::SkeletonGraphic::TrackEntry* driverEntry = nullptr;
        for (auto* s : obj->GetComponentsInChildren<engine::SkeletonGraphic>(true)) {
          const std::string anim = PlainName(s->gameObject()->name());
          auto* entry = AreaPrefab::Instance().SetAnimtion(s, anim, false);
          // Every matching skeleton plays, but the first active one drives: the flight waits for
          // its completion. The entry is kept because the Complete hook is set on it after the
          // loop.
          if (!driver && entry && s->gameObject()->activeInHierarchy()) {
            driver = s;
            driverEntry = entry;
          }
        }
        if (!driver) {
          Log::Error("AreaHouse: piece " + obj->name() + " has no animation to drive its unlock");
          // With no completion to wait for, the flight starts at once.
          return h->AddParticleAnim();
        }
        Pop(driver->gameObject());
        h->unlock_anim_ = engine::Handle<engine::SkeletonGraphic>(driver);
        driverEntry->Complete = [self] {
          if (AreaHouse* hh = self.Get()) hh->OnUnlockEvent();
        };
      },
      missing);
}

void AreaHouse::OnUnlockEvent() {
  engine::SkeletonGraphic* s = unlock_anim_.Get();
  if (!s) return;
  // Cleared first, so a repeated completion cannot launch a second flight. The idle animation is
  // set on the next frame, outside the completion hook.
  unlock_anim_ = {};
  engine::Handle<engine::SkeletonGraphic> hs(s);
  engine::Invoke(0, [hs] {
    if (auto* sk = hs.Get()) AreaPrefab::Instance().SetAnimtion(sk, AreaPrefab::kDefaultAnim, true);
  });
  AddParticleAnim();
}

// The dots and the burst are placed beside the background rather than inside it, and start
// positions are converted to this same parent. Without a background or its parent, the house
// itself is used.
engine::GameObject* AreaHouse::FlightParent() const {
  engine::GameObject* bg = AreaController::Instance().HomeBG.Get();
  return bg && bg->parent() ? bg->parent() : gameObject();
}

float AreaHouse::FlightDuration(const std::vector<Vec3>& starts, Vec3 centre) {
  if (starts.empty()) return kMinFlight;
  double sum = 0;
  for (const Vec3& p : starts) sum += std::hypot(double(p.x - centre.x), double(p.y - centre.y), double(p.z - centre.z));
  const double t = sum / double(starts.size()) / 1000.0;
  return float(std::clamp(t, double(kMinFlight), double(kMaxFlight)));
}

void AreaHouse::AddParticleAnim() {
  engine::GameObject* parent = FlightParent();
  engine::RectTransform* prt = parent->transform();
  std::vector<Vec3> starts;
  for (const auto& hp : particles_) {
    engine::ParticleSystem* p = hp.Get();
    // Systems that are gone or disabled send no dot. The others give one start each, in the
    // parent's local space and flattened to z 0.
    if (!p || !p->enabled()) continue;
    const engine::Vec3 w = p->gameObject()->transform()->position();
    const engine::Vec2 local = prt->WorldToLocal({w.x, w.y});
    starts.push_back({local.x, local.y, 0});
  }
  if (starts.empty()) {
    Log::Error("获取位置错误");
    // Nothing to fly: end the unlock here so the home screen comes back.
    CompleteUnlockArea();
    CreateMoveEnd();
    return;
  }
  const float H = GameUtil::height(), S = std::max(0.0f, GameUtil::SafeAreaH);
  // The control point the path bends around. With H 2000 and S 100 its height is 600 - 1000 + 50,
  // which is -350, measured from the parent's origin.
  const Vec3 centre{0, 0.3f * H - 0.5f * H + 0.5f * S, 0};
  const engine::Vec2 e = PosUtil::Instance().HomeAreaPos;
  const Vec3 end{e.x, e.y, 0};
  const float duration = FlightDuration(starts, centre);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAwardAnim();
  // All dots get the same duration, so the first can stand for the group and alone triggers the
  // ending.
  for (size_t i = 0; i < starts.size(); ++i) CreateMoveAnim(starts[i], centre, end, duration, i == 0);
}

void AreaHouse::CreateMoveAnim(Vec3 start, Vec3 centre, Vec3 end, float duration, bool first) {
  engine::Handle<AreaHouse> self(this);
  // This timer starts before the effect is requested, so a slow or failed load does not delay the
  // home screen. At 0.4 seconds it is half the shortest flight, which brings the button back
  // before the dots reach it.
  if (first)
    engine::Invoke(kHomeShowAfter, [self] {
      if (AreaHouse* h = self.Get()) h->CompleteUnlockArea();
    });
  ResManager::Instance().Load<engine::Template>(
      kFlightEffect,
      [self, start, centre, end, duration, first](std::shared_ptr<const engine::Template> tpl) {
        AreaHouse* h = self.Get();
        if (!h) return;
        engine::GameObject* dot = tpl->Instantiate(h->FlightParent());
        if (!dot) return;
        engine::RectTransform* rt = dot->transform();
        rt->localScale = {1, 1, 1};
        rt->SetLocalPosition({start.x, start.y, 10});
        auto path = ToolUtil::Instance().Bezier2Path(start, centre, end, kPathPoints);
        engine::Handle<engine::GameObject> hd(dot);
        engine::Tweens::LocalPath(rt, path, duration)
            .SetEase(engine::Ease::OutFlash)
            .SetTarget(rt)
            .OnComplete([self, hd, first] {
              // The other dots just disappear on arrival. Running the ending for each would repeat
              // the burst.
              if (first)
                if (AreaHouse* hh = self.Get()) hh->CreateMoveEnd();
              if (engine::GameObject* o = hd.Get()) engine::Destroy(o);
            });
      },
      ResLoadType::ADDRESS_ABLES, [self, first](const std::string&, const std::string&) {
        // If the effect cannot be loaded the flight is skipped, but the first dot still has to
        // pass control to the ending.
        if (!first) return;
        if (AreaHouse* h = self.Get()) h->CreateMoveEnd();
      });
}

void AreaHouse::CreateMoveEnd() {
  // The piece's own particles stop here, once the dots have arrived or were skipped. The list is
  // cleared so a later unlock starts empty.
  for (const auto& hp : particles_)
    if (engine::ParticleSystem* p = hp.Get()) p->gameObject()->SetActive(false);
  particles_.clear();
  engine::Handle<AreaHouse> self(this);
  // The second callback waits as long as the burst lives, so the follow-up does not cover it.
  auto later = [self] {
    engine::Invoke(kBurstSeconds, [self] {
      if (AreaHouse* h = self.Get()) h->RunLiziCall();
    });
  };
  ResManager::Instance().Load<engine::Template>(
      kEndEffect,
      [self, later](std::shared_ptr<const engine::Template> tpl) {
        AreaHouse* h = self.Get();
        if (!h) return;
        if (engine::GameObject* burst = tpl->Instantiate(h->FlightParent())) {
          const engine::Vec2 e = PosUtil::Instance().HomeAreaPos;
          burst->transform()->localScale = {1, 1, 1};
          burst->transform()->SetLocalPosition({e.x, e.y, 10});
          DestroyLater(burst, kBurstSeconds);
        }
        // Runs even when the burst could not be created, because the two callbacks matter more
        // than the effect.
        h->RunUnlockCall();
        later();
      },
      ResLoadType::ADDRESS_ABLES, [self](const std::string&, const std::string&) {
        if (AreaHouse* h = self.Get()) {
          // With no burst to wait for, both callbacks run straight away, in their usual order.
          h->RunUnlockCall();
          h->RunLiziCall();
        }
      });
}

// Several paths end here, so the member is emptied before the call: a second arrival does nothing,
// and the callback may safely store a new one.
void AreaHouse::RunUnlockCall() {
  if (!UnlockCall) return;
  auto call = std::move(UnlockCall);
  UnlockCall = nullptr;
  call();
}

void AreaHouse::RunLiziCall() {
  if (!LiziCall) return;
  auto call = std::move(LiziCall);
  LiziCall = nullptr;
  call();
}

// Undoes the HomeShow.Invoke(false) sent when an item is bought.
void AreaHouse::CompleteUnlockArea() { LockAreaController::Instance().HomeShow.Invoke(true); }

}  // namespace brelm
