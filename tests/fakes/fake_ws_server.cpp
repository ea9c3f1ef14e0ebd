// The fake server's only Beast translation unit (slow to compile: keep Beast out of the others).
#include "tests/fakes/fake_ws_server.h"

#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <type_traits>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/platform/log.h"

namespace brelm::fakes {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;
using Clock = std::chrono::steady_clock;
using engine::Log;

// Hides whether a connection uses TLS, so that one map can hold both kinds. These calls are made
// on the server thread.
class ConnBase {
 public:
  virtual ~ConnBase() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close(int code, std::string reason) = 0;
  virtual void Drop() = 0;
};

// Owns the one thread that runs all network work. Connections and the acceptor are touched on that
// thread alone and need no lock; what other threads read or set is atomic or guarded by mutex_.
class ServerCore {
 public:
  // The work guard keeps run() from returning while nothing is pending. The thread starts in the
  // body because members declared after thread_ do not exist yet when the initializer list reaches
  // it.
  explicit ServerCore(FakeWsServerOptions options)
      : guard_(asio::make_work_guard(ioc_)), options_(std::move(options)) {
    port_ = options_.port;
    thread_ = std::thread([this] { ioc_.run(); });
  }

  ~ServerCore() {
    // The thread must be joined before any member goes, as its handlers use them all.
    ioc_.stop();
    if (thread_.joinable()) thread_.join();
  }

  // Runs `fn` on the server thread and waits for it (at once when already there).
  template <class F>
  auto OnServer(F fn) -> decltype(fn()) {
    // Waiting for the own thread would block forever, so a call made from a hook runs directly.
    if (std::this_thread::get_id() == thread_.get_id()) return fn();
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    // The posted lambda refers to the local task, which works because this function waits for the
    // result before it returns. An exception from fn reaches the caller the same way.
    asio::post(ioc_, [&task] { task(); });
    return result.get();
  }

  template <class F>
  void Post(F fn) {
    // Never runs fn at once, even on the server thread: a Send made inside a hook happens after
    // the current handler has finished.
    asio::post(ioc_, std::move(fn));
  }

  bool Secure() const { return !options_.cert_file.empty() && !options_.key_file.empty(); }

  // Server thread only.
  bool DoStart();
  void DoStop();
  void Accept();
  // The pointer is borrowed and holds until the connection is forgotten; use it at once and do not
  // store it.
  ConnBase* Find(FakeWsServer::ConnectionId id) {
    auto it = conns_.find(id);
    return it == conns_.end() ? nullptr : it->second.get();
  }
  // Returns owning copies because Drop ends in Forget, which erases from conns_ while the caller
  // is still looping.
  std::vector<std::shared_ptr<ConnBase>> All() const {
    std::vector<std::shared_ptr<ConnBase>> out;
    for (const auto& [id, conn] : conns_) out.push_back(conn);
    return out;
  }
  void Forget(FakeWsServer::ConnectionId id) { conns_.erase(id); }

  // Any thread.
  FakeWsServer::Hooks Hooks() {
    // Callers get a copy and run it without the lock, so a hook may itself call Received or
    // OpenConnections, which lock mutex_.
    std::lock_guard lock(mutex_);
    return hooks_;
  }
  std::string TakeGarbled(std::string text) {
    int left = garble_.load();
    // Counts down without passing 0. A failed exchange reloads left, so after the loop it holds
    // the value before the decrement: starting from 2, two frames are spoiled and the third goes
    // out whole.
    while (left > 0 && !garble_.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0 ? FakeWsServer::Garble(text) : text;
  }

  asio::io_context ioc_;  // first: destroyed last
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
  FakeWsServerOptions options_;
  // 0 lets the system choose a port. DoStart then stores the real one, so a later start binds the
  // same port again.
  std::atomic<uint16_t> port_{0};
  std::atomic<FakeWsServer::HandshakeMode> mode_{FakeWsServer::HandshakeMode::Accept};
  std::atomic<int64_t> delay_ms_{0};
  std::atomic<int> garble_{0};
  // Counts finished WebSocket handshakes; tcp_accepted_ also counts connections that were stalled,
  // refused or failed in TLS.
  std::atomic<uint64_t> accepted_{0};
  std::atomic<uint64_t> tcp_accepted_{0};

  mutable std::mutex mutex_;  // guards the members below
  FakeWsServer::Hooks hooks_;
  std::vector<std::string> received_;
  std::vector<std::string> targets_;
  // The ids of open connections, copied here for other threads, since conns_ belongs to the server
  // thread and also holds connections still in their handshake.
  std::set<FakeWsServer::ConnectionId> open_;

 private:
  std::unique_ptr<ssl::context> tls_;
  // Empty while the server is not listening; DoStart, DoStop and the accept handler go by this.
  std::optional<tcp::acceptor> acceptor_;
  std::map<FakeWsServer::ConnectionId, std::shared_ptr<ConnBase>> conns_;
  // Not reset by a restart, so an old id cannot reach a new connection.
  FakeWsServer::ConnectionId next_id_ = 1;

  template <bool kTls>
  friend class Conn;
};

// One client, from handshake to end. Each asynchronous step holds a shared pointer to the object,
// so it outlives its removal from the server's map until the last handler has run. open_ is set
// after the handshake, closing_ once a close is asked for, and ended_ when the socket is gone.
template <bool kTls>
class Conn final : public ConnBase, public std::enable_shared_from_this<Conn<kTls>> {
  using Next = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  Conn(ServerCore& core, FakeWsServer::ConnectionId id, tcp::socket socket, ssl::context* tls)
      : core_(core), id_(id), timer_(core.ioc_) {
    if constexpr (kTls) {
      ws_.emplace(std::move(socket), *tls);
    } else {
      ws_.emplace(std::move(socket));
    }
    // Accepts messages of up to 64 MiB.
    ws_->read_message_max(64u << 20);
  }

  void Start() override {
    // With no handler pending, the server's map holds the only lasting reference; Drop or DoStop
    // ends the connection.
    if (core_.mode_ == FakeWsServer::HandshakeMode::Stall) return;  // hold the socket, say nothing
    auto self = this->shared_from_this();
    if constexpr (kTls) {
      ws_->next_layer().async_handshake(ssl::stream_base::server, [self](error_code ec) {
        if (ec) return self->End();
        self->ReadRequest();
      });
    } else {
      ReadRequest();
    }
  }

  void Send(std::string text) override {
    if (!open_ || closing_) return;
    auto delay = std::chrono::milliseconds(core_.delay_ms_.load());
    // The due time is fixed when the frame is queued, and the order is kept: a frame queued with
    // no delay still waits behind an earlier one that is not due.
    queue_.push_back({Clock::now() + delay, core_.TakeGarbled(std::move(text))});
    Pump();
  }

  void Close(int code, std::string reason) override {
    if (ended_ || closing_) return;
    // The client may see the handshake's answer before the accept's completion marks this
    // connection open: a close asked for in between comes right after the opening.
    if (!open_) {
      // A second early close replaces the first.
      close_on_open_.emplace(code, std::move(reason));
      return;
    }
    // New frames are refused from here on, but those already queued still go out, since Pump
    // closes only when the queue is empty.
    closing_ = true;
    close_reason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
    Pump();
  }

  void Drop() override { End(); }

 private:
  struct Frame {
    Clock::time_point ready;
    std::string text;
  };

  // Reading the HTTP request separately lets OnRequest refuse it and keeps its target for OnOpen.
  void ReadRequest() {
    auto self = this->shared_from_this();
    http::async_read(ws_->next_layer(), buffer_, request_, [self](error_code ec, size_t) {
      if (ec) return self->End();
      self->OnRequest();
    });
  }

  void OnRequest() {
    // The mode is read when the request arrives, so a change also affects a client that has
    // connected but not yet sent one. Refuse answers 403, a plain HTTP request 400, and both then
    // end the connection.
    bool refuse = core_.mode_ == FakeWsServer::HandshakeMode::Refuse;
    if (refuse || !websocket::is_upgrade(request_)) {
      response_.version(request_.version());
      response_.result(refuse ? http::status::forbidden : http::status::bad_request);
      response_.set(http::field::content_type, "text/plain");
      response_.body() = refuse ? "refused" : "not a websocket upgrade";
      response_.prepare_payload();
      auto self = this->shared_from_this();
      http::async_write(ws_->next_layer(), response_, [self](error_code, size_t) { self->End(); });
      return;
    }
    auto self = this->shared_from_this();
    ws_->async_accept(request_, [self](error_code ec) {
      if (ec) return self->End();
      self->OnOpen();
    });
  }

  void OnOpen() {
    // The id and target are recorded before the hook runs, so that code called from onConnect
    // already finds the connection listed.
    open_ = true;
    std::string target(request_.target());
    {
      std::lock_guard lock(core_.mutex_);
      core_.open_.insert(id_);
      core_.targets_.push_back(target);
    }
    core_.accepted_++;
    ws_->text(true);
    auto hooks = core_.Hooks();
    if (hooks.onConnect) hooks.onConnect(id_, target);
    Read();
    // Carries out a close that was asked for during the handshake, so the client still gets its
    // code and reason.
    if (close_on_open_) {
      auto [code, reason] = std::move(*close_on_open_);
      close_on_open_.reset();
      Close(code, std::move(reason));
    }
  }

  void Read() {
    auto self = this->shared_from_this();
    ws_->async_read(buffer_, [self](error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(error_code ec) {
    // End cancels the pending read, whose handler may still arrive here afterwards.
    if (ended_) return;
    if (ec) return End();
    std::string text = beast::buffers_to_string(buffer_.data());
    // async_read appends to the buffer; without this the next message would begin with the text of
    // this one.
    buffer_.consume(buffer_.size());
    {
      std::lock_guard lock(core_.mutex_);
      core_.received_.push_back(text);
    }
    auto hooks = core_.Hooks();
    if (hooks.onMessage) {
      // Replies are queued in the order the hook returns them. Without a hook the server echoes
      // the message.
      for (auto& reply : hooks.onMessage(id_, text)) Send(std::move(reply));
    } else {
      Send(std::move(text));
    }
    Read();
  }

  // Moves the queue on by one step: wait for the front frame, write it, or send the close once
  // nothing is left. It is called after every change, and the flags make a call during a running
  // step do nothing.
  void Pump() {
    if (ended_ || writing_ || waiting_) return;
    if (queue_.empty()) {
      // close_sent_ prevents a second closing handshake if Pump is called again before the first
      // one ends.
      if (closing_ && !close_sent_) {
        close_sent_ = true;
        auto self = this->shared_from_this();
        ws_->async_close(close_reason_, [self](error_code) { self->End(); });
      }
      return;
    }
    if (queue_.front().ready > Clock::now()) {
      waiting_ = true;
      timer_.expires_at(queue_.front().ready);
      auto self = this->shared_from_this();
      // Cancelling the timer in End also runs this handler; Pump then returns at once because
      // ended_ is set.
      timer_.async_wait([self](error_code) {
        self->waiting_ = false;
        self->Pump();
      });
      return;
    }
    writing_ = true;
    auto self = this->shared_from_this();
    // Beast allows one write at a time, and the text must stay in place until it finishes, so the
    // frame leaves the queue in the handler and not before.
    ws_->async_write(asio::buffer(queue_.front().text), [self](error_code ec, size_t) {
      self->writing_ = false;
      self->queue_.pop_front();
      if (ec) return self->End();
      self->Pump();
    });
  }

  // Closes the socket directly, so a connection that has not gone through Close ends without a
  // close frame. Several handlers may arrive here after one failure; the flag, set first, lets
  // only one do the work.
  void End() {
    if (ended_) return;
    ended_ = true;
    error_code ignored;
    auto& socket = beast::get_lowest_layer(*ws_).socket();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    timer_.cancel();
    bool was_open = open_;
    open_ = false;
    {
      std::lock_guard lock(core_.mutex_);
      core_.open_.erase(id_);
    }
    auto keep = this->shared_from_this();  // Forget drops the map's reference
    core_.Forget(id_);
    // onDisconnect is told only of connections that had opened, and last, when the id is no longer
    // listed.
    if (was_open) {
      auto hooks = core_.Hooks();
      if (hooks.onDisconnect) hooks.onDisconnect(id_);
    }
  }

  ServerCore& core_;
  const FakeWsServer::ConnectionId id_;
  std::optional<websocket::stream<Next>> ws_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  std::deque<Frame> queue_;
  websocket::close_reason close_reason_;
  std::optional<std::pair<int, std::string>> close_on_open_;
  bool open_ = false;
  bool ended_ = false;
  bool writing_ = false;
  bool waiting_ = false;
  bool closing_ = false;
  bool close_sent_ = false;
};

bool ServerCore::DoStart() {
  // Starting a server that already listens succeeds and changes nothing.
  if (acceptor_) return true;
  if (Secure() && !tls_) {
    auto tls = std::make_unique<ssl::context>(ssl::context::tls_server);
    error_code ec;
    tls->use_certificate_chain_file(options_.cert_file, ec);
    if (!ec) tls->use_private_key_file(options_.key_file, ssl::context::pem, ec);
    if (ec) {
      Log::Error("fake ws server: cannot load the certificate or key: " + ec.message());
      return false;
    }
    // Kept only after both files have loaded, so a failed start tries them again next time; a good
    // context is reused after a restart.
    tls_ = std::move(tls);
  }
  error_code ec;
  tcp::acceptor acceptor(ioc_);
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port_);
  acceptor.open(endpoint.protocol(), ec);
  // Lets a restart bind the same port while old connections still linger in the system. Each step
  // runs only if the one before succeeded, and ec keeps the first error.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    Log::Error("fake ws server: cannot listen on 127.0.0.1:" + std::to_string(port_.load()) + ": " +
               ec.message());
    return false;
  }
  port_ = acceptor.local_endpoint().port();
  // The acceptor is stored only once it listens, so a failed start leaves the server stopped.
  acceptor_.emplace(std::move(acceptor));
  Accept();
  return true;
}

// Stops listening first so that no client joins while the others are dropped. Received messages,
// targets and counters are kept over a restart.
void ServerCore::DoStop() {
  if (acceptor_) {
    error_code ignored;
    acceptor_->close(ignored);
    acceptor_.reset();
  }
  for (auto& conn : All()) conn->Drop();
  conns_.clear();
}

void ServerCore::Accept() {
  acceptor_->async_accept([this](error_code ec, tcp::socket socket) {
    if (ec || !acceptor_) return;  // closed by Stop
    tcp_accepted_++;
    error_code ignored;
    // Small frames go out at once instead of being held back to be joined with later ones.
    socket.set_option(tcp::no_delay(true), ignored);
    FakeWsServer::ConnectionId id = next_id_++;
    std::shared_ptr<ConnBase> conn;
    if (tls_) {
      conn = std::make_shared<Conn<true>>(*this, id, std::move(socket), tls_.get());
    } else {
      conn = std::make_shared<Conn<false>>(*this, id, std::move(socket), nullptr);
    }
    // The map must hold the connection before Start: a stalled one has no other owner, and End
    // removes it by this id.
    conns_[id] = conn;
    conn->Start();
    Accept();
  });
}

}  // namespace

class FakeWsServer::Impl : public ServerCore {
 public:
  using ServerCore::ServerCore;
};

FakeWsServer::FakeWsServer(FakeWsServerOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {}

FakeWsServer::~FakeWsServer() {
  // Connections end while the thread still runs, so their onDisconnect hooks are called;
  // ServerCore's destructor then stops and joins it.
  impl_->OnServer([this] {
    impl_->DoStop();
    return 0;
  });
}

bool FakeWsServer::Start() {
  // Waits until the server listens or has failed, so after true Port() gives the real port.
  return impl_->OnServer([this] { return impl_->DoStart(); });
}

void FakeWsServer::Stop() {
  impl_->OnServer([this] {
    impl_->DoStop();
    return 0;
  });
}

bool FakeWsServer::Restart() {
  Stop();
  return Start();
}

uint16_t FakeWsServer::Port() const {
  return impl_->port_;
}

std::string FakeWsServer::Url(std::string_view path) const {
  return UrlFor("127.0.0.1", path);
}

std::string FakeWsServer::UrlFor(std::string_view host, std::string_view path) const {
  std::string url = impl_->Secure() ? "wss://" : "ws://";
  url += host;
  url += ":" + std::to_string(Port());
  // Adds a missing slash: "chat" becomes "/chat", and an empty path becomes "/".
  if (path.empty() || path.front() != '/') url += '/';
  url += path;
  return url;
}

void FakeWsServer::SetHooks(Hooks hooks) {
  std::lock_guard lock(impl_->mutex_);
  // A message already being handled goes on with the copy of the hooks it took.
  impl_->hooks_ = std::move(hooks);
}

void FakeWsServer::SetHandshakeMode(HandshakeMode mode) {
  impl_->mode_ = mode;
}

void FakeWsServer::SetReplyDelay(std::chrono::milliseconds delay) {
  // Applies to frames queued from now on; those already waiting keep their time.
  impl_->delay_ms_ = delay.count();
}

void FakeWsServer::GarbleNextFrames(int count) {
  // Sets the count and does not add to it. It is shared by all connections, so the next frames
  // queued on any of them use it up.
  impl_->garble_ = count;
}

void FakeWsServer::Send(ConnectionId id, std::string text) {
  // The lambda keeps a plain pointer to impl_, which holds because it runs only on the thread that
  // ServerCore's destructor joins. An id that is unknown or already ended by then is ignored.
  impl_->Post([impl = impl_.get(), id, text = std::move(text)]() mutable {
    if (auto* conn = impl->Find(id)) conn->Send(std::move(text));
  });
}

void FakeWsServer::Close(ConnectionId id, int code, std::string reason) {
  impl_->Post([impl = impl_.get(), id, code, reason = std::move(reason)]() mutable {
    if (auto* conn = impl->Find(id)) conn->Close(code, std::move(reason));
  });
}

void FakeWsServer::CloseAll(int code, std::string reason) {
  impl_->Post([impl = impl_.get(), code, reason = std::move(reason)] {
    // The reason is copied for each connection; moving it would leave the later ones with an empty
    // text.
    for (auto& conn : impl->All()) conn->Close(code, reason);
  });
}

void FakeWsServer::Drop(ConnectionId id) {
  impl_->Post([impl = impl_.get(), id] {
    if (auto* conn = impl->Find(id)) conn->Drop();
  });
}

void FakeWsServer::DropAll() {
  impl_->Post([impl = impl_.get()] {
    for (auto& conn : impl->All()) conn->Drop();
  });
}

std::vector<FakeWsServer::ConnectionId> FakeWsServer::OpenConnections() const {
  std::lock_guard lock(impl_->mutex_);
  return {impl_->open_.begin(), impl_->open_.end()};
}

uint64_t FakeWsServer::AcceptedCount() const {
  return impl_->accepted_;
}
uint64_t FakeWsServer::TcpAcceptedCount() const {
  return impl_->tcp_accepted_;
}

std::vector<std::string> FakeWsServer::Received() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->received_;
}

std::vector<std::string> FakeWsServer::Targets() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->targets_;
}

std::string FakeWsServer::Garble(std::string_view text) {
  // '~' is neither Base64 nor JSON; reversing spoils what a lenient decoder might skip to.
  std::string out = "~";
  // "abc" becomes "~cba~".
  out.append(text.rbegin(), text.rend());
  out += '~';
  return out;
}

bool FakeWsServer::WaitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout) {
  // Polls every 2 ms on the calling thread, so the condition must lock whatever it shares with the
  // server's hooks. It is tested once more at the deadline, in case it came true during the last
  // sleep.
  auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace brelm::fakes
