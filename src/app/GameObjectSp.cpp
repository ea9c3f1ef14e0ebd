/*
 * Helpers over a UI object tree: they look objects up by name, apply loaded sprites, materials and
 * colours to widgets, and switch a whole subtree grey or its buttons on and off. Widgets that wait
 * for a resource are held by a Handle, which the load callback tests before it touches them.
 * Greying a subtree goes through one RecordGray per object, added by SetGray when missing and only
 * looked up by CancelGray. The unit and time texts are passed on to ToolUtil.
 */
#include "src/app/GameObjectSp.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/ui/ui_assets.h"
#include "engine/ui/widgets.h"
#include "src/app/DebugUtil.h"
#include "src/app/RecordGray.h"
#include "src/app/ResManager.h"
#include "src/app/ToolUtil.h"
#include "src/app/UiMaterial.h"

namespace brelm {
namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

engine::GameObject* GameObjectSp::FindGameObject(const engine::GameObject* obj,
                                                 std::string_view name) {
  return obj ? obj->FindDeep(name, true) : nullptr;
}

engine::RectTransform* GameObjectSp::FindTransform(const engine::RectTransform* t,
                                                   std::string_view name) {
  engine::GameObject* o = t ? FindGameObject(t->gameObject(), name) : nullptr;
  return o ? o->transform() : nullptr;
}

// out is written either way: a failed search replaces its old value with null.
bool GameObjectSp::TryFind(const engine::GameObject* obj, std::string_view name,
                           engine::RectTransform*& out) {
  engine::GameObject* o = FindGameObject(obj, name);
  out = o ? o->transform() : nullptr;
  return out != nullptr;
}

std::string GameObjectSp::FindParentPath(const engine::GameObject* obj) {
  if (!obj) return "物体为空";
  std::vector<const engine::GameObject*> chain;
  // Climbs from the object to the root; the names are then joined backwards, so Panel under Canvas
  // gives /Canvas/Panel.
  for (const engine::GameObject* o = obj; o; o = o->parent()) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->name();
  return path;
}

void GameObjectSp::SetSprite(engine::Image* img, const std::string& address) {
  SetSprite(img, address, nullptr);
}

void GameObjectSp::SetSprite(engine::Image* img, const std::string& address,
                             std::function<void()> call) {
  engine::Handle<engine::Image> target(img);
  // The image may be gone by the time the sprite arrives; the error line is for that case.
  ResManager::Instance().Load<engine::SpriteAsset>(
      address,
      [target, address, call = std::move(call)](std::shared_ptr<const engine::SpriteAsset> s) {
        if (target && !target->IsDestroyed())
          target->SetSprite(s->sprite);
        else
          engine::Log::Error("加载图片设置失败:" + address);
        // Runs in both cases, so a caller waiting for the load is told even if the image has gone.
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES);
}

void GameObjectSp::SetFontSharedMaterial(engine::Text* text, const std::string& address) {
  engine::Handle<engine::Text> target(text);
  ResManager::Instance().Load<UiMaterial>(
      address,
      [target, address](std::shared_ptr<const UiMaterial> mat) {
        if (!target || target->IsDestroyed()) {
          engine::Log::Error("加载字体材质设置失败:" + address);
          return;
        }
        // Only the font colour is taken from the material; when it has none, the text keeps its
        // colour.
        if (mat->fontColor) target->color = *mat->fontColor;
      },
      ResLoadType::ADDRESS_ABLES);
}

// Takes #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name. out is written only on success.
bool GameObjectSp::ParseHtmlColor(std::string_view html, engine::Color& out) {
  if (!html.empty() && html[0] == '#') {
    std::string_view d = html.substr(1);
    if (d.size() != 3 && d.size() != 4 && d.size() != 6 && d.size() != 8) return false;
    bool shortForm = d.size() <= 4;
    size_t n = shortForm ? d.size() : d.size() / 2;
    // Alpha starts at 1, so forms without it come out opaque.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n; ++i) {
      // In the short form one digit serves as both halves: #F80 gives 255, 136 and 0, where 8
      // becomes 8 * 16 + 8 = 136.
      int hi = Hex(d[shortForm ? i : 2 * i]);
      int lo = Hex(d[shortForm ? i : 2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      v[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  // lime is full green here, while green is 128 / 255.
  static const std::pair<const char*, engine::Color> kNames[] = {
      {"red", {1, 0, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 160 / 255.f, 1}},
      {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
      {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
      {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
      {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
      {"black", {0, 0, 0, 1}},
      {"orange", {1, 165 / 255.f, 0, 1}},
      {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
      {"maroon", {128 / 255.f, 0, 0, 1}},
      {"green", {0, 128 / 255.f, 0, 1}},
      {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
      {"navy", {0, 0, 128 / 255.f, 1}},
      {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
      {"aqua", {0, 1, 1, 1}},
  };
  // Lowering a copy makes the names match in any case: Red and RED both find red.
  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  for (auto& [name, color] : kNames)
    if (lower == name) {
      out = color;
      return true;
    }
  return false;
}

void GameObjectSp::SetFontColor(engine::Text* text, std::string_view html) {
  engine::Color c;
  // c is used only after a successful parse, so bad text leaves the colour alone.
  if (text && ParseHtmlColor(html, c)) text->color = c;
}

std::string GameObjectSp::ConversionUnit(int num) { return ToolUtil::Instance().ConversionUnit(num); }
std::string GameObjectSp::ConversionUnit2(int num) {
  return ToolUtil::Instance().ConversionUnit2(num);
}
std::string GameObjectSp::ConversionTime(int num) { return ToolUtil::Instance().ConversionTime(num); }

void GameObjectSp::SetGray(engine::GameObject* obj) {
  if (!obj) return;
  for (engine::Image* img : obj->GetComponentsInChildren<engine::Image>(true)) {
    // An Image and a Text on one object share a single RecordGray, so an existing one is reused
    // before a new one is added.
    RecordGray* rec = img->gameObject()->GetComponent<RecordGray>();
    if (!rec) rec = img->gameObject()->AddComponent<RecordGray>();
    rec->SetGray(img);
  }
  for (engine::Text* text : obj->GetComponentsInChildren<engine::Text>(true)) {
    RecordGray* rec = text->gameObject()->GetComponent<RecordGray>();
    if (!rec) rec = text->gameObject()->AddComponent<RecordGray>();
    rec->SetGray(text);
  }
}

void GameObjectSp::CancelGray(engine::GameObject* obj) {
  if (!obj) return;
  // Objects without a RecordGray have nothing recorded to undo, so they are skipped and none is
  // added.
  for (engine::Image* img : obj->GetComponentsInChildren<engine::Image>(true))
    if (RecordGray* rec = img->gameObject()->GetComponent<RecordGray>()) rec->CancelGray(img);
  for (engine::Text* text : obj->GetComponentsInChildren<engine::Text>(true))
    if (RecordGray* rec = text->gameObject()->GetComponent<RecordGray>()) rec->CancelGray(text);
}

void GameObjectSp::SetButtonEnable(engine::GameObject* obj, bool enable) {
  if (!obj) return;
  // Overwrites each button's own setting: enabling a subtree also enables buttons that were
  // already off before it was disabled.
  for (engine::Button* b : obj->GetComponentsInChildren<engine::Button>(true))
    b->SetInteractable(enable);
}

void GameObjectSp::SetGray(engine::Image* img) {
  engine::Handle<engine::Image> target(img);
  ResManager::Instance().Load<UiMaterial>(
      RecordGray::kImageGrey,
      [target](std::shared_ptr<const UiMaterial> mat) {
        // The grey flag comes from the loaded material, so it changes when the callback runs, not
        // necessarily before SetGray returns.
        if (target) target->grey = mat->grey;
      },
      ResLoadType::NONE);
}

void GameObjectSp::SetNotGray(engine::Image* img) {
  // Needs no material, so it takes effect at once.
  if (img) img->grey = false;
}

void GameObjectSp::SetGray(engine::Text* text) {
  engine::Handle<engine::Text> target(text);
  ResManager::Instance().Load<UiMaterial>(
      RecordGray::kTextGrey,
      [target](std::shared_ptr<const UiMaterial> mat) {
        if (target) target->grey = mat->grey;
      },
      ResLoadType::NONE);
}

void GameObjectSp::DestroyChild(engine::GameObject* obj) {
  if (!obj) return;
  // A copy, so destroying a child cannot disturb the list being walked.
  std::vector<engine::GameObject*> children = obj->children();
  for (engine::GameObject* c : children) engine::Destroy(c);
}

}  // namespace brelm
