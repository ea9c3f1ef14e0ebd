/*
 * Builds a showcase screen under its own root canvas, starts looping background music and wires
 * three footer buttons to sound. A missing template ends the set-up early, while a missing clip or
 * button only drops its own part.
 */
#include "src/demo/DemoScreen.h"

#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace brelm {

using namespace engine;

namespace {

void Wire(GameObject* screen, const char* path, std::function<void()> fn) {
  GameObject* o = screen->Find(path);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) {
    Log::Warning(std::string("demo: no button at ") + path);
    return;
  }
  b->onClick.AddListener(std::move(fn));
}

}  // namespace

void DemoScreen::Show(Host& host) {
  GameObject* canvas = GameObject::Create("UICanvas");
  UiScreen::MakeRootCanvas(canvas);
  DontDestroyOnLoad(canvas);
  auto tpl = AssetStore::Get().LoadTemplateNow("Assets/UIPrefab/Demo/DemoScreen");
  if (!tpl) {
    Log::Error("demo: the demo template cannot be loaded");
    return;
  }
  GameObject* screen = tpl->InstantiateNamed(canvas, "DemoScreen");
  screen->transform()->StretchToParent();

  // The click handlers keep this pointer, so the host's audio device has to outlive the screen.
  AudioDevice* audio = &host.audio();
  AudioClipPtr music = LoadClipNow("Assets/Music/bg.mp3");
  AudioClipPtr pop = LoadClipNow("Assets/Music/dianji_special_pop.mp3");
  AudioClipPtr win = LoadClipNow("Assets/Music/win.mp3");
  if (music) {
    audio->Music().SetLoop(true);
    audio->Music().Play(music);
  }
  Wire(screen, "Footer/PlayButton", [audio, win] {
    if (win) audio->Effects().PlayOneShot(win);
  });
  Wire(screen, "Footer/SoundButton", [audio, pop] {
    if (pop) audio->Effects().PlayOneShot(pop);
  });
  // Each press flips the mute of the music channel only; the screen stays up.
  Wire(screen, "Footer/CloseButton", [audio] { audio->Music().SetMute(!audio->Music().Mute()); });
}

}  // namespace brelm
