/*
 * Turns picture files into sprites for the asset store and fills UI components from template JSON,
 * and also gives back picture memory the screen can do without. RegisterUiTypes comes first: it
 * installs the sprite loader, then a factory and a field reader for each component type. A
 * prefetch reads and decodes ahead on worker threads, and the sprite loader later collects the
 * result from a table kept by file path. The release functions drop textures and pixels but leave
 * the Sprite objects alive, so they work by comparing reference counts with the holders they can
 * find. A sprite is released only when it can be decoded again.
 */
#include "engine/ui/ui_assets.h"

#include <filesystem>
#include <fstream>
#include <chrono>
#include <future>
#include <iterator>
#include <map>
#include <unordered_map>
#include <typeinfo>
#include <unordered_set>

#include "engine/assets/template.h"
#include "engine/loop/loop.h"
#include "engine/platform/heap.h"
#include "engine/platform/log.h"
#include "engine/render/render.h"
#include "engine/ui/sprite_pixels.h"
#include "engine/ui/effects.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace brelm::engine {
namespace {

// Pictures decoding on worker threads, by their real file. Only the main thread touches the
// table; a worker only reads its file and decodes it.
std::map<std::string, std::future<Bitmap>>& Prefetches() {
  // Built on first use. When it is destroyed at exit, it waits for decodes still running, because
  // a future from std::async blocks in its destructor.
  static std::map<std::string, std::future<Bitmap>> table;
  return table;
}

// Returns false when nothing was prefetched for this path, so the caller decodes the bytes itself.
// The lookup compares path strings, so it finds an entry only under the exact string
// PrefetchSprite stored. If the decode is still running, the call blocks until it ends.
bool TakePrefetched(const std::filesystem::path& file, Bitmap& out) {
  auto& table = Prefetches();
  auto it = table.find(file.string());
  if (it == table.end()) return false;
  // The future leaves the table before get() is called, so a result is handed out once and no
  // spent future stays behind, even if get() rethrows an exception from the worker.
  std::future<Bitmap> picture = std::move(it->second);
  table.erase(it);
  out = picture.get();
  return true;
}

// Looks at the alpha byte of each four-byte pixel, at indexes 3, 7, 11 and so on, and stops at the
// first that is not 255. An empty bitmap counts as not opaque.
bool FullyOpaque(const Bitmap& bmp) {
  for (size_t i = 3; i < bmp.pixels.size(); i += 4)
    if (bmp.pixels[i] != 255) return false;
  return !bmp.empty();
}

AssetKind SpriteKind() {
  AssetKind k;
  k.name = "sprite";
  k.resourceExtensions = {".png", ".jpg"};
  k.addressExtension = "";
  k.load = [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ctx.bytes.data()), ctx.bytes.size());
    Bitmap bmp;
    // A prefetched picture is used as it is, even an empty one: a failed decode on the worker is
    // not tried again here but ends in the error below.
    if (!TakePrefetched(ctx.file, bmp)) bmp = DecodeImage(bytes, ctx.address);
    if (bmp.empty()) {
      ctx.reason = "not a decodable image";
      return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = ctx.file.stem().string();
    // Size and opacity must be taken while bmp still owns its pixels; it is moved into the sprite
    // further down.
    s->rect = {0, 0, float(bmp.width), float(bmp.height)};
    s->textureWidth = float(bmp.width);
    s->textureHeight = float(bmp.height);
    s->opaque = FullyOpaque(bmp);
    // The optional side file keeps the picture's extension: "box.png" is described by
    // "box.png.meta.json". Without one, the sprite keeps its default border and pixelsPerUnit.
    std::ifstream meta(ctx.file.string() + ".meta.json");
    if (meta) {
      // Parsing runs with exceptions off. Broken JSON gives a discarded value, which is not an
      // object, so it ends in the warning and the sprite still loads.
      Json m = Json::parse(meta, nullptr, false);
      if (m.is_object()) {
        if (auto b = m.find("border"); b != m.end() && b->is_array() && b->size() == 4)
          s->border = {b->at(0).get<float>(), b->at(1).get<float>(), b->at(2).get<float>(), b->at(3).get<float>()};
        // Zero and negative values are ignored and leave the default in place.
        if (auto p = m.find("pixelsPerUnit"); p != m.end() && p->is_number() && p->get<float>() > 0)
          s->pixelsPerUnit = p->get<float>();
      } else {
        Log::Warning("sprite meta is not a JSON object: " + ctx.file.string() + ".meta.json");
      }
    }
    s->pixels = std::make_shared<const Bitmap>(std::move(bmp));
    // The lambda owns copies of the path and address because it can run long after ctx is gone. It
    // reads the file afresh, so it does not depend on the pixels the release functions drop.
    KeepDecoder(s, [file = ctx.file, address = ctx.address] {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return DecodeImage(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), address);
    });
    auto a = std::make_shared<SpriteAsset>();
    a->sprite = std::move(s);
    return a;
  };
  return k;
}

// Returns true only when `out` was written. A missing or null field keeps the old value silently.
// An integer is cast straight to E, while a string must equal one of the listed names, letter case
// included.
template <class E>
bool ReadEnum(const Json& f, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names,
              TemplateContext& ctx) {
  auto it = f.find(key);
  if (it == f.end() || it->is_null()) return false;
  if (it->is_number_integer()) {
    out = static_cast<E>(it->get<int>());
    return true;
  }
  if (it->is_string()) {
    for (auto& [n, v] : names)
      if (it->get<std::string>() == n) {
        out = v;
        return true;
      }
  }
  // Reached by a string not in the list and by values of another type, such as 1.5 or true; `out`
  // keeps what it had.
  ctx.Warn(std::string("unknown value of ") + key);
  return false;
}

void ReadGraphic(Graphic& g, const Json& f, TemplateContext& ctx) {
  ctx.Read(f, "color", g.color);
  ctx.Read(f, "raycastTarget", g.raycastTarget);
  ctx.Read(f, "grey", g.grey);
}

// The sprite is read before nativeSize because that flag needs the loaded sprite's size.
void ReadImage(Image& img, const Json& f, TemplateContext& ctx) {
  ReadGraphic(img, f, ctx);
  std::string sprite;
  if (ctx.Read(f, "sprite", sprite) && !sprite.empty()) {
    // Loads at once, on the calling thread, unless the store already has it. On failure the image
    // is left with a null sprite, and the other fields are still read.
    img.sprite = LoadSpriteNow(sprite);
    if (!img.sprite) ctx.Warn("sprite not found: " + sprite);
  }
  ReadEnum(f, "imageType", img.type,
           {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Tiled", Image::Type::Tiled},
            {"Filled", Image::Type::Filled}},
           ctx);
  ReadEnum(f, "fillMethod", img.fillMethod,
           {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
            {"Radial90", Image::FillMethod::Radial90}, {"Radial180", Image::FillMethod::Radial180},
            {"Radial360", Image::FillMethod::Radial360}},
           ctx);
  ctx.Read(f, "fillOrigin", img.fillOrigin);
  ctx.Read(f, "fillAmount", img.fillAmount);
  ctx.Read(f, "fillClockwise", img.fillClockwise);
  ctx.Read(f, "preserveAspect", img.preserveAspect);
  ctx.Read(f, "fillCenter", img.fillCenter);
  bool native = false;
  // nativeSize is not kept on the image: it is applied once here and replaces the sizeDelta the
  // transform had. Without a loaded sprite it does nothing.
  if (ctx.Read(f, "nativeSize", native) && native && img.sprite) {
    img.transform()->sizeDelta = img.sprite->size();
  }
}

void ReadSelectable(Selectable& s, const Json& f, TemplateContext& ctx) {
  bool inter = true;
  // Goes through the setter instead of a field, and only when the template gives a value; the
  // local's starting `true` is not applied by itself.
  if (ctx.Read(f, "interactable", inter)) s.SetInteractable(inter);
  ctx.Read(f, "normalColor", s.normalColor);
  ctx.Read(f, "pressedColor", s.pressedColor);
  ctx.Read(f, "disabledColor", s.disabledColor);
  ctx.Read(f, "pressedScale", s.pressedScale);
  ctx.BindRef(TemplateContext::Field(f, "targetGraphic"), s.targetGraphic);
}

bool ReadAnchor(const Json& f, const char* key, TextAnchor& out, TemplateContext& ctx) {
  return ReadEnum(f, key, out,
                  {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                   {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                   {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                   {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                   {"LowerRight", TextAnchor::LowerRight}},
                  ctx);
}

// Shared by the horizontal, vertical and grid groups. Padding is taken whole or not at all: [10,
// 10, 5, 5] is stored, while [10, 10] warns and leaves the old padding.
void ReadLayoutGroup(LayoutGroup& g, const Json& f, TemplateContext& ctx) {
  if (auto p = f.find("padding"); p != f.end() && !p->is_null()) {
    bool ok = p->is_array() && p->size() == 4;
    // `ok` is also the loop's condition, so at(i) is not reached unless the array has four
    // entries, and the check ends at the first that is not a number.
    for (size_t i = 0; ok && i < 4; ++i) ok = p->at(i).is_number();
    if (ok)
      g.padding = {p->at(0).get<int>(), p->at(1).get<int>(), p->at(2).get<int>(), p->at(3).get<int>()};
    else
      ctx.Warn("padding must be four numbers [left, right, top, bottom]");
  }
  ctx.Read(f, "spacing", g.spacing);
  ReadAnchor(f, "childAlignment", g.childAlignment, ctx);
  ctx.Read(f, "childControlWidth", g.childControlWidth);
  ctx.Read(f, "childControlHeight", g.childControlHeight);
  ctx.Read(f, "childForceExpandWidth", g.childForceExpandWidth);
  ctx.Read(f, "childForceExpandHeight", g.childForceExpandHeight);
  ctx.Read(f, "reverseArrangement", g.reverseArrangement);
}

// Registers a factory and a field reader under one name. The two must stay paired: the reader's
// static_cast is valid only for a component that really is a T, as the factory of the same name
// makes.
template <class T>
void Reg(const char* name, std::function<void(T&, const Json&, TemplateContext&)> reader) {
  ComponentRegistry::Get().Register(name, [] { return std::make_unique<T>(); });
  TemplateFieldReaders::Get().Register(name, [reader](Component& c, const Json& f, TemplateContext& ctx) {
    reader(static_cast<T&>(c), f, ctx);
  });
}

}  // namespace

// Returns null both when the load fails and when the asset is not a SpriteAsset. The pointer
// shares the cached sprite, so every holder adds to the use count that the release functions
// compare.
std::shared_ptr<Sprite> LoadSpriteNow(const std::string& address) {
  auto r = AssetStore::Get().LoadNow("sprite", address);
  if (!r.ok()) return nullptr;
  auto a = std::dynamic_pointer_cast<const SpriteAsset>(r.asset);
  return a ? a->sprite : nullptr;
}

namespace {
// The file an "Assets/..." address names, when it is a regular file inside the asset root; an
// empty path for anything else (a ".." step, a link out of the root, a missing file).
std::filesystem::path FileInsideRoot(const std::string& address) {
  namespace fs = std::filesystem;
  // Refused before the disk is touched. The test looks for two dots anywhere, so a plain file name
  // such as "a..b.png" is turned away too.
  if (address.rfind("Assets/", 0) != 0 || address.find("..") != std::string::npos) return {};
  std::error_code ec;
  // canonical() resolves links, so root and file are compared as real paths. The error_code form
  // reports a missing path through `ec` instead of throwing.
  const fs::path root = fs::canonical(AssetStore::Get().Root(), ec);
  if (ec || root.empty()) return {};
  const fs::path file = fs::canonical(root / address, ec);
  if (ec || !fs::is_regular_file(file, ec)) return {};
  // With root /data, the file /data/Assets/a.png gives "Assets/a.png" and passes. A link that
  // leads to /other/a.png gives "../other/a.png", whose first step rejects it.
  const fs::path inside = file.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return {};
  return file;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// Call on the main thread, since it uses the table. Sprites already cached and files already in
// the table are skipped, so repeated calls are cheap. A decoded picture stays in memory until a
// load of that file takes it.
void PrefetchSprite(const std::string& address) {
  if (AssetStore::Get().IsCached("sprite", address)) return;
  const std::filesystem::path file = FileInsideRoot(address);
  if (file.empty()) return;
  auto& table = Prefetches();
  if (table.count(file.string())) return;
  // The future must be stored: dropped here, it would block the caller until the decode ended.
  // std::launch::async makes the work start on its own thread instead of waiting for get().
  table.emplace(file.string(), std::async(std::launch::async, [file, address] {
                  const std::string bytes = ReadWhole(file);
                  return DecodeImage(std::span<const uint8_t>(
                                         reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                     address);
                }));
}

namespace {
// The images' pictures named in a template document.
void CollectImageSprites(const Json& node, std::vector<std::string>& out) {
  // Matches nodes whose type is exactly "Image", so the sprite of a SkeletonGraphic is not
  // collected. Duplicates may enter the list; PrefetchSprite skips the repeats.
  if (node.is_object()) {
    auto type = node.find("type");
    auto sprite = node.find("sprite");
    if (type != node.end() && sprite != node.end() && type->is_string() && sprite->is_string() &&
        type->get<std::string>() == "Image")
      out.push_back(sprite->get<std::string>());
    // Each value is searched, whatever its key and even below a node that matched, so nested
    // objects are found without knowing the template's layout.
    for (const auto& item : node.items()) CollectImageSprites(item.value(), out);
  } else if (node.is_array()) {
    for (const auto& item : node) CollectImageSprites(item, out);
  }
}
}  // namespace

// Takes the address with or without its extension: "Assets/Shop" and "Assets/Shop.prefab" name the
// same file. Reading and parsing happen on a worker; the sprite decodes start later, from the main
// thread.
void PrefetchTemplateSprites(const std::string& address) {
  const std::filesystem::path file =
      FileInsideRoot(address.ends_with(".prefab") ? address : address + ".prefab");
  if (file.empty()) return;
  // Kept until the process ends (a future from std::async waits for its thread when dropped).
  static std::vector<std::future<void>> readers;
  // A wait of zero only asks whether a reader has finished. Finished ones are erased without
  // blocking, so the list does not grow with every call.
  std::erase_if(readers, [](std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  readers.push_back(std::async(std::launch::async, [file, address] {
    // Held by shared_ptr so the posted lambda copies pointers, not the text and document. It also
    // lets that lambda, whose captures are const, still move the contents out.
    auto bytes = std::make_shared<std::string>(ReadWhole(file));
    // A template that does not parse prefetches nothing; its load says why.
    auto doc = std::make_shared<Json>(Json::parse(*bytes, nullptr, false));
    if (doc->is_discarded()) return;
    auto sprites = std::make_shared<std::vector<std::string>>();
    CollectImageSprites(*doc, *sprites);
    // The document goes to the template's load too, which then need not parse it again.
    PostToMainThread([sprites, address, file, bytes, doc] {
      // Runs on the main thread, as the prefetch table requires. Both bytes and doc are emptied by
      // the moves below, so nothing may use them after that.
      for (const std::string& a : *sprites) PrefetchSprite(a);
      AssetStore::Get().OfferParsedTemplate(address, file, std::move(*bytes), std::move(*doc));
    });
  }));
}

// Returns how many sprites lost their picture data. Their Sprite objects stay cached, so pointers
// held by hidden objects remain valid.
size_t ReleaseUnusedSpriteTextures() {
  // Who holds each picture on the UI: shown (an active object) or only hidden ones (a closed
  // panel kept for its next opening), and how often.
  std::unordered_set<const Sprite*> shown;
  std::unordered_map<const Sprite*, long> hidden;
  for (GameObject* root : World::Get().Roots()) {
    // Hidden holders are counted per reference, not per object: a sprite listed twice in one
    // spriteSet adds two, just as it adds two to use_count. For shown sprites, one holder is
    // enough.
    auto note = [&](const Sprite* s, bool active) {
      if (!s) return;
      if (active) shown.insert(s);
      else ++hidden[s];
    };
    // Inactive objects have to be included here: a reference that goes uncounted makes the test
    // below fail and keeps the picture in memory.
    for (Image* img : root->GetComponentsInChildren<Image>(true))
      note(img->sprite.get(), img->gameObject()->activeInHierarchy());
    for (Text* t : root->GetComponentsInChildren<Text>(true))
      for (const auto& s : t->spriteSet) note(s.get(), t->gameObject()->activeInHierarchy());
  }
  size_t count = 0;
  int64_t bytes = 0;
  for (const auto& asset : AssetStore::Get().CachedOfKind("sprite")) {
    // A raw pointer, so that looking at the asset does not raise the sprite's use count before it
    // is compared.
    const auto* a = dynamic_cast<const SpriteAsset*>(asset.get());
    if (!a || !a->sprite || shown.count(a->sprite.get())) continue;
    // Held by the cache and hidden objects only: nothing else would miss its texture.
    const auto h = hidden.find(a->sprite.get());
    // The 1 is the cached asset's own reference. With two hidden images the count must be 3; a 4
    // means some other holder exists, and the sprite is left alone.
    if (a->sprite.use_count() != 1 + (h == hidden.end() ? 0 : h->second)) continue;
    Sprite& s = *a->sprite;
    // Skips sprites with nothing left to free and those whose picture could not be brought back.
    if ((!s.texture && !s.greyTexture && !s.pixels) || !CanDecodeAgain(a->sprite)) continue;
    // Counted at four bytes per texel: a 512 by 256 texture adds 524288 bytes, or 512 KB.
    for (auto* t : {&s.texture, &s.greyTexture})
      if (*t) bytes += int64_t((*t)->width()) * (*t)->height() * 4, t->reset();
    // Loaded but never drawn: the decoded picture goes too.
    if (s.pixels) bytes += int64_t(s.pixels->pixels.size()), s.pixels.reset();
    ++count;
  }
  if (count > 0)
    Log::Info("assets: " + std::to_string(count) + " pictures no screen holds released (" +
              std::to_string(bytes / 1024) + " KB)");
  return count;
}

// Gathers a burst of calls into one run: while a run is pending, further calls return at once.
void ReleaseHiddenPicturesSoon() {
  // When the run already asked for is due (a run dropped with its loop does not block others).
  static double due = -1;
  const double now = Time::time();
  // A pending run is at most 1.0 ahead. If the clock started over, with `due` still 500 and `now`
  // at 3, the gap of 497 shows that `due` is stale, and a new run is asked for.
  if (now < due && due - now <= 1.0) return;
  due = now + 1.0;
  Invoke(1.0, [] {
    ReleaseUnusedSpriteTextures();
    // A screen's switch frees much (its build, its old labels): the heap gives that back too.
    ReleaseFreeHeap();
  });
}

// Unlike ReleaseUnusedSpriteTextures, this also frees pictures of active objects, provided they
// lie outside the canvas. Returns the bytes freed by labels and sprites together.
int64_t ReleaseOffCanvasPictures() {
  int64_t bytes = 0;
  // Sprites a shown picture needs, and the off-canvas images and hidden objects holding the rest.
  std::unordered_set<const Sprite*> needed;
  std::unordered_map<const Sprite*, long> holders;
  std::unordered_map<const Sprite*, std::vector<Image*>> off_canvas;
  for (GameObject* root : World::Get().Roots()) {
    for (Text* t : root->GetComponentsInChildren<Text>(true)) {
      const bool active = t->gameObject()->activeInHierarchy();
      if (active) bytes += t->ReleaseIfOffCanvas();
      // An active text's inline sprites count as needed even if the text just released its own
      // picture. The void casts give both branches of the conditional the same type.
      for (const auto& s : t->spriteSet)
        if (s) active ? void(needed.insert(s.get())) : void(++holders[s.get()]);
    }
    for (Image* img : root->GetComponentsInChildren<Image>(true)) {
      const Sprite* s = img->sprite.get();
      if (!s) continue;
      // Three cases: a hidden image is merely a holder, an off-canvas one is a holder that can be
      // parked, and the rest need their sprite. The typeid test admits plain Image alone, so a
      // subclass such as SkeletonGraphic lands in the last case wherever it is.
      if (!img->gameObject()->activeInHierarchy()) {
        ++holders[s];
      } else if (typeid(*img) == typeid(Image) && img->OffCanvas()) {
        ++holders[s];
        off_canvas[s].push_back(img);
      } else {
        needed.insert(s);
      }
    }
  }
  for (auto& [sprite, images] : off_canvas) {
    // One visible user keeps the picture for all the others that share it.
    if (needed.count(sprite)) continue;
    // Stays null for a sprite that is not in the cache, such as one made at run time, and such a
    // sprite is skipped.
    std::shared_ptr<Sprite> held;
    for (const auto& asset : AssetStore::Get().CachedOfKind("sprite")) {
      const auto* a = dynamic_cast<const SpriteAsset*>(asset.get());
      if (a && a->sprite.get() == sprite) held = a->sprite;
    }
    // Held by the cache, this copy and the images counted only: nothing else would miss it.
    if (!held || held.use_count() != 2 + holders[sprite] || !CanDecodeAgain(held)) continue;
    for (auto* t : {&held->texture, &held->greyTexture})
      if (*t) bytes += int64_t((*t)->width()) * (*t)->height() * 4, t->reset();
    if (held->pixels) bytes += int64_t(held->pixels->pixels.size()), held->pixels.reset();
    // Reached only after the sprite's data was dropped; images whose sprite was kept are not
    // parked.
    for (Image* img : images) img->ParkOffCanvas();
  }
  return bytes;
}

// May be called again without harm: the sprite kind and the component types are each checked
// before they are registered.
void RegisterUiTypes() {
  if (!AssetStore::Get().HasKind("sprite")) AssetStore::Get().RegisterKind(SpriteKind());
  // "Image" stands for the whole set, which is registered in one go below. A type added to this
  // function needs no check of its own.
  if (ComponentRegistry::Get().Has("Image")) return;
  Reg<Canvas>("Canvas", [](Canvas& c, const Json& f, TemplateContext& ctx) {
    ctx.Read(f, "sortingOrder", c.sortingOrder);
    ctx.Read(f, "overrideSorting", c.overrideSorting);
  });
  Reg<SortingGroup>("SortingGroup", [](SortingGroup& g, const Json& f, TemplateContext& ctx) {
    ctx.Read(f, "sortingOrder", g.sortingOrder);
  });
  Reg<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const Json& f, TemplateContext& ctx) {
    ctx.Read(f, "alpha", g.alpha);
    ctx.Read(f, "interactable", g.interactable);
    ctx.Read(f, "blocksRaycasts", g.blocksRaycasts);
    ctx.Read(f, "ignoreParentGroups", g.ignoreParentGroups);
  });
  Reg<Graphic>("Graphic", ReadGraphic);
  Reg<Image>("Image", ReadImage);
  Reg<Mask>("Mask", [](Mask& m, const Json& f, TemplateContext& ctx) { ctx.Read(f, "showMaskGraphic", m.showMaskGraphic); });
  // Has no fields to read, but must still be registered so that templates can create it by name.
  Reg<RectMask2D>("RectMask2D", [](RectMask2D&, const Json&, TemplateContext&) {});
  Reg<Button>("Button", [](Button& b, const Json& f, TemplateContext& ctx) { ReadSelectable(b, f, ctx); });
  Reg<Toggle>("Toggle", [](Toggle& t, const Json& f, TemplateContext& ctx) {
    ReadSelectable(t, f, ctx);
    bool on = false;
    if (ctx.Read(f, "isOn", on)) t.SetIsOn(on, false);
    ctx.BindRef(TemplateContext::Field(f, "graphic"), t.graphic);
    ctx.BindRef(TemplateContext::Field(f, "group"), t.group);
  });
  Reg<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const Json& f, TemplateContext& ctx) {
    ctx.Read(f, "allowSwitchOff", g.allowSwitchOff);
  });
  Reg<Scrollbar>("Scrollbar", [](Scrollbar& s, const Json& f, TemplateContext& ctx) {
    ReadSelectable(s, f, ctx);
    ReadEnum(f, "direction", s.direction,
             {{"LeftToRight", Scrollbar::Direction::LeftToRight}, {"RightToLeft", Scrollbar::Direction::RightToLeft},
              {"BottomToTop", Scrollbar::Direction::BottomToTop}, {"TopToBottom", Scrollbar::Direction::TopToBottom}},
             ctx);
    ctx.BindRef(TemplateContext::Field(f, "handleRect"), s.handleRect);
    // These starting values are not defaults for the scrollbar: each reaches its setter only when
    // the template has the field.
    float v = 0, size = 0.2f;
    if (ctx.Read(f, "size", size)) s.SetSize(size);
    if (ctx.Read(f, "value", v)) s.SetValue(v, false);
  });
  Reg<ScrollRect>("ScrollRect", [](ScrollRect& s, const Json& f, TemplateContext& ctx) {
    ctx.BindRef(TemplateContext::Field(f, "content"), s.content);
    ctx.BindRef(TemplateContext::Field(f, "viewport"), s.viewport);
    ctx.Read(f, "horizontal", s.horizontal);
    ctx.Read(f, "vertical", s.vertical);
    ReadEnum(f, "movementType", s.movementType,
             {{"Unrestricted", ScrollRect::MovementType::Unrestricted}, {"Elastic", ScrollRect::MovementType::Elastic},
              {"Clamped", ScrollRect::MovementType::Clamped}},
             ctx);
    ctx.Read(f, "elasticity", s.elasticity);
    ctx.Read(f, "inertia", s.inertia);
    ctx.Read(f, "decelerationRate", s.decelerationRate);
    ctx.Read(f, "scrollSensitivity", s.scrollSensitivity);
    ctx.BindRef(TemplateContext::Field(f, "horizontalScrollbar"), s.horizontalScrollbar);
    ctx.BindRef(TemplateContext::Field(f, "verticalScrollbar"), s.verticalScrollbar);
  });
  Reg<LayoutElement>("LayoutElement", [](LayoutElement& e, const Json& f, TemplateContext& ctx) {
    ctx.Read(f, "ignoreLayout", e.ignoreLayout);
    ctx.Read(f, "minWidth", e.minWidth);
    ctx.Read(f, "minHeight", e.minHeight);
    ctx.Read(f, "preferredWidth", e.preferredWidth);
    ctx.Read(f, "preferredHeight", e.preferredHeight);
    ctx.Read(f, "flexibleWidth", e.flexibleWidth);
    ctx.Read(f, "flexibleHeight", e.flexibleHeight);
  });
  Reg<HorizontalLayoutGroup>("HorizontalLayoutGroup", [](HorizontalLayoutGroup& g, const Json& f, TemplateContext& ctx) {
    ReadLayoutGroup(g, f, ctx);
  });
  Reg<VerticalLayoutGroup>("VerticalLayoutGroup", [](VerticalLayoutGroup& g, const Json& f, TemplateContext& ctx) {
    ReadLayoutGroup(g, f, ctx);
  });
  Reg<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, const Json& f, TemplateContext& ctx) {
    ReadLayoutGroup(g, f, ctx);
    ctx.Read(f, "cellSize", g.cellSize);
    // Read in addition to the `spacing` that ReadLayoutGroup fills for all three groups.
    ctx.Read(f, "spacing2", g.spacing2);
    ReadEnum(f, "constraint", g.constraint,
             {{"Flexible", GridLayoutGroup::Constraint::Flexible},
              {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
              {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}},
             ctx);
    ctx.Read(f, "constraintCount", g.constraintCount);
  });
  Reg<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& c, const Json& f, TemplateContext& ctx) {
    using M = ContentSizeFitter::FitMode;
    ReadEnum(f, "horizontalFit", c.horizontalFit,
             {{"Unconstrained", M::Unconstrained}, {"MinSize", M::MinSize}, {"PreferredSize", M::PreferredSize}}, ctx);
    ReadEnum(f, "verticalFit", c.verticalFit,
             {{"Unconstrained", M::Unconstrained}, {"MinSize", M::MinSize}, {"PreferredSize", M::PreferredSize}}, ctx);
  });
  Reg<Text>("Text", [](Text& t, const Json& f, TemplateContext& ctx) {
    ReadGraphic(t, f, ctx);
    std::string s;
    if (ctx.Read(f, "text", s)) t.SetText(s);
    ctx.Read(f, "fontSize", t.fontSize);
    ctx.Read(f, "bold", t.bold);
    ReadAnchor(f, "alignment", t.alignment, ctx);
    ctx.Read(f, "wrap", t.wrap);
    ctx.Read(f, "truncate", t.truncate);
    ctx.Read(f, "bestFit", t.bestFit);
    ctx.Read(f, "bestFitMin", t.bestFitMin);
    ctx.Read(f, "bestFitMax", t.bestFitMax);
    ctx.Read(f, "lineSpacing", t.lineSpacing);
    ctx.Read(f, "richText", t.richText);
    ReadEnum(f, "direction", t.direction,
             {{"Auto", Text::Direction::Auto}, {"LeftToRight", Text::Direction::LeftToRight},
              {"RightToLeft", Text::Direction::RightToLeft}, {"Visual", Text::Direction::Visual}},
             ctx);
    // Entries are added in template order, because inline tags refer to sprites by number.
    if (auto it = f.find("spriteSet"); it != f.end() && it->is_array())
      for (auto& a : *it) {
        if (!a.is_string()) continue;
        auto sp = LoadSpriteNow(a.get<std::string>());
        if (!sp) ctx.Warn("sprite not found: " + a.get<std::string>());
        // A sprite that failed to load is pushed as null to hold its place: if the second of three
        // is missing, the third is still at index 2. Code that walks spriteSet must therefore
        // expect null, as the release functions do.
        t.spriteSet.push_back(sp);
      }
  });
  Reg<InputField>("InputField", [](InputField& in, const Json& f, TemplateContext& ctx) {
    ReadSelectable(in, f, ctx);
    ctx.BindRef(TemplateContext::Field(f, "textComponent"), in.textComponent);
    ctx.BindRef(TemplateContext::Field(f, "placeholder"), in.placeholder);
    ctx.Read(f, "characterLimit", in.characterLimit);
    ctx.Read(f, "multiLine", in.multiLine);
    std::string s;
    // Comes last so that SetText runs with characterLimit and multiLine already in place.
    if (ctx.Read(f, "text", s)) in.SetText(s, false);
  });
  Reg<LineRenderer>("LineRenderer", [](LineRenderer& l, const Json& f, TemplateContext& ctx) {
    ReadGraphic(l, f, ctx);
    ctx.Read(f, "useWorldSpace", l.useWorldSpace);
    ctx.Read(f, "startWidth", l.startWidth);
    ctx.Read(f, "endWidth", l.endWidth);
  });
  Reg<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const Json& f, TemplateContext& ctx) {
    ReadGraphic(p, f, ctx);
    ctx.Read(f, "duration", p.duration);
    ctx.Read(f, "loop", p.loop);
    ctx.Read(f, "playOnAwake", p.playOnAwake);
    ctx.Read(f, "count", p.count);
    ctx.Read(f, "speed", p.speed);
    ctx.Read(f, "startSize", p.startSize);
    ctx.Read(f, "startColor", p.startColor);
  });
  Reg<SkeletonGraphic>("SkeletonGraphic", [](SkeletonGraphic& s, const Json& f, TemplateContext& ctx) {
    // Read as an image first, so the sprite, fill and nativeSize fields work here too.
    ReadImage(s, f, ctx);
    ctx.Read(f, "startingAnimation", s.startingAnimation);
    ctx.Read(f, "startingLoop", s.startingLoop);
    ctx.Read(f, "timeScale", s.timeScale);
    if (auto a = f.find("animations"); a != f.end() && a->is_array()) {
      for (auto& e : *a) {
        // A bad entry is skipped with a warning and the rest of the list is still read.
        if (!e.is_object() || !e.contains("name")) {
          ctx.Warn("animation entry without a name");
          continue;
        }
        SkeletonAnimationInfo info;
        info.name = e.value("name", "");
        // An entry of just {"name": "idle"} gets a duration of 1 and no events. In the event list,
        // items that are not objects are dropped, and an event without a time is placed at 0.
        info.duration = e.value("duration", 1.0f);
        if (auto ev = e.find("events"); ev != e.end() && ev->is_array())
          for (auto& x : *ev)
            if (x.is_object()) info.events.push_back({x.value("name", ""), x.value("time", 0.0f)});
        s.animations.push_back(std::move(info));
      }
    }
  });
}

}  // namespace brelm::engine
