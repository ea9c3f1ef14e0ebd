/*
 * Stores the version-check parameter as text properties reached by method name. The typed
 * accessors forward a fixed name to JavaBundle, and Call strips the three-letter prefix to get the
 * map key, so a getter finds what a setter stored only if the rest of both names matches exactly.
 */
#include "src/data/backend/GameVerParam.h"

#include "engine/platform/log.h"

namespace brelm {

std::string GameVerParam::JavaObject::Call(std::string_view method) const {
  // A bare "get" is refused; "getChannel" reads key "Channel", capital letter included.
  if (method.size() > 3 && method.substr(0, 3) == "get") {
    auto it = fields_.find(method.substr(3));
    return it == fields_.end() ? "" : it->second;
  }
  engine::Log::Error(className_ + ": no getter " + std::string(method));
  return "";
}

void GameVerParam::JavaObject::Call(std::string_view method, const std::string& value) {
  if (method.size() > 3 && method.substr(0, 3) == "set") {
    fields_[std::string(method.substr(3))] = value;
    return;
  }
  engine::Log::Error(className_ + ": no setter " + std::string(method));
}

// Copying a GameVerParam copies only the pointer, so both copies write to one object.
GameVerParam::GameVerParam() : JavaBundle(std::make_shared<JavaObject>(kJavaClass)) {}

// A parameter whose object was taken away reads "" and ignores writes.
std::string GameVerParam::Channel() const { return JavaBundle ? JavaBundle->Call("getChannel") : ""; }
void GameVerParam::SetChannel(const std::string& value) {
  if (JavaBundle) JavaBundle->Call("setChannel", value);
}
std::string GameVerParam::Langeage() const {
  return JavaBundle ? JavaBundle->Call("getLangeage") : "";
}
void GameVerParam::SetLangeage(const std::string& value) {
  if (JavaBundle) JavaBundle->Call("setLangeage", value);
}

}  // namespace brelm
