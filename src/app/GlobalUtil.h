#pragma once
// The app-wide component: it caps the frame rate, sets the game clock from the network (device
// time as fall-back) at start and on every return to the foreground, and runs the one-second
// tick. It also holds the app-wide switches, the frame waits and the game's random entry points.
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "src/app/DateTime.h"

namespace brelm {

class GlobalUtil : public engine::Component {
 public:
  static constexpr int kFrameRate = 60;
  static constexpr const char* kNetTimeSetting = "net_time_url";

  static inline GlobalUtil* Instance = nullptr;
  static inline bool DEV_TEST = false;
  static inline bool IS_NET = false;
  static inline bool IS_OPEN_TEST = false;
  static inline bool ShowFPS = false;

  ~GlobalUtil() override;
  std::string TypeName() const override { return "GlobalUtil"; }

  // Starts the network-time routine; `Call` (may be empty) runs after the clock was set.
  void GetWebTime(std::function<void()> Call);
  // Sets the clock from the device.
  void BackInit();
  // An HTTP Date value as local time; on failure the device's local time (logged).
  static DateTime FormattingGMT(std::string_view gmt);

  // 0 runs `call` at once, 1 after the next fixed step; any other value drops it.
  void AddWaitFrame(int frame, std::function<void()> call);
  // Queued for the game-item queue, which nothing drains.
  void AddGameItemCall(std::function<void()> call) { QueueGameItem.push(std::move(call)); }
  void StartWaitQueueFrame() {}
  void SaveService(const std::function<void()>& call) { (void)call; }
  // The reachability check: sets IS_NET and passes it to `call`.
  void StartJudgeNet(const std::function<void(bool)>& call);

  // Engine notices of pause and focus; a return to the foreground sets the clock again.
  void OnApplicationPause(bool pause);
  void OnApplicationFocus(bool focus);
  // Hands a pause notice to the app-wide component and the back-end's two listeners.
  static void SendApplicationPause(bool pause);

  // A uniform integer in [low, high), low when they are equal.
  static int Range(int low, int high);
  // A uniform float in [low, high].
  static float Range(float low, float high);
  // True when MaxVal x val is below a uniform integer in [0, MaxVal): a chance of about 1 - val.
  static bool RangeBool(float val, int MaxVal);
  // Tests: make the draws repeatable.
  static void Seed(uint32_t seed);

  int FPS() const { return m_FPS; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine WebTimeRoutine(std::function<void()> call);
  engine::Routine TickRoutine();
  engine::Routine WaitFixedThen(std::function<void()> call);
  static std::mt19937& Rng();

  static inline std::queue<std::function<void()>> QueueGameItem;
  float m_UpdateShowDeltaTime = 0;
  int m_FrameUpdate = 0;
  int m_FPS = 0;
  engine::RoutineId tick_;
};

}  // namespace brelm
