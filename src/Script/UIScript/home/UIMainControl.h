#pragma once
// The home screen panel. For now it holds one page, the home page (page index 2), with the
// player's level, coins and energy and the level button; the home screen's own features add
// the other pages, the estate and the entry buttons.
//
// Template fields: those of UIEffectPanel, and "HomePage" (reference to the UIHomepage page).
#include <string>

#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIHomepage;

class UIMainControl : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIMainControl";
  static constexpr int kHomePageIndex = 2;

  engine::Handle<UIHomepage> HomePage;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  // Makes SCUtil::PageIndex the current page and resumes it when it differs from the page made
  // current last; otherwise nothing.
  void SlideIndex();

  // The page made current last (-1 before the first).
  int CurrentPage() const { return current_page_; }

 private:
  int current_page_ = -1;
};

}  // namespace brelm
