#pragma once
// The phone's Java side as the game calls it: static methods of named Java classes, objects made
// from them and their methods. On the phone a real bridge answers; on this machine a stand-in
// registered at start plays the SDK's classes. Without one, no class is bound and every call
// answers nothing. Main thread only; a side that answers with messages posts them to the main
// thread (PostToMainThread), as the other SDKs do.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace brelm::engine {

// An object the Java side made; 0 is none.
struct JavaObject {
  std::string className;
  int64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const JavaObject&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int, float, std::string, JavaObject>;

class JavaSide {
 public:
  virtual ~JavaSide() = default;
  virtual bool HasClass(const std::string& className) const = 0;
  virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<JavaValue>& args) = 0;
  virtual JavaObject New(const std::string& className, const std::vector<JavaValue>& args) = 0;
  virtual JavaValue Call(const JavaObject& object, const std::string& method,
                         const std::vector<JavaValue>& args) = 0;
};

class JavaBridge {
 public:
  // The side that answers; null removes it (nothing bound).
  static void SetSide(std::shared_ptr<JavaSide> side);
  static JavaSide* Side();
  static bool HasClass(const std::string& className);
  // Calls answer an empty value when there is no side or no such class.
  static JavaValue CallStatic(const std::string& className, const std::string& method,
                              const std::vector<JavaValue>& args = {});
  static JavaObject New(const std::string& className, const std::vector<JavaValue>& args = {});
  static JavaValue Call(const JavaObject& object, const std::string& method,
                        const std::vector<JavaValue>& args = {});

  // An answer read as a bool or int, `fallback` when it holds another type or nothing.
  static bool AsBool(const JavaValue& v, bool fallback);
  static int AsInt(const JavaValue& v, int fallback);
};

}  // namespace brelm::engine
