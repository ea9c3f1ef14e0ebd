#pragma once
// Written by the panel scaffold: the last panel template it attached its class to. The scaffold
// does the attaching itself when it makes the template; the game has nothing to attach.
namespace brelm {

struct AutoSetPrefab {
  static constexpr const char* kPrefabPath = "";
  static constexpr const char* kClassName = "";
  static void LoadPrefabAndReset() {}
};

}  // namespace brelm
