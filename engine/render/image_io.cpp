// PNG/JPEG decoding and PNG writing through SDL_image, without a renderer.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/platform/log.h"
#include "engine/render/render.h"

namespace brelm::engine {

namespace {

void EnsureImageInit() {
  // The first decode or save sets up the codecs; threads arriving meanwhile wait for it, and later
  // calls cost almost nothing.
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Straight RGBA from a decoded surface. Direct-colour pictures without a colour key convert
// straight into the bitmap: a big picture then never exists three times at once (decoded,
// converted, copied). Palettes and colour keys take SDL's surface conversion, which honours them.
Bitmap FromSurface(SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  if (!SDL_ISPIXELFORMAT_INDEXED(f->format) && !SDL_HasColorKey(surface)) {
    Bitmap out(surface->w, surface->h);
    // SDL may keep a surface encoded, so its pixels may be read only between lock and unlock.
    SDL_LockSurface(surface);
    // Source rows can carry padding, hence the surface's own pitch; the bitmap's rows are packed
    // at w * 4 bytes.
    const int rc = SDL_ConvertPixels(surface->w, surface->h, f->format, surface->pixels, surface->pitch,
                                     SDL_PIXELFORMAT_RGBA32, out.pixels.data(), surface->w * 4);
    SDL_UnlockSurface(surface);
    // A failed conversion is not final: it falls through to the surface conversion below.
    if (rc == 0) return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  Bitmap out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because the pitch may exceed w * 4, while the bitmap has no gaps between
  // rows.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

Bitmap DecodeImage(std::span<const uint8_t> bytes, std::string_view name) {
  EnsureImageInit();
  if (bytes.empty()) {
    Log::Error("render: cannot decode image '" + std::string(name) + "': no data");
    return {};
  }
  // The stream reads the caller's bytes in place, so they must stay valid until the load returns.
  // The 1 passed to IMG_Load_RW makes it close the stream, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    Log::Error("render: cannot decode image '" + std::string(name) + "': " + IMG_GetError());
    return {};
  }
  Bitmap out = FromSurface(surface);
  // FromSurface copies the pixels and leaves its argument alone, so the decoded surface is
  // released here.
  SDL_FreeSurface(surface);
  if (out.empty()) Log::Error("render: cannot decode image '" + std::string(name) + "'");
  return out;
}

// Reads the whole file into memory and hands it to DecodeImage with the path as its name. An
// existing but empty file is therefore reported there as having no data.
Bitmap LoadImageFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("render: cannot read image file '" + path.string() + "'");
    return {};
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return DecodeImage(bytes, path.string());
}

bool SaveImagePNG(const Bitmap& bitmap, const std::filesystem::path& path) {
  EnsureImageInit();
  if (bitmap.empty()) {
    Log::Error("render: cannot write '" + path.string() + "': empty picture");
    return false;
  }
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, the write below fails and
  // reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // The surface borrows the bitmap's pixels instead of copying them. SDL takes a non-const
  // pointer, hence the cast, and freeing the surface leaves the pixels with the bitmap.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.pixels.data()),
                                                      bitmap.width, bitmap.height, 32,
                                                      bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, path.string().c_str()) == 0;
  if (!ok) Log::Error("render: cannot write '" + path.string() + "': " + IMG_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace brelm::engine
