/*
 * Forwards the game's Java calls to the one registered side, kept in a function-local static, and
 * turns a missing side or class into an empty answer before the side is asked.
 */
#include "engine/platform/java_bridge.h"

namespace brelm::engine {

namespace {

std::shared_ptr<JavaSide>& Current() {
  static std::shared_ptr<JavaSide> side;
  return side;
}

}  // namespace

void JavaBridge::SetSide(std::shared_ptr<JavaSide> side) { Current() = std::move(side); }

JavaSide* JavaBridge::Side() { return Current().get(); }

bool JavaBridge::HasClass(const std::string& className) {
  return Current() && Current()->HasClass(className);
}

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) {
  if (!HasClass(className)) return {};
  return Current()->CallStatic(className, method, args);
}

JavaObject JavaBridge::New(const std::string& className, const std::vector<JavaValue>& args) {
  if (!HasClass(className)) return {};
  return Current()->New(className, args);
}

JavaValue JavaBridge::Call(const JavaObject& object, const std::string& method,
                           const std::vector<JavaValue>& args) {
  // A New that found no class gives an object with id 0, which stops here, so New and Call can be
  // chained without a check in between.
  if (!object || !Current()) return {};
  return Current()->Call(object, method, args);
}

// The held type must match exactly: an int 1 gives the fallback here, as a float does in AsInt.
bool JavaBridge::AsBool(const JavaValue& v, bool fallback) {
  const bool* b = std::get_if<bool>(&v);
  return b ? *b : fallback;
}

int JavaBridge::AsInt(const JavaValue& v, int fallback) {
  const int* i = std::get_if<int>(&v);
  return i ? *i : fallback;
}

}  // namespace brelm::engine
