/*
 * Counts one collect target down to zero and swaps the number for a tick at the end. Init sets the
 * count and starts the icon load, and AddTarget takes one off per arrival. Init leaves the tick as
 * it is, so a reused counter needs ResetDefault as well.
 */
#include "src/level/board/CollectItem.h"

#include "engine/ui/ui_assets.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"

namespace brelm {

std::unique_ptr<engine::Component> CollectItem::Clone() const {
  auto c = std::make_unique<CollectItem>();
  // These handles still point at the source's objects until RemapReferences moves them to the
  // copy's own.
  c->icon = icon;
  c->num = num;
  c->ok = ok;
  c->CurNum = CurNum;
  c->TargetNum = TargetNum;
  c->Tcnf = Tcnf;
  return c;
}

void CollectItem::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  engine::RemapHandle(icon, map);
  engine::RemapHandle(num, map);
  engine::RemapHandle(ok, map);
}

void CollectItem::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "icon"), icon);
  ctx.BindRef(TemplateContext::Field(fields, "num"), num);
  ctx.BindRef(TemplateContext::Field(fields, "ok"), ok);
}

void CollectItem::ShowCount() {
  if (num) num->SetText("x" + std::to_string(CurNum));
}

void CollectItem::Init(const TargetCnf& cnf) {
  CurNum = TargetNum = cnf.num;
  Tcnf = cnf;
  ShowCount();
  if (!icon) return;
  // Each Init raises the token, so an icon that arrives late for an earlier target is dropped
  // instead of replacing the newer one.
  const uint64_t token = ++iconToken_;
  engine::Handle<CollectItem> self(this);
  ResManager::Instance().Load<engine::SpriteAsset>(
      PathUtil::Instance().GetGameIcon(cnf.id),
      [self, token](std::shared_ptr<const engine::SpriteAsset> sprite) {
        CollectItem* c = self.Get();
        if (!c || c->iconToken_ != token || !c->icon || !sprite) return;
        c->icon->SetSprite(sprite->sprite);
      },
      ResLoadType::ADDRESS_ABLES);
}

// From 2 the text becomes "x1"; from 1 it reaches 0 and the tick appears. A further arrival leaves
// the count at 0.
void CollectItem::AddTarget() {
  if (CurNum > 0) {
    CurNum -= 1;
    ShowCount();
    if (CurNum > 0) return;
  }
  if (num) num->gameObject()->SetActive(false);
  if (ok) ok->gameObject()->SetActive(true);
}

void CollectItem::ResetDefault() {
  if (ok) ok->gameObject()->SetActive(false);
  if (num) num->gameObject()->SetActive(true);
}

}  // namespace brelm
