/*
 * Keeps a decode function per sprite, keyed by address, so that pixels can be had again after the
 * sprite let them go. SpritePixels prefers the pixels still held and falls back to the decoder.
 */
#include "engine/ui/sprite_pixels.h"

#include <unordered_map>

namespace brelm::engine {
namespace {

struct Decoder {
  std::weak_ptr<Sprite> sprite;  // tells a live entry from one whose address was reused
  std::function<Bitmap()> decode;
};

std::unordered_map<const Sprite*, Decoder>& Decoders() {
  // Left allocated on purpose, so it outlives other statics at exit.
  static auto* map = new std::unordered_map<const Sprite*, Decoder>;
  return *map;
}

const Decoder* Find(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return nullptr;
  auto& map = Decoders();
  auto it = map.find(sprite.get());
  if (it == map.end() || it->second.sprite.lock() != sprite) return nullptr;
  return &it->second;
}

}  // namespace

void KeepDecoder(const std::shared_ptr<Sprite>& sprite, std::function<Bitmap()> decode) {
  if (!sprite) return;
  auto& map = Decoders();
  // Entries do not keep sprites alive; dead ones are swept at each registration.
  std::erase_if(map, [](const auto& e) { return e.second.sprite.expired(); });
  map[sprite.get()] = {sprite, std::move(decode)};
}

bool CanDecodeAgain(const std::shared_ptr<Sprite>& sprite) { return Find(sprite) != nullptr; }

std::shared_ptr<const Bitmap> SpritePixels(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return nullptr;
  if (sprite->pixels) return sprite->pixels;
  const Decoder* d = Find(sprite);
  if (!d) return nullptr;
  Bitmap b = d->decode();
  if (b.empty()) return nullptr;
  // The result is not stored in the sprite, so each such call decodes anew.
  return std::make_shared<const Bitmap>(std::move(b));
}

}  // namespace brelm::engine
