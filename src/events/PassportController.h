#pragma once
// The season pass's clock and keys: 15-day seasons, a 2-day rest between them, one key per won
// level opening the tiers one after the other.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/Script/Config/model/PassKeyCnf.h"
#include "src/Script/Config/model/PassportCnf.h"
#include "src/app/BaseController.h"

namespace brelm {

class PassportController : public BaseController<PassportController> {
 public:
  static constexpr const char* kFreePath = "Assets/Config/JsonCnf/passport/FreePassport.json";
  static constexpr const char* kPayPath = "Assets/Config/JsonCnf/passport/PayPassport.json";
  static constexpr const char* kKeyPath = "Assets/Config/JsonCnf/passport/PassKeyNum.json";

  int PersistTime = 1296000;  // one season
  int InveralTime = 172800;   // the rest after a season

  std::optional<std::vector<PassportCnf>> FreePassCnfs;
  std::optional<std::vector<PassportCnf>> PayPassCnfs;
  std::optional<std::vector<PassKeyCnf>> PassKeyCnfs;

  // What one tick of the season clock saw.
  enum class Clock { Locked, Season, SeasonEnded, Rest, NewSeason };
  struct Tick {
    Clock state = Clock::Locked;
    int64_t left = 0;  // seconds of the season left (Season only)
  };
  // The energy cap while the pass is activated, and the energy activation sets.
  static constexpr int32_t kActiveMaxPhy = 8;
  static constexpr int32_t kNormalMaxPhy = 5;
  static constexpr int32_t kActiveEnergy = 5;
  // Multicast: the pass panel's refreshes after an activation.
  std::vector<std::function<void()>> ActiveCall;

  // Calls back at once when the tables are loaded, else after loading all three in turn.
  // `onFailed` runs instead when a table is missing or broken.
  void GetData(std::function<void()> call, std::function<void()> onFailed = {});
  // Opens the pass panel and hides the home screen once it shows.
  void Start(const std::vector<std::any>& param) override;
  // The activation panel while the pass is not activated.
  void OnClickActiveUI();
  // One key more; a full key row opens the next tier. Saved and pushed.
  void AddTaskNum();
  // Something left to claim (never below level 15).
  void JudgeRedDot(std::function<void(bool)> call);
  // The season's start when none is set yet (pushed).
  void InitTime();
  // The rest starts now (pushed).
  void ActiveIntervalTime();
  // A new season.
  void ActiveNowTime();
  // One tick of the home widget's season clock at `now`; `first` on the routine's first tick
  // (that one starts a season that has none).
  Tick TickClock(int64_t now, bool first);
  // The seconds of the season left at `now` (64-bit).
  int64_t SeasonLeft(int64_t now) const;

  // The first open tier with something to claim, -1 when none.
  int FirstClaimable() const;
  // Opens the pass panel again when something is left to claim.
  void JudgeOpen();
  // Claims tier `tier`'s free (or premium) reward when it is open, unclaimed and, for premium,
  // the pass is activated: marks it (saved), grants its items in order onto the pending reward
  // list and pushes the profile and the inventory (and the pass record for a free claim; a
  // premium claim waits for the next pass push). False and nothing done otherwise.
  bool ClaimTier(int tier, bool pay);
  // The rows of tier `tier` of the free or the premium table (empty when it has none).
  const std::vector<PropsClass>& TierItems(int tier, bool pay) const;
  // The pass activated: the cap goes to 8, the energy to 5, the panel and the shop refresh,
  // the record is pushed.
  void Activate();
  // The rows of the three tables are usable: loaded, non-empty, and the free and premium
  // tables at least as long as the key table.
  bool TablesUsable() const;

 private:
  friend class Singleton<PassportController>;
  PassportController() = default;
  bool HasUnclaimed() const;
};

}  // namespace brelm
