#pragma once
// The offer pop-ups rendered headless at 540 x 960 over a plain backdrop, on a device clock
// stood still on a Saturday noon so the countdowns read the same every time. Shared by the
// golden generator and the test.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct OfferShot {
  std::string name;   // file stem without the language: "gold_gift"
  std::string panel;  // the panel it opens
};
const std::vector<OfferShot>& OfferShots();
// The languages the images are kept in: their table names and the file suffixes.
const std::vector<std::pair<std::string, std::string>>& OfferLanguages();
// Boots the game in a child on a fresh data folder under `work_dir`, switches to `language` (a
// table name), opens the shot's panel and returns the frame; empty on failure.
engine::Bitmap RenderOfferShot(const OfferShot& shot, const std::string& work_dir,
                               const std::string& language);

}  // namespace brelm
