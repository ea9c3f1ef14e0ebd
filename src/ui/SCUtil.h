#pragma once
// The home screen's page state: the current page (0 to 4), whether swipes and tab taps act, and
// the calls run after each animated page switch (each held once, by id).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brelm {

class SCUtil {
 public:
  static constexpr int kHomePage = 2;

  static inline int PageIndex = 0;
  static inline bool IsSlide = true;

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
