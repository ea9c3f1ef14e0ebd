#pragma once
// When the in-flow gift offers cut into a lost level: the coin pack when the player gives up or
// cannot pay the continue, the energy pack when a retry or the way home finds no energy, and the
// king pack from the home pop-up chain. A decision either pops its offer (and the offer's
// continuation later decides which fail panel comes next) or answers false at once.
//
// An offer whose pop-up panel is not in the panel registry does not pop: the decision logs one
// line and answers false, so the fail chain goes its own way. A pop-up that fails to open, or
// whose table is missing or broken, is taken as closed: the flow resumes as if the player had
// said no.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/Script/Config/model/GiftPopClass.h"
#include "src/app/BaseController.h"

namespace brelm {

class GiftPopController : public BaseController<GiftPopController> {
 public:
  static constexpr const char* kGoldPop = "UIGoldGiftPop";
  static constexpr const char* kEnergyPop = "UIEnergyGiftPop";
  static constexpr const char* kKingPop = "UIKingGiftPop";
  static constexpr const char* kNoAdsPop = "UINoAdsGift";
  static constexpr const char* kGoldTable = "Assets/Config/JsonCnf/giftpop/GoldGiftPop.json";
  static constexpr const char* kEnergyTable = "Assets/Config/JsonCnf/giftpop/EnergyGiftPop.json";
  static constexpr const char* kKingTable = "Assets/Config/JsonCnf/giftpop/KingGiftPop.json";
  static constexpr const char* kNoAdTable = "Assets/Config/JsonCnf/giftpop/NoAdGift.json";
  static constexpr int kNoAdBuyIndex = 23;

  // The four pack tables; none until loaded (and never when one is missing or too short).
  std::optional<std::vector<GiftPopClass>> GoldGiftData, EnergyGiftData, KingGiftData, NoAdGiftData;

  int GoldGiftIndex = 0;
  int GoldBuyIndex = 14;
  int EnergyGiftIndex = 0;
  int EnergyBuyIndex = 17;
  std::vector<int> KingGiftIndex;
  int KingBuyIndex = 19;
  // Resumes the fail flow when the offer on screen is granted (true) or closed (false).
  std::function<void(bool)> AwardCall;
  // Set by every pop and every king decision, cleared by each coin decision: while set, the
  // energy and king offers stay away.
  bool IsPopupUI = true;
  int Props1 = 0;
  int Props2 = 0;

  static constexpr int64_t GoldTime1 = 120;
  static constexpr int64_t GoldTime2 = 300;
  static constexpr int64_t EnergyTime1 = 120;
  static constexpr int64_t KingTime1 = 240;
  static constexpr int64_t KingTime2 = 360;
  static constexpr int kGoldLine = 900;

  // type 0: asked by the first fail panel's close button; 1: by its continue button.
  void JudgeGoldGift(std::function<void(bool)> call, int type);
  void JudgeEnergyGift(std::function<void(bool)> call);
  void JudgeKingGift(std::function<void(bool)> call);
  // Runs AwardCall once with `state` and forgets it.
  void ExeAwardCall(bool state);

  // Loads the four tables one after the other (gold, energy, king, no-ads), then runs `call`;
  // at once when they are loaded. A table missing, unreadable or shorter than its panel needs
  // is logged and `failed` runs instead.
  void GetData(std::function<void()> call, std::function<void()> failed = {});
  bool TablesReady() const {
    return GoldGiftData && EnergyGiftData && KingGiftData && NoAdGiftData;
  }

  // Grant row `index` of a table through the reward pop-up (the no-ads grant always row 0 and
  // switches ads off first). Nothing happens when the tables are not loaded or lack the row.
  void GetGoldGiftAward(int index);
  void GetEnergyGiftAward(int index);
  void GetKingGiftAward(int index);
  void GetAdGiftAward(int index);

  // How the controller reaches the panels; tests swap them to watch the flow.
  std::function<bool(const std::string& panel)> PanelListed;
  std::function<void(const std::string& panel, std::function<void()> shown)> ShowPanel;
  std::function<void(const std::string& panel)> HidePanel;

  // Tests: back to the state of a fresh run.
  void ResetRun();

 private:
  friend class Singleton<GiftPopController>;
  GiftPopController();

  bool Listed(const std::string& panel) const;
  void Show(const std::string& panel, std::function<void()> shown = {}) const;
  void Hide(const std::string& panel) const;
  void GoldContinue(bool state, int type);
  void EnergyContinue(bool state);
  // Shows an offer's pop-up; when it cannot be opened the flow resumes as if it were closed.
  void Pop(const char* panel);
  void LoadNext();
  enum class Fly { Level, Home };
  // Grants `row`, lists it for the reward pop-up, and hides `panel` once the pop-up is up.
  void Grant(const GiftPopClass& row, const char* energyReason, const char* coinReason, Fly fly,
             const char* panel);
  // False (logged once a run) for a stored pop-up time too far from the game clock to be real.
  bool Believable(const char* field, int64_t stored);
  std::vector<std::function<void()>> waiting_;
  std::set<std::string> warned_;
  bool loading_ = false;
};

}  // namespace brelm
