#pragma once
// The starter pack on offer: its title, two discount texts, the first item (two with a pack of six)
// in the large slots and the rest in the small ones, the frame of its place in the rotation and
// the time left in its window. When the window runs out while the panel is open, the panel
// refills with the pack that comes next, so what it shows is what its button grants.
//
// Template fields: those of HomeOfferPanel, and "bg" (Image), "Tile", "discountNum", "rebatenum"
// (Texts), "leftIcon", "rightIcon" (lists of Images), "leftNum", "rightNum" (lists of Texts),
// "GetBtn" (Button).
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "src/Script/Config/model/GiftPopClass.h"
#include "src/Script/UIScript/shop/HomeOfferPanel.h"

namespace brelm {

class UIRookieGif : public HomeOfferPanel {
 public:
  static constexpr const char* kName = "UIRookieGif";
  static constexpr int kFirstShopIndex = 24;

  engine::Handle<engine::Image> bg;
  engine::Handle<engine::Text> Tile, discountNum, rebatenum;
  std::vector<engine::Handle<engine::Image>> leftIcon, rightIcon;
  std::vector<engine::Handle<engine::Text>> leftNum, rightNum;
  engine::Handle<engine::Button> GetBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void ResetDefault() override;
  void OnClickGet();
  // The row the panel shows (-1 before it is filled).
  int ShownIndex() const { return shown_; }

  // The background of a place in the rotation: rows 0 and 1 share the first frame.
  static std::string FramePath(int rookieIndex);
  // Lays a starter pack out over large and small slots (shared with the level screen's card).
  static void FillSlots(const std::vector<PropsClass>& items,
                        const std::vector<engine::Handle<engine::Image>>& largeIcons,
                        const std::vector<engine::Handle<engine::Text>>& largeNums,
                        const std::vector<engine::Handle<engine::Image>>& smallIcons,
                        const std::vector<engine::Handle<engine::Text>>& smallNums);
  // Hides every slot of the lists.
  static void HideSlots(const std::vector<engine::Handle<engine::Image>>& icons);

 protected:
  void Start() override;
  bool Take(const std::any& param) override;
  void Init() override;
  std::string Countdown() override;
  void Ticked() override;

 private:
  // Shows the row the rotation now stands at, when it differs from the one on screen.
  void Refill();
  std::optional<GiftPopClass> config_;
  int shown_ = -1;
};

}  // namespace brelm
