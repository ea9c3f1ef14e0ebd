/*
 * Shows the star count once at start and then follows the change event until the component is
 * destroyed.
 */
#include "src/ui/RefreshStar.h"

#include "src/app/GameObjectSp.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

void RefreshStar::Start() {
  NumText = GameObjectSp::Find<engine::Text>(gameObject(), "NumText");
  auto& user = GameUserService::Instance();
  Refresh(user.Star());
  // A handle instead of a bare this: a late event finds it empty and does nothing.
  engine::Handle<RefreshStar> self(this);
  token_ = user.OnStarChange.Add([self](int star) {
    if (self) self->Refresh(star);
  });
}

void RefreshStar::OnDestroy() {
  if (token_) GameUserService::Instance().OnStarChange.Remove(token_);
}

void RefreshStar::Refresh(int count) {
  if (NumText) NumText->SetText(std::to_string(count));
}

}  // namespace brelm
