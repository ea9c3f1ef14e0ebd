#pragma once
// The common body of the four gift pop-ups: the input mask, the tables asked for at every
// opening, and buttons that stay inert until the panel has been filled (a get button pressed
// before the tables arrive would grant a pack nobody saw). When the tables cannot be had the
// pop-up closes itself as if the player had said no.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "CloseBtn" (Button).
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/Script/Config/model/GiftPopClass.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class GiftPopPanel : public UIEffectPanel {
 public:
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Button> CloseBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  // Asks the controller for its tables, then fills.
  void InitUI();
  virtual void InitRenderer() = 0;
  void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();
  bool Filled() const { return filled_; }

 protected:
  void Start() override;
  // Wires `btn` to `press`, which runs only once the panel is filled and unmasked.
  void BindGet(engine::Button* btn, void (GiftPopPanel::*press)());
  template <class T>
  void BindGet(engine::Button* btn, void (T::*press)()) {
    BindGet(btn, static_cast<void (GiftPopPanel::*)()>(press));
  }
  // What closing without a grant resumes (the fail flow's continuation by default).
  virtual void Closed();

 private:
  bool Blocked() const { return !filled_ || (UpMaskBtn && UpMaskBtn->activeSelf()); }
  bool filled_ = false;
};

// A pop-up of one pack: its discount, its first item in large, the rest in up to four slots.
//
// Template fields: those of GiftPopPanel, and "DiscountText", "NumText" (Texts), "HGridItem"
// (two item rows), "GridItem" (four item slots, each an image with a child text "NumText"),
// "GetBtn" (Button).
class OnePackGiftPop : public GiftPopPanel {
 public:
  engine::Handle<engine::Text> DiscountText;
  engine::Handle<engine::Text> NumText;
  std::vector<engine::Handle<engine::GameObject>> HGridItem;
  std::vector<engine::Handle<engine::GameObject>> GridItem;
  engine::Handle<engine::Button> GetBtn;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void InitRenderer() override;
  // Records the pack's shop index, then grants it.
  virtual void OnClickGet() = 0;

 protected:
  void Start() override;
  virtual const GiftPopClass& Row() const = 0;
  virtual std::string FirstLabel(const PropsClass& item) const;
};

}  // namespace brelm
