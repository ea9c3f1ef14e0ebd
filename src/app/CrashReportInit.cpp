#include "src/app/CrashReportInit.h"

#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm {

void CrashReportInit::Start() {
  std::string status = engine::Settings::Get().GetString("crash.dependency_status", "Available");
  // The SDK answers on its own completion thread; the answer touches only the log and the flag.
  std::thread([status] { OnDependencyStatus(status); }).detach();
}

void CrashReportInit::OnDependencyStatus(const std::string& status) {
  if (status != "Available") {
    engine::Log::Error("Could not resolve all crash reporting dependencies: " + status);
    return;
  }
  fatal_.store(true);
  engine::Log::Info("crash reporting: uncaught exceptions are reported as fatal");
}

}  // namespace brelm
