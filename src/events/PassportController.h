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

  // Calls back at once when the tables are loaded, else after loading all three in turn.
  void GetData(std::function<void()> call);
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

 private:
  friend class Singleton<PassportController>;
  PassportController() = default;
  bool HasUnclaimed() const;
};

}  // namespace brelm
