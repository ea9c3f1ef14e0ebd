#pragma once
// The main screen rendered headless (540 x 960 unless a shot asks for more) on a new player's first start: the home page in
// a given language, or the pager held halfway between two pages. Shared by the golden generator
// and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct HomeShot {
  std::string name;    // file stem: "home_zh"
  std::string locale;  // the system locale the first start reads ("zh_CN.UTF-8")
  int page = 2;        // the page shown (the home page unless a shot turns to another)
  float dragX = 0;     // a drag held at this horizontal offset (design units), 0 for none
  int width = 540, height = 960;
};
const std::vector<HomeShot>& HomeShots();
// Pages that are looked at but not compared (every page of the pager).
const std::vector<HomeShot>& PageShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, waits for the
// settled home screen, applies the shot and returns the frame; empty on failure (the reason is
// printed).
engine::Bitmap RenderHomeShot(const HomeShot& shot, const std::string& work_dir);

}  // namespace brelm
