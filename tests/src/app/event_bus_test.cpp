/*
 * Pins down how an event bus keeps named lists of delegates and calls them. Register appends a
 * delegate under a name, UnRegister takes out an equal one, Destory drops the name with its list,
 * and Dispatcher passes the event data to the delegates that were there when the dispatch began.
 * Changes made by a handler therefore show from the next dispatch, also when dispatches are
 * nested. The log line is written after the handlers and gives the number still registered. One
 * test works on the shared instance and has to clear its name afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "src/app/EventConter.h"

namespace brelm {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;
using Delegate = EventConter::ListenerDelegate;

constexpr char kName[] = "CheckGameUnlockItem";
// DebugUtil's prefix, then the bus's own text.
constexpr char kDispatchLog[] =
    "测试==="
    "=====EventConter===Dispatcher===CheckGameUnlockItem===";

// Stands in for a board tile that re-tests its cover on every notice.
struct Tile {
  std::string id;
  std::vector<std::string>* calls;
  EventConter* bus = nullptr;
  void OnCheck(const EventDataPtr&) { calls->push_back(id); }
  void OnCheckAndLeave(const EventDataPtr&) {
    calls->push_back(id + "-leaves");
    // A new delegate with the same object and method equals the registered one, so no handle from
    // Register has to be kept.
    bus->UnRegister(kName, Delegate(this, &Tile::OnCheckAndLeave));
  }
};

size_t DispatchLines(const ScopedLogCapture& log) {
  size_t n = 0;
  for (const auto& line : log.Lines()) n += line.text.rfind(kDispatchLog, 0) == 0;
  return n;
}

TEST(EventConter, NothingHappensForNamesWithoutHandlers) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile a{"a", &calls};
  ScopedLogCapture log;
  bus.Dispatcher(kName);  // never registered
  bus.UnRegister(kName, Delegate(&a, &Tile::OnCheck));
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  bus.UnRegister(kName, Delegate(&a, &Tile::OnCheck));
  ASSERT_NE(bus.Find(kName), nullptr);  // the listener stays, empty
  EXPECT_TRUE(bus.Find(kName)->Event.empty());
  bus.Dispatcher(kName);  // all removed
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(EventConter, CallsInOrderAndLogsTheCount) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile a{"a", &calls}, b{"b", &calls};
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  bus.Register(kName, Delegate(&b, &Tile::OnCheck));
  auto data = EventData::Instance();
  data->Cmd = "cmd";
  EventDataPtr seen;
  bus.Register(kName, Delegate(&bus, "capture", [&](const EventDataPtr& d) { seen = d; }));
  ScopedLogCapture log;
  bus.Dispatcher(kName, data);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(seen, data);
  // One line covers the whole dispatch. Its count of 3 takes in the two tiles and the capturing
  // callable.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, std::string(kDispatchLog) + "3");
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
}

TEST(EventConter, AHandlerRemovingItselfStillLetsTheDispatchFinish) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile a{"a", &calls, &bus}, b{"b", &calls, &bus};
  bus.Register(kName, Delegate(&a, &Tile::OnCheckAndLeave));
  bus.Register(kName, Delegate(&b, &Tile::OnCheck));
  ScopedLogCapture log;
  bus.Dispatcher(kName);
  EXPECT_EQ(calls, (std::vector<std::string>{"a-leaves", "b"}));
  ASSERT_EQ(log.Lines().size(), 1u);
  // Two handlers ran but the count is 1, because it is read after the first one has removed
  // itself.
  EXPECT_EQ(log.Lines()[0].text, std::string(kDispatchLog) + "1");

  // The last one leaving: handlers run, but no log line.
  EventConter solo;
  Tile c{"c", &calls, &solo};
  solo.Register(kName, Delegate(&c, &Tile::OnCheckAndLeave));
  log.Clear();
  solo.Dispatcher(kName);
  EXPECT_EQ(calls.back(), "c-leaves");
  EXPECT_EQ(DispatchLines(log), 0u);
}

TEST(EventConter, HandlersAddedDuringADispatchWaitForTheNext) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile late{"late", &calls};
  bus.Register(kName, Delegate(&bus, "adder", [&](const EventDataPtr&) {
                 calls.push_back("adder");
                 bus.Register(kName, Delegate(&late, &Tile::OnCheck));
               }));
  bus.Dispatcher(kName);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  calls.clear();
  // The adder runs again and registers late a second time, but this dispatch still calls the
  // single late that stood at its start.
  bus.Dispatcher(kName);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "late"}));
}

// The bus calls its handlers in place: whatever a handler changes, the dispatch under way (and
// one it is nested in) still calls exactly the handlers that stood when it began.
TEST(EventConter, ChangesDuringADispatchCountFromTheNextOne) {
  std::vector<std::string> calls;
  Tile a{"a", &calls}, b{"b", &calls}, late{"late", &calls};
  {  // removing a later handler, and the name itself
    EventConter bus;
    bus.Register(kName, Delegate(&bus, "remover", [&](const EventDataPtr&) {
                   calls.push_back("remover");
                   bus.UnRegister(kName, Delegate(&a, &Tile::OnCheck));
                   // This drops the list that is being dispatched, and the Register after it opens
                   // a new one holding only late. The running dispatch still goes on to a and b.
                   bus.Destory(kName);
                   bus.Register(kName, Delegate(&late, &Tile::OnCheck));
                 }));
    bus.Register(kName, Delegate(&a, &Tile::OnCheck));
    bus.Register(kName, Delegate(&b, &Tile::OnCheck));
    bus.Dispatcher(kName);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "a", "b"}));
    calls.clear();
    bus.Dispatcher(kName);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
  }
  {  // a dispatch of the same name from inside one, which changes the list
    EventConter bus;
    calls.clear();
    int depth = 0;
    bus.Register(kName, Delegate(&bus, "nester", [&](const EventDataPtr&) {
                   calls.push_back("nester" + std::to_string(depth));
                   // depth is 0 on the first call only, so the two inner dispatches return here
                   // and the nesting stops at one level.
                   if (depth++ > 0) return;
                   bus.Dispatcher(kName);
                   bus.UnRegister(kName, Delegate(&b, &Tile::OnCheck));
                   bus.Register(kName, Delegate(&late, &Tile::OnCheck));
                   bus.Dispatcher(kName);
                 }));
    bus.Register(kName, Delegate(&a, &Tile::OnCheck));
    bus.Register(kName, Delegate(&b, &Tile::OnCheck));
    // The outer dispatch calls nester0, which starts one over nester, a, b. It then swaps b for
    // late, and the next one runs over nester, a, late. Back outside, the list from the start
    // still holds a and b, so both are called last.
    bus.Dispatcher(kName);
    EXPECT_EQ(calls, (std::vector<std::string>{"nester0", "nester1", "a", "b", "nester2", "a",
                                               "late", "a", "b"}));
  }
}

TEST(EventConter, UnRegisterRemovesTheMostRecentEqualRegistrationOnly) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile a{"a", &calls}, b{"b", &calls};
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  bus.Register(kName, Delegate(&b, &Tile::OnCheck));
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  // The tile has no bus set, which OnCheckAndLeave would need. This test compares the list and
  // does not dispatch.
  bus.Register(kName, Delegate(&a, &Tile::OnCheckAndLeave));  // same object, other operation
  // The list is a, b, a, a-leaves. The search from the end takes the entry at index 2; taking the
  // first a would have left b in front.
  bus.UnRegister(kName, Delegate(&a, &Tile::OnCheck));
  ASSERT_EQ(bus.Find(kName)->Event.size(), 3u);
  // What is left, in order: a.OnCheck, b.OnCheck, a.OnCheckAndLeave.
  EXPECT_TRUE(bus.Find(kName)->Event[0] == Delegate(&a, &Tile::OnCheck));
  EXPECT_TRUE(bus.Find(kName)->Event[1] == Delegate(&b, &Tile::OnCheck));
  EXPECT_TRUE(bus.Find(kName)->Event[2] == Delegate(&a, &Tile::OnCheckAndLeave));

  // Named callables compare by object and name, not by the callable.
  bus.Register(kName, Delegate(&b, "op", [&](const EventDataPtr&) { calls.push_back("x"); }));
  // An empty callable is enough here, since the object and the name decide the match.
  bus.UnRegister(kName, Delegate(&a, "op", {}));  // other object: nothing removed
  EXPECT_EQ(bus.Find(kName)->Event.size(), 4u);
  bus.UnRegister(kName, Delegate(&b, "op", {}));
  EXPECT_EQ(bus.Find(kName)->Event.size(), 3u);
}

TEST(EventConter, RegisteredTwiceRemovedOnceIsCalledOnce) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile a{"a", &calls};
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  bus.Dispatcher(kName);
  EXPECT_EQ(calls.size(), 2u);
  calls.clear();
  bus.UnRegister(kName, Delegate(&a, &Tile::OnCheck));
  bus.Dispatcher(kName);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST(EventConter, DestoryThenRegisterStartsAFreshListener) {
  EventConter bus;
  std::vector<std::string> calls;
  Tile a{"a", &calls}, b{"b", &calls};
  bus.Register(kName, Delegate(&a, &Tile::OnCheck));
  bus.Destory(kName);
  EXPECT_EQ(bus.Find(kName), nullptr);
  bus.Destory("never-registered");  // nothing to do
  bus.Register(kName, Delegate(&b, &Tile::OnCheck));
  bus.Dispatcher(kName);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST(EventConter, TheSharedBusTakesGameEventNames) {
  std::vector<std::string> calls;
  Tile a{"a", &calls};
  EventConter& bus = EventConter::Instance();
  EXPECT_EQ(&bus, &EventConter::Instance());
  bus.Register(GameEvent::CheckGameUnlockItem, Delegate(&a, &Tile::OnCheck));
  // kName holds the same text as the game event's name, so both dispatches reach the handler.
  bus.Dispatcher(kName);
  bus.Dispatcher(GameEvent::CheckGameUnlockItem);
  EXPECT_EQ(calls.size(), 2u);
  // The shared bus outlives this test while the tile and its list are locals. The name must be
  // dropped here, or a later dispatch would call through a dangling pointer.
  bus.Destory(GameEvent::CheckGameUnlockItem);
  EXPECT_EQ(bus.Find(kName), nullptr);
}

TEST(EventConter, ExcuteCallsTheListenersHandlers) {
  EventConter::EventListener listener;
  // The listener works without a bus, and with an empty list the null data is not handed to a
  // handler.
  listener.Excute(nullptr);  // empty: nothing to call
  std::vector<std::string> calls;
  Tile a{"a", &calls};
  listener.Event.push_back(Delegate(&a, &Tile::OnCheck));
  listener.Event.push_back(Delegate(&a, &Tile::OnCheck));
  listener.Excute(EventData::Instance());
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace brelm
