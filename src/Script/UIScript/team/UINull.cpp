/*
 * Adds to the base panel's enter and exit a log line each, and switches the object off on exit.
 */
#include "src/Script/UIScript/team/UINull.h"

#include "src/app/DebugUtil.h"

namespace brelm {

void UINull::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  DebugUtil::Log("打开空界面");
}

void UINull::OnExit(const Params& param) {
  UIEffectPanel::OnExit(param);
  gameObject()->SetActive(false);
  DebugUtil::Log("关闭空界面");
}

}  // namespace brelm
