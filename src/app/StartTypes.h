#pragma once
// Registers the component types of start-up, loading and the home screen's first pieces for
// templates ("GameStart", "Loading", "UILoad", "CrashReportInit", "GlobalUtil", "UIMainControl",
// "UIHomepage", "HomeActivityShow"), and wires the game clock to the loading state and the text
// lookup. Idempotent; the game's boot calls it once, after the other registrations.
#include <string>

namespace brelm {

void RegisterStartTypes();

// The whole boot of the game: registers every component type and loads the start scene.
void BootGame();

// The name of the first scene ("Assets/Scenes/Start").
inline constexpr const char* kStartScene = "Start";
// The small picture the start scene shows first.
inline constexpr const char* kLoadingSplash = "Assets/UITexture/bg/loading_splash.png";
// The loading screen's backdrop.
inline constexpr const char* kLoadingBackdrop = "Assets/UITexture/bg/loading.png";

}  // namespace brelm
