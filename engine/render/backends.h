#pragma once
// Constructors of the back-ends behind CreateRenderer; internal to engine/render.
#include <memory>

#include "engine/render/render.h"

namespace brelm::engine::render_detail {

std::unique_ptr<Renderer> CreateNullRenderer(int width_px, int height_px);
std::unique_ptr<Renderer> CreateSoftwareRenderer(int width_px, int height_px);
std::unique_ptr<Renderer> CreateWindowRenderer(int width, int height);

}  // namespace brelm::engine::render_detail
