#pragma once
// Creates the estate's house models and keeps them by area number. The home screen's houses
// stand under HomeBG; the area list's viewer builds its own copy, kept apart so that viewing
// the current area never touches the home screen's house.
#include <functional>
#include <map>

#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class AreaHouse;

// Destroys `obj` after `seconds` unless it is gone by then.
void DestroyLater(engine::GameObject* obj, double seconds);

class AreaController : public BaseController<AreaController> {
 public:
  static std::string HouseAddress(int n);

  engine::Handle<engine::GameObject> HomeBG;
  std::map<int, engine::Handle<AreaHouse>> AreaScript;
  std::function<void()> AreaInitGrid;
  std::function<void()> AreaRefreshGrid;

  // Loads house n under HomeBG, registers it and places its bought pieces; `call` runs when they
  // stand. A house that does not load is logged and `call` still runs, so the home page settles.
  void ShowArea(int n, std::function<void()> call);
  // House n under HomeBG playing its whole build.
  void ShowAllAreaAnim(int n, std::function<void()> call);
  // The viewer's own copy of house n under `parent`, playing its whole build.
  void ShowAllAreaAnim(int n, engine::GameObject* parent, std::function<void()> call);
  void AddAreaScript(int n, AreaHouse* house);
  void RemoveAreaScript(int n);
  // Destroys the viewer's copy of house n (nothing when there is none).
  void RemoveViewHouse(int n);
  void AddAreaUnlock(int sence, int area);

  AreaHouse* House(int n) const;
  AreaHouse* ViewHouse(int n) const;

  // Tests: forget every house (their objects go with the world).
  void Reset();

 private:
  friend class Singleton<AreaController>;
  AreaController() = default;
  void Create(int n, engine::GameObject* parent, std::function<void(AreaHouse*)> made,
              std::function<void()> failed);
  std::map<int, engine::Handle<AreaHouse>> view_;
};

}  // namespace brelm
