#pragma once
// A change event: handlers called in the order they were added, each addition a separate
// registration with its own token (adding one handler twice calls it twice).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brelm {

template <class... V>
class OnChangeValue {
 public:
  using Handler = std::function<void(V...)>;
  using Token = uint64_t;

  // Returns the token that removes exactly this registration.
  Token Add(Handler handler) {
    Token token = next_token_++;
    entries_.push_back({token, std::make_shared<const Handler>(std::move(handler))});
    return token;
  }
  // Removes that registration; an unknown or already removed token changes nothing.
  bool Remove(Token token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->token == token) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { entries_.clear(); }

  // The services raise only when someone listens: `if (OnCoin) OnCoin.Invoke(coin);`.
  bool HasHandlers() const { return !entries_.empty(); }
  explicit operator bool() const { return HasHandlers(); }
  size_t Count() const { return entries_.size(); }

  // Calls the handlers registered when the raise began; additions and removals made by a
  // handler count from the next raise.
  void Invoke(V... values) const {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (*e.handler) (*e.handler)(values...);
    }
  }
  void operator()(V... values) const { Invoke(values...); }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<const Handler> handler;
  };
  std::vector<Entry> entries_;
  Token next_token_ = 1;
};

}  // namespace brelm
