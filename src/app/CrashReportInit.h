#pragma once
// Starts crash reporting: asks the crash-reporting SDK to check its dependencies and, when they
// are available, makes it report uncaught exceptions as fatal. The SDK here is the desktop
// stand-in: its check answers on its own thread with the status of the setting
// "crash.dependency_status" (default "Available"), and a report is a log line.
//
// Template type "CrashReportInit".
#include <atomic>
#include <string>

#include "engine/core/core.h"

namespace brelm {

class CrashReportInit : public engine::Component {
 public:
  static constexpr const char* kName = "CrashReportInit";

  std::string TypeName() const override { return kName; }

  // True once the check succeeded and uncaught exceptions are reported as fatal.
  static bool ReportsUncaughtExceptionsAsFatal() { return fatal_.load(); }
  // The check's completion: what the SDK's thread runs with the status it found.
  static void OnDependencyStatus(const std::string& status);

 protected:
  void Start() override;

 private:
  static inline std::atomic<bool> fatal_{false};
};

}  // namespace brelm
