#pragma once
// The parameter of the version check. On the device it wraps the SDK's parameter object (here
// the stand-in's bundle); on a desktop run there is none: reads give "" and writes do nothing.
#include <memory>
#include <string>

namespace brelm {

class VerParam {
 public:
  // The SDK side's object: channel and language.
  struct JavaBundle {
    std::string channel;
    std::string langeage;
  };

  VerParam();

  std::string Channel() const;
  void SetChannel(const std::string& value);
  std::string Langeage() const;
  void SetLangeage(const std::string& value);

  std::shared_ptr<JavaBundle> Bundle() const { return bundle_; }

 private:
  std::shared_ptr<JavaBundle> bundle_;  // null on a desktop run
};

}  // namespace brelm
