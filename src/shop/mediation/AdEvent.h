#pragma once
// The receiver of the mediation SDK's messages: the Java side calls its entry points by name on
// the object "AdEvent" (on the main thread); each logs and runs its callback when one is set.
// Only the names of the fixed table are entry points; numbers and flags are read strictly and
// a message whose argument does not read runs no callback.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "src/shop/AdImpression.h"

namespace brelm::mediation {

class AdEvent : public engine::Component {
 public:
  static constexpr const char* kName = "AdEvent";
  static inline AdEvent* _adEvent = nullptr;

  static inline std::function<void()> AAdInitOk;
  static inline std::function<void(const AdImpression&)> AAdImpression;
  static inline std::function<void()> AIntersReady;
  static inline std::function<void(int)> AIntersLoadError;
  static inline std::function<void()> AIntersOpen;
  static inline std::function<void()> AIntersClose;
  static inline std::function<void()> AIntersShowSuc;
  static inline std::function<void(int)> AIntersShowError;
  static inline std::function<void()> AIntersClick;
  static inline std::function<void()> AIntersImpression;
  static inline std::function<void()> ActionVideoReady;
  static inline std::function<void(int)> ActionVideoLoadError;
  static inline std::function<void()> ActionVideoOpen;
  static inline std::function<void()> ActionVideoClose;
  static inline std::function<void(bool)> ActionVideoChangedState;
  static inline std::function<void()> ActionVideoStarted;
  static inline std::function<void()> ActionVideoEnd;
  static inline std::function<void()> ActionSendVideoReward;
  static inline std::function<void(int)> ActionSendVideoError;
  std::function<void()> ActionVideoClick;
  std::function<void()> ActionVideoImpression;

  // Makes the kept object "AdEvent" with the receiver, once.
  static void Initialize();
  // Clears every callback and forgets the receiver (tests).
  static void ResetForTests();

  // A message by entry-point name; false for a name that is not one, or an argument that
  // does not read (the callback is not run).
  bool SendMessage(std::string_view method, const std::string& text);

  static bool ParseCode(const std::string& text, int& out);
  static bool ParseFlag(const std::string& text, bool& out);

  std::string TypeName() const override { return kName; }

 protected:
  void OnDestroy() override;
};

}  // namespace brelm::mediation
