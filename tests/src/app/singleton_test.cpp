/*
 * Checks that a type derived from Singleton is built on the first Instance call and shared
 * afterwards, and that BaseController also runs Init once, on the finished object. The helper
 * types count constructions and Init runs in static members. The exact counts therefore hold only
 * while nothing else in the process touches these types before their test.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "src/app/BaseController.h"
#include "src/app/Singleton.h"

namespace brelm {
namespace {

struct Counted : Singleton<Counted> {
  Counted() { ++made; }
  int value = 41;
  static inline int made = 0;
};

TEST(Singleton, MadeOnceOnFirstUse) {
  EXPECT_EQ(Counted::made, 0);
  Counted& a = Counted::Instance();
  EXPECT_EQ(Counted::made, 1);
  a.value = 42;
  Counted& b = Counted::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.value, 42);
  EXPECT_EQ(Counted::made, 1);
}

class LevelLikeController : public BaseController<LevelLikeController> {
 public:
  LevelLikeController() { ++constructed; }
  void Start(const std::vector<std::any>& param) override {
    // The any_cast needs exactly an int: another type in the first slot, even a long, throws
    // std::bad_any_cast.
    started_with = param.empty() ? -1 : std::any_cast<int>(param[0]);
  }

  static inline int constructed = 0;
  static inline int inits = 0;
  std::string seen_in_init;
  LevelLikeController* instance_in_init = nullptr;
  std::string name = "derived field";  // set before Init runs
  int started_with = 0;

 protected:
  void Init() override {
    ++inits;
    // Copies a derived field while Init runs. Were Init called from the base constructor, this
    // override would not be reached and name would not exist yet.
    seen_in_init = name;
    instance_in_init = &Instance();
  }
};

TEST(BaseController, InitRunsOnceWithTheMostDerivedOverrideOnTheCompleteObject) {
  LevelLikeController& c = LevelLikeController::Instance();
  EXPECT_EQ(LevelLikeController::constructed, 1);
  EXPECT_EQ(LevelLikeController::inits, 1);
  EXPECT_EQ(c.seen_in_init, "derived field");
  EXPECT_EQ(c.instance_in_init, &c);  // Instance from inside Init is the same object
  LevelLikeController::Instance();
  EXPECT_EQ(LevelLikeController::constructed, 1);
  EXPECT_EQ(LevelLikeController::inits, 1);

  c.Start({});
  EXPECT_EQ(c.started_with, -1);
  c.Start({std::any(7)});
  EXPECT_EQ(c.started_with, 7);
}

class PlainController : public BaseController<PlainController> {};

TEST(BaseController, BaseStartDoesNothingAndNeedsNoOverrides) {
  PlainController& p = PlainController::Instance();
  p.Start({});  // empty in the base: nothing to observe but that it runs
  EXPECT_EQ(&p, &PlainController::Instance());
}

}  // namespace
}  // namespace brelm
