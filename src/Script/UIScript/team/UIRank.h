#pragma once
// The leaderboard page of the main screen: players or teams, world-wide or in the player's
// region, one row per entry in the order the data service ranked them. The first visit of a run
// asks for the list; later visits show the rows already drawn until a tab or scope changes. A
// tap on a team row opens its details bubble, whose button opens that team's information.
//
// Template fields: those of UIEffectPanel, and "LeftBtn", "RightBtn" (the tab Images, each with
// a Button), "WorldBtn", "CityBtn" (the scope buttons' objects), "Grid" (the row container),
// "UserItem", "TeamItem" (row templates), "CircleCom" (spinner), "scrollRect" (ScrollRect).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/GameUser.h"
#include "src/data/model/Team.h"

namespace brelm {

class UIRank : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIRank";
  static constexpr const char* kTab = "Assets/UITexture/Rank/";
  static constexpr const char* kOwnRowBg = "Assets/UITexture/Rank/ui_ph_floortext_1.png";
  static constexpr const char* kOwnTeamDown = "Assets/UITexture/Rank/ui_ph_dk_1.png";
  static constexpr const char* kGoldColor = "#FFCD00";
  static constexpr const char* kNameColor = "#3D4B57";
  static constexpr int kRowsPerStep = 10;
  static constexpr int kMedals = 3;

  engine::Handle<engine::Image> LeftBtn;
  engine::Handle<engine::Image> RightBtn;
  engine::Handle<engine::GameObject> WorldBtn;
  engine::Handle<engine::GameObject> CityBtn;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> UserItem;
  engine::Handle<engine::GameObject> TeamItem;
  engine::Handle<engine::GameObject> CircleCom;
  engine::Handle<engine::ScrollRect> scrollRect;

  // The colour the player row template gives its name, remembered when a gold name first
  // replaces it.
  bool HasSelfMaterial = false;
  engine::Color SelfMaterial{};
  std::vector<Team> RankTeam;
  std::vector<GameUser> RankUser;
  bool IsInit = false;
  engine::Handle<engine::GameObject> TempDetails;
  bool IsChangeNull = false;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnResume(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnLeftBtn();
  void OnRightBtn();
  void OnWorldBtn();
  void OnCityBtn();
  void OnClickItem(engine::GameObject* details);
  void OnClickView(const Team& team);
  void RefreshBtn();
  void RemoveBtnEvent() {}
  void AddBtnEvent() {}

  // The row-building routine is running.
  bool Building() const { return building_; }
  // Sprite addresses of the tabs for a kind (left, right).
  static std::pair<std::string, std::string> TabSprites(int select1);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void StopRoutines();
  void Select(int select1, int select2);
  void Request();
  template <class T>
  engine::Routine BuildRows(std::vector<T> list);
  void FillUser(engine::GameObject* item, const GameUser& user);
  void FillTeam(engine::GameObject* row, engine::GameObject* item, const Team& team);
  void FillRank(engine::GameObject* item, int i);

  uint64_t request_ = 0;  // the latest list asked for; older answers are dropped
  bool building_ = false;
  bool was_down_ = false;
};

}  // namespace brelm
