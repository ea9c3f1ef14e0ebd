#pragma once
// One view of the team page. Every view follows the page's view index: it listens to
// UnionController.UnionShowIndex from its first activation and opens or closes itself by
// comparing its own index with the current one. Canvas-group views fade their group, the
// others switch their object's active flag.
//
// Template fields: "UnionIndex" (int), "ThisCanvasGroup" (canvas group views).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/app/OnChangeValue.h"

namespace brelm {

class UnionView : public engine::Component, public engine::TemplateFields {
 public:
  enum class Kind { Group, Active };
  enum class Act { None, Open, Close };
  // What a view does when the page's index is `current`: `shown` is alpha 1 (canvas-group views)
  // or the active flag (the others). `reopen` views open on every match (the chat reloads).
  static Act Decide(int own, int current, bool shown, bool reopen = false);

  // Other players' text as a list shows it: at most `max` code points, "…" after a cut.
  static std::string Shorten(const std::string& text, size_t max);
  static constexpr size_t kNameShown = 16, kTeamNameShown = 24, kMessageShown = 300;
  // Helpers of the team screens: show or hide a part (null allowed); set a text from data,
  // plain (no markup), on a text or on the part of `root` named `name`.
  static void Show(const engine::Handle<engine::GameObject>& obj, bool on);
  static void Plain(engine::Text* text, const std::string& value);
  static void Plain(engine::GameObject* root, const char* name, const std::string& value);
  // The team forms' shared steps (creation and edit): the recruiting label, and one step of the
  // level limit with its label and the team's field following.
  static void DrawRecruit(engine::Text* label, bool on);
  static void StepGrade(int& grade, bool up, int maxGrade, engine::Text* label, int32_t& levelLimit);

  int UnionIndex = 0;
  engine::Handle<engine::CanvasGroup> ThisCanvasGroup;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  // Compares the own index with UnionController.UnionIndex; the argument is not used.
  virtual void SetUIShow(int index);
  virtual void OpenUI() = 0;
  virtual void CloseUI() = 0;
  // Subscribes once; the page calls it when it is built, so each view closes itself at once.
  void Subscribe();
  ~UnionView() override;

 protected:
  virtual Kind kind() const { return ThisCanvasGroup ? Kind::Group : Kind::Active; }
  virtual bool reopens() const { return false; }
  // Buttons and fields are wired when the view wakes: a view closes itself at once, before a
  // first Start would run.
  void Awake() override {
    Wire();
    Subscribe();
  }
  virtual void Wire() {}
  // Group views: alpha 1 and input on / alpha 0 and input off.
  void ShowGroup(bool on);
  OnChangeValue<int>::Token token_ = 0;
};

}  // namespace brelm
