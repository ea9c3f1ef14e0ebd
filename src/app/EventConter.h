#pragma once
// A string-keyed publish-and-subscribe bus. Handlers run synchronously in Dispatcher, in the
// order they were registered. Main thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "src/app/EventData.h"
#include "src/app/GameEvent.h"
#include "src/app/Singleton.h"

namespace brelm {

class EventConter : public Singleton<EventConter> {
 public:
  class EventListener {
   public:
    // A handler plus the identity UnRegister compares: the receiving object and the operation.
    class ListenerDelegate {
     public:
      using Fn = std::function<void(const EventDataPtr&)>;

      ListenerDelegate() = default;
      // A member function of `target`: EventConter::ListenerDelegate(this, &GameItem::OnCheck).
      template <class C>
      ListenerDelegate(C* target, void (C::*op)(const EventDataPtr&))
          : target_(target), op_(OpKey(op)) {
        if (target) fn_ = [target, op](const EventDataPtr& d) { (target->*op)(d); };
      }
      template <class C>
      ListenerDelegate(const C* target, void (C::*op)(const EventDataPtr&) const)
          : target_(target), op_(OpKey(op)) {
        if (target) fn_ = [target, op](const EventDataPtr& d) { (target->*op)(d); };
      }
      // Any callable; `target` and `op` name it so that an equal one can be removed later.
      ListenerDelegate(const void* target, std::string op, Fn fn)
          : target_(target), op_(std::move(op)), fn_(std::move(fn)) {}

      explicit operator bool() const { return static_cast<bool>(fn_); }
      void operator()(const EventDataPtr& data) const {
        if (fn_) fn_(data);
      }
      // Same receiving object and same operation.
      bool operator==(const ListenerDelegate& other) const {
        return target_ == other.target_ && op_ == other.op_;
      }

     private:
      template <class M>
      static std::string OpKey(M op) {
        std::string key(typeid(M).name());
        key.append(reinterpret_cast<const char*>(&op), sizeof op);
        return key;
      }

      const void* target_ = nullptr;
      std::string op_;
      Fn fn_;
    };

    // The handlers of one name, in order of registration.
    std::vector<ListenerDelegate> Event;

    // Calls every handler, when there are any.
    void Excute(const EventDataPtr& data) const;
  };
  using ListenerDelegate = EventListener::ListenerDelegate;

  // Appends the handler (a handler registered twice is called twice). An empty one is ignored.
  void Register(std::string_view evnType, ListenerDelegate handler);
  // Removes the most recent registration equal to `handler`; the name's listener stays, even
  // when it is left empty. Nothing registered: nothing changes.
  void UnRegister(std::string_view evnType, const ListenerDelegate& handler);
  // Empties the name's listener and removes it.
  void Destory(std::string_view evnType);
  // Calls the handlers that stood when the dispatch began, then logs how many are registered.
  void Dispatcher(std::string_view evnType, const EventDataPtr& data = nullptr);

  void Register(GameEvent e, ListenerDelegate handler) {
    Register(ToString(e), std::move(handler));
  }
  void UnRegister(GameEvent e, const ListenerDelegate& handler) {
    UnRegister(ToString(e), handler);
  }
  void Destory(GameEvent e) { Destory(ToString(e)); }
  void Dispatcher(GameEvent e, const EventDataPtr& data = nullptr) {
    Dispatcher(ToString(e), data);
  }

  // The listener of a name, or null when it has none.
  const EventListener* Find(std::string_view evnType) const;

 private:
  // A dispatch under way: it calls its listener's handlers in place, and is handed the list as it
  // stood (`kept`) when a handler changes that listener, so the board's 300 tiles are not copied
  // on every tap.
  struct Dispatch {
    const EventListener* listener = nullptr;
    std::shared_ptr<const std::vector<ListenerDelegate>> kept;
  };
  // Before `listener` changes: the dispatches running on it keep what they started with.
  void KeepForDispatches(EventListener& listener);

  std::map<std::string, EventListener, std::less<>> eventDict;
  std::vector<Dispatch*> running_;
};

}  // namespace brelm
