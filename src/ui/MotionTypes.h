#pragma once
// Registers the motion, flight and widget components so templates can carry them. The boot calls
// it once beside the other registrations.
#include <string_view>

#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "src/ui/DirectionAnim.h"

namespace brelm {

void RegisterMotionTypes();

// Layout fields shared by the motion components: an ease given as its name ("OutBack") or its
// stored number (27), a direction given as 0..3. Absent: false and `out` unchanged.
bool ReadEaseField(const engine::Json& fields, std::string_view key,
                   const engine::TemplateContext& ctx, engine::Ease& out);
bool ReadDirectionField(const engine::Json& fields, std::string_view key,
                        const engine::TemplateContext& ctx, DirectionAnim& out);

}  // namespace brelm
