/*
 * Counts the tiles a level layout places against the tiles its targets call for, and logs whether
 * the two agree. LevelTest asks for the tile catalogue when it starts, and its buttons do nothing
 * until that has arrived. A button reads its number range from the input fields, CheckLevel loads
 * the layout and then the target file of each level, and Test compares them through Count. The
 * other components work on their own: one samples its object's position in a polling loop, one
 * logs label texts, and one starts a level.
 */
#include "src/PluginTool/Scripts/LevelTest.h"

#include <cmath>
#include <memory>

#include "engine/platform/log.h"
#include "src/PluginTool/Scripts/UITestModel.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ToolUtil.h"
#include "src/level/Config.h"
#include "src/level/LevelController.h"
#include "src/level/LevelInfoCnf.h"

namespace brelm {

BRELM_REGISTER_COMPONENT(LevelTest);
BRELM_REGISTER_COMPONENT(DebugPos);
BRELM_REGISTER_COMPONENT(TestTextProbe);
BRELM_REGISTER_COMPONENT(Test);

// ---- level checker ----

LevelTest::Counts LevelTest::Count(const LevelCnf& layout, const std::vector<TargetCnf>& levelTargets,
                                   const std::vector<TargetCnf>& collectTargets, const LevelTypeCnf& catalogue) {
  // For example, two cells naming a type whose ItemNum is 3 place 6 tiles. A level target with num
  // 2 needs 3 x 2 = 6, so the level matches; a further collect target with num 4 raises the need
  // to 10 and it no longer does.
  Counts c;
  for (const LevelLayer& layer : layout.layers) {
    // A layer can come without cell data; it adds nothing and must not be dereferenced.
    if (!layer.data) continue;
    for (int32_t v : *layer.data) {
      // Cell values are one above the catalogue index: 1 looks up entry 0, and anything below 1
      // names no tile.
      if (v < 1) continue;
      if (const LvItemType* type = catalogue.get(v - 1)) c.placed += type->ItemNum.value;
    }
  }
  // The cast makes the product 64-bit: a num of 800000000 gives 2400000000, which a 32-bit int
  // cannot hold.
  for (const TargetCnf& t : levelTargets) c.needed += 3 * static_cast<int64_t>(t.num);
  for (const TargetCnf& t : collectTargets) c.needed += t.num;
  return c;
}

LevelTest::Counts LevelTest::Test(const LevelCnf& layout, const std::vector<TargetCnf>& levelTargets,
                                  const std::vector<TargetCnf>& collectTargets, int level, int grade) const {
  // Without a catalogue both counts stay 0 and compare as equal, which is why the button handlers
  // check levelType before they start a run.
  Counts c = levelType ? Count(layout, levelTargets, collectTargets, *levelType) : Counts{};
  const std::string placed = std::to_string(c.placed), needed = std::to_string(c.needed);
  if (c.Match()) {
    engine::Log::Info("渲染数量和实际位置数量匹配！！！MaxCount:" + placed + ",infoCount:" + needed +
                      ",LV:" + std::to_string(level) + ",grade:" + std::to_string(grade));
  } else {
    engine::Log::Error("渲染数量和实际位置数量不匹配请修改！！！MaxCount:" + placed + ",infoCount:" + needed +
                       ",==grade:" + std::to_string(grade) + "==,LV:" + std::to_string(level));
  }
  return c;
}

void LevelTest::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "D_Start"), D_Start);
  ctx.BindRef(TemplateContext::Field(fields, "D_end"), D_end);
  ctx.BindRef(TemplateContext::Field(fields, "R_G_Start"), R_G_Start);
  ctx.BindRef(TemplateContext::Field(fields, "R_G_End"), R_G_End);
  ctx.BindRef(TemplateContext::Field(fields, "R_LV_Start"), R_LV_Start);
  ctx.BindRef(TemplateContext::Field(fields, "R_LV_End"), R_LV_End);
}

void LevelTest::Start() {
  // The catalogue may arrive after this component is gone, so the callback holds a handle and
  // tests it instead of capturing this.
  engine::Handle<LevelTest> self(this);
  Config::Instance().LevelType([self](const std::shared_ptr<LevelTypeCnf>& cnf) {
    if (self) self->levelType = cnf;
  });
}

namespace {

// A missing field counts the same as one without a number; the handle is tested first, so text()
// is not called on an empty one.
bool FieldNumber(const engine::Handle<engine::InputField>& field, int32_t& out) {
  return field && UITestModel::ParseNumber(field->text(), out);
}

}  // namespace

void LevelTest::CheckLevel(const std::string& layoutPath, const std::string& infoPath, int level, int grade) {
  engine::Handle<LevelTest> self(this);
  ResManager::Instance().LoadJson<LevelCnf>(
      layoutPath,
      [self, infoPath, level, grade](const LevelCnf& layout) {
        // The layout is only a reference passed to this callback, while the second load may answer
        // after it has returned. The shared copy keeps the layout alive until Test has both
        // halves.
        auto kept = std::make_shared<LevelCnf>(layout);
        ResManager::Instance().LoadJson<LevelInfoCnf>(
            infoPath,
            [self, kept, level, grade](const LevelInfoCnf& info) {
              if (self) self->Test(*kept, info.copyLevel(), info.copyFinish(), level, grade);
            },
            ResLoadType::ADDRESS_ABLES);
      },
      ResLoadType::ADDRESS_ABLES);
}

void LevelTest::OnClickDefault() {
  int32_t first = 0, last = 0;
  if (!levelType || !FieldNumber(D_Start, first) || !FieldNumber(D_end, last)) return;
  // Both ends are included: 3 and 5 check levels 3, 4 and 5, and a first number above the last
  // checks none. Grade 0 only fills the grade in the log line.
  for (int lv = first; lv <= last; ++lv) {
    CheckLevel(PathUtil::Instance().GetGeneralLvLayout(lv), PathUtil::Instance().GetGeneralLvConfig(lv), lv, 0);
  }
}

void LevelTest::OnClickRandom() {
  int32_t g0 = 0, g1 = 0, l0 = 0, l1 = 0;
  if (!levelType || !FieldNumber(R_G_Start, g0) || !FieldNumber(R_G_End, g1) || !FieldNumber(R_LV_Start, l0) ||
      !FieldNumber(R_LV_End, l1))
    return;
  // Each grade is paired with each level: grades 1 to 2 with levels 1 to 3 start six checks.
  for (int g = g0; g <= g1; ++g) {
    for (int lv = l0; lv <= l1; ++lv) {
      CheckLevel(PathUtil::Instance().GetRandomLvLayout(g, lv), PathUtil::Instance().GetRandomLvConfig(g, lv), lv, g);
    }
  }
}

// ---- position probe ----

void DebugPos::Sample() {
  // The handle is set in OnEnable; without a transform the last sampled values stay as they are.
  engine::RectTransform* rect = thisRect.Get();
  if (!rect) return;
  engine::Vec3 p = gameObject()->transform()->position();
  engine::Vec3 r = rect->position();
  Local = {p.x, p.y};
  World = {r.x, r.y};
  engine::Vec3 w2 = ToolUtil::Screen2World(r);
  World2 = {w2.x, w2.y};
  // The position taken as a vector (scaled and turned) and as a direction (turned only).
  engine::Vec3 s = rect->lossyScale();
  float turn = 0;
  // Adds the z rotations from this transform up to the root, in degrees: 30 under a parent turned
  // by 60 gives 90.
  for (engine::RectTransform* t = rect; t; t = t->parent()) turn += t->localRotationZ;
  const float a = turn * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
  // With r = (2, 1), a scale of 2 on both axes and a turn of 90 degrees, the scaled point (4, 2)
  // becomes (-2, 4) here, while World4 turns the unscaled point into (-1, 2).
  World3 = {(r.x * s.x) * ca - (r.y * s.y) * sa, (r.x * s.x) * sa + (r.y * s.y) * ca};
  World4 = {r.x * ca - r.y * sa, r.x * sa + r.y * ca};
}

void DebugPos::OnEnable() {
  thisRect = engine::Handle<engine::RectTransform>(gameObject()->transform());
  // A loop left from an earlier enable is stopped first, so that two of them do not sample side by
  // side.
  if (routine_) engine::StopCoroutine(routine_);
  routine_ = engine::StartCoroutine(this, Poll());
}

engine::Routine DebugPos::Poll() {
  // The loop has no end of its own; it samples before the first wait, so the fields are filled
  // without a half-second delay.
  for (;;) {
    Sample();
    co_await engine::WaitForSeconds{0.5f};
  }
}

// ---- label probe ----

void TestTextProbe::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "TestTMP1"), TestTMP1);
  ctx.BindRef(TemplateContext::Field(fields, "TestTMP2"), TestTMP2);
  ctx.BindRef(TemplateContext::Field(fields, "Item1"), Item1);
}

void TestTextProbe::OnEnable() {
  // The lines go out at error level whether the label is bound or not; an unbound label is
  // reported as Null.
  engine::Log::Error(TestTMP1 ? "TestTMP1:" + TestTMP1->text() : std::string("TestTMP1 Null"));
  engine::Log::Error(TestTMP2 ? "TestTMP2:" + TestTMP2->text() : std::string("TestTMP2 Null"));
  engine::Log::Error(Item1 ? "Item1:" + Item1->text() : std::string("Item1 Null"));
}

// ---- level starter ----

void Test::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) { ctx.Read(fields, "lelvel", lelvel); }

void Test::Start() { LevelController::Instance().Start({}); }

}  // namespace brelm
