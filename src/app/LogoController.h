#pragma once
// The team logo being chosen, shared by the logo picker and the screens that create or edit a
// team. The picker runs SureCall when the choice is confirmed and clears it when it closes.
// SureCall is a list keyed by opener, so an opener that takes itself out and adds itself again
// is in it once.
#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class LogoController : public BaseController<LogoController> {
 public:
  using Call = std::function<void()>;

  int LogoIndex = 1;
  std::vector<std::pair<std::string, Call>> SureCall;

  void Start(const std::vector<std::any>& param) override { (void)param; }

  // Appends `call` under `id`; an entry already there under `id` goes first.
  void AddSureCall(const std::string& id, Call call) {
    RemoveSureCall(id);
    if (call) SureCall.emplace_back(id, std::move(call));
  }
  void RemoveSureCall(const std::string& id) {
    std::erase_if(SureCall, [&](const auto& e) { return e.first == id; });
  }
  // Runs every entry in the order added; one that adds or removes entries affects the next run.
  void RunSureCall() {
    std::vector<std::pair<std::string, Call>> calls = SureCall;
    for (auto& [id, call] : calls) call();
  }
  void ClearSureCall() { SureCall.clear(); }
};

}  // namespace brelm
