#pragma once
// The king screen twenty seconds into its fuse, and its fail panel after the fuse ran out, each
// in Chinese, English and Arabic, rendered headless at 540 x 960 on the virtual clock. Shared by
// the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct KingShot {
  std::string name;    // file stem
  std::string locale;  // the child's system locale, which a fresh player's language follows
  bool failed;         // the fail panel after the fuse ran out, else the screen mid-fuse
};
const std::vector<KingShot>& KingShots();
// Boots the game in a child process on a fresh data folder under `work_dir`, starts today's king
// level from its entry panel and returns the frame; empty on failure (the reason is printed).
engine::Bitmap RenderKingShot(const KingShot& shot, const std::string& work_dir);

}  // namespace brelm
