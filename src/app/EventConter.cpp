#include "src/app/EventConter.h"

#include "src/app/DebugUtil.h"

namespace brelm {

void EventConter::EventListener::Excute(const EventDataPtr& data) const {
  if (Event.empty()) return;
  std::vector<ListenerDelegate> handlers = Event;
  for (const ListenerDelegate& h : handlers) h(data);
}

void EventConter::Register(std::string_view evnType, ListenerDelegate handler) {
  if (!handler) return;
  auto it = eventDict.find(evnType);
  if (it == eventDict.end()) it = eventDict.emplace(std::string(evnType), EventListener{}).first;
  it->second.Event.push_back(std::move(handler));
}

void EventConter::UnRegister(std::string_view evnType, const ListenerDelegate& handler) {
  auto it = eventDict.find(evnType);
  if (it == eventDict.end()) return;
  auto& list = it->second.Event;
  for (auto r = list.rbegin(); r != list.rend(); ++r) {
    if (*r == handler) {
      list.erase(std::next(r).base());
      return;
    }
  }
}

void EventConter::Destory(std::string_view evnType) {
  auto it = eventDict.find(evnType);
  if (it == eventDict.end()) return;
  it->second.Event.clear();
  eventDict.erase(it);
}

void EventConter::Dispatcher(std::string_view evnType, const EventDataPtr& data) {
  auto it = eventDict.find(evnType);
  if (it == eventDict.end() || it->second.Event.empty()) return;
  // A handler may register or remove others (or itself); that counts from the next dispatch.
  std::vector<ListenerDelegate> handlers = it->second.Event;
  for (const ListenerDelegate& h : handlers) h(data);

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
