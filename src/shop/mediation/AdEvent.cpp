/*
 * Turns the SDK's named text messages into typed callbacks. Initialize puts one receiver on a kept
 * game object, and SendMessage compares the name with a fixed chain of entries: plain ones ignore
 * the text, while codes, flags and the impression record are parsed first and refused when
 * unreadable. Most callbacks are static, so they can be set before the receiver exists and outlast
 * it.
 */
#include "src/shop/mediation/AdEvent.h"

#include <cctype>
#include <charconv>

#include "engine/json/json.h"
#include "src/app/DebugUtil.h"

namespace brelm::mediation {

namespace {

const char* kArrow = "==================>>>>>";

void Run(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

void AdEvent::Initialize() {
  // A later call stops here, so each network's Init may call this without doubling the receiver.
  if (_adEvent) return;
  engine::GameObject* obj = engine::GameObject::Create(kName);
  engine::DontDestroyOnLoad(obj);
  _adEvent = obj->AddComponent<AdEvent>();
}

void AdEvent::ResetForTests() {
  _adEvent = nullptr;
  AAdInitOk = {};
  AAdImpression = {};
  AIntersReady = AIntersOpen = AIntersClose = AIntersShowSuc = AIntersClick = AIntersImpression = {};
  AIntersLoadError = AIntersShowError = {};
  ActionVideoReady = ActionVideoOpen = ActionVideoClose = ActionVideoStarted = ActionVideoEnd = {};
  ActionSendVideoReward = {};
  ActionVideoLoadError = ActionSendVideoError = {};
  ActionVideoChangedState = {};
}

void AdEvent::OnDestroy() {
  // Only the current receiver clears the pointer: an older one destroyed after a reset must not
  // wipe out its successor. Once cleared, Initialize can make a new receiver.
  if (_adEvent == this) _adEvent = nullptr;
}

bool AdEvent::ParseCode(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars takes no leading space or plus sign, and the end check refuses trailing text: "-3"
  // gives -3, "12a" stops at the a and fails, and a number too large for int fails on ec. out may
  // be written even on failure (12 for "12a"), so use it only after true.
  auto [end, ec] = std::from_chars(b, e, out);
  return !text.empty() && ec == std::errc() && end == e;
}

bool AdEvent::ParseFlag(const std::string& text, bool& out) {
  std::string lower;
  // unsigned char keeps bytes above 127 from reaching tolower as negative values, which would be
  // undefined behaviour.
  for (unsigned char ch : text) lower += static_cast<char>(std::tolower(ch));
  // The comma assigns out, then returns true for "the text was read"; "FALSE" thus sets out to
  // false and still returns true.
  if (lower == "true") return out = true, true;
  if (lower == "false") return out = false, true;
  return false;
}

bool AdEvent::SendMessage(std::string_view method, const std::string& text) {
  auto plain = [&](const char* log, const std::function<void()>& call) {
    DebugUtil::Log(std::string(log) + kArrow);
    Run(call);
    return true;
  };
  // The raw text is logged before parsing, so a refused code can still be seen. The result tells
  // whether the message was read, not whether a callback ran.
  auto code = [&](const char* log, const std::function<void(int)>& call) {
    DebugUtil::Log(std::string(log) + kArrow + text);
    int n = 0;
    if (!ParseCode(text, n)) {
      DebugUtil::LogWarning(std::string("AdEvent.") + std::string(method) + ": the code \"" + text +
                            "\" is not a whole number; ignored");
      return false;
    }
    if (call) call(n);
    return true;
  };

  if (method == "AdInitOk") return plain("广告初始化好", AAdInitOk);
  if (method == "AdImpression") {
    DebugUtil::Log("广告收益回传数据：" + text);
    std::optional<AdImpression> record = engine::json::FromJson<AdImpression>(text);
    if (!record) {
      DebugUtil::LogWarning("AdEvent.AdImpression: the record cannot be read; dropped");
      return false;
    }
    if (AAdImpression) AAdImpression(*record);
    return true;
  }
  if (method == "IntersReady") return plain("插屏广告准备好", AIntersReady);
  if (method == "IntersLoadError") return code("插屏广告错误", AIntersLoadError);
  if (method == "IntersOpen") return plain("插屏广告打开", AIntersOpen);
  if (method == "IntersClose") return plain("插屏广告关闭", AIntersClose);
  if (method == "IntersShowSuc") return plain("插屏广告显示成功", AIntersShowSuc);
  if (method == "IntersShowError") return code("插屏广告显示错误", AIntersShowError);
  if (method == "IntersClick") return plain("插屏广告点击", AIntersClick);
  if (method == "IntersImpression") return plain("插屏广告记录次数", AIntersImpression);
  if (method == "VideoReady") return plain("视频广告准备好", ActionVideoReady);
  if (method == "VideoLoadError") return code("视频广告加载失败", ActionVideoLoadError);
  if (method == "VideoOpen") return plain("打开视频广告", ActionVideoOpen);
  if (method == "VideoClose") return plain("关闭视频广告", ActionVideoClose);
  if (method == "VideoChangedState") {
    DebugUtil::Log(std::string("视频广告状态变化") + kArrow);
    bool on = false;
    if (!ParseFlag(text, on)) {
      DebugUtil::LogWarning("AdEvent.VideoChangedState: \"" + text + "\" is not true or false; ignored");
      return false;
    }
    if (ActionVideoChangedState) ActionVideoChangedState(on);
    return true;
  }
  if (method == "VideoStarted") return plain("视频广告开始播放", ActionVideoStarted);
  if (method == "VideoEnd") return plain("视频广告播放结束", ActionVideoEnd);
  if (method == "VideoRewarded") return plain("视频广告发奖励", ActionSendVideoReward);
  if (method == "VideoError") return code("视频广告错误", ActionSendVideoError);
  // The click and impression callbacks of videos belong to the receiver object, not the class:
  // they can be set only once it exists, and they go away with it.
  if (method == "VideoClick") return plain("视频广告点击", ActionVideoClick);
  if (method == "VideoImpression") return plain("视频广告记录次数", ActionVideoImpression);
  DebugUtil::LogWarning("AdEvent: no entry point \"" + std::string(method) + "\"; ignored");
  return false;
}

}  // namespace brelm::mediation
