#pragma once
// Shared references to a few screen objects, each set by the screen that owns it, and two
// constant colours.
#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class ObjectUtil : public Singleton<ObjectUtil> {
 public:
  using ObjRef = engine::Handle<engine::GameObject>;
  ObjRef UICanvas;  // the UI root, set by UIMananger.Init
  ObjRef& UICanvas_ = UICanvas;  // the name the reward and shop screens use
  ObjRef UIMainControl;
  ObjRef UIHomePage;
  ObjRef UIHomePageBG;
  ObjRef UILevel;
  ObjRef UILevelShowContent;
  ObjRef LevelProps10001;
  ObjRef LevelProps10002;
  ObjRef LevelProps10003;
  ObjRef LevelProps10004;
  ObjRef LevelProps10006;

  static engine::Color Alpha0() { return alpha0_; }
  static engine::Color Alpha1() { return alpha1_; }
  static void SetAlpha0(engine::Color c) { alpha0_ = c; }
  static void SetAlpha1(engine::Color c) { alpha1_ = c; }

 private:
  inline static engine::Color alpha0_{1, 1, 1, 0};
  inline static engine::Color alpha1_{1, 1, 1, 1};
};

}  // namespace brelm
