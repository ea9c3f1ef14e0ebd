#pragma once
// Registers the settings, rename, rating, privacy and language panels and their parts.
namespace brelm {
void RegisterProfileTypes();
}  // namespace brelm
