// The whole start-up in a new player's locale: the first frame that draws the loading screen
// already shows its word in that language, pixel for pixel as the reviewed loading pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "src/app/StartTypes.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The object's rectangle in output pixels (world space is design units from the lower left).
Box PixelBox(engine::GameObject* obj) {
  engine::RectTransform* t = obj->transform();
  const engine::Rect r = t->rect();
  const engine::Vec2 a = t->LocalToWorld({r.x, r.y});
  const engine::Vec2 b = t->LocalToWorld({r.x + r.width, r.y + r.height});
  const float s = float(engine::UiScreen::PixelWidth()) / engine::UiScreen::Width();
  const int h = engine::UiScreen::PixelHeight();
  Box box;
  box.x0 = int(std::floor(std::min(a.x, b.x) * s));
  box.x1 = int(std::ceil(std::max(a.x, b.x) * s));
  box.y0 = h - int(std::ceil(std::max(a.y, b.y) * s));
  box.y1 = h - int(std::floor(std::min(a.y, b.y) * s));
  return box;
}

// Pixels inside `box` that differ between the two pictures.
int Differing(const engine::Bitmap& a, const engine::Bitmap& b, const Box& box) {
  int n = 0;
  for (int y = std::max(0, box.y0); y < std::min({box.y1, a.height, b.height}); ++y)
    for (int x = std::max(0, box.x0); x < std::min({box.x1, a.width, b.width}); ++x)
      n += !std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y));
  return n;
}

struct Case {
  const char* locale;
  const char* golden;  // tests/golden/lang/<golden>.png
  const char* word;
};

TEST(LoadingFirstFrame, TheFirstDrawnLoadingFrameShowsTheLocalesWord) {
  const Case cases[] = {
      {"en_US.UTF-8", "loading_english", "Loading"},
      {"ar_EG.UTF-8", "loading_arabic", nullptr},  // shaped, right to left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const fs::path dir = fs::temp_directory_path() / ("brelm_first_frame_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    testing::RunInChild([&] {
      for (const char* var : {"LC_ALL", "LC_MESSAGES"}) unsetenv(var);
      setenv("LANG", c.locale, 1);
      engine::HostOptions o;
      o.headless = true;
      o.frames = 0;  // the boot below runs the clock itself
      o.dataDir = dir.string();
      ASSERT_EQ(engine::Host::Run(o, [&](engine::Host& host) {
        std::string word;
        engine::Bitmap frame;
        Box box;
        // After the frame's own drawing: the first frame that drew the loading scene.
        engine::Loop::Get().AddFrameHook("first loading frame", [&] {
          engine::GameObject* text = frame.empty() ? engine::FindObject("Loading") : nullptr;
          text = text ? text->FindDeep("Desc") : nullptr;
          text = text ? text->Find("Text") : nullptr;
          if (!text || !text->activeInHierarchy() || !host.ui().drewLastFrame()) return;
          engine::GameObject* label = text->Find("Label");
          if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) word = t->text();
          box = PixelBox(text);
          frame = host.renderer().ReadPixels();
        });
        BootGame();
        for (int i = 0; i < 600 && frame.empty(); ++i) engine::Loop::Get().RunFrames(1);
        ASSERT_FALSE(frame.empty()) << "the loading scene was never drawn";
        EXPECT_FALSE(word.empty());
        EXPECT_NE(word, "加载中") << "the template's own word, before the language was chosen";
        if (c.word) {
          EXPECT_EQ(word, c.word);
        }
        const engine::Bitmap golden =
            engine::LoadImageFile(fs::path(BRELM_SOURCE_ROOT) / "tests/golden/lang" / (std::string(c.golden) + ".png"));
        ASSERT_FALSE(golden.empty());
        ASSERT_GT(box.x1 - box.x0, 50);
        EXPECT_EQ(Differing(frame, golden, box), 0)
            << "the word's place at (" << box.x0 << "," << box.y0 << ")-(" << box.x1 << "," << box.y1
            << ") differs from the reviewed picture";
      }), 0);
    });
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace brelm
