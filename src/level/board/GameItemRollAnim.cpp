/*
 * Plays the reel that hides a tile's face until it settles. StartAnim shuffles the faces, puts the
 * tile's own at kOwnEntry and starts three timers: the scroll towards that entry, a half-time mark
 * that sets IsJudge, and a fallback. Show draws the current entry and, once IsJudge is set and the
 * own entry is near, starts a one-second closing tween. The closing tween or the fallback,
 * whichever ends first, reaches ExecuteCall, which hands over to the callback once.
 */
#include "src/level/board/GameItemRollAnim.h"

#include <cmath>

#include "engine/loop/loop.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"

namespace brelm {

using engine::Tweens;

namespace {
// Entries within this distance of the scroll position are in view.
constexpr float kView = 1.5f;
// The index that holds the tile's own face and where the scroll ends. The list has to be longer
// than this; StartAnim makes at least 10 entries.
constexpr int kOwnEntry = 2;
}  // namespace

std::unique_ptr<engine::Component> GameItemRollAnim::Clone() const {
  auto c = std::make_unique<GameItemRollAnim>();
  c->Item = Item;
  c->ContentRect = ContentRect;
  return c;
}

void GameItemRollAnim::RemapReferences(
    const std::function<engine::Object*(const engine::Object*)>& map) {
  engine::RemapHandle(Item, map);
  engine::RemapHandle(ContentRect, map);
}

void GameItemRollAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(engine::TemplateContext::Field(fields, "ContentRect"), ContentRect);
}

// Without a bound Item the reel's own object serves as the entry, and a missing Image is added, so
// the result can be used without a test.
engine::Image* GameItemRollAnim::EntryImage() const {
  engine::GameObject* entry = Item.Get();
  if (!entry) entry = gameObject();
  engine::Image* img = entry->GetComponent<engine::Image>();
  if (!img) img = entry->AddComponent<engine::Image>();
  return img;
}

void GameItemRollAnim::StartAnim(int faceId, const std::vector<int32_t>& ids,
                                 std::function<void()> callback) {
  // Ends a reel that is still running; its callback is replaced below and does not run. It also
  // sets shown_ to -1, so the first Show draws even if the index is the same as before.
  Stop();
  if (!ThisRect) ThisRect = engine::Handle<engine::RectTransform>(transform());
  IsJudge = false;
  AllTime = GlobalUtil::Range(0.8f, 1.6f);
  // The upper limit follows the time: 0.8 seconds allows up to 16 entries and 1.6 seconds up to
  // 32, so a longer reel can have more to show.
  MaxNum = static_cast<int>(GlobalUtil::Range(10.0f, AllTime * 20.0f));
  ShowList.clear();
  TargetId = faceId;
  AnimCall = std::move(callback);
  for (int i = 0; i < MaxNum; ++i) {
    // Takes the ids in turn and starts over: with 4 ids, entries 0 to 5 use ids 0, 1, 2, 3, 0, 1.
    // The random insert position then mixes them. An empty list gives a reel of the tile's own
    // face.
    const int id = ids.empty() ? faceId : ids[static_cast<size_t>(i) % ids.size()];
    const int at = GlobalUtil::Range(0, static_cast<int>(ShowList.size()));
    ShowList.insert(ShowList.begin() + std::min<int>(at, static_cast<int>(ShowList.size())), id);
  }
  if (static_cast<int>(ShowList.size()) > kOwnEntry) ShowList[kOwnEntry] = faceId;

  engine::Handle<GameItemRollAnim> self(this);
  // Runs from the last entry down: with 20 entries from 19 to 2, rounded to the nearest index on
  // the way.
  scroll_ = static_cast<float>(MaxNum - 1);
  Show(MaxNum - 1);
  scrollTween_ = Tweens::To([self] { return self ? self->scroll_ : 0.0f; },
                            [self](float v) {
                              if (!self) return;
                              self->scroll_ = v;
                              self->Show(static_cast<int>(std::lround(v)));
                            },
                            static_cast<float>(kOwnEntry), AllTime)
                     .SetEase(engine::Ease::InOutCubic)
                     .SetTarget(this);
  // Moves a value from 1 to 1, so nothing is seen of it; it serves as a clock for half the scroll
  // time.
  judgeTween_ = Tweens::To([self] { return self ? self->VLocalScale.z : 1.0f; },
                           [self](float v) {
                             if (self) self->VLocalScale.z = v;
                           },
                           1.0f, AllTime * 0.5f)
                    .SetTarget(this)
                    .OnComplete([self] {
                      if (!self) return;
                      self->IsJudge = true;
                      // The index is usually the one already shown, so nothing is redrawn, but
                      // with IsJudge set the nearness test now runs for the present position.
                      self->Show(static_cast<int>(std::lround(self->scroll_)));
                    });
  // The reel must come to rest even when its own face never comes into view again.
  safety_ = engine::Invoke(
      AllTime + 1.0f,
      [self] {
        if (!self) return;
        // ExecuteCall does nothing while this is false. With a scroll of 1.2 seconds the fallback
        // comes at 2.2.
        self->IsJudge = true;
        self->ExecuteCall();
      },
      this);
}

void GameItemRollAnim::Show(int index) {
  const bool changed = index != shown_;
  shown_ = index;
  if (changed) RendererItem(index, EntryImage(), EntryImage()->transform());
  // Our own face in view after half the scroll: the reel ends one second later.
  if (IsJudge && std::fabs(scroll_ - static_cast<float>(kOwnEntry)) <= kView && !entryTween_) {
    engine::Handle<GameItemRollAnim> self(this);
    engine::RectTransform* rect = EntryImage()->transform();
    entryTween_ = Tweens::Scale(rect, 1.0f, 1.0f)
                      .SetEase(engine::Ease::InOutBack)
                      .OnComplete([self] {
                        if (self && self->IsJudge) self->ExecuteCall();
                      });
  }
}

void GameItemRollAnim::RendererItem(int index, engine::Image* image, engine::RectTransform* rect) {
  if (ShowList.empty() || !image) return;
  const int id = ShowList[static_cast<size_t>(index) % ShowList.size()];
  GameObjectSp::SetSprite(image, PathUtil::Instance().GetGameIcon(id));
  if (rect && !(rect->localScale == engine::Vec3{1, 1, 1})) {
    Tweens::Kill(rect);
    rect->localScale = VLocalScale.z == 0 ? engine::Vec3{1, 1, 1} : engine::Vec3{1, 1, 1};
  }
}

void GameItemRollAnim::ExecuteCall() {
  if (!IsJudge || !AnimCall) return;
  // Taken out before anything else runs: a second arrival then finds no callback, and the callback
  // itself may start a new reel without having it wiped afterwards.
  auto call = std::move(AnimCall);
  AnimCall = nullptr;
  Stop();
  call();
}

// Can be called at any time, also when nothing runs. AnimCall stays set, but the timers that would
// run it are gone.
void GameItemRollAnim::Stop() {
  if (scrollTween_) scrollTween_.Kill();
  if (judgeTween_) judgeTween_.Kill();
  if (entryTween_) entryTween_.Kill();
  scrollTween_ = {};
  judgeTween_ = {};
  entryTween_ = {};
  if (safety_) engine::CancelInvoke(safety_);
  safety_ = 0;
  shown_ = -1;
}

}  // namespace brelm
