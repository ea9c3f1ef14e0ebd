#pragma once
// The receiver of the back-end SDK's answers, on the object "ZoltAPI" (kept across scene
// loads). The SDK calls its entry points by name with one text argument; each kind of answer
// has one stored callback, replaced by the next call of its operation and kept after it runs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/json/json.h"
#include "src/data/backend/InitDto.h"
#include "src/data/backend/VerDto.h"

namespace brelm {

class ZoltApiUtil : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ZoltAPI";

  std::string TypeName() const override { return "ZoltApiUtil"; }

  std::function<void(const InitDto&)> InitAct;
  std::function<void(const InitDto&)> FbLoginAct;
  std::function<void(const engine::json::Json&)> UGetCall;
  std::function<void(const VerDto&)> VersionCall;
  std::function<void(int64_t)> SerialCall;

  // Entry points. An answer that does not read as its type logs one error and reaches no
  // callback; an empty slot drops the answer.
  void InitCall(const std::string& text);
  void FbLoginCall(const std::string& text);
  void UserGetCall(const std::string& text);
  void VerCall(const std::string& text);
  void SerialNCall(const std::string& text);

  // A call by method name, as the SDK makes it; false for a name that is not an entry point.
  bool SendMessage(std::string_view method, const std::string& text);

  // The app went to the background (true) or came back; errors stay here.
  void OnApplicationPause(bool pause);

 protected:
  void Start() override;
};

}  // namespace brelm
