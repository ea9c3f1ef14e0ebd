#pragma once
// The main screen: the five swipeable pages (shop, collection, home, teams, ranking) with their
// tab bar and the heads-up parts around them. Every screen comes back here; entering it again
// runs the daily bookkeeping and enters the current page once more.
//
// Template fields: those of UIEffectPanel, "srcollRectUpdata" (the tab bar; taken from the
// panel's own object when left out), "HomeList" (the five page panels in page order),
// "MainAnims" (the heads-up parts that slide in and out).
#include <string>
#include <vector>

#include "src/app/UIEffectPanel.h"

namespace brelm {

class SrcollRectUpdata;
class UIMainAnim;

class UIMainControl : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIMainControl";
  static constexpr float kFadeInSeconds = 0.3f;
  static constexpr float kFadeOutSeconds = 0.1f;
  // Pages keep this much of the top safe area.
  static constexpr float kPageTopInset = 25;

  engine::Handle<SrcollRectUpdata> srcollRectUpdata;
  std::vector<engine::Handle<UIEffectPanel>> HomeList;
  std::vector<engine::Handle<UIMainAnim>> MainAnims;
  // The page whose OnResume ran last; not reset when the screen is entered again.
  int NowPageIndex = -1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  // The tab bar's page-changed handler: resumes the page that became current.
  void SlideIndex();
  void SetHomeShow(bool isShow);
  void SetShow();
  void SetHide();
  // Slides the heads-up parts out and leaves the current page, the screen itself stays open.
  void SetExit();

  // The page panel at `index`, or null.
  UIEffectPanel* Page(int index) const;

 private:
  void MoveHomeBG(engine::GameObject* to);
};

}  // namespace brelm
