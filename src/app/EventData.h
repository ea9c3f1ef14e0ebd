#pragma once
// The argument of an event; the game's own dispatches pass none (a null pointer).
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace brelm {

class EventData {
 public:
  std::string Cmd;
  std::vector<std::any> Params;
  std::any Target;

  // A new, empty one.
  static std::shared_ptr<EventData> Instance() { return std::make_shared<EventData>(); }
};

using EventDataPtr = std::shared_ptr<EventData>;

}  // namespace brelm
