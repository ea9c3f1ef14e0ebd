#pragma once

namespace brelm {

// The panels of the teams and profile screens built so far.
void RegisterTeamTypes();

}  // namespace brelm
