#pragma once
// Registers the after-win star panel and the two in-level video offers with the component
// registry, so that their templates can create them. Idempotent.
namespace brelm {

void RegisterFinishTypes();

}  // namespace brelm
