/*
 * Polls today's count once a second while its loop runs and rewrites the label only when the text
 * changes; each enable replaces the earlier loop.
 */
#include "src/Script/UIScript/events/SaveKingTimeShow.h"

#include "src/data/service/SaveKingModel.h"

namespace brelm {

void SaveKingTimeShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "NumText"), NumText);
}

void SaveKingTimeShow::OnEnable() {
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, Tries());
}

engine::Routine SaveKingTimeShow::Tries() {
  while (true) {
    // The 3 is fixed text and does not come from the model.
    std::string s = std::to_string(SaveKingModel::Instance().ToDayCount()) + "/3";
    if (engine::Text* t = NumText.Get(); t && t->text() != s) t->SetText(s);
    co_await engine::WaitForSeconds{1.0f};
  }
}

}  // namespace brelm
