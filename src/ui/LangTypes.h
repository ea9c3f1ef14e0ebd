#pragma once
// Registers the component types of the language and sound side for templates: "RTLText",
// "FinalText" and "SoundManager". Idempotent; the game's boot calls it once.
namespace brelm {

void RegisterLangTypes();

}  // namespace brelm
