#pragma once
// The tab buttons of the home screen: when it starts it publishes its tab bar in SCUtil and
// makes each button select its page while swiping is allowed.
//
// Template fields: "ItemBtn" (the five tab buttons, by page).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/ui/widgets.h"

namespace brelm {

class SrcollRectUpdata;

class ScrollItemBtn : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "ScrollItemBtn";

  std::vector<engine::Handle<engine::Button>> ItemBtn;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void InitIndex(int index);
  void OnClickItem(int index);
  SrcollRectUpdata* tabBar() const;

 protected:
  void Start() override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;

 private:
  void AddItemEvent();
  engine::Handle<SrcollRectUpdata> srcollRectUpdata_;
};

}  // namespace brelm
