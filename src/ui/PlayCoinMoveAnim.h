#pragma once
// One coin flight: up to twenty coins burst around the start point, dip and shoot to a coin
// counter, which counts up as they land and reaches the exact total with the last one. A plus
// label rises at the start point. The copy destroys itself after the last burst.
//
// Template type "PlayCoinMoveAnim"; the copy holds "NumText" (the plus label) and "Icon" (the
// model of each coin).
#include <random>
#include <string>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class PlayCoinMoveAnim : public engine::Component {
 public:
  static constexpr const char* kName = "PlayCoinMoveAnim";
  static constexpr const char* kTrail = "Assets/OtherPrefab/StarLizi/starmove";
  static constexpr const char* kBurst = "Assets/OtherPrefab/RewardLizi/lizigoumaizakai";
  static constexpr int kMaxCoins = 20;
  static constexpr float kFlyTime = 0.6f;
  static constexpr float kDip = 100;

  std::string TypeName() const override { return kName; }

  // Counter mode: the first coin counter of the top panel (the second when the first is off
  // screen).
  void PlayAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit);
  // Object mode: the coins fly to `coinObj`'s "CoinIcon".
  void PlayAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit,
                engine::GameObject* coinObj);
  // Point mode: the coins fly to `end`, a world position; `coinObj` still counts and pops.
  void PlayAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit,
                engine::GameObject* coinObj, engine::Vec2 end);
  void InitCreateNum(int amount);
  void FindUpUI();

  // Read by tests and tools; set by the flight.
  bool IsPlayIn = false;
  engine::Vec2 StartV{};
  engine::Vec2 EndV{};
  int MaxNum = 0;
  engine::Vec2 RandomV{60, 40};
  int CreateNum = kMaxCoins;
  int InitGoldNum = 0;
  int AddGoldNum = 0;
  bool IsHitAnim = true;
  engine::Vec2 EndPosition{};
  engine::Handle<engine::GameObject> CoinObj;
  engine::Handle<engine::Text> GoldText;
  engine::Handle<engine::RectTransform> UpUITransform;

  // A point of the UI root's local space (design units from the screen centre) for a world
  // position.
  static engine::Vec2 UIPos(engine::Vec3 world);
  // Tests: seed the spread and the launch gaps.
  static void SeedRandom(uint32_t seed) { random_.seed(seed); }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  enum class Mode { Counter, Object, Point };
  void Play(Mode mode, engine::Vec2 start, const std::string& icon, int amount, bool hit,
            engine::GameObject* coinObj);
  bool FindTarget(Mode mode, engine::GameObject* coinObj);
  bool TakeCounter(engine::GameObject* counter);
  void Begin(const std::string& icon);
  void PlusLabel();
  engine::Routine CoinRoutine();
  void LaunchCoin(int index);
  void Land(int index, engine::Handle<engine::GameObject> coin);
  void Burst(bool last);
  void ShowGold(int value);
  float Uniform(float lo, float hi);

  engine::Handle<engine::RectTransform> ThisRect;
  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::Image> Icon;
  inline static std::mt19937 random_{20240601u};
};

}  // namespace brelm
