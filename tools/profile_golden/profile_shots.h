#pragma once
// The settings panel, the rename dialog and the language picker over the home screen of a new
// player, rendered headless at 540 x 960 in a given language. Shared by the golden generator and
// the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct ProfileShot {
  std::string name;    // file stem: "set_zh"
  std::string locale;  // the system locale of the first start
  std::string panel;   // "UISet", "UIName" or "UILanguage"
};
const std::vector<ProfileShot>& ProfileShots();
// The long and the other right-to-left languages, looked at but not compared.
const std::vector<ProfileShot>& MoreProfileShots();
// Empty on failure (the reason is printed).
engine::Bitmap RenderProfileShot(const ProfileShot& shot, const std::string& work_dir);

}  // namespace brelm
