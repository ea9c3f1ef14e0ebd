/*
 * Keeps the page-switch calls in a list with one entry per id; adding an id again moves it to the
 * end.
 */
#include "src/ui/SCUtil.h"

namespace brelm {

void SCUtil::AddSlideAction(const std::string& id, std::function<void()> call) {
  RemoveSlideAction(id);
  slide_actions_.emplace_back(id, std::move(call));
}

void SCUtil::RemoveSlideAction(const std::string& id) {
  std::erase_if(slide_actions_, [&id](const auto& e) { return e.first == id; });
}

void SCUtil::SlideAction() {
  // Runs over a copy, so a call may add or remove entries without upsetting the loop.
  auto calls = slide_actions_;
  for (auto& [id, call] : calls)
    if (call) call();
}

}  // namespace brelm
