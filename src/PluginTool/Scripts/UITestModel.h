#pragma once
// The hidden developer panel: input rows that set the player's numbers (level, coins, area,
// grade...) and buttons that flip the developer switches. Developer builds only: the game links
// it when BRELM_DEVELOPER_TOOLS is on, and a release build holds no path to it.
//
// Template fields: those of UIEffectPanel, and "Grid1", "Grid2" (row containers), "Item1" (input
// row with "Describe", "InputText", "Placeholder", "GetInput", "SureBtn"), "Item2" (button row
// with "Describe"), "CloseBtn" (Button).
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UITestModel : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UITestModel";
  static constexpr float kTipTime = 0.8f;
  static constexpr float kOpenFade = 0.3f;
  static constexpr float kCloseFade = 0.5f;

  engine::Handle<engine::RectTransform> Grid1;
  engine::Handle<engine::GameObject> Item1;
  engine::Handle<engine::RectTransform> Grid2;
  engine::Handle<engine::GameObject> Item2;
  engine::Handle<engine::Button> CloseBtn;

  struct InputRow {
    std::string title;
    std::string hint;
    // Runs on the row's text; false when the row leaves its input as it is.
    std::function<bool(const std::string& text)> handle;
  };
  struct ButtonRow {
    std::string title;  // built when the panel opens
    std::function<void()> press;
  };

  // The rows, in their order on the panel; titles read the switches as they stand now.
  static std::vector<InputRow> InputRows();
  static std::vector<ButtonRow> ButtonRows();

  // A whole 32-bit number, nothing else around it; blank text is not a number either.
  static bool ParseNumber(const std::string& text, int32_t& out);
  static bool IsBlank(const std::string& text);
  // The tip every row shows (0.8 s).
  static void Tip(const std::string& text);

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickClose();
  // Destroys every row and builds both lists again from the templates.
  void InitLists();

 protected:
  void Start() override;
};

}  // namespace brelm
