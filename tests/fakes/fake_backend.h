#pragma once
// A data service of our own on 127.0.0.1 for tests and local play: it speaks the game's frames
// (Base64 of AES-CBC text, the application secret as key and its id as IV; a request JSON in, a
// reply JSON out), answers every command with in-memory state and the usual rules (one claim
// per box or rank; team edits only by the leader; a chat only for its own team), and can be
// told to misbehave: drop connections, delay or garble replies, stay silent, restart.
//
// The player is the user id at the end of the socket's path "/websocket/<app id>/<user id>".
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/fakes/fake_team_events.h"
#include "tests/fakes/fake_ws_server.h"

namespace brelm::fakes {

class FakeEvents;

struct FakeBackendOptions {
  uint16_t port = 0;
  std::string app_id;      // empty: the setting "app.id"
  std::string app_secret;  // empty: the setting "app.secret"
};

class FakeBackend {
 public:
  using Json = nlohmann::ordered_json;
  using Options = FakeBackendOptions;

  // What a scripted command answers.
  struct Reply {
    int code = 0;
    std::string msg;
    std::string data;  // the payload as the data text
    bool silent = false;  // no reply at all
    bool drop = false;    // drop the connection instead of answering
  };
  // A script for one command: given (user id, param), nullopt lets the normal rules answer.
  using Script = std::function<std::optional<Reply>(int64_t uid, const Json& param)>;

  struct Chaos {
    double drop_connection = 0;  // chance per request that the server drops its connection
    std::chrono::milliseconds max_delay{0};  // each reply waits a random time up to this
    double garble = 0;           // share of replies sent as garbage
    uint32_t seed = 1;
    // chance per request that its rule runs (a claim counts) and the connection drops before
    // the answer: granted on the server, lost on the way
    double lose_reply = 0;
  };

  struct Request {
    int64_t uid = 0;
    std::string cmd;
    Json param;
    Json raw;  // the whole request as received
  };

  explicit FakeBackend(Options options = {});
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  bool Start();
  void Stop();
  bool Restart();
  FakeWsServer& Server();
  uint16_t Port() const;
  // "ws://127.0.0.1:<port>/websocket": the endpoint setting for the game.
  std::string Endpoint() const;

  void SetScript(const std::string& cmd, Script script);
  void SetChaos(Chaos chaos);
  // Take requests and never answer any.
  void SetSilent(bool silent);
  // `cmd` runs its rule (a claim counts) and then the connection drops before the answer.
  void SetLoseReply(const std::string& cmd, bool on);

  // Every request that decoded, in order.
  std::vector<Request> Requests() const;
  size_t CountOf(const std::string& cmd) const;
  uint64_t DroppedConnections() const { return dropped_; }
  uint64_t GarbledReplies() const { return garbled_; }
  uint64_t UndecodableFrames() const { return undecodable_; }

  // State the tests set up or read.
  void AddTeam(const Json& team);      // a team record; its "tid" is kept
  void SetUser(int64_t uid, const Json& user);
  std::optional<Json> User(int64_t uid) const;
  std::optional<Json> Team(int64_t tid) const;
  void AddChat(int64_t tid, const Json& entry);
  void AddGift(const Json& gift);
  void SetSchedule(const Json& list);
  // The live events' schedule, rankings, races and claims (tests/fakes/fake_events.h).
  FakeEvents& Events();
  void SetProgress(int64_t uid, int32_t plant_target);
  // The team badge and road race rules, with their clock and faults.
  TeamEvents& TeamEventsFake();
  // The last record a push sent under `cmd` for `uid`.
  std::optional<Json> Pushed(int64_t uid, const std::string& cmd) const;

  // Encodes and decodes frames as the game does (for tests that speak to the server by hand).
  std::string Encode(const std::string& json) const;
  std::optional<std::string> Decode(const std::string& frame) const;

  class State;

 private:
  std::vector<std::string> OnMessage(FakeWsServer::ConnectionId id, const std::string& text);
  void OnConnect(FakeWsServer::ConnectionId id, const std::string& target);
  void SendLater(FakeWsServer::ConnectionId id, std::string frame, std::chrono::milliseconds delay);

  Options options_;
  std::unique_ptr<FakeWsServer> server_;
  std::shared_ptr<State> state_;
  std::atomic<uint64_t> dropped_{0};
  std::atomic<uint64_t> garbled_{0};
  std::atomic<uint64_t> undecodable_{0};
};

}  // namespace brelm::fakes
