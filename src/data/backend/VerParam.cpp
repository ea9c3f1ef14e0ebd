/*
 * Forwards channel and language to a bundle, testing the pointer on each access so that callers
 * need no platform check.
 */
#include "src/data/backend/VerParam.h"

#include "engine/platform/log.h"
#include "engine/platform/platform.h"

namespace brelm {

VerParam::VerParam() {
  // Decided once, at construction. Copies share the bundle, so a write through one shows in the
  // others.
  if (engine::App::IsEditor()) {
    engine::Log::Info("==ZOLT-TRACK==VerParam==new=");
  } else {
    bundle_ = std::make_shared<JavaBundle>();
  }
}

std::string VerParam::Channel() const {
  if (!bundle_) {
    engine::Log::Info("==ZOLT-TRACK==VerParam==Channel=");
    return "";
  }
  return bundle_->channel;
}

void VerParam::SetChannel(const std::string& value) {
  if (bundle_) bundle_->channel = value;
}

std::string VerParam::Langeage() const {
  return bundle_ ? bundle_->langeage : "";
}

void VerParam::SetLangeage(const std::string& value) {
  if (bundle_) bundle_->langeage = value;
}

}  // namespace brelm
