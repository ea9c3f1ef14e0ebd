#pragma once
// The event names of the event bus: the bus key is the value's name.
#include <string_view>

namespace brelm {

enum class GameEvent { CheckGameUnlockItem = 0 };

constexpr std::string_view ToString(GameEvent e) {
  switch (e) {
    case GameEvent::CheckGameUnlockItem:
      return "CheckGameUnlockItem";
  }
  return {};
}

}  // namespace brelm
