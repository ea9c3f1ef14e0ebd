/*
 * Answers requests for a tutorial step's text and runs the callback that ends the shown step. A
 * request takes the stored step, waits briefly for the wait overlay and then loads the table;
 * requests that arrive during the load queue in waiting_, and Loaded releases them on success and
 * failure alike. A found row fills TempGuide and GuideStr before the caller's callback runs, so
 * the caller reads the text from there. Ending a step is a separate path: ShowStep installs
 * GuideCall, and ExecuteGuideCall hides the blocker and runs it.
 */
#include "src/level/flow/GuideController.h"

#include "engine/platform/settings.h"
#include "engine/loop/loop.h"
#include "src/Script/Config/model/ConfigTables.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/ui/LangController.h"
#include "src/ui/UIWait.h"

namespace brelm {

void GuideController::GetGuideInfo(std::function<void()> call, std::function<void()> skip) {
  NowGuideID = ActivityService::Instance().GuideID();
  // The answer must not hang on the wait overlay: the panel manager refuses a second opening
  // while one is under way, and then its completion never runs. Whichever comes first, the
  // overlay's completion or a short fallback, asks for the text; a wait that shows after the
  // answer closes at once.
  auto answered = std::make_shared<bool>(false);
  // The overlay's completion and the timer each hold their own copy of this lambda, so the flag
  // sits behind a shared pointer; a plain captured bool would let both copies ask.
  auto ask = [this, answered, call = std::move(call), skip = std::move(skip)] {
    if (*answered) return;
    *answered = true;
    GetGuideIDInfo(NowGuideID, call, skip);
  };
  UIMananger::Instance().Show<UIWait>(false, [answered, ask](UIWait*) {
    if (*answered)
      UIMananger::Instance().Hide<UIWait>();
    else
      ask();
  });
  // With the fallback at 0.5 s, an overlay that shows at 0.2 s asks then and the timer finds the
  // flag set; one that shows at 0.8 s finds the timer has already asked and is hidden.
  engine::Invoke(kWaitFallback, ask);
}

void GuideController::GetGuideIDInfo(int guideid, std::function<void()> call,
                                     std::function<void()> skip) {
  GetData([this, guideid, call = std::move(call), skip = std::move(skip)] {
    // Hidden before the checks, so each exit below leaves no wait overlay behind.
    UIMananger::Instance().Hide<UIWait>();
    if (TableBroken) {
      DebugUtil::LogWarning("GetGuideIDInfo: no tutorial texts, step skipped:" +
                            std::to_string(guideid));
      // Once -1 is stored, further failing requests skip this write and go straight to the skip
      // callback.
      if (ActivityService::Instance().GuideID() >= 0) {
        ActivityService::Instance().SetGuideID(-1);
        ActivityService::Instance().SynCacheData();
      }
      if (skip) skip();
      return;
    }
    // A negative step, or one without a row, ends with a warning; neither callback runs then.
    if (guideid < 0) {
      DebugUtil::LogWarning("GetGuideIDInfo guideid:" + std::to_string(guideid));
      return;
    }
    const Row* row = Find(NowGuideID);
    if (!row) {
      TempGuide.reset();
      DebugUtil::LogWarning("GetGuideIDInfo TempGuide is null:" + std::to_string(guideid));
      return;
    }
    TempGuide = *row;
    GuideStr = LangController::Convert(row->Talk.value_or(""));
    DebugUtil::LogWarning("GetGuideIDInfo guideid NowGuideID:" + std::to_string(NowGuideID));
    UIMananger::Instance().Show<UINull>();
    if (call) call();
  });
}

void GuideController::GetData(std::function<void()> call) {
  // A failed load counts as an answer too, so the table is not requested again until Reset.
  if (GuideCnf || TableBroken) {
    if (call) call();
    return;
  }
  // A null callback is not queued, but it still starts the load.
  if (call) waiting_.push_back(std::move(call));
  if (loading_) return;
  loading_ = true;
  ResManager::Instance().LoadJson<std::vector<Row>>(
      ConfigTables::Guide,
      [this](const std::vector<Row>& rows) {
        GuideCnf = rows;
        Loaded();
      },
      ResLoadType::ADDRESS_ABLES,
      [this] {
        DebugUtil::LogError(std::string(ConfigTables::Guide) +
                            " could not be read: the tutorials are skipped");
        // Set before Loaded, because the released callbacks read this flag to choose between text
        // and skip.
        TableBroken = true;
        Loaded();
      });
}

void BindGuideFields(const engine::Json& fields, engine::TemplateContext& ctx,
                     std::initializer_list<engine::Handle<engine::GameObject>*> overlays) {
  int n = 0;
  for (engine::Handle<engine::GameObject>* o : overlays)
    ctx.BindRef(engine::TemplateContext::Field(fields, "Guide" + std::to_string(++n)), *o);
}

void GuideController::Loaded() {
  loading_ = false;
  std::vector<std::function<void()>> calls;
  // The queue is emptied before the callbacks run, so one that calls GetData again cannot change
  // the list being walked.
  calls.swap(waiting_);
  for (auto& c : calls) c();
}

// The pointer leads into GuideCnf and dies with the table; with duplicate steps the first row
// wins.
const GuideController::Row* GuideController::Find(int step) const {
  if (!GuideCnf) return nullptr;
  for (const Row& r : *GuideCnf)
    if (r.CurentStep == step) return &r;
  return nullptr;
}

void GuideController::EndGuide() {
  DebugUtil::LogWarning("EndGuide=========");
  ExecuteGuideCall();
}

void GuideController::EndGuideID(int id) {
  (void)id;
  ExecuteGuideCall();
}

void GuideController::ExecuteGuideCall() {
  UIMananger::Instance().Hide<UINull>();
  // A copy: the end operation may install the next owner's callback.
  if (std::function<void()> call = GuideCall) call();
}

bool GuideController::IsKnownStep(int step) {
  static constexpr int kSteps[] = {-1,  0,   10,  20,  30,  40,  50,  60,  70,  80,  90,
                                   100, 110, 120, 121, 130, 140, 150, 160, 170, 180, 190};
  for (int s : kSteps)
    if (s == step) return true;
  return false;
}

bool GuideController::Enabled() { return engine::Settings::Get().GetBool("guide.enabled", true); }

void GuideController::ShowStep(engine::GameObject* overlay, std::function<void()> end,
                               std::string_view owner) {
  // Installed before the overlay check, since the error path ends the step through this same
  // callback.
  GuideCall = std::move(end);
  if (!overlay) {
    DebugUtil::LogError(std::string(owner) + ": no overlay for tutorial step " +
                        std::to_string(ActivityService::Instance().GuideID()) + "; step ended");
    ExecuteGuideCall();
    return;
  }
  overlay->SetActive(true);
}

void GuideController::Reset() {
  GuideCnf.reset();
  TempGuide.reset();
  NowGuideID = -1;
  GuideStr.clear();
  GuideCall = {};
  TableBroken = false;
  loading_ = false;
  // Requests still queued are dropped without running either of their callbacks.
  waiting_.clear();
}

}  // namespace brelm
