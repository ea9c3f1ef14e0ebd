#pragma once
// The fixed script -> font table, font discovery and the cache of opened fonts.
// SDL_ttf has no fallback of its own, so every code point is given a slot here: its script's
// font when that covers it, else the next font along script -> Noto Sans -> DejaVu -> CJK ->
// emoji. A slot whose file is missing logs once and is skipped.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/text/unicode.h"

typedef struct _TTF_Font TTF_Font;

namespace brelm::engine::text {

enum class FontSlot { Latin, Arabic, Thai, Cjk, Emoji, Symbols, Count };

struct FontFace {
  std::string path;
  int face = 0;
  bool operator<(const FontFace& o) const {
    return std::tie(path, face) < std::tie(o.path, o.face);
  }
};

const char* SlotName(FontSlot slot);

class FontChain {
 public:
  // `fonts_dir` empty: the setting "fonts.dir" when present, else fontconfig's font list, else
  // the system font folder. A given folder is the only place looked in (tests rely on that).
  explicit FontChain(std::filesystem::path fonts_dir = {});
  // Starts fontconfig's scan of the system's fonts on a thread of its own, for the first chain
  // that looks there: its first label then need not wait for it. Once per run; a no-op when the
  // setting "fonts.dir" names a folder.
  static void FindSystemFontsSoon();
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  // The regular (or bold) face of a slot; nullopt when its file was not found.
  std::optional<FontFace> Face(FontSlot slot, bool bold) const;
  bool Available(FontSlot slot) const { return regular_[size_t(slot)].has_value(); }

  // The slot that draws `cp` (with the script slot tried first). Never fails: when no font has
  // the glyph, the first available slot is returned and the glyph shows as a box.
  FontSlot SlotFor(char32_t cp, FontSlot preferred);
  FontSlot PreferredSlot(Script script) const;
  bool Covers(FontSlot slot, char32_t cp);

  // An opened font; owned by the chain, valid until the next Open (which may give the same
  // font another size). Bold uses the bold file when installed, else the regular one with
  // synthetic emboldening. Null if nothing opens.
  TTF_Font* Open(FontSlot slot, bool bold, int pixel_size);
  // Colour emoji come in one bitmap strike; this is its natural line height (0 if missing).
  int EmojiNativeHeight();
  size_t OpenFontCount() const { return cache_.size(); }
  // Every opened font holds its own copy of the file's shaping tables (about 200 KB), and
  // labels ask for dozens of sizes: a file keeps this many fonts open, and a size not among
  // them resizes the one used longest ago, which keeps its tables.
  static constexpr size_t kFontsPerFile = 8;
  size_t ResizedFontCount() const { return resized_; }
  // Closes every opened font, and with them their shaping tables; the next Open of a size opens
  // it again. For a still screen whose labels were all drawn. Returns how many were closed.
  size_t CloseAll();

 private:
  void Discover(const std::filesystem::path& dir);
  void NoteMissing(FontSlot slot);

  std::array<std::optional<FontFace>, size_t(FontSlot::Count)> regular_;
  std::array<std::optional<FontFace>, size_t(FontSlot::Count)> bold_;
  std::array<bool, size_t(FontSlot::Count)> missing_logged_{};
  struct Key {
    std::string path;
    int face;
    int size;
    bool synthetic_bold;
    bool operator<(const Key& o) const {
      return std::tie(path, face, size, synthetic_bold) <
             std::tie(o.path, o.face, o.size, o.synthetic_bold);
    }
  };
  // A font file mapped into memory, shared by the file's open sizes: FreeType then reads its
  // tables in place rather than seeking and reading the file for every glyph.
  struct MappedFile;
  std::shared_ptr<const MappedFile> Map(const std::string& path);
  struct Opened {
    TTF_Font* font = nullptr;
    uint64_t used = 0;  // use_clock_ at its last Open
    std::shared_ptr<const MappedFile> file;  // released after the font closes
  };
  std::map<std::string, std::weak_ptr<const MappedFile>> mapped_;
  std::map<Key, Opened> cache_;
  uint64_t use_clock_ = 0;
  size_t resized_ = 0;
  std::unordered_map<uint64_t, bool> coverage_;  // (slot << 32 | cp) -> has glyph
  bool ttf_inited_ = false;
};

}  // namespace brelm::engine::text
