/*
 * Takes one pooled tile from its deal to the tap that removes it. ResetDefalut clears the last
 * use, Init stores the place and loads the face, and its callback lets the board layer slide the
 * tile in, play the reel and set the mask. From then on the mask decides: outside a booster pick
 * OnClick refuses a covered tile, ApplyBreathing keeps it still, and CheckUnlockItem re-tests it
 * on the unlock event. IsInitFinish holds breathing back while the reel runs.
 */
#include "src/level/board/GameItem.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui_assets.h"
#include "src/app/DebugUtil.h"
#include "src/app/EventConter.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ScriptUtil.h"
#include "src/app/SoundManager.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/boosters/LevelPropsController.h"
#include "src/level/board/GameItemRollAnim.h"
#include "src/level/board/GameLayer.h"
#include "src/level/flow/LevelGuideLv1.h"

namespace brelm {

using engine::Tweens;

namespace {
// The bus copies its handlers when one of them changes the list mid-dispatch: a name that fits a
// string's own storage and a callable holding one pointer keep such copies of 300 tiles off the
// heap.
EventConter::ListenerDelegate Listener(GameItem* item) {
  return EventConter::ListenerDelegate(item, "CheckUnlock",
                                       [item](const EventDataPtr& d) { item->CheckUnlockItem(d); });
}
}  // namespace

// Copies the template parts alone. Cell, face, layer and registration belong to one deal and are
// set by Init, and the handles need RemapReferences before they point into the copy.
std::unique_ptr<engine::Component> GameItem::Clone() const {
  auto c = std::make_unique<GameItem>();
  c->bg = bg;
  c->Icon = Icon;
  c->mask = mask;
  c->Button = Button;
  c->SmearLizi = SmearLizi;
  c->gameItemRollAnim = gameItemRollAnim;
  return c;
}

void GameItem::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  engine::RemapHandle(bg, map);
  engine::RemapHandle(Icon, map);
  engine::RemapHandle(mask, map);
  engine::RemapHandle(Button, map);
  engine::RemapHandle(SmearLizi, map);
  engine::RemapHandle(gameItemRollAnim, map);
}

void GameItem::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "bg"), bg);
  ctx.BindRef(TemplateContext::Field(fields, "Icon"), Icon);
  ctx.BindRef(TemplateContext::Field(fields, "mask"), mask);
  ctx.BindRef(TemplateContext::Field(fields, "Button"), Button);
  ctx.BindRef(TemplateContext::Field(fields, "SmearLizi"), SmearLizi);
  ctx.BindRef(TemplateContext::Field(fields, "gameItemRollAnim"), gameItemRollAnim);
}

void GameItem::Awake() {
  // Must come first: Button is used below without a test, and EnsureParts guarantees that it is
  // set.
  EnsureParts();
  engine::Handle<GameItem> self(this);
  Button->onClick.AddListener([self] {
    if (GameItem* t = self.Get()) t->OnClick();
  });
}

// Fills each missing part in steps: a bound field wins, then a child or component already on the
// object, and last a newly made one. Parts that are already set are left alone, so a repeated call
// changes nothing.
void GameItem::EnsureParts() {
  engine::GameObject* obj = gameObject();
  // A template without our fields: take its parts by name.
  auto child = [obj](std::initializer_list<const char*> names) -> engine::GameObject* {
    // Names are the outer loop, so "mask" is preferred to "Mask" whatever the order of the
    // children.
    for (const char* n : names)
      for (engine::GameObject* c : obj->children())
        if (c->name() == n) return c;
    return nullptr;
  };
  if (!Icon)
    if (engine::GameObject* c = child({"Icon"}))
      if (auto* img = c->GetComponent<engine::Image>()) Icon = engine::Handle<engine::Image>(img);
  if (!mask)
    if (engine::GameObject* c = child({"mask", "Mask"})) mask = engine::Handle<engine::GameObject>(c);
  if (!bg)
    if (engine::GameObject* c = child({"bg"}))
      if (auto* img = c->GetComponent<engine::Image>()) bg = engine::Handle<engine::Image>(img);
  if (!Icon) {
    auto* icon = engine::GameObject::Create("Icon", obj);
    icon->transform()->sizeDelta = {96, 96};
    Icon = engine::Handle<engine::Image>(icon->AddComponent<engine::Image>());
    Icon->raycastTarget = false;
  }
  if (!mask) {
    auto* m = engine::GameObject::Create("mask", obj);
    m->transform()->StretchToParent();
    auto* img = m->AddComponent<engine::Image>();
    img->color = {0.1f, 0.1f, 0.15f, 0.45f};
    // The overlay lets the press through to the tile, so a covered tile still gets its click and
    // OnClick itself has to test MaskOn.
    img->raycastTarget = false;
    m->SetActive(false);
    mask = engine::Handle<engine::GameObject>(m);
  }
  if (!Button) {
    engine::Button* b = obj->GetComponent<engine::Button>();
    if (!b) b = obj->AddComponent<engine::Button>();
    Button = engine::Handle<engine::Button>(b);
  }
  if (!gameItemRollAnim) {
    auto* reel = engine::GameObject::Create("RollAnim", obj);
    reel->transform()->sizeDelta = {96, 96};
    gameItemRollAnim = engine::Handle<GameItemRollAnim>(reel->AddComponent<GameItemRollAnim>());
    reel->SetActive(false);
  }
  rectTransform = engine::Handle<engine::RectTransform>(transform());
}

// The registered listener holds a bare pointer to this tile, so it has to leave the bus before the
// tile dies.
void GameItem::OnDestroy() { UnRegissterEvent(); }

// Expects a tile that has been through ResetDefalut. layoutLayer is kept as a pointer and not
// owned, so it must live until the tile is reset; a null one gives OldLayerData 0. The callback
// waits for the face, so nothing that depends on it, such as the slide-in, starts with an empty
// tile.
void GameItem::Init(RenderTarget face, std::function<void()> callback, int cell, int layerNumber,
                    const LevelLayer* layoutLayer, GameLayer* boardLayer, int stackType,
                    int stackPos) {
  Target = face;
  LPoint = cell;
  LayerIndex = layerNumber;
  Layer = layoutLayer;
  GLayer = engine::Handle<GameLayer>(boardLayer);
  ItemPosType = stackType;
  LNextPoint = stackPos;
  OldLayerData = layoutLayer ? layoutLayer->Cell(cell) : 0;
  if (SmearLizi) SmearLizi->SetActive(false);
  rectTransform = engine::Handle<engine::RectTransform>(transform());
  // Covered until it has slid in and been judged, so a tile cannot be taken in flight.
  if (mask) mask->SetActive(true);
  RegissterEvent();
  // The face arrives on a later frame; until then the tile shows no face rather than the
  // template's or its previous deal's.
  if (Icon) Icon->SetEnabled(false);
  // A reset and a new Init each raise the number. A face asked for with token 5 comes back after a
  // reset (6) and a new deal (7), fails the test below, and neither changes the picture nor runs
  // its old callback.
  const uint64_t token = ++iconToken_;
  engine::Handle<GameItem> self(this);
  ResManager::Instance().Load<engine::SpriteAsset>(
      PathUtil::Instance().GetGameIcon(face.Id),
      [self, token, callback](std::shared_ptr<const engine::SpriteAsset> sprite) {
        GameItem* t = self.Get();
        if (!t || t->iconToken_ != token) return;
        if (t->Icon) {
          t->Icon->SetSprite(sprite->sprite);
          t->Icon->SetEnabled(true);
        }
        if (callback) callback();
      },
      ResLoadType::ADDRESS_ABLES);
}

// Brings the tile back to a neutral state for the pool. It also clears what Init sets, the layer,
// the face and the registration, so it has to run before Init and not after it.
void GameItem::ResetDefalut() {
  ++iconToken_;
  if (SmearLizi) SmearLizi->SetActive(false);
  // OnClick turned the button off when the tile went to the tray.
  if (Button) Button->SetInteractable(true);
  Tweens::Kill(transform());
  transform()->localScale = {1, 1, 1};
  if (bg) bg->gameObject()->SetActive(true);
  Layer = nullptr;
  GLayer = {};
  Target = {};
  UnRegissterEvent();
  StopCollectAnim();
  if (gameItemRollAnim) {
    gameItemRollAnim->Stop();
    gameItemRollAnim->gameObject()->SetActive(false);
  }
  if (Icon) Icon->color = {1, 1, 1, 1};
  // Stop above drops the reel without its end callback, which is what normally raises this flag.
  // Left false, a tile dealt without a reel, such as a buried one in a stack, would not breathe
  // once it is uncovered.
  IsInitFinish = true;
}

void GameItem::RegissterEvent() {
  if (registered_) return;
  registered_ = true;
  EventConter::Instance().Register(GameEvent::CheckGameUnlockItem, Listener(this));
}

void GameItem::UnRegissterEvent() {
  if (!registered_) return;
  registered_ = false;
  // Builds a new listener equal to the registered one in its tile and name, so both calls have to
  // go through Listener.
  EventConter::Instance().UnRegister(GameEvent::CheckGameUnlockItem, Listener(this));
}

bool GameItem::MaskOn() const { return mask && mask->activeSelf(); }

// A waiting booster takes the tap first, then the tile's Type decides: 0 goes to the tray and
// needs a place, 1 is collected and does not ask CheckPlace. A collectible can therefore still be
// taken when the tray has no place left.
void GameItem::OnClick() {
  DebugUtil::Log("OnClick===============1111===========" + std::to_string(Target.Id));
  LevelPropsController& props = LevelPropsController::Instance();
  if (props.IsPropsWaitAnim) {
    DebugUtil::Log("OnClick===============1111===========IsPropsWaitAnim");
    // Covered tiles are passed on too; the booster is told about the mask and decides for itself.
    props.OnClickPlayAnim(gameObject(), MaskOn());
    return;
  }
  LevelFinishController& tray = LevelFinishController::Instance();
  if (!tray.PlaceComp) {
    DebugUtil::Log("OnClick===============1111===========PlaceComp");
    return;
  }
  if (Target.Type == 0 && tray.CheckPlace() && !MaskOn()) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundClick();
    // Turned off before the tile leaves, so a second tap during its flight does not place it
    // again.
    if (Button) Button->SetInteractable(false);
    JudgeGuideItem();
    tray.Place(this);
    return;
  }
  // Ends the tap for a covered tile, for a Type 0 tile without a place and for other types; what
  // passes is a free Type 1 tile.
  if (Target.Type != 1 || MaskOn()) {
    DebugUtil::Log("当前已放满不能在放了");
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundClick();
  JudgeGuideCollect();
  tray.Collect(this);
}

void GameItem::OnPointerDown(engine::PointerEventData& e) {
  (void)e;
  DebugUtil::Log("=================onMOUSEDOW");
  if (!MaskOn()) Tweens::Scale(transform(), 1.2f, 0.05f);
}

void GameItem::OnPointerUp(engine::PointerEventData& e) {
  (void)e;
  // Does not ask for the mask: a tile that was covered while it was held down must still shrink
  // back to 1.
  Tweens::Scale(transform(), 1.0f, 0.05f);
}

void GameItem::CheckUnlockItem(const EventDataPtr& data) {
  (void)data;
  GameLayer* layer = GLayer.Get();
  if (!layer) return;
  // ItemPosType 1 is a single tile and has no stack to ask about. In a stack the top alone goes on
  // to the cover test; the tiles below it keep the mask they have, since the layers above say
  // nothing about them.
  if (ItemPosType != 1 && !layer->CheckOtherTop(LPoint, LNextPoint)) return;
  SetMaskActive(layer->UnLockItemMask(LPoint));
}

// Every tile runs these on every re-test: each handle is looked up once.
void GameItem::SetMaskActive(bool on) {
  engine::GameObject* m = mask.Get();
  if (m && m->activeSelf() != on) {
    m->SetActive(on);
    m = mask.Get();  // activation runs other components' code
  }
  // Applied even when the mask did not change, because IsInitFinish or the face may have changed
  // since the last test.
  ApplyBreathing(m && m->activeSelf());
}

// For the moment when the mask stays as it is but the reel has ended.
void GameItem::JudgeMaskActive() { ApplyBreathing(MaskOn()); }

void GameItem::ApplyBreathing(bool maskOn) {
  if (maskOn || !IsInitFinish)
    StopCollectAnim();
  else
    PlayBreatheAnim();
}

// Fades the icon out while the reel covers it, then puts it back and hides the reel. IsInitFinish
// is false in between, so a mask test during the reel does not start the breathing; the end
// handler makes up for that with JudgeMaskActive. If the tile is gone by then, the callback is not
// run.
void GameItem::PlayRollAnim(std::function<void()> callback) {
  IsInitFinish = false;
  if (Icon) Tweens::To([i = Icon] { return i ? i->color : engine::Color{}; },
                       [i = Icon](engine::Color c) { if (i) i->color = c; },
                       engine::Color{1, 1, 1, 0}, 0.2f).SetTarget(Icon.Get());
  GameItemRollAnim* reel = gameItemRollAnim.Get();
  engine::Handle<GameItem> self(this);
  auto end = [self, callback] {
    GameItem* t = self.Get();
    if (!t) return;
    if (t->Icon) {
      // Without a reel the end comes at once, while the 0.2 second fade is still running; it would
      // go on to hide the icon after the colour is restored.
      Tweens::Kill(t->Icon.Get());
      t->Icon->color = {1, 1, 1, 1};
    }
    if (t->gameItemRollAnim) t->gameItemRollAnim->gameObject()->SetActive(false);
    t->IsInitFinish = true;
    t->JudgeMaskActive();
    if (callback) callback();
  };
  if (!reel) {
    end();
    return;
  }
  reel->gameObject()->SetActive(true);
  reel->StartAnim(Target.Id, LevelController::Instance().GetRanderId(), end);
}

// Safe to repeat: the icon's running tween is killed first, so repeated tests do not stack
// breathing loops. A tile that is covered or not of Type 1 just gets its icon back to scale 1.
void GameItem::PlayBreatheAnim() {
  engine::Image* image = Icon.Get();
  if (!image) return;
  engine::RectTransform* icon = image->transform();
  IconRect = engine::Handle<engine::RectTransform>(icon);
  Tweens::Kill(icon);
  // 0,0 stands for not yet taken. An icon that really rests there is measured again at each call,
  // with the same result.
  if (IconPos == engine::Vec2{0, 0}) {
    engine::Vec3 p = icon->localPosition();
    IconPos = {p.x, p.y};
  }
  if (Target.Type == 1 && !MaskOn()) {
    engine::Handle<GameItem> self(this);
    // Mainly a random wait of up to 0.6 seconds, so that collectibles freed together do not
    // breathe in step.
    Tweens::Scale(icon, 1.0f, GlobalUtil::Range(0.0f, 0.6f)).OnComplete([self] {
      if (GameItem* t = self.Get()) t->LoopsAnim();
    });
    if (CollectAnim) {
      CollectAnim->SetActive(true);
    } else if (!IsFirstCreate) {
      // Set before the load starts, so tests that come while it is pending do not ask for a second
      // effect. ResetDefalut leaves the flag and the effect alone; a reused tile shows the one it
      // has.
      IsFirstCreate = true;
      ResManager::Instance().Load<engine::Template>(
          kCollectAnimPath,
          [self](std::shared_ptr<const engine::Template> tpl) {
            GameItem* t = self.Get();
            if (!t || t->CollectAnim) return;
            engine::GameObject* fx = tpl->InstantiateNamed(t->gameObject(), "CollectAnim");
            fx->transform()->localScale = {1, 1, 1};
            fx->transform()->SetLocalPosition({t->IconPos.x, t->IconPos.y, 0});
            // The tile may have been covered or dealt another face during the load, so the
            // conditions are tested again here.
            fx->SetActive(t->Target.Type == 1 && !t->MaskOn());
            t->CollectAnim = engine::Handle<engine::GameObject>(fx);
          },
          ResLoadType::ADDRESS_ABLES);
    }
  } else {
    icon->localScale = {1, 1, 1};
  }
}

void GameItem::LoopsAnim() {
  if (!IconRect) return;
  // Goes to 1.1 in 0.8 seconds and back in another 0.8, without end, until StopCollectAnim or the
  // next PlayBreatheAnim kills it.
  Tweens::Scale(IconRect.Get(), 1.1f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
}

void GameItem::StopCollectAnim() {
  if (engine::GameObject* fx = CollectAnim.Get(); fx && fx->activeSelf()) fx->SetActive(false);
  // IconRect is set in PlayBreatheAnim together with IconPos. While it is empty no position has
  // been taken, and moving the icon would send it to 0,0.
  if (engine::RectTransform* icon = IconRect.Get()) {
    icon->SetLocalPosition({IconPos.x, IconPos.y, 0});
    Tweens::Kill(icon);
  }
}

void GameItem::ClearScale(std::function<void()> callback) {
  // Leaves the tile at 1.3; the scale of 1 comes back with ResetDefalut.
  Tweens::Scale(transform(), 1.3f, 0.02f).OnComplete(std::move(callback));
}

void GameItem::JudgeGuideItem() {
  if (GameUserService::Instance().Lv() == 1 && ScriptUtil::LevelGuideLv1)
    ScriptUtil::LevelGuideLv1->JudgeItem50(this);
}

void GameItem::JudgeGuideCollect() {
  if (GameUserService::Instance().Lv() == 1 && ScriptUtil::LevelGuideLv1)
    ScriptUtil::LevelGuideLv1->JudgeItem70(this);
}

}  // namespace brelm
