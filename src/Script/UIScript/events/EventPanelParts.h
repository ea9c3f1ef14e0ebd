#pragma once
// Small pieces the collection, pass and treasure screens share: finding and setting the named
// parts of a row, the lock's wobble, the rows' slide-in and the input mask's lowering.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm::event_parts {

engine::GameObject* Part(engine::GameObject* root, std::string_view name);
void Show(engine::GameObject* root, std::string_view name, bool on);
void SetText(engine::GameObject* root, std::string_view name, const std::string& text);
void SetIcon(engine::GameObject* root, std::string_view name, const std::string& address);
// Replaces the button's listeners with `tap` (none when null).
void Bind(engine::GameObject* root, std::string_view name, std::function<void()> tap);
// The lock says no: scale 0.9, 1, 0.9, 1 while turning -20, 0, -20, 0 degrees, 0.05 s a move.
void Wobble(engine::RectTransform* lock);
// A row comes in from the right: holds 0.08 s per place, then moves to x 0 in 0.3 s.
void SlideIn(engine::RectTransform* row, int place);
// A panel's input mask is up: its buttons do nothing.
bool Blocked(const engine::Handle<engine::GameObject>& mask);
// The mask of a panel comes down after the next fixed step.
engine::Routine LowerAfterFixedStep(engine::Handle<engine::GameObject> mask);

}  // namespace brelm::event_parts
