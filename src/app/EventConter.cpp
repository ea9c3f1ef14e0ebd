#include "src/app/EventConter.h"

#include "src/app/DebugUtil.h"

namespace brelm {

void EventConter::EventListener::Excute(const EventDataPtr& data) const {
  if (Event.empty()) return;
  std::vector<ListenerDelegate> handlers = Event;
  for (const ListenerDelegate& h : handlers) h(data);
}

void EventConter::KeepForDispatches(EventListener& listener) {
  std::shared_ptr<std::vector<ListenerDelegate>> kept;
  for (Dispatch* d : running_) {
    if (d->listener != &listener || d->kept) continue;
    if (!kept) {
      // The list moves (its storage, and the handler running from it, stay where they are) and
      // the listener goes on with a copy.
      kept = std::make_shared<std::vector<ListenerDelegate>>(std::move(listener.Event));
      listener.Event = *kept;
    }
    d->kept = kept;
  }
}

void EventConter::Register(std::string_view evnType, ListenerDelegate handler) {
  if (!handler) return;
  auto it = eventDict.find(evnType);
  if (it == eventDict.end()) it = eventDict.emplace(std::string(evnType), EventListener{}).first;
  KeepForDispatches(it->second);
  it->second.Event.push_back(std::move(handler));
}

void EventConter::UnRegister(std::string_view evnType, const ListenerDelegate& handler) {
  auto it = eventDict.find(evnType);
  if (it == eventDict.end()) return;
  auto& list = it->second.Event;
  for (auto r = list.rbegin(); r != list.rend(); ++r) {
    if (*r == handler) {
      const auto at = std::distance(list.begin(), std::next(r).base());
      KeepForDispatches(it->second);
      list.erase(list.begin() + at);
      return;
    }
  }
}

void EventConter::Destory(std::string_view evnType) {
  auto it = eventDict.find(evnType);
  if (it == eventDict.end()) return;
  KeepForDispatches(it->second);
  it->second.Event.clear();
  eventDict.erase(it);
}

void EventConter::Dispatcher(std::string_view evnType, const EventDataPtr& data) {
  auto it = eventDict.find(evnType);
  if (it == eventDict.end() || it->second.Event.empty()) return;
  // A handler may register or remove others (or itself); that counts from the next dispatch:
  // the handlers that stood when it began are called, from the list kept for it once it changes.
  Dispatch self{&it->second, nullptr};
  running_.push_back(&self);
  struct Leave {
    std::vector<Dispatch*>& running;
    ~Leave() { running.pop_back(); }
  } leave{running_};
  const size_t n = it->second.Event.size();
  for (size_t i = 0; i < n; ++i) {
    const std::vector<ListenerDelegate>& handlers = self.kept ? *self.kept : it->second.Event;
    handlers[i](data);
  }

  const EventListener* now = Find(evnType);
  size_t count = now ? now->Event.size() : 0;
  if (count == 0) return;
  std::string line = "=====EventConter===Dispatcher===";
  line.append(evnType).append("===").append(std::to_string(count));
  DebugUtil::Log(line);
}

const EventConter::EventListener* EventConter::Find(std::string_view evnType) const {
  auto it = eventDict.find(evnType);
  return it == eventDict.end() ? nullptr : &it->second;
}

}  // namespace brelm
