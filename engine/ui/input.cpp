/*
 * Drains SDL's event queue and turns it into pointer, scroll, back-key and text calls for the UI,
 * and into pause and focus notices for the app. Poll does the dispatch: pointer positions are
 * first converted to UI space, while text and keys go to the three callbacks of the current sink,
 * if they are set. The sink, the tracked finger and the window's focus state are statics that last
 * from one Poll to the next. After the queue is empty, Poll checks whether focus has been away
 * long enough to count as a pause.
 */
#include "engine/ui/input.h"

#include <SDL.h>

#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/ui/events.h"
#include "engine/ui/screen.h"

namespace brelm::engine {
namespace {
// One set of callbacks at a time. An empty function means nobody is listening, so callers test
// each one before calling it.
struct Sink {
  std::function<void(const std::string&)> text, composition;
  std::function<void(int)> key;
};
Sink& S() {
  static Sink s;
  return s;
}
SDL_FingerID g_finger = 0;
// Focus away this long counts as leaving the game, as a phone's home button would.
constexpr double kFocusPauseDefault = 30;
// Clock time at which focus was lost, or -1 while the window has it.
double g_focus_lost_at = -1;
bool g_minimised = false;

void WindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      g_minimised = true;
      App::NotifyPause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      g_minimised = false;
      App::NotifyPause(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      g_focus_lost_at = Loop::Get().clock().Now();
      App::NotifyFocus(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      g_focus_lost_at = -1;
      App::NotifyFocus(true);
      // Ends a pause that CheckFocusAway started. A window still minimised stays paused until it
      // is restored or shown.
      if (!g_minimised) App::NotifyPause(false);
      break;
    default:
      break;
  }
}

// With the default of 30, focus lost at 100 pauses on the first Poll at or after 130. The Paused
// test keeps the notice from being repeated on later polls.
void CheckFocusAway() {
  if (g_focus_lost_at < 0 || App::Paused()) return;
  double limit = Settings::Get().GetDouble("platform.pause_after_focus_seconds", kFocusPauseDefault);
  if (Loop::Get().clock().Now() - g_focus_lost_at >= limit) App::NotifyPause(true);
}
// g_finger keeps its last id after the finger lifts, so this flag tells whether that id is
// current.
bool g_finger_down = false;

// Design space has y down and UI space has y up, so y is flipped: with a height of 1000, design y
// 200 becomes 800.
Vec2 ToUi(Renderer& r, float wx, float wy) {
  PointF d = r.WindowToDesign({wx, wy});
  return {d.x, UiScreen::Height() - d.y};
}
Vec2 FingerToUi(Renderer& r, float nx, float ny) {
  // Finger coordinates are 0..1 of the window; convert through the drawable size.
  PointF d = r.PixelToDesign({nx * float(r.OutputWidth()), ny * float(r.OutputHeight())});
  return {d.x, UiScreen::Height() - d.y};
}
}  // namespace

void SdlInput::SetTextSink(std::function<void(const std::string&)> onText,
                           std::function<void(const std::string&)> onComposition,
                           std::function<void(int)> onKey) {
  // Replaces all three callbacks at once, so the previous listener gets nothing more.
  S() = {std::move(onText), std::move(onComposition), std::move(onKey)};
  // Long compositions (a whole Chinese phrase) arrive whole instead of cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_StartTextInput();
}

void SdlInput::ClearTextSink() {
  S() = {};
  SDL_StopTextInput();
}

void SdlInput::Poll(Renderer& renderer) {
  // Without SDL's event subsystem there is no queue to read, and the focus timeout is not checked
  // either.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  EventSystem& es = EventSystem::Get();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        // The session ending is the last chance to say the game goes away.
        App::NotifyPause(true);
        Loop::Get().Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        App::NotifyPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        App::NotifyPause(false);
        break;
      case SDL_WINDOWEVENT:
        WindowEvent(e.window);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches. They are skipped here and in the motion and
        // release cases, or one tap would press twice: once as a finger, once as a mouse.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        es.PointerDown(ToUi(renderer, float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        es.PointerMove(ToUi(renderer, float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        es.PointerUp(ToUi(renderer, float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        // The scroll is aimed at the cursor, whose window position is asked for here and converted
        // like a click.
        SDL_GetMouseState(&mx, &my);
        es.Scroll(ToUi(renderer, float(mx), float(my)), {float(e.wheel.x), float(e.wheel.y)});
        break;
      }
      case SDL_FINGERDOWN:
        if (g_finger_down && !es.multiTouchEnabled) break;  // only the first finger counts
        g_finger = e.tfinger.fingerId;
        g_finger_down = true;
        es.PointerDown(FingerToUi(renderer, e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (!g_finger_down || e.tfinger.fingerId != g_finger) break;
        es.PointerMove(FingerToUi(renderer, e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        // Another finger lifting must not end the press that the tracked finger holds.
        if (!g_finger_down || e.tfinger.fingerId != g_finger) break;
        g_finger_down = false;
        es.PointerUp(FingerToUi(renderer, e.tfinger.x, e.tfinger.y));
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          // The sink hears Escape first, then the back key is sent on whether or not a sink was
          // set.
          if (S().key) S().key(kEscape);
          es.BackKey();
        } else if (e.key.keysym.sym == SDLK_BACKSPACE && S().key) {
          S().key(kBackspace);
        } else if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && S().key) {
          S().key(kEnter);
        } else if (S().key) {
          // KMOD_GUI counts as ctrl, so Command+V pastes as well as Ctrl+V.
          const bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
          const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          switch (e.key.keysym.sym) {
            case SDLK_DELETE: S().key(kDelete); break;
            case SDLK_LEFT: S().key(kLeft); break;
            case SDLK_RIGHT: S().key(kRight); break;
            case SDLK_HOME: S().key(kHome); break;
            case SDLK_END: S().key(kEnd); break;
            case SDLK_v:
              if (ctrl) S().key(kPaste);
              break;
            case SDLK_INSERT:
              if (shift) S().key(kPaste);
              break;
            default: break;
          }
        }
        break;
      case SDL_TEXTINPUT:
        if (S().text) S().text(e.text.text);
        break;
      case SDL_TEXTEDITING:
        if (S().composition) S().composition(e.edit.text);
        break;
      case SDL_TEXTEDITING_EXT:
        if (S().composition) S().composition(e.editExt.text ? e.editExt.text : "");
        // SDL allocates the text of this event and leaves freeing it to the receiver, so it is
        // released even when no sink is set.
        SDL_free(e.editExt.text);
        break;
      default:
        break;
    }
  }
  // Runs after the queue is drained, so a focus gain waiting in it cancels the timeout before it
  // is tested.
  CheckFocusAway();
}

}  // namespace brelm::engine
