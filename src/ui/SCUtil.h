#pragma once
// The home screen's page state: the current page (0 to 4), whether swipes and tab taps act, and
// the calls run after each animated page switch (each held once, by id).
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace brelm {

class SrcollRectUpdata;

class SCUtil {
 public:
  static constexpr int kHomePage = 2;

  static constexpr int PageAllNum = 5;
  static constexpr float OnEndDragTime = 1.4f;   // snap move at the end of a swipe
  static constexpr float ItemUpdataTime = 0.2f;  // a tab's size change
  static constexpr float WidthSmall = 200;
  static constexpr float WidthBig = 280;
  static constexpr float HeightBig = 200;
  static constexpr float ProTime = 0.3f;  // the view's move when a tab selects a page
  // Horizontal normalised scroll position of each page.
  static constexpr std::array<float, PageAllNum> PosArray{0, 0.25f, 0.5f, 0.75f, 1};

  static inline int PageIndex = kHomePage;
  static inline bool IsSlide = true;
  // Flick threshold in screen pixels; the tuning field of the home screen may change it.
  static inline float RollDistance = 50;
  // The tab bar, set when it starts; other screens switch pages through it.
  static inline engine::Handle<SrcollRectUpdata> srcollRectUpdata;

  // Adds `call` under `id`, replacing an earlier call of that id.
  static void AddSlideAction(const std::string& id, std::function<void()> call);
  static void RemoveSlideAction(const std::string& id);
  // Runs every held call, in the order they were added.
  static void SlideAction();
  static size_t SlideActionCount() { return slide_actions_.size(); }

 private:
  static inline std::vector<std::pair<std::string, std::function<void()>>> slide_actions_;
};

}  // namespace brelm
