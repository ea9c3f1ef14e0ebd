#pragma once
// The parameter of the second SDK's version check: a new object of the SDK's parameter class,
// made with the parameter and read and written through its get/set methods.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brelm {

class GameVerParam {
 public:
  static constexpr const char* kJavaClass = "com.yoq.dto.game.GameVerParam";

  // The SDK side's object: text properties behind "get<Name>" and "set<Name>" methods.
  class JavaObject {
   public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    const std::string& ClassName() const { return className_; }
    // "getX" answers property X ("" when never set); any other method logs and answers "".
    std::string Call(std::string_view method) const;
    // "setX" stores property X; any other method logs and does nothing.
    void Call(std::string_view method, const std::string& value);

   private:
    std::string className_;
    std::map<std::string, std::string, std::less<>> fields_;
  };

  GameVerParam();

  std::string Channel() const;
  void SetChannel(const std::string& value);
  std::string Langeage() const;
  void SetLangeage(const std::string& value);

  std::shared_ptr<JavaObject> JavaBundle;
};

}  // namespace brelm
