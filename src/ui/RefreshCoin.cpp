#include "src/ui/RefreshCoin.h"

#include "src/app/GameObjectSp.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

void RefreshCoin::Start() {
  NumText = GameObjectSp::Find<engine::Text>(gameObject(), "NumText");
  auto& user = GameUserService::Instance();
  Refresh(user.Coin());
  engine::Handle<RefreshCoin> self(this);
  token_ = user.OnCoinChange.Add([self](int coin) {
    if (self) self->Refresh(coin);
  });
}

// The top bars live for the run; a counter destroyed anyway leaves no handler behind.
void RefreshCoin::OnDestroy() {
  if (token_) GameUserService::Instance().OnCoinChange.Remove(token_);
}

void RefreshCoin::Refresh(int count) {
  if (NumText) NumText->SetText(ToolUtil::Instance().ConversionUnit(count));
}

}  // namespace brelm
