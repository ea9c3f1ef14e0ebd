#pragma once
// Configuration wrappers of the in-house mediation SDK: each holds the Java configuration object
// it made when constructed and passes every setter on by the Java method's name.
#include <string>

#include "engine/platform/java_bridge.h"

namespace brelm::mediation {

class AdConfig {
 public:
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.util.AdConfig";
  enum class Env { SANDBOX = 0, PRODUCTION = 1 };
  enum class BannerPos {
    TOP_LEFT = 0, TOP_CENTER = 1, TOP_RIGHT = 2, CENTER = 3, CENTER_LEFT = 4, CENTER_RIGHT = 5,
    BOTTOM_LEFT = 6, BOTTOM_CENTER = 7, BOTTOM_RIGHT = 8
  };

  engine::JavaObject Config;

  AdConfig();
  void SetEnv(Env env);
  // The token goes to the SDK only, never to the log.
  void SetToken(const std::string& token);
  void InitBanner(bool on);
  void InitInters(bool on);
  void InitNative(bool on);
  void InitRewarded(bool on);
  void SetManualVideo(bool on);
  void AddBannerId(const std::string& id);
  void SetBannerPos(BannerPos pos);
  void SetInitBannerShow(bool on);
  void SetBannerHegith(int height);
  void SetBannerWidth(int width);
  void AddIntersId(const std::string& id);
  void AddNativeId(const std::string& id);
  void AddRewardedId(const std::string& id);

 private:
  void Set(const char* method, engine::JavaValue value);
};

class AdmobConfig {
 public:
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.Admob.AdmobConfig";
  enum class Env { SANDBOX = 0, PRODUCTION = 1 };

  engine::JavaObject Config;

  AdmobConfig();
  void SetEnv(Env env);
  void InitBanner(bool on);
  void InitInters(bool on);
  void InitNative(bool on);
  void InitRewarded(bool on);
  void AddBannerId(const std::string& id);
  void AddIntersId(const std::string& id);
  void AddNativeId(const std::string& id);
  void AddRewardedId(const std::string& id);

 private:
  void Set(const char* method, engine::JavaValue value);
};

}  // namespace brelm::mediation
