#pragma once
// Scene-tree helpers every screen uses: find parts by name (the whole subtree, inactive parts
// included, the object itself first, depth first, exact names), fill images from addresses,
// grey out and restore groups of controls, clear lists.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/app/Singleton.h"

namespace brelm {

class GameObjectSp : public Singleton<GameObjectSp> {
 public:
  template <class T>
  static T* Find(const engine::GameObject* obj, std::string_view name) {
    engine::GameObject* found = FindGameObject(obj, name);
    return found ? found->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* Find(const engine::RectTransform* t, std::string_view name) {
    return t ? Find<T>(t->gameObject(), name) : nullptr;
  }
  static engine::GameObject* FindGameObject(const engine::GameObject* obj, std::string_view name);
  static engine::RectTransform* FindTransform(const engine::RectTransform* t, std::string_view name);
  static bool TryFind(const engine::GameObject* obj, std::string_view name,
                      engine::RectTransform*& out);
  // "/Root/Child/Obj"; "物体为空" for none.
  static std::string FindParentPath(const engine::GameObject* obj);

  // Loads the sprite by address and sets it when it arrives; an image gone by then is logged.
  static void SetSprite(engine::Image* img, const std::string& address);
  static void SetSprite(engine::Image* img, const std::string& address,
                        std::function<void()> call);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; anything else changes nothing.
  static void SetFontColor(engine::Text* text, std::string_view html);
  // Loads the font material by address and gives the text its face colour when it arrives; a
  // text gone by then is logged.
  static void SetFontSharedMaterial(engine::Text* text, const std::string& address);
  static bool ParseHtmlColor(std::string_view html, engine::Color& out);

  static std::string ConversionUnit(int num);
  static std::string ConversionUnit2(int num);
  static std::string ConversionTime(int num);

  static void SetGray(engine::GameObject* obj);
  static void CancelGray(engine::GameObject* obj);
  static void SetButtonEnable(engine::GameObject* obj, bool enable);
  // Grey without remembering (no callers in the game).
  static void SetGray(engine::Image* img);
  static void SetNotGray(engine::Image* img);
  static void SetGray(engine::Text* text);

  // Destroys every direct child (gone at the end of the frame).
  static void DestroyChild(engine::GameObject* obj);
  static void DestroyChild(engine::RectTransform* t) {
    if (t) DestroyChild(t->gameObject());
  }
};

}  // namespace brelm
