#pragma once
// The floating tip, the game's one way of telling the player about a refused action or a
// failure. Callers pass the Chinese source text; the overlay shows it in the player's language.
#include <string>

#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class UITips;

class ComUtil : public Singleton<ComUtil> {
 public:
  static constexpr const char* kTipsTemplate = "Assets/UIPrefab/UITips";

  // The overlay, none until the first tip has loaded it.
  inline static engine::Handle<UITips> UITipsRef;

  // Shows `msg` for `time` seconds (usually 0.8; 1 for energy messages). The first call loads
  // the overlay; a tip asked for while it loads waits for it (the latest one wins).
  static void Tips(const std::string& msg, float time);

  // Tests: forget the overlay.
  static void Reset();

 private:
  inline static bool loading_ = false;
  inline static std::string pending_msg_;
  inline static float pending_time_ = 0;
};

}  // namespace brelm
