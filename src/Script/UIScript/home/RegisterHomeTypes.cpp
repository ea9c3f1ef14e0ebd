/*
 * Ties each component's kName to a factory that makes a new instance, then has the estate register
 * its own types.
 */
#include "src/Script/UIScript/home/RegisterHomeTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/home/HomeActivityShow.h"
#include "src/Script/UIScript/home/UIHomeRedDot.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/home/UIMainCollect.h"
#include "src/Script/UIScript/home/UIMainControl.h"
#include "src/home/estate/RegisterEstateTypes.h"

namespace brelm {
namespace {
// T needs a static kName and a default constructor; the key comes from the class itself, so the
// two cannot drift apart.
template <class T>
void Add() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterHomeTypes() {
  Add<UIMainControl>();
  Add<UIMainCollect>();
  Add<UIHomepage>();
  Add<HomeActivityShow>();
  Add<UIHomeRedDot>();
  RegisterEstateTypes();
}

}  // namespace brelm
