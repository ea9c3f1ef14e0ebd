/*
 * Binds the CircleCom object and, on each opening, shows or hides it as GlobalUtil::IS_NET says.
 */
#include "src/Script/UIScript/team/UnionRefresh.h"

#include "src/app/GlobalUtil.h"

namespace brelm {

void UnionRefresh::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "CircleCom"), CircleCom);
}

void UnionRefresh::OpenUI() {
  if (CircleCom) CircleCom->SetActive(GlobalUtil::IS_NET);
}

}  // namespace brelm
