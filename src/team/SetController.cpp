/*
 * Runs the privacy step and decides whether a sequence of switch taps opens the test mode.
 * InitOpenTest reads the code from the settings and arms counting when the four switches match its
 * start pattern, AddCountBtnNum counts while armed, and JudgeOpenTest compares the counts with the
 * wanted ones. IsTestCount links the three, so they must run in that order for each opening of the
 * panel. The sign-in hooks just run their callback.
 */
#include "src/team/SetController.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "src/data/service/SetService.h"
#include "src/shop/AdvertUtil.h"
#include "src/team/AccessCodes.h"
#include "src/team/NameController.h"

namespace brelm {

void SetController::OpenPrivacy(engine::GameObject* obj, const std::function<void()>& call) {
  (void)obj;
  // The settings record is loaded by now: the ad SDK learns the stored choice before it serves.
  AdvertUtil::Instance().SyncPrivacy();
  if (call) call();
}

// Fills InitBtnState and TestBtnNum from the two settings arrays. They are meaningful only after a
// true return: entries are stored as they are checked, so a bad third pair leaves the first two
// already replaced.
bool SetController::ReadCode() {
  if (!kAccessCodesAllowed) return false;
  const auto* start = engine::Settings::Get().Find(kStartSetting);
  const auto* taps = engine::Settings::Get().Find(kTapsSetting);
  // An absent setting or an empty start list means the code is off and stays silent; a list of
  // three, say, goes on to the warning below.
  if (!start || !taps || !start->is_array() || !taps->is_array() || start->empty()) return false;
  if (start->size() != kSwitches || taps->size() != kSwitches) {
    engine::Log::Warning("the settings tap code needs four switches and four counts; it is off");
    return false;
  }
  for (int i = 0; i < kSwitches; ++i) {
    const auto& s = (*start)[size_t(i)];
    const auto& t = (*taps)[size_t(i)];
    if (!s.is_boolean() || !t.is_number_integer()) {
      engine::Log::Warning("the settings tap code is malformed; it is off");
      return false;
    }
    InitBtnState[size_t(i)] = s.get<bool>();
    TestBtnNum[size_t(i)] = t.get<int>();
  }
  return true;
}

void SetController::InitOpenTest() {
  // Disarm first: an earlier opening may have left the flag set, and the early return below must
  // not keep it.
  IsTestCount = false;
  if (!ReadCode()) return;
  SetService& set = SetService::Instance();
  // The order music, sound, hint, notice is that of the settings arrays and of the index given to
  // AddCountBtnNum; all three must agree.
  const std::array<bool, kSwitches> now{set.Music(), set.Sound(), set.Hint(), set.Notice()};
  if (now == InitBtnState) {
    IsTestCount = true;
    CountBtnNum.fill(0);
  }
}

void SetController::AddCountBtnNum(int index) {
  if (!IsTestCount || index < 0 || index >= kSwitches) return;
  CountBtnNum[size_t(index)] += 1;
}

void SetController::JudgeOpenTest() {
  // Without this guard an unset code would pass, since the wanted and the counted taps both start
  // as four zeros.
  if (!IsTestCount) return;
  // The match is exact for each switch: with {2, 0, 1, 0} wanted, {3, 0, 1, 0} fails just as {1,
  // 0, 1, 0} does.
  if (CountBtnNum == TestBtnNum) {
    NameController::IsOpenTest = true;
    engine::Log::Info("测试验证成功");
  } else {
    engine::Log::Info("测试验证失败");
  }
}

void SetController::JudgeLogged(const std::function<void()>& call) {
  if (call) call();
}

void SetController::LoggedOut1(const std::function<void()>& call) {
  if (call) call();
}

}  // namespace brelm
