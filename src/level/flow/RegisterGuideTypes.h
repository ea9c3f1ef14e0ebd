#pragma once

namespace brelm {

// The tutorial components and overlays, by their template type names.
void RegisterGuideTypes();

}  // namespace brelm
