/*
 * Finds one font file per slot by exact file name, opens it at the sizes asked for, and picks the
 * slot that draws a code point. The constructor starts SDL_ttf and runs Discover, which fills
 * regular_ and bold_ from one folder or from the system's fonts. SlotFor then walks the chain and
 * asks Covers, which goes through Open on the first question about a slot and code point and
 * remembers the answer. Fonts live in cache_, each entry holding its file's mapping. These maps
 * have no lock; the mutex here guards only the early scan's future.
 */
#include "engine/text/font_chain.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <future>
#include <mutex>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm::engine::text {

namespace {

// One row per slot, in the order of FontSlot because kFiles is indexed by its value. `face` is the
// index inside the file and serves the regular and the bold file alike.
struct SlotFiles {
  const char* regular;
  const char* bold;  // nullptr: none shipped, embolden the regular one
  int face;
};

// The fixed table. Fontconfig only tells us where these files are: which font draws which
// script must not depend on what else happens to be installed.
constexpr SlotFiles kFiles[size_t(FontSlot::Count)] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0},
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0},
    {"wqy-microhei.ttc", nullptr, 0},
    {"NotoColorEmoji.ttf", nullptr, 0},
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0},
};

constexpr const char* kSystemFontDir = "/usr/share/fonts";
// The emoji font holds a single bitmap strike; asking for it avoids a scaled duplicate.
constexpr int kEmojiStrike = 109;
// Coverage does not depend on size; one small instance per slot answers it.
constexpr int kCoverageSize = 16;

// Lists the installed font files by bare file name. When two folders hold the same name, emplace
// keeps the first path seen. A failed FcInit gives an empty map, which sends Discover on to the
// folder scan.
std::map<std::string, std::string> FontconfigFiles() {
  std::map<std::string, std::string> by_name;
  if (!FcInit()) return by_name;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
        const std::filesystem::path p(reinterpret_cast<const char*>(file));
        by_name.emplace(p.filename().string(), p.string());
      }
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return by_name;
}

// The scan FindSystemFontsSoon started, taken by the first chain that looks at the system's fonts.
std::mutex g_early_mutex;
std::future<std::map<std::string, std::string>> g_early_files;

// Moving the future out under the lock leaves the global one invalid, so one caller gets the early
// result and later callers scan for themselves. The wait in get() happens after the lock is
// released.
std::map<std::string, std::string> SystemFontFiles() {
  std::future<std::map<std::string, std::string>> early;
  {
    std::lock_guard lock(g_early_mutex);
    early = std::move(g_early_files);
  }
  return early.valid() ? early.get() : FontconfigFiles();
}

// Walks the folder tree without throwing: a missing folder gives an empty map, and an error while
// stepping ends the walk with the names found so far.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> by_name;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(
           dir, std::filesystem::directory_options::follow_directory_symlink, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec))
      by_name.emplace(it->path().filename().string(), it->path().string());
  }
  return by_name;
}

}  // namespace

const char* SlotName(FontSlot slot) {
  static constexpr const char* kNames[] = {"Latin", "Arabic", "Thai", "CJK", "emoji", "symbols"};
  return slot < FontSlot::Count ? kNames[size_t(slot)] : "?";
}

void FontChain::FindSystemFontsSoon() {
  static std::once_flag once;
  // The flag is used up even when the setting makes the lambda return early, so a later change of
  // "fonts.dir" does not start a scan.
  std::call_once(once, [] {
    if (!Settings::Get().GetString("fonts.dir").empty()) return;
    std::lock_guard lock(g_early_mutex);
    try {
      g_early_files = std::async(std::launch::async, FontconfigFiles);
    } catch (const std::system_error&) {
      // No thread to spare: the first chain scans by itself.
    }
  });
}

FontChain::FontChain(std::filesystem::path fonts_dir) {
  // A failed start does not stop discovery. SDL_ttf counts its TTF_Init calls, so each chain quits
  // only if its own call succeeded.
  ttf_inited_ = TTF_Init() == 0;
  if (!ttf_inited_) Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
  if (fonts_dir.empty()) fonts_dir = Settings::Get().GetString("fonts.dir");
  Discover(fonts_dir);
}

FontChain::~FontChain() {
  // Must come before TTF_Quit: fonts cannot be closed once the library is shut down.
  CloseAll();
  if (ttf_inited_) TTF_Quit();
}

// Unmaps the file when the last font sharing it lets go; null data means there is nothing to
// unmap.
struct FontChain::MappedFile {
  const void* data = nullptr;
  size_t size = 0;
  ~MappedFile() {
    if (data) munmap(const_cast<void*>(data), size);
  }
};

// mapped_ holds weak pointers, so it does not keep a file mapped by itself. An expired entry is
// mapped afresh and overwritten. Null makes Open fall back to opening the file by path.
std::shared_ptr<const FontChain::MappedFile> FontChain::Map(const std::string& path) {
  if (auto it = mapped_.find(path); it != mapped_.end())
    if (auto kept = it->second.lock()) return kept;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* data = MAP_FAILED;
  // An empty file cannot be mapped, and the upper bound keeps the size within the int that
  // SDL_RWFromConstMem takes. The mapping outlives the descriptor closed below.
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < INT32_MAX)
    data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (data == MAP_FAILED) return nullptr;
  auto file = std::make_shared<MappedFile>();
  file->data = data;
  file->size = size_t(st.st_size);
  mapped_[path] = file;
  return file;
}

size_t FontChain::CloseAll() {
  const size_t n = cache_.size();
  // Fonts close first because they read their tables from the mappings that clearing the cache
  // releases. coverage_ stays, as its answers do not need an open font.
  for (auto& [key, opened] : cache_) TTF_CloseFont(opened.font);
  cache_.clear();  // and with the fonts their files' mappings
  mapped_.clear();
  return n;
}

void FontChain::Discover(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  if (!dir.empty()) {
    files = FolderFiles(dir);
    if (files.empty()) Log::Warning("text: font folder " + dir.string() + " holds no font files");
  } else {
    files = SystemFontFiles();
    // The folder is scanned only when the list is wholly empty, not when single fonts are absent
    // from it.
    if (files.empty()) files = FolderFiles(kSystemFontDir);
  }
  for (size_t s = 0; s < size_t(FontSlot::Count); ++s) {
    const SlotFiles& f = kFiles[s];
    if (auto it = files.find(f.regular); it != files.end())
      regular_[s] = FontFace{it->second, f.face};
    if (f.bold) {
      if (auto it = files.find(f.bold); it != files.end()) bold_[s] = FontFace{it->second, f.face};
    }
  }
}

std::optional<FontFace> FontChain::Face(FontSlot slot, bool bold) const {
  if (slot >= FontSlot::Count) return std::nullopt;
  if (bold && bold_[size_t(slot)]) return bold_[size_t(slot)];
  return regular_[size_t(slot)];
}

void FontChain::NoteMissing(FontSlot slot) {
  if (missing_logged_[size_t(slot)]) return;
  missing_logged_[size_t(slot)] = true;
  Log::Warning(std::string("text: no font file for ") + SlotName(slot) + " (" +
               kFiles[size_t(slot)].regular + "); using the next font along the chain");
}

TTF_Font* FontChain::Open(FontSlot slot, bool bold, int pixel_size) {
  if (slot >= FontSlot::Count || !regular_[size_t(slot)]) return nullptr;
  // Every emoji request is forced to the same size and weight, so all of them share one cache
  // entry.
  if (slot == FontSlot::Emoji) pixel_size = kEmojiStrike, bold = false;
  if (pixel_size < 1) pixel_size = 1;
  const bool has_bold_file = bold_[size_t(slot)].has_value();
  const FontFace& face = bold && has_bold_file ? *bold_[size_t(slot)] : *regular_[size_t(slot)];
  // With a bold file the path already tells the weights apart, so the flag is set only when the
  // regular file must be emboldened.
  const Key key{face.path, face.face, pixel_size, bold && !has_bold_file};
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.used = ++use_clock_;
    return it->second.font;
  }
  // The file's sizes sit side by side in the map (ordered by file, then size).
  size_t siblings = 0;
  auto oldest = cache_.end();
  // Sizes are at least 1, so a key of size 0 sorts before every entry of this file and face.
  for (auto it = cache_.lower_bound(Key{key.path, key.face, 0, false}); it != cache_.end() &&
                                                                        it->first.path == key.path &&
                                                                        it->first.face == key.face;
       ++it) {
    // Emboldened and plain fonts are counted apart: the style is set only on opening, so a resized
    // font must already have the right one.
    if (it->first.synthetic_bold != key.synthetic_bold) continue;
    ++siblings;
    if (oldest == cache_.end() || it->second.used < oldest->second.used) oldest = it;
  }
  // With sizes 10 to 17 open and last used in that order, asking for 18 finds eight siblings and
  // resizes the font that had size 10.
  if (siblings >= kFontsPerFile && oldest != cache_.end()) {
    TTF_Font* reused = oldest->second.font;
    // Keeps the mapping alive across the erase, since the font being reused still reads from it.
    std::shared_ptr<const MappedFile> file = std::move(oldest->second.file);
    cache_.erase(oldest);
    if (TTF_SetFontSize(reused, pixel_size) == 0) {
      ++resized_;
      cache_.emplace(key, Opened{reused, ++use_clock_, std::move(file)});
      return reused;
    }
    TTF_CloseFont(reused);
  }
  std::shared_ptr<const MappedFile> file = Map(face.path);
  SDL_RWops* in = file ? SDL_RWFromConstMem(file->data, int(file->size)) : nullptr;
  // The 1 hands the stream to SDL_ttf, which frees it with the font; the memory behind it remains
  // ours to keep mapped.
  TTF_Font* font = in ? TTF_OpenFontIndexRW(in, 1, pixel_size, face.face)
                      : TTF_OpenFontIndex(face.path.c_str(), pixel_size, face.face);
  if (!in) file.reset();
  if (!font) {
    // Logged before the reset below, because `face` may refer to the very entry being cleared.
    Log::Error("text: cannot open font " + face.path + ": " + TTF_GetError());
    regular_[size_t(slot)].reset();  // unusable from now on: the chain skips it
    NoteMissing(slot);
    return nullptr;
  }
  if (key.synthetic_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  cache_.emplace(key, Opened{font, ++use_clock_, std::move(file)});
  return font;
}

int FontChain::EmojiNativeHeight() {
  TTF_Font* f = Open(FontSlot::Emoji, false, kEmojiStrike);
  return f ? TTF_FontHeight(f) : 0;
}

// The first question about a pair calls Open, which may resize a font handed out earlier, so do
// not hold a TTF_Font across this call or SlotFor. A font that fails to open is remembered as not
// covering the code point.
bool FontChain::Covers(FontSlot slot, char32_t cp) {
  // Thai is slot 2, so U+0E01 gets the key 0x200000E01; the halves cannot overlap.
  const uint64_t key = (uint64_t(slot) << 32) | cp;
  if (auto it = coverage_.find(key); it != coverage_.end()) return it->second;
  TTF_Font* f = Open(slot, false, kCoverageSize);
  const bool has = f && TTF_GlyphIsProvided32(f, cp) != 0;
  coverage_.emplace(key, has);
  return has;
}

FontSlot FontChain::PreferredSlot(Script script) const {
  switch (script) {
    case Script::Arabic:
      return FontSlot::Arabic;
    case Script::Thai:
      return FontSlot::Thai;
    case Script::Cjk:
    case Script::Hangul:
      return FontSlot::Cjk;
    case Script::Emoji:
      return FontSlot::Emoji;
    case Script::Common:
    case Script::Latin:
      break;
  }
  return FontSlot::Latin;
}

// The preferred slot may appear twice in the chain, which costs only another lookup. With no font
// available at all, the preferred slot comes back and Open gives null for it.
FontSlot FontChain::SlotFor(char32_t cp, FontSlot preferred) {
  const FontSlot chain[] = {preferred, FontSlot::Latin, FontSlot::Symbols, FontSlot::Cjk,
                            FontSlot::Emoji};
  std::optional<FontSlot> first_available;
  for (FontSlot s : chain) {
    if (!Available(s)) {
      if (s == preferred) NoteMissing(s);
      continue;
    }
    if (!first_available) first_available = s;
    if (Covers(s, cp)) return s;
  }
  return first_available.value_or(preferred);
}

}  // namespace brelm::engine::text
