#pragma once
// Components whose per-frame hooks only now and then have something to do say when they do, so
// that an idle loop need not keep polling them (see Loop::IdleSeconds).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace brelm::engine {

// While `has_work` answers false, `c`'s Update, FixedUpdate and LateUpdate still run in every
// frame the loop runs but no longer keep an idle loop polling: what they react to must change
// only inside frames (input, timers, routines) or wake the loop. An exception counts as work. An
// empty function removes the probe; it goes with the component.
void SetFrameWorkProbe(Component* c, std::function<bool()> has_work);
bool HasFrameWorkProbe(const Component* c);
// World::PerFrameComponents less the components whose probe answers false.
int PollingComponents(bool fixed);
// The components PollingComponents counts, each as "object name: type": what keeps an idle
// loop polling, for logs and test messages.
std::vector<std::string> PollingComponentNames();

}  // namespace brelm::engine
