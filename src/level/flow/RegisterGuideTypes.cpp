/*
 * Ties each guide component's template type name to a factory, so a component can be created from
 * its name alone. RegisterGuideTypes has to run before a template that uses one of these names is
 * built.
 */
#include "src/level/flow/RegisterGuideTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/level/UIGuide.h"
#include "src/Script/UIScript/level/UIGuide1.h"
#include "src/Script/UIScript/level/UIGuide2.h"
#include "src/Script/UIScript/level/UIGuide3.h"
#include "src/Script/UIScript/level/UIGuide4.h"
#include "src/Script/UIScript/level/UIGuide5.h"
#include "src/Script/UIScript/level/UIGuide6.h"
#include "src/home/MainControlGuide.h"
#include "src/home/UIHomeGuide.h"
#include "src/home/estate/LockAreaGuide.h"
#include "src/level/flow/LevelGuide.h"
#include "src/level/flow/LevelTargetGuide.h"
#include "src/level/flow/LevelWinGuide.h"
#include "src/ui/ImageMask.h"

namespace brelm {

namespace {
// T must offer a static kName and a default constructor. The key comes from the class itself, so
// renaming kName also means changing the templates that use it.
template <class T>
void Add() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterGuideTypes() {
  Add<ImageMask>();
  Add<UIGuide>();
  Add<UIGuide1>();
  Add<UIGuide2>();
  Add<UIGuide3>();
  Add<UIGuide4>();
  Add<UIGuide5>();
  Add<UIGuide6>();
  Add<LevelGuide>();
  Add<LevelTargetGuide>();
  Add<LevelWinGuide>();
  Add<UIHomeGuide>();
  Add<MainControlGuide>();
  Add<LockAreaGuide>();
}

}  // namespace brelm
