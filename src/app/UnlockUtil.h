#pragma once
// Player levels at which features and boosters unlock.

namespace brelm {

class UnlockUtil {
 public:
  static constexpr int UnlockProps10001 = 2;  // hammer
  static constexpr int UnlockProps10002 = 3;  // shuffle
  static constexpr int UnlockProps10004 = 4;  // colour ball
  static constexpr int UnlockCollect = 5;
  static constexpr int UnlockProps10003 = 6;  // undo
  static constexpr int UnlockTreasure = 12;
  static constexpr int UnlockPass = 15;
  static constexpr int UnlockPlant = 20;
  static constexpr int UnlockSaveKing = 20;
  static constexpr int UnlockFly = 26;
  static constexpr int UnlockTrophy = 26;
  static constexpr int UnlockTeam = 32;
  static constexpr int UnlockBadge = 34;
  static constexpr int UnlockRoad = 34;
};

}  // namespace brelm
