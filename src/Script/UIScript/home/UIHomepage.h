#pragma once
// Page 2 of the main screen, the one the player lands on: the estate picture, the counters of
// energy, coins and stars, the level button, the area button with the area's progress and the
// event buttons. Its first entry builds the estate view and the area button, the last two steps
// of loading (50 and 49 of the progress). It measures where its buttons sit, so that rewards
// from anywhere can fly to them, and hands its counter objects to the home controller.
//
// Template fields: "MainAnims" (heads-up parts), "HomeBG" (the estate backdrop, an object with
// under which the houses stand), "AreaBtn", "LevelBtn", "StarBtn", "HomeEnergyIcon" (rects), "GoldBtn"
// (object), "Buttons" (handler name -> button, e.g. {"OnClickLevel": "Bottom/LevelBtn"}).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMainAnim;

class UIHomepage : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIHomepage";
  static constexpr float kEstateBuiltProgress = 50;
  static constexpr float kAreaButtonProgress = 49;
  static constexpr double kSettleSeconds = 0.5;

  std::vector<engine::Handle<UIMainAnim>> MainAnims;
  engine::Handle<engine::GameObject> HomeBG;
  engine::Handle<engine::RectTransform> AreaBtn;
  engine::Handle<engine::RectTransform> LevelBtn;
  engine::Handle<engine::RectTransform> StarBtn;
  engine::Handle<engine::GameObject> GoldBtn;
  engine::Handle<engine::RectTransform> HomeEnergyIcon;
  std::map<std::string, engine::Handle<engine::Button>> Buttons;

  // The developer account threshold of the star counter's hidden entry.
  static inline int64_t DevUidThreshold = 100000;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  // Builds the estate view on the first call, then runs `call`; later calls run it at once.
  void ShowArea(std::function<void()> call);
  void RefreshAreaPro();
  void RefreshAreaBtn(bool IsReset);
  void RefashAreaText();
  void SetProAnim();
  void SetHomeShow(bool isShow);
  void SetShow();
  void SetHide();
  void AddBtnEvent();
  void RemoveBtnEvent();
  void GetBtnPos();
  void GetGameObject();
  void RefreshRedDot();

  void OnClickCoin();
  void OnClickEnergy();
  void OnClickStar();
  void OnClickLevel();
  void OnClickSet();
  void OnClickArea();
  void OnClickPassport();
  void OnClickTrophy();
  void OnClickTeam();
  void OnClickFly();
  void OnClickTreasure();
  void OnClickBalloon();
  void OnClickSaveKing();
  void OnClickRoadRace();
  void OnClickCollect();
  void OnClcikNoAd();
  void OnClickRookie();
  void OnClickWeek();
  void OnClickSpecialOffer();

  // Taps reach the page's buttons (false while the settle routine holds them).
  bool TapsOpen() const;
  bool EstateBuilt() const { return estate_started_; }

  // Installed by the estate rules once they exist; the area button does nothing until then.
  static inline std::function<void()> StartOpenArea;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine Settle();
  void RestartSettle();
  void BindButtons();
  bool estate_started_ = false;
  uint64_t home_show_token_ = 0;
  bool buttons_bound_ = false;
  bool energy_synced_ = false;
};

}  // namespace brelm
