#pragma once
// Handlers named in a panel's template: the field "Buttons" maps a handler's name to the path
// of its button ({"OnClickClose": "Card/CloseBtn"}). A name the panel does not know is warned
// about; a tap while the panel's input mask is up does nothing.
#include <map>
#include <span>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace brelm {

template <class P>
struct PanelHandler {
  const char* name;
  void (P::*handler)();
};

using PanelButtonMap = std::map<std::string, engine::Handle<engine::Button>>;

template <class P>
void ReadPanelButtons(const engine::Json& fields, engine::TemplateContext& ctx,
                      std::span<const PanelHandler<P>> table, PanelButtonMap& into) {
  const engine::Json& buttons = engine::TemplateContext::Field(fields, "Buttons");
  if (!buttons.is_object()) return;
  for (auto it = buttons.begin(); it != buttons.end(); ++it) {
    bool known = false;
    for (const auto& b : table) known = known || it.key() == b.name;
    if (!known) {
      ctx.Warn("no handler named " + it.key());
      continue;
    }
    ctx.BindRef(it.value(), into[it.key()]);
  }
}

// `mask` is the panel's input mask; taps pass only while it is off.
template <class P>
void WirePanelButtons(P* panel, std::span<const PanelHandler<P>> table, const PanelButtonMap& buttons,
                      engine::Handle<engine::GameObject> mask) {
  engine::Handle<P> self(panel);
  for (const auto& b : table) {
    auto it = buttons.find(b.name);
    if (it == buttons.end() || !it->second) continue;
    auto h = b.handler;
    it->second->onClick.AddListener([self, h, mask] {
      P* p = self.Get();
      if (!p || (mask && mask->activeInHierarchy())) return;
      (p->*h)();
    });
  }
}

}  // namespace brelm

namespace brelm {
class UIPanel;
// The opening's input mask: shown now, the panel's timed routines stopped, hidden again after
// one fixed step, so the tap that opened the panel cannot press its buttons.
void MaskForOneStep(UIPanel* panel, engine::GameObject* mask);
}  // namespace brelm
