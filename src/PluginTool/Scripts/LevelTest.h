#pragma once
// Developer scene components: the level file checker (placed tiles against the tiles the
// targets call for), a position probe, a label probe and a level starter. None of them stands
// in the game's own scenes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/level/LevelCnf.h"
#include "src/level/LevelTypeCnf.h"
#include "src/level/TargetCnf.h"

namespace brelm {

// Template fields: "D_Start", "D_end", "R_G_Start", "R_G_End", "R_LV_Start", "R_LV_End"
// (InputFields).
class LevelTest : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelTest";
  engine::Handle<engine::InputField> D_Start, D_end, R_G_Start, R_G_End, R_LV_Start, R_LV_End;
  // The tile catalogue; null until it has arrived, and both buttons wait for it.
  std::shared_ptr<LevelTypeCnf> levelType;

  struct Counts {
    int64_t placed = 0;  // tiles the layout places
    int64_t needed = 0;  // 3 x level-target triples + collect tiles
    bool Match() const { return placed == needed; }
  };
  // The counts of one level; cells naming no catalogue tile add nothing.
  static Counts Count(const LevelCnf& layout, const std::vector<TargetCnf>& levelTargets,
                      const std::vector<TargetCnf>& collectTargets, const LevelTypeCnf& catalogue);
  // Counts one level and logs the match (info) or mismatch (error) line.
  Counts Test(const LevelCnf& layout, const std::vector<TargetCnf>& levelTargets,
              const std::vector<TargetCnf>& collectTargets, int level, int grade) const;

  // Numbered levels D_Start..D_end; random levels R_LV_Start..R_LV_End of grades
  // R_G_Start..R_G_End. A field without a whole number stops the run before any load.
  void OnClickDefault();
  void OnClickRandom();

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void Start() override;

 private:
  void CheckLevel(const std::string& layoutPath, const std::string& infoPath, int level, int grade);
};

// Samples its object's position in several coordinate forms twice a second, for inspection.
class DebugPos : public engine::Component {
 public:
  static constexpr const char* kName = "DebugPos";
  engine::Handle<engine::RectTransform> thisRect;
  engine::Vec2 Local{}, World{}, World2{}, World3{}, World4{};
  std::string TypeName() const override { return kName; }
  void Sample();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Poll();
  engine::RoutineId routine_{};
};

// Logs the texts of three labels when it is enabled. Template fields: "TestTMP1", "TestTMP2",
// "Item1" (Texts).
class TestTextProbe : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "TestTextProbe";
  engine::Handle<engine::Text> TestTMP1, TestTMP2, Item1;
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void OnEnable() override;
};

// Starts the level the player's records select as soon as its scene starts.
class Test : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "Test";
  int lelvel = 0;  // not read
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void Start() override;
};

}  // namespace brelm
