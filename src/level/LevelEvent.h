#pragma once
// A list of handlers raised together; the level screen's parts add theirs once and keep them.
#include <functional>
#include <vector>

namespace brelm {

template <class... Args>
class LevelEvent {
 public:
  using Fn = std::function<void(Args...)>;
  void Add(Fn fn) {
    if (fn) handlers_.push_back(std::move(fn));
  }
  LevelEvent& operator+=(Fn fn) {
    Add(std::move(fn));
    return *this;
  }
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& fn : snapshot) fn(args...);
  }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Fn> handlers_;
};

}  // namespace brelm
