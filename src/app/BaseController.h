#pragma once
// The base of every feature controller: a Singleton whose Init runs once, with the most-derived
// override, when Instance first makes it; Start is the controller's entry point.
#include <any>
#include <vector>

#include "src/app/Singleton.h"

namespace brelm {

template <class T>
class BaseController : public Singleton<T> {
 public:
  virtual void Start(const std::vector<std::any>& param) { (void)param; }

 protected:
  BaseController() = default;
  virtual ~BaseController() = default;
  virtual void Init() {}

 private:
  friend class Singleton<T>;
  void RunInit() {
    if (init_done_) return;
    init_done_ = true;
    Init();
  }
  bool init_done_ = false;
};

}  // namespace brelm
