// The panel scaffold: its rules on a scratch layout, and a panel it wrote at build time that
// compiles, registers and opens through the panel manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "src/Script/UIScript/UIScaffoldProbe.h"
#include "tests/src/panels/panel_fixture.h"
#include "tools/scaffold/TempScript.h"

namespace brelm::scaffold {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch project for one test. An empty registry argument means that no UIPathInfo.json is
// written at all, which is how the missing-registry case is set up; "{}" gives a registry without
// entries.
struct Scratch {
  paneltest::TempDir dir;
  ScaffoldPaths paths;
  std::vector<std::string> lines;
  Scratch(const std::string& registry) {
    const fs::path& r = dir.path();
    paths = {(r / "src").string(), (r / "assets/Assets").string(), (r / "assets/Resources").string(),
             (r / "tools/templates/panels").string()};
    if (!registry.empty()) dir.Write("assets/Resources/UIPathInfo.json", registry);
  }
  // The time is fixed by default, so generated text does not depend on the clock. Lines are
  // cleared first and hold the log of the latest run only.
  bool Run(const std::string& name, std::time_t now = 1767225600) {
    lines.clear();
    return TempScript::OnStart(paths, name, [this](bool, const std::string& l) { lines.push_back(l); }, now);
  }
  std::string Registry() const { return ReadAll(dir.path() / "assets/Resources/UIPathInfo.json"); }
};

TEST(TempScript, WritesSourceTemplateHookAndOneRegistryEntry) {
  Scratch s(R"({"UIGameFail2": {"Path": "Assets/UIPrefab/UIGameFail2.prefab", "LoadType": 1}})");
  // The registry already contains the text "UIGameFail" inside "UIGameFail2", so a plain text
  // search would wrongly refuse the new name.
  ASSERT_TRUE(s.Run("UIGameFail"));  // a prefix of a registered name is not registered
  std::string registry = s.Registry();
  EXPECT_EQ(registry.substr(0, 3), "\xEF\xBB\xBF");
  auto doc = nlohmann::ordered_json::parse(registry.substr(3));
  ASSERT_EQ(doc.size(), 2u);
  // The new entry goes last, after a comma that joins it to the existing one, and the final brace
  // closes the registry.
  const std::string tail = R"(,"UIGameFail":{"Path":"Assets/UIPrefab/UIGameFail.prefab","LoadType":1}})";
  EXPECT_EQ(registry.substr(registry.size() - tail.size()), tail);

  auto prefab = nlohmann::json::parse(ReadAll(s.dir.path() / "assets/Assets/UIPrefab/UIGameFail.prefab"));
  EXPECT_EQ(prefab["name"], "UIGameFail");
  EXPECT_EQ(prefab["rect"]["anchorMax"], nlohmann::json({1, 1}));
  // The panel's own component is the last one on the prefab, and its type is the panel name.
  EXPECT_EQ(prefab["components"].back()["type"], "UIGameFail");
  EXPECT_EQ(prefab["components"][1]["color"], "#00000000");

  std::string hook = ReadAll(s.dir.path() / "src/PluginTool/Scripts/AutoSetPrefab.h");
  EXPECT_NE(hook.find("\"Assets/UIPrefab/UIGameFail.prefab\""), std::string::npos);
  auto lists = nlohmann::json::parse(ReadAll(s.dir.path() / "tools/templates/panels/scaffold.json"));
  EXPECT_EQ(lists["UIGameFail"], "Assets/UIPrefab/UIGameFail.prefab");
  EXPECT_EQ(s.lines.back(), "添加UI预制体路径完成");
}

TEST(TempScript, HeaderCarriesNameYearAndPaddedTime) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 2027 is stored as 127 and January as 0.
  // Single-digit month, day, hour, minute and second all test the padding.
  tm.tm_year = 2027 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 5;
  tm.tm_hour = 7;
  tm.tm_min = 3;
  tm.tm_sec = 9;
  // A negative value lets mktime decide whether daylight saving applies, so the hour stays 7 in
  // the local zone.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);  // a local time, as the header shows it
  std::string text = TempScript::Fill(TempScript::UIClassHeader, "UIThing", t);
  EXPECT_NE(text.find("// File: UIThing.h"), std::string::npos);
  EXPECT_NE(text.find("// Created: 2027/01/05 07:03:09"), std::string::npos);
  EXPECT_NE(text.find("Copyright (c) 2027 "), std::string::npos);
  EXPECT_NE(text.find("class UIThing : public UIEffectPanel"), std::string::npos);
  EXPECT_EQ(text.find('#'), text.find("#pragma"));  // no placeholder left
}

TEST(TempScript, ASecondRunAndBadInputChangeNothing) {
  Scratch s("{}");
  ASSERT_TRUE(s.Run("UINew"));
  // With no earlier entry there is no leading comma.
  EXPECT_EQ(s.Registry(), "\xEF\xBB\xBF" R"({"UINew":{"Path":"Assets/UIPrefab/UINew.prefab","LoadType":1}})");
  std::string before = s.Registry();
  std::string source = ReadAll(s.dir.path() / "src/Script/UIScript/UINew.cpp");
  // The later time matters: if the source were written again, its creation stamp would differ and
  // the comparison below would fail.
  EXPECT_FALSE(s.Run("UINew", 1800000000));
  EXPECT_EQ(s.lines, std::vector<std::string>{"创建脚本已存在 请重新命名"});
  EXPECT_EQ(s.Registry(), before);
  EXPECT_EQ(ReadAll(s.dir.path() / "src/Script/UIScript/UINew.cpp"), source);

  // Refused names: empty, starting with a digit, containing a path, containing a space.
  for (const char* bad : {"", "1Panel", "UI/../x", "UI Name"}) {
    EXPECT_FALSE(s.Run(bad)) << bad;
    EXPECT_FALSE(fs::exists(s.dir.path() / "src/Script/UIScript" / (std::string(bad) + ".cpp"))) << bad;
  }
}

// The source is written before the registry is touched. Without a registry the run reports
// failure, yet UIOne.cpp remains, and a repeat under that name would be refused as already
// existing.
TEST(TempScript, RegistryMissingOrBroken) {
  Scratch missing("");
  EXPECT_FALSE(missing.Run("UIOne"));
  EXPECT_EQ(missing.lines.back(), "添加UI预制体路径找不到");
  EXPECT_TRUE(fs::exists(missing.dir.path() / "src/Script/UIScript/UIOne.cpp"));

  Scratch broken("{\"UIA\": ");
  EXPECT_FALSE(broken.Run("UIOne"));
  EXPECT_EQ(broken.Registry(), "{\"UIA\": ");  // left as it was
}

// The probe panel was scaffolded at build time into the scratch layout and compiled in here.
class ScaffoldedPanel : public paneltest::PanelEnv {};

TEST_F(ScaffoldedPanel, RegistersAndOpens) {
  // Checked before any setup: linking the generated source into the test is enough to register the
  // component.
  EXPECT_TRUE(engine::ComponentRegistry::Get().Has("UIScaffoldProbe"));
  const fs::path scratch = BRELM_SCAFFOLD_SCRATCH;
  // The registry replaces a copy that may already be in the fixture's assets. The prefab below is
  // copied without that option, so copy_file would throw if one were there.
  fs::copy_file(scratch / "assets/Resources/UIPathInfo.json", assets_.path() / "Resources/UIPathInfo.json",
                fs::copy_options::overwrite_existing);
  fs::copy_file(scratch / "assets/Assets/UIPrefab/UIScaffoldProbe.prefab",
                assets_.path() / "Assets/UIPrefab/UIScaffoldProbe.prefab");
  // Both files must be in place before the manager starts and the panel is opened.
  ASSERT_TRUE(InitManager());
  UIScaffoldProbe* panel = Open<UIScaffoldProbe>();
  // ASSERT, as the checks below dereference the pointer.
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
  EXPECT_EQ(panel->gameObject()->name(), "UIScaffoldProbe");
}

}  // namespace
}  // namespace brelm::scaffold
