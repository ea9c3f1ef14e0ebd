/*
 * Keeps the tray view and its extra-place button in step with LevelFinishController and the bag.
 * Awake adds the listeners; from then on a new deal leads to RegisterPlaces, which hands the
 * anchors and clear particles to the tray, and a bag change leads to ReflashAddPos, which redraws
 * the button. A click raises the tray's PlaceMax, paid for with a bag prop or a watched video.
 * PlaceMax is the state shared with the tray: below 8 the button shows, at 8 it goes away.
 */
#include "src/level/board/GameFinish.h"

#include "engine/ui/ui_assets.h"
#include "engine/ui/widgets.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/data/service/BagService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/shop/AdvertUtil.h"

namespace brelm {

// The copied handles still point at the source's objects until RemapReferences redirects them.
// subscribed_ is left false, so the copy's own Awake adds its own listeners.
std::unique_ptr<engine::Component> GameFinish::Clone() const {
  auto c = std::make_unique<GameFinish>();
  c->MatchClearLizi = MatchClearLizi;
  c->AddPos = AddPos;
  c->ADIcon = ADIcon;
  c->NumDot = NumDot;
  c->num = num;
  return c;
}

void GameFinish::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  for (auto& p : MatchClearLizi) engine::RemapHandle(p, map);
  engine::RemapHandle(AddPos, map);
  engine::RemapHandle(ADIcon, map);
  engine::RemapHandle(NumDot, map);
  engine::RemapHandle(num, map);
}

void GameFinish::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRefs(TemplateContext::Field(fields, "MatchClearLizi"), MatchClearLizi);
  ctx.BindRef(TemplateContext::Field(fields, "AddPos"), AddPos);
  ctx.BindRef(TemplateContext::Field(fields, "ADIcon"), ADIcon);
  ctx.BindRef(TemplateContext::Field(fields, "NumDot"), NumDot);
  ctx.BindRef(TemplateContext::Field(fields, "num"), num);
}

void GameFinish::Awake() {
  // The listeners are not taken off again, so a second pass would make one event run the handlers
  // twice.
  if (subscribed_) return;
  subscribed_ = true;
  engine::Handle<GameFinish> self(this);
  LevelController::Instance().OnRegsterPlace.Add([self] {
    if (GameFinish* f = self.Get()) f->RegisterPlaces();
  });
  LevelFinishController::Instance().GameFinishRef = self;
  ReflashAddPos();
  BagService::Instance().OnPropsChange.Add([self](int, int) {
    if (GameFinish* f = self.Get()) f->ReflashAddPos();
  });
  if (AddPos)
    if (auto* b = AddPos->gameObject()->GetComponent<engine::Button>())
      b->onClick.AddListener([self] {
        if (GameFinish* f = self.Get()) f->OnClickAddPlacePos();
      });
}

void GameFinish::RegisterPlaces() {
  if (!gameObject()->activeInHierarchy()) return;
  LevelFinishController& tray = LevelFinishController::Instance();
  for (auto& p : MatchClearLizi)
    if (p) p->SetActive(false);
  tray.MatchClearLizi = MatchClearLizi;
  tray.ClearPlacePoint();
  for (engine::GameObject* child : gameObject()->children()) tray.Register(child->transform());
}

void GameFinish::ReflashAddPos() {
  ++refreshes_;
  if (!AddPos) return;
  const int owned = BagService::Instance().GetPropsNum(kExtraPlaceProp);
  if (owned <= 0) {
    AdvertUtil::Instance().IsShowAD(AddPos->gameObject());
    SetButtonImage(kVideoImage);
    if (ADIcon) ADIcon->SetActive(true);
    if (NumDot) NumDot->SetActive(false);
  } else {
    if (auto* b = AddPos->gameObject()->GetComponent<engine::Button>()) b->SetInteractable(true);
    AddPos->color = {1, 1, 1, 1};
    SetButtonImage(PathUtil::Instance().GetPropsIcon(kExtraPlaceProp));
    if (ADIcon) ADIcon->SetActive(false);
    if (num) num->SetText(std::to_string(owned));
    if (NumDot) NumDot->SetActive(true);
  }
  // Runs after both branches and so has the last word on visibility, whatever IsShowAD did to the
  // object.
  AddPos->gameObject()->SetActive(LevelFinishController::Instance().PlaceMax < 8);
}

void GameFinish::SetButtonImage(const std::string& address) {
  // If the bag goes from 0 to 1 while the video picture loads, that load holds token 1 and
  // imageToken_ is 2, so the late picture is dropped and the prop icon stays.
  const uint64_t token = ++imageToken_;
  engine::Handle<GameFinish> self(this);
  ResManager::Instance().Load<engine::SpriteAsset>(
      address,
      [self, token](std::shared_ptr<const engine::SpriteAsset> sprite) {
        GameFinish* f = self.Get();
        if (!f || f->imageToken_ != token || !f->AddPos || !sprite) return;
        f->AddPos->SetSprite(sprite->sprite);
      },
      ResLoadType::ADDRESS_ABLES);
}

void GameFinish::OnClickAddPlacePos() {
  LevelFinishController& tray = LevelFinishController::Instance();
  BagService& bag = BagService::Instance();
  if (bag.GetPropsNum(kExtraPlaceProp) > 0) {
    if (AddPos) AddPos->gameObject()->SetActive(false);
    if (tray.PlaceMax <= 7) {
      // PlaceMax goes up before the bag changes: a refresh set off by the bag then reads 8 and
      // keeps the button hidden, where 7 would show it again. With PlaceMax already at 8 no prop
      // is spent.
      tray.PlaceMax += 1;
      bag.AddPropsNum(kExtraPlaceProp, -1);
      bag.SynCacheData();
    }
    return;
  }
  AdvertUtil& ads = AdvertUtil::Instance();
  if (!ads.CheckVideo()) return;
  engine::Handle<GameFinish> self(this);
  ads.ShowVideo([self](bool watched) {
    if (!watched) return;
    GameFinish* f = self.Get();
    if (f && f->AddPos) f->AddPos->gameObject()->SetActive(false);
    // The place is granted even if the view went away during the video. The limit is tested here
    // because PlaceMax may have changed since the click.
    LevelFinishController& t = LevelFinishController::Instance();
    if (t.PlaceMax <= 7) t.PlaceMax += 1;
  });
}

}  // namespace brelm
