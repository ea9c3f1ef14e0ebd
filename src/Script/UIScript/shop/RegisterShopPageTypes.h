#pragma once

namespace brelm {

// The shop page of the main screen.
void RegisterShopPageTypes();

}  // namespace brelm
