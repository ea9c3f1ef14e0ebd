#pragma once
// The loading screen in one language, drawn by the software renderer at 540 x 960: shared by the
// program that makes the reviewed pictures and the golden test, so both draw the same thing.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm::langgolden {

struct LoadingShot {
  std::string name;  // file name of the picture, without ".png"
  int language;      // LangController's language index
};

// Chinese, English and Arabic.
const std::vector<LoadingShot>& LoadingShots();

// Builds the loading scene's template from `assetRoot` with its chain switched off, loads the
// language's tables, localises the scene and draws one frame. Empty (with `error`) on failure.
// Resets the object tree, the loop and the asset store before and after.
engine::Bitmap RenderLoadingShot(const LoadingShot& shot, const std::filesystem::path& assetRoot,
                                 std::string* error = nullptr);

}  // namespace brelm::langgolden
