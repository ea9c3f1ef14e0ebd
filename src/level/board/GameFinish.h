#pragma once
// The tray view: its children are the anchors of the tray places (place 0 first), it owns the
// particles that play where a triple clears, and the button that adds the eighth place.
//
// Template fields: "MatchClearLizi" (list of objects), "AddPos" (the extra-place button, an
// Image with a Button), "ADIcon" and "NumDot" (objects), "num" (the badge text). The anchors are
// the children of the object, in child order.
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class GameFinish : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "GameFinish";
  static constexpr int kExtraPlaceProp = 10007;
  static constexpr const char* kVideoImage = "Assets/UITexture/level/ui_gq_vido.png";

  std::vector<engine::Handle<engine::GameObject>> MatchClearLizi;
  engine::Handle<engine::Image> AddPos;
  engine::Handle<engine::GameObject> ADIcon;
  engine::Handle<engine::GameObject> NumDot;
  engine::Handle<engine::Text> num;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void ReflashAddPos();
  void OnClickAddPlacePos();
  // The place registration of a new deal (only while the view is on screen).
  void RegisterPlaces();

  int Refreshes() const { return refreshes_; }

 protected:
  void Awake() override;

 private:
  void SetButtonImage(const std::string& address);
  int refreshes_ = 0;
  bool subscribed_ = false;
  uint64_t imageToken_ = 0;  // drops an image that arrives after a newer refresh
};

}  // namespace brelm
