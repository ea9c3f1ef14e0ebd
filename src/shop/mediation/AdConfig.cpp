/*
 * Builds the Java configuration objects of the mediation SDK and fills them from C++. Each
 * constructor makes its Java object, and every setter then goes through the private Set, which
 * wraps one typed value in an argument list and calls the Java method of the given name on that
 * object. The values are not kept on the C++ side, so the setters must run before Config is handed
 * to a network's "Init".
 */
#include "src/shop/mediation/AdConfig.h"

#include "src/app/DebugUtil.h"

namespace brelm::mediation {

using engine::JavaBridge;

AdConfig::AdConfig() {
  DebugUtil::Log("初始化AdConfig");
  Config = JavaBridge::New(kJavaClass);
  DebugUtil::Log("初始化AdConfig 完成");
}

// Method names are plain strings, so the compiler cannot catch a misspelt one; they must match the
// Java class exactly, even where they differ from the C++ name, as "addBid" does.
void AdConfig::Set(const char* method, engine::JavaValue value) { JavaBridge::Call(Config, method, {std::move(value)}); }
void AdConfig::SetEnv(Env env) { Set("setEnv", static_cast<int>(env)); }
void AdConfig::SetToken(const std::string& token) { Set("setToken", token); }
void AdConfig::InitBanner(bool on) { Set("setInitBanner", on); }
void AdConfig::InitInters(bool on) { Set("setInitInters", on); }
void AdConfig::InitNative(bool on) { Set("setInitNative", on); }
void AdConfig::InitRewarded(bool on) { Set("setInitRewarded", on); }
void AdConfig::SetManualVideo(bool on) { Set("setManualVideo", on); }
void AdConfig::AddBannerId(const std::string& id) { Set("addBid", id); }
// The enum's number is what crosses to Java: BOTTOM_CENTER goes out as 7, so reordering BannerPos
// would change the positions sent.
void AdConfig::SetBannerPos(BannerPos pos) { Set("setBannerPos", static_cast<int>(pos)); }
void AdConfig::SetInitBannerShow(bool on) { Set("setBannerShow", on); }
void AdConfig::SetBannerHegith(int height) { Set("setBannerHeight", height); }
void AdConfig::SetBannerWidth(int width) { Set("setBannerWidth", width); }
void AdConfig::AddIntersId(const std::string& id) { Set("addIntersId", id); }
void AdConfig::AddNativeId(const std::string& id) { Set("addNativeId", id); }
void AdConfig::AddRewardedId(const std::string& id) { Set("addRewardedId", id); }

AdmobConfig::AdmobConfig() {
  DebugUtil::Log("初始化AdmobConfig");
  Config = JavaBridge::New(kJavaClass);
  DebugUtil::Log("初始化AdmobConfig 完成");
}

void AdmobConfig::Set(const char* method, engine::JavaValue value) { JavaBridge::Call(Config, method, {std::move(value)}); }
void AdmobConfig::SetEnv(Env env) { Set("setEnv", static_cast<int>(env)); }
void AdmobConfig::InitBanner(bool on) { Set("setInitBanner", on); }
void AdmobConfig::InitInters(bool on) { Set("setInitInters", on); }
void AdmobConfig::InitNative(bool on) { Set("setInitNative", on); }
void AdmobConfig::InitRewarded(bool on) { Set("setInitRewarded", on); }
void AdmobConfig::AddBannerId(const std::string& id) { Set("addBid", id); }
void AdmobConfig::AddIntersId(const std::string& id) { Set("addIntersId", id); }
void AdmobConfig::AddNativeId(const std::string& id) { Set("addNativeId", id); }
void AdmobConfig::AddRewardedId(const std::string& id) { Set("addRewardedId", id); }

}  // namespace brelm::mediation
