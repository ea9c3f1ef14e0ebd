#pragma once
// A notice of the ad SDK: handlers run in the order they subscribed.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace brelm {

template <class... Args>
class SdkNotice {
 public:
  using Handler = std::function<void(Args...)>;

  uint64_t Add(Handler h) {
    handlers_.push_back({++next_, std::move(h)});
    return next_;
  }
  SdkNotice& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  void Remove(uint64_t token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == token) {
        handlers_.erase(it);
        return;
      }
  }
  void Clear() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }

  // A handler may subscribe or unsubscribe others while the notice runs: walk a copy.
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& [token, h] : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::pair<uint64_t, Handler>> handlers_;
  uint64_t next_ = 0;
};

}  // namespace brelm
