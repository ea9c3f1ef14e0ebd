/*
 * Runs a popup through the panel manager with the game's real language tables and checks its
 * labels after loading and after switching the language. The fixture puts the tables and a small
 * popup template into a temporary asset folder and makes that the store's root before the manager
 * starts. A test then loads a language, opens the popup and compares the labels. A switch loads
 * the new table, passes over the canvas and last runs the refresh callbacks, which rebuild
 * composed labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/ui/LangController.h"
#include "src/ui/RTLText.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm {
namespace {

using paneltest::PanelEnv;
using paneltest::PopupPanel;

// Panels through the panel manager, in the game's real tables: a panel is localised when it is
// shown, and a language change reaches every panel made so far, shown or hidden.
class PanelLanguageTest : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    // The store's root moves to the temporary folder below, so the real tables have to be copied
    // there first.
    for (const auto& name : LangController::LangType)
      assets_.CopyFromAssets(std::string(LangController::kTableFolder) + name + ".json");
    // Play and Coins hold Chinese source texts for the language pass to replace. Level starts
    // empty and is marked isChangeLang, because the test composes its text itself.
    assets_.Write("Assets/UIPrefab/TestPopup.prefab", R"({"name": "TestPopup",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "CanvasGroup"}, {"type": "TestPopup", "PopUp": "Body"}],
      "children": [{"name": "Body", "rect": {"sizeDelta": [800, 600]}, "children": [
        {"name": "Play", "components": [{"type": "RTLText", "text": "开始", "alignment": "MiddleLeft"}]},
        {"name": "Coins", "components": [{"type": "RTLText", "text": "金币", "alignment": "MiddleCenter"}]},
        {"name": "Level", "components": [{"type": "RTLText", "text": "", "isChangeLang": true}]}]}]})");
    engine::AssetStore::Get().SetRoot(assets_.path());
    ASSERT_TRUE(InitManager());
  }
  bool LoadLanguage(int language) {
    bool done = false;
    LangController::NowLanguage = language;
    LangController::InitConfig(language, [&] { done = true; });
    return RunUntil([&] { return done; });
  }
  // What the settings screen does after the picker loaded the new table.
  bool ChangeLanguage(int language) {
    bool done = false;
    LangController::NowLanguage = language;
    LangController::GetLangData(language, [&] { done = true; });
    // The pass and the callbacks below need the new table, so nothing on screen is touched if it
    // never arrived.
    if (!RunUntil([&] { return done; })) return false;
    LangController::SetUILang(canvas_);
    LangController::ExecuteRefreshCall();
    return true;
  }
  // Gives null both when the path leads to no object and when the object there has no RTLText.
  static RTLText* TextOf(engine::Component* panel, const char* path) {
    engine::GameObject* o = panel->gameObject()->Find(path);
    return o ? o->GetComponent<RTLText>() : nullptr;
  }
};

TEST_F(PanelLanguageTest, APanelIsLocalisedWhenShownAndAgainOnALanguageChange) {
  // The expected words show which language a number stands for: 2 gives English, 17 Turkish and 13
  // Arabic.
  ASSERT_TRUE(LoadLanguage(2));
  PopupPanel* panel = Open<PopupPanel>();
  ASSERT_NE(panel, nullptr);
  RTLText* play = TextOf(panel, "Body/Play");
  RTLText* level = TextOf(panel, "Body/Level");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->OriginalText(), "Play");
  EXPECT_EQ(TextOf(panel, "Body/Coins")->OriginalText(), "Coins");

  // A composed label, rebuilt by its owner after each change.
  auto refresh = [level] { level->SetText(LangController::Convert("关卡") + " 7"); };
  refresh();
  // The callback keeps a plain pointer to the label. Hiding the popup leaves its objects alive, so
  // the pointer still holds when ChangeLanguage runs the callback.
  LangController::AddRefreshCall("test level label", refresh);

  UIMananger::Instance().Hide<PopupPanel>();
  ASSERT_FALSE(panel->gameObject()->activeInHierarchy());
  ASSERT_TRUE(ChangeLanguage(17));
  EXPECT_EQ(play->OriginalText(), "Oyna");  // hidden, but made: reached by the pass
  EXPECT_EQ(level->OriginalText(), "Seviye 7");

  // Shown again: the new language stays.
  Open<PopupPanel>();
  EXPECT_EQ(play->OriginalText(), "Oyna");
  EXPECT_EQ(TextOf(panel, "Body/Coins")->OriginalText(), "Altın");
}

TEST_F(PanelLanguageTest, InArabicTheLeftTextTurnsRightAndBackInEnglish) {
  ASSERT_TRUE(LoadLanguage(13));
  PopupPanel* panel = Open<PopupPanel>();
  ASSERT_NE(panel, nullptr);
  RTLText* play = TextOf(panel, "Body/Play");
  RTLText* coins = TextOf(panel, "Body/Coins");
  EXPECT_EQ(play->OriginalText(), "ابدأ");
  EXPECT_EQ(play->alignment, engine::TextAnchor::MiddleRight);
  EXPECT_TRUE(play->IsShaped());
  // Only the left-aligned text is mirrored; a centred one keeps its place although it is shaped as
  // well.
  EXPECT_EQ(coins->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_TRUE(coins->IsShaped());

  ASSERT_TRUE(ChangeLanguage(2));
  EXPECT_EQ(play->OriginalText(), "Play");
  // The alignment has to return to the template's MiddleLeft, so a switch out of Arabic must undo
  // the mirroring.
  EXPECT_EQ(play->alignment, engine::TextAnchor::MiddleLeft);
  EXPECT_FALSE(play->IsShaped());
  EXPECT_EQ(coins->OriginalText(), "Coins");
}

}  // namespace
}  // namespace brelm
