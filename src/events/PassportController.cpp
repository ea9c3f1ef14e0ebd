#include "src/events/PassportController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/PassService.h"

namespace brelm {

namespace {

bool Has(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

void PassportController::GetData(std::function<void()> call) {
  if (FreePassCnfs) {
    if (call) call();
    return;
  }
  auto& res = ResManager::Instance();
  res.LoadJson<std::vector<PassportCnf>>(
      kFreePath,
      [this, call = std::move(call)](const std::vector<PassportCnf>& free) {
        ResManager::Instance().LoadJson<std::vector<PassportCnf>>(
            kPayPath,
            [this, free, call](const std::vector<PassportCnf>& pay) {
              ResManager::Instance().LoadJson<std::vector<PassKeyCnf>>(
                  kKeyPath,
                  [this, free, pay, call](const std::vector<PassKeyCnf>& keys) {
                    // The free table last: it is the "loaded" mark the others hang on.
                    PayPassCnfs = pay;
                    PassKeyCnfs = keys;
                    FreePassCnfs = free;
                    if (call) call();
                  },
                  ResLoadType::ADDRESS_ABLES);
            },
            ResLoadType::ADDRESS_ABLES);
      },
      ResLoadType::ADDRESS_ABLES);
}

void PassportController::Start(const std::vector<std::any>& param) {
  bool activate = !param.empty() && param[0].type() == typeid(int) && std::any_cast<int>(param[0]) == 1;
  UIMananger::Instance().ShowByName("UIPassport", [this, activate](UIPanel*) {
    UIMananger::Instance().HideByName(UIMananger::kMainControl);
    if (activate) OnClickActiveUI();
  });
}

void PassportController::OnClickActiveUI() {
  if (!PassService::Instance().IsActive()) UIMananger::Instance().ShowByName("UIPassActive");
}

void PassportController::AddTaskNum() {
  GetData([this] {
    auto& pass = PassService::Instance();
    const auto& keys = *PassKeyCnfs;
    int32_t row = pass.TaskNum() - 1;
    if (keys.empty() || row < 0) {
      DebugUtil::LogError("通行证钥匙表为空或层数无效:" + std::to_string(pass.TaskNum()));
      return;
    }
    // A record from a longer table keeps filling the last row we have.
    row = std::min<int32_t>(row, static_cast<int32_t>(keys.size()) - 1);
    int32_t k = pass.TaskOnceNum() + 1;
    if (k < keys[row].Key) {
      pass.SetTaskOnceNum(k);
    } else {
      pass.SetTaskOnceNum(0);
      if (pass.TaskNum() + 1 < static_cast<int32_t>(keys.size())) pass.SetTaskNum(pass.TaskNum() + 1);
    }
    pass.SynCacheData();
  });
}

bool PassportController::HasUnclaimed() const {
  if (!FreePassCnfs) return false;
  auto& pass = PassService::Instance();
  const auto& free = pass.GetIndexFree();
  const auto& pay = pass.GetIndexPay();
  size_t payRows = PayPassCnfs ? PayPassCnfs->size() : 0;
  for (size_t i = 0; i < FreePassCnfs->size(); ++i) {
    auto tier = static_cast<int32_t>(i);
    if (tier >= pass.TaskNum()) break;
    if (!Has(free, tier)) return true;
    if (pass.IsActive() && i < payRows && !Has(pay, tier)) return true;
  }
  return false;
}

void PassportController::JudgeRedDot(std::function<void(bool)> call) {
  if (GameUserService::Instance().Lv() < UnlockUtil::UnlockPass) {
    if (call) call(false);
    return;
  }
  GetData([this, call = std::move(call)] {
    if (call) call(HasUnclaimed());
  });
}

void PassportController::InitTime() {
  auto& pass = PassService::Instance();
  if (pass.NowTime() != -1) return;
  pass.SetNowTime(TimeUtil::NowTime);
  pass.SynCacheData();
}

void PassportController::ActiveIntervalTime() {
  auto& pass = PassService::Instance();
  pass.SetIntervalTime(TimeUtil::NowTime);
  pass.SynCacheData();
}

void PassportController::ActiveNowTime() { PassService::Instance().ResetData(); }

}  // namespace brelm
