#pragma once
// Where an asset comes from: the built-in resources by path, or the asset store by address.

namespace brelm {

enum class ResLoadType : int {
  NONE = 0,           // built-in resources ("UIPathInfo", "Other/ZTZGray")
  ADDRESS_ABLES = 1,  // the asset store ("Assets/...")
};

}  // namespace brelm
