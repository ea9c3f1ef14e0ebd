#pragma once
namespace brelm {
// Registers the estate's components and panels and wires the estate into the home screen.
void RegisterEstateTypes();
}  // namespace brelm
