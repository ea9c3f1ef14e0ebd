#pragma once
// The hammer on the level screen. While it waits it dims the screen and leaves the board
// tappable; on a pick it flies from the hammer button to the tile, strikes, shakes the board and
// sends a lightning bolt from the impact to each tile to clear, which goes through the tray. The
// effect removes itself 2.3 s after the pick; a tap on the mask cancels it before that.
//
// Template type "LevelPropsAnim10001", fields "Mask", "PropsObj", "ChuiXiaLiZi", "ItemSuiKai",
// "ItemEmitter", "FingerObj" (objects).
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm {

class GameItem;

class LevelPropsAnim10001 : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelPropsAnim10001";

  engine::Handle<engine::GameObject> Mask;
  engine::Handle<engine::GameObject> PropsObj;
  engine::Handle<engine::GameObject> ChuiXiaLiZi;
  engine::Handle<engine::GameObject> ItemSuiKai;
  engine::Handle<engine::GameObject> ItemEmitter;
  engine::Handle<engine::GameObject> FingerObj;

  std::function<void(bool)> CallBack;
  engine::Handle<engine::GameObject> ItemObj;
  std::vector<engine::Handle<brelm::GameItem>> GameItem;
  int AllCreateNum = 0;
  engine::Vec2 StartV{}, EndV{};
  engine::Vec2 controlPos1{};
  std::vector<engine::Vec3> Bezier2Path;
  engine::Vec2 OffsetXY{100, 50};
  float BackX = 80;
  float WaitBackX = 80;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void PlayPropsAnim(engine::GameObject* itemObj);
  void OnClickMask();

  // A point of the screen in design units from its centre (y up), as the fly-to points are.
  static engine::Vec2 Point(engine::GameObject* obj);

 protected:
  void OnEnable() override;

 private:
  void Lightning();
  void Bolt(brelm::GameItem* tile);
  engine::Routine EndAfter(float seconds);
  bool started_ = false;
};

}  // namespace brelm
