#pragma once
// The shop fixture with the shop page registered and the player's activity record loaded (the
// pass feature's lock lives there), plus a few ways to read the built lists.
#include <string>
#include <vector>

#include "src/Script/UIScript/shop/RegisterShopPageTypes.h"
#include "src/Script/UIScript/shop/UIShop.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/PassService.h"
#include "tests/src/shop/shop_fixture.h"

namespace brelm::shoptest {

class ShopPageEnv : public ShopEnv {
 protected:
  void SetUp() override {
    ShopEnv::SetUp();
    RegisterShopPageTypes();
    ActivityService::Instance().Unload();
    ActivityService::Instance().Get(nullptr);
    PassService::Instance().Unload();
  }

  static const std::vector<ShopCnf>& Table() { return *ShopController::Instance().shopCnfs; }

  // Names of the list's items, in order, skipping the ones already destroyed.
  static std::vector<std::string> Names(engine::GameObject* grid) {
    std::vector<std::string> out;
    for (size_t i = 0; i < grid->childCount(); ++i) {
      engine::GameObject* c = grid->GetChild(i);
      if (!c->IsDestroyed()) out.push_back(c->name());
    }
    return out;
  }

  static std::vector<std::string> RowNames(const char* kind, int from, int to) {
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) out.push_back(std::string(kind) + std::to_string(r));
    return out;
  }

  static void Tap(engine::GameObject* item, const char* button) {
    auto* b = GameObjectSp::Find<engine::Button>(item, button);
    ASSERT_NE(b, nullptr) << item->name() << "/" << button;
    b->onClick.Invoke();
  }
};

}  // namespace brelm::shoptest
