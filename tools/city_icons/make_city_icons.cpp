// Writes the country icons of the name table: the flag of every country code listed in
// assets/Assets/Config/JsonCnf/name/CityLibrary.json, rendered from the Noto Color Emoji font
// (SIL Open Font License), 128 x 128, into assets/Assets/UITexture/CityIcon/<code>.png.
// Flags are two regional-indicator letters that only a shaping text renderer joins, which is
// why this is a small SDL_ttf program and not one of the cairo scripts.
//
//   brelm_make_city_icons ASSET_ROOT [FONT_FILE]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

constexpr int kSize = 128;
constexpr int kFlagWidth = 116;

std::string Flag(const std::string& code) {
  std::string out;
  for (char c : code) {
    // A regional indicator: U+1F1E6 + letter, four bytes of UTF-8.
    unsigned cp = 0x1F1E6 + unsigned(c - 'a');
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s ASSET_ROOT [FONT_FILE]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const char* font_file = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::ifstream in(root / "Assets/Config/JsonCnf/name/CityLibrary.json");
  nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
  if (!rows.is_array()) {
    std::fprintf(stderr, "CityLibrary.json is not a list of rows\n");
    return 1;
  }
  SDL_Init(0);
  TTF_Init();
  TTF_Font* font = TTF_OpenFont(font_file, 109);  // the font's one bitmap size
  if (!font) {
    std::fprintf(stderr, "cannot open %s: %s\n", font_file, TTF_GetError());
    return 1;
  }
  const auto out_dir = root / "Assets/UITexture/CityIcon";
  std::filesystem::create_directories(out_dir);
  int made = 0;
  for (const auto& row : rows) {
    if (!row.is_object() || !row.contains("Name") || !row["Name"].is_string()) continue;
    const std::string code = row["Name"];
    if (code.size() != 2 || code[0] < 'a' || code[0] > 'z' || code[1] < 'a' || code[1] > 'z') {
      std::fprintf(stderr, "skipped %s: not a two-letter code\n", code.c_str());
      continue;
    }
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, Flag(code).c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyph) {
      std::fprintf(stderr, "no flag for %s\n", code.c_str());
      return 1;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
    const int h = glyph->h * kFlagWidth / glyph->w;
    SDL_Rect dst{(kSize - kFlagWidth) / 2, (kSize - h) / 2, kFlagWidth, h};
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(glyph, nullptr, icon, &dst);
    const auto path = out_dir / (code + ".png");
    if (IMG_SavePNG(icon, path.string().c_str()) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
    SDL_FreeSurface(icon);
    SDL_FreeSurface(glyph);
    ++made;
  }
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  std::printf("wrote %d country icons to %s\n", made, out_dir.string().c_str());
  return 0;
}
