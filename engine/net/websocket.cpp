// The only translation unit that includes Beast: it costs a lot to compile, so everything that
// touches it stays here behind WebSocketClient's pimpl.
#include "engine/net/websocket.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/net/url.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm::engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;

// RFC 6455: what to report when a close frame carried no status code.
constexpr int kNoStatusClose = 1005;

struct Outgoing {
  std::string text;
  WebSocketClient::SendCompletion done;
};

// Keeps a throwing callback from cutting the calling handler short. If the exception left
// EmitMessage, Run would log it and go on, but OnRead would not reach its next Read and the
// connection would fall silent.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("websocket: the ") + what + " callback threw: " + e.what());
  } catch (...) {
    Log::Error(std::string("websocket: the ") + what + " callback threw");
  }
}

bool IsIpLiteral(const std::string& host) {
  error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void Start() = 0;
  virtual void Send(Outgoing out) = 0;
  virtual void Close(int code, std::string reason) = 0;
  virtual bool Ended() const = 0;
};

// Everything the worker shares with the public object. (WebSocketClient::Impl is private, so
// the sessions below talk to this base.)
class ClientCore {
 public:
  explicit ClientCore(WebSocketOptions options)
      : guard_(asio::make_work_guard(ioc_)), options_(std::move(options)) {}

  // Declared first so that it goes last: sessions and pending handlers die with it.
  asio::io_context ioc_;
  // Keeps run() from returning while no handler is pending, as between connections; the worker
  // ends when the destructor stops ioc_.
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
  const WebSocketOptions options_;
  std::atomic<bool> open_{false};
  std::atomic<bool> stopping_{false};

  // A handler's exception leaves run(), and Asio lets run() be called again without a restart, so
  // the loop carries on with the next handler. A normal return means that ioc_ was stopped.
  void Run() {
    for (;;) {
      try {
        ioc_.run();
        return;
      } catch (const std::exception& e) {
        Log::Error(std::string("websocket: worker caught: ") + e.what());
      }
    }
  }

  void SetCallbacks(WebSocketCallbacks callbacks) {
    bool any = callbacks.onOpen || callbacks.onMessage || callbacks.onClose || callbacks.onError;
    std::lock_guard lock(callbacks_mutex_);
    // The set is replaced whole. An emit under way holds its own reference to the old one and
    // calls it with the mutex released, so a callback may call SetCallbacks itself.
    callbacks_ = any ? std::make_shared<const WebSocketCallbacks>(std::move(callbacks)) : nullptr;
  }

  void EmitOpen() {
    if (auto cb = Callbacks(); cb && cb->onOpen) Guarded("open", [&] { cb->onOpen(); });
  }
  void EmitMessage(const std::string& text) {
    if (auto cb = Callbacks(); cb && cb->onMessage)
      Guarded("message", [&] { cb->onMessage(text); });
  }
  void EmitClose(int code, const std::string& reason) {
    if (auto cb = Callbacks(); cb && cb->onClose)
      Guarded("close", [&] { cb->onClose(code, reason); });
  }
  void EmitError(const std::string& message) {
    if (auto cb = Callbacks(); cb && cb->onError) Guarded("error", [&] { cb->onError(message); });
  }
  // Answers a message at most once: `done` is taken out and cleared before the call, so Finish can
  // answer a write that must stay in inflight_, and a second Complete finds nothing. Once
  // stopping_ is set, completions are no longer called.
  void Complete(Outgoing& out, bool ok, const std::string& error) {
    if (!out.done || stopping_) return;
    auto done = std::move(out.done);
    out.done = nullptr;
    Guarded("send completion", [&] { done(ok, error); });
  }

  // Worker thread only from here on.
  void DoConnect(const std::string& url);
  void DoSend(Outgoing out) {
    // session_ is null before the first accepted address and after a refused one. An ended session
    // stays in place and answers "not connected" itself.
    if (!session_) {
      Complete(out, false, "not connected");
      return;
    }
    session_->Send(std::move(out));
  }
  void DoClose(int code, std::string reason) {
    if (session_) session_->Close(code, std::move(reason));
  }

 private:
  std::shared_ptr<const WebSocketCallbacks> Callbacks() {
    if (stopping_) return nullptr;
    std::lock_guard lock(callbacks_mutex_);
    return callbacks_;
  }

  std::mutex callbacks_mutex_;
  std::shared_ptr<const WebSocketCallbacks> callbacks_;
  std::shared_ptr<SessionBase> session_;
};

// One connection attempt and, if it opens, the connection; lives on the worker only.
template <bool kTls>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<kTls>> {
  using Lowest = beast::tcp_stream;
  using Next = std::conditional_t<kTls, beast::ssl_stream<Lowest>, Lowest>;
  using Ws = websocket::stream<Next>;

 public:
  Session(ClientCore& owner, NetUrl url, std::unique_ptr<ssl::context> tls)
      : owner_(owner),
        url_(std::move(url)),
        tls_(std::move(tls)),
        resolver_(owner.ioc_),
        timer_(owner.ioc_) {
    if constexpr (kTls) {
      ws_.emplace(owner.ioc_, *tls_);
    } else {
      ws_.emplace(owner.ioc_);
    }
    host_header_ =
        (url_.ipv6_literal ? "[" + url_.host + "]" : url_.host) + ":" + std::to_string(url_.port);
  }

  // Uses shared_from_this, so it cannot be part of the constructor. The one timer spans resolving,
  // connecting, TLS and the WebSocket handshake. Its handler tests the state too, because it may
  // already be queued when OnHandshake cancels the timer.
  void Start() override {
    auto self = this->shared_from_this();
    timer_.expires_after(owner_.options_.connect_timeout);
    timer_.async_wait([self](error_code ec) {
      if (!ec && self->state_ == State::Connecting) self->Finish(kAbnormal, "connect timed out");
    });
    resolver_.async_resolve(url_.host, std::to_string(url_.port),
                            [self](error_code ec, tcp::resolver::results_type results) {
                              self->OnResolve(ec, std::move(results));
                            });
  }

  // While connecting, a message is queued and goes out after OnHandshake opens the session; if the
  // attempt fails, Finish answers it with "connection closed".
  void Send(Outgoing out) override {
    if (state_ == State::Ended || state_ == State::Closing) {
      owner_.Complete(out, false, state_ == State::Closing ? "closing" : "not connected");
      return;
    }
    queue_.push_back(std::move(out));
    WriteNext();
  }

  // While connecting no close frame can be sent, so the attempt ends at once with the caller's
  // code. When open, queued texts fail but a write in flight may finish before the close frame. A
  // second Close, or one after the end, does nothing.
  void Close(int code, std::string reason) override {
    if (state_ == State::Connecting) {
      abandoned_ = true;
      Finish(code, reason);
      return;
    }
    if (state_ != State::Open) return;
    state_ = State::Closing;
    close_code_ = code;
    close_reason_ = std::move(reason);
    FailQueued("closing");
    if (!inflight_) StartClose();  // else OnWrite starts it: one write at a time
  }

  bool Ended() const override { return state_ == State::Ended; }

 private:
  static constexpr int kAbnormal = WebSocketClient::kAbnormalClose;
  // A session moves only forward, possibly straight to Ended, and is not reused: a new attempt
  // makes a new one. Handlers test the state first, since a cancelled operation still calls its
  // handler.
  enum class State { Connecting, Open, Closing, Ended };

  void OnResolve(error_code ec, tcp::resolver::results_type results) {
    if (state_ != State::Connecting) return;
    if (ec) return Finish(kAbnormal, "resolve: " + ec.message());
    auto self = this->shared_from_this();
    beast::get_lowest_layer(*ws_).async_connect(
        results, [self](error_code ec, const tcp::endpoint&) { self->OnConnect(ec); });
  }

  void OnConnect(error_code ec) {
    if (state_ != State::Connecting) return;
    if (ec) return Finish(kAbnormal, "connect: " + ec.message());
    // Requests and replies are small and answered one by one: do not let Nagle hold them back.
    error_code ignored;
    beast::get_lowest_layer(*ws_).socket().set_option(tcp::no_delay(true), ignored);
    if constexpr (kTls) {
      // The expected host must be set before the handshake, which checks it. verify_peer alone
      // checks the chain, not that the certificate belongs to this host.
      SSL* native = ws_->next_layer().native_handle();
      X509_VERIFY_PARAM* param = SSL_get0_param(native);
      bool ok;
      if (IsIpLiteral(url_.host)) {
        ok = X509_VERIFY_PARAM_set1_ip_asc(param, url_.host.c_str()) == 1;
      } else {
        // SNI is for names only; an IP literal is checked against the certificate's IP entries.
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        ok = SSL_set_tlsext_host_name(native, url_.host.c_str()) == 1 &&
             X509_VERIFY_PARAM_set1_host(param, url_.host.c_str(), 0) == 1;
      }
      if (!ok) return Finish(kAbnormal, "tls: cannot set the expected host");
      auto self = this->shared_from_this();
      ws_->next_layer().async_handshake(ssl::stream_base::client,
                                        [self](error_code ec) { self->OnTls(ec); });
    } else {
      Handshake();
    }
  }

  void OnTls(error_code ec) {
    if (state_ != State::Connecting) return;
    if (ec) {
      std::string why = "tls: " + ec.message();
      if constexpr (kTls) {
        long verify = SSL_get_verify_result(ws_->next_layer().native_handle());
        if (verify != X509_V_OK)
          why += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
      }
      return Finish(kAbnormal, why);
    }
    Handshake();
  }

  void Handshake() {
    auto self = this->shared_from_this();
    ws_->async_handshake(host_header_, url_.target,
                         [self](error_code ec) { self->OnHandshake(ec); });
  }

  void OnHandshake(error_code ec) {
    if (state_ != State::Connecting) return;
    if (ec) return Finish(kAbnormal, "handshake: " + ec.message());
    timer_.cancel();
    // The data service keeps its own heartbeat, so no idle limit; the handshake limit also
    // bounds our close handshake.
    websocket::stream_base::timeout limits{};
    limits.handshake_timeout = owner_.options_.connect_timeout;
    limits.idle_timeout = websocket::stream_base::none();
    limits.keep_alive_pings = false;
    ws_->set_option(limits);
    ws_->text(true);
    // The state and open_ change before the callback, so IsOpen is already true inside onOpen.
    // WriteNext then sends the first text queued while connecting.
    state_ = State::Open;
    owner_.open_ = true;
    Log::Info("websocket: open " + url_.HostPort());
    owner_.EmitOpen();
    Read();
    WriteNext();
  }

  // One read stays pending for as long as the connection works. Beast handles pings and close
  // frames inside it, so it must run even if no message is expected.
  void Read() {
    auto self = this->shared_from_this();
    ws_->async_read(buffer_, [self](error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(error_code ec) {
    if (state_ == State::Ended) return;
    // Our own close makes the pending read fail, so an error while closing ends the session with
    // the code given to Close and is not a loss. Messages that arrive before that are still
    // delivered.
    if (state_ == State::Closing && ec) return Finish(close_code_, close_reason_);
    if (ec == websocket::error::closed) {
      const auto& reason = ws_->reason();
      // A close frame with 1001 and "bye" gives onClose(1001, "bye"); one without a code leaves 0
      // here, which becomes 1005.
      int code = static_cast<int>(reason.code);
      if (code == 0) code = kNoStatusClose;
      return Finish(code, std::string(reason.reason.data(), reason.reason.size()));
    }
    if (ec) return Lost("read: " + ec.message());
    std::string text = beast::buffers_to_string(buffer_.data());
    // async_read appends to the buffer, so without this the next message would begin with the
    // current one.
    buffer_.consume(buffer_.size());
    owner_.EmitMessage(text);
    Read();
  }

  // Beast allows one write at a time, and inflight_ marks it. Send, OnHandshake and OnWrite all
  // call this: with A and B queued, A goes out first and OnWrite for A starts B.
  void WriteNext() {
    if (state_ != State::Open || inflight_ || queue_.empty()) return;
    inflight_ = std::move(queue_.front());
    queue_.pop_front();
    auto self = this->shared_from_this();
    ws_->async_write(asio::buffer(inflight_->text),
                     [self](error_code ec, size_t) { self->OnWrite(ec); });
  }

  void OnWrite(error_code ec) {
    if (state_ == State::Ended) {  // Finish already answered it
      inflight_.reset();
      return;
    }
    Outgoing done = std::move(*inflight_);
    inflight_.reset();
    owner_.Complete(done, !ec, ec ? "write: " + ec.message() : std::string());
    if (ec) {
      if (state_ == State::Closing) return Finish(close_code_, close_reason_);
      return Lost("write: " + ec.message());
    }
    if (state_ == State::Closing) return StartClose();
    WriteNext();
  }

  // Runs only with no write in flight. The result is ignored: with or without the peer's reply,
  // onClose gets our code. OnRead may end the session first, and the later Finish then does
  // nothing.
  void StartClose() {
    auto self = this->shared_from_this();
    close_frame_ =
        websocket::close_reason(static_cast<websocket::close_code>(close_code_), close_reason_);
    ws_->async_close(close_frame_,
                     [self](error_code) { self->Finish(self->close_code_, self->close_reason_); });
  }

  // An open connection that failed without a close frame.
  void Lost(const std::string& why) {
    // onError comes before onClose, and only for a connection that had opened; a failed attempt
    // reports onClose alone.
    owner_.EmitError(why);
    Finish(kAbnormal, why);
  }

  void FailQueued(const std::string& why) {
    while (!queue_.empty()) {
      Outgoing out = std::move(queue_.front());
      queue_.pop_front();
      owner_.Complete(out, false, why);
    }
  }

  // Ends the attempt or connection exactly once, with the one onClose.
  void Finish(int code, const std::string& reason) {
    // One failure can arrive here twice, through the read and the write handler; the first one
    // decides the code.
    if (state_ == State::Ended) return;
    // Taken before state_ is overwritten. Closing counts as open.
    bool was_open = state_ != State::Connecting;
    state_ = State::Ended;
    owner_.open_ = false;
    timer_.cancel();
    resolver_.cancel();
    error_code ignored;
    auto& socket = beast::get_lowest_layer(*ws_).socket();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    // The text of a write in flight stays alive until its handler runs; its completion goes now.
    if (inflight_) owner_.Complete(*inflight_, false, "connection closed");
    FailQueued("connection closed");
    if (was_open) {
      Log::Info("websocket: closed " + url_.HostPort() + ", code " + std::to_string(code));
    } else if (abandoned_) {
      Log::Info("websocket: gave up connecting to " + url_.HostPort());
    } else {
      Log::Warning("websocket: could not connect to " + url_.HostPort() + ": " + reason);
    }
    // Comes last, after the pending messages have been answered. A Connect made from onClose is
    // posted, so it finds this session ended and is accepted.
    owner_.EmitClose(code, reason);
  }

  ClientCore& owner_;
  const NetUrl url_;
  std::string host_header_;
  std::unique_ptr<ssl::context> tls_;  // before ws_: the stream refers to it
  tcp::resolver resolver_;
  asio::steady_timer timer_;
  std::optional<Ws> ws_;
  beast::flat_buffer buffer_;
  State state_ = State::Connecting;
  bool abandoned_ = false;  // our Close() ended the attempt: not a failure to report as one
  std::deque<Outgoing> queue_;
  std::optional<Outgoing> inflight_;
  int close_code_ = WebSocketClient::kNormalClose;
  std::string close_reason_;
  websocket::close_reason close_frame_;
};

void ClientCore::DoConnect(const std::string& url) {
  if (session_ && !session_->Ended()) {
    Log::Warning("websocket: Connect ignored: a connection is still under way or open");
    return;
  }
  session_.reset();
  auto parsed = ParseNetUrl(url);
  // ParseNetUrl lets other schemes through, so they are refused here. No session exists yet to
  // report the end, so onClose is sent directly.
  if (!parsed || (parsed->scheme != "ws" && parsed->scheme != "wss")) {
    Log::Warning("websocket: refused an address that is not a ws:// or wss:// URL");
    EmitClose(WebSocketClient::kAbnormalClose, "bad url");
    return;
  }
  Log::Info("websocket: connecting to " + parsed->HostPort());
  if (parsed->scheme == "ws") {
    session_ = std::make_shared<Session<false>>(*this, std::move(*parsed), nullptr);
  } else {
    auto tls = std::make_unique<ssl::context>(ssl::context::tls_client);
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                     ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    error_code ec;
    tls->set_default_verify_paths(ec);
    // Only logged, since the extra CA file may be enough by itself. A named file that fails to
    // load does end the attempt.
    if (ec) Log::Warning("websocket: the system certificate store could not be read");
    if (!options_.extra_ca_file.empty()) {
      tls->load_verify_file(options_.extra_ca_file, ec);
      if (ec) {
        Log::Warning("websocket: could not load the extra CA file: " + ec.message());
        EmitClose(WebSocketClient::kAbnormalClose, "tls: cannot load the extra CA file");
        return;
      }
    }
    tls->set_verify_mode(ssl::verify_peer);
    session_ = std::make_shared<Session<true>>(*this, std::move(*parsed), std::move(tls));
  }
  session_->Start();
}

}  // namespace

class WebSocketClient::Impl : public ClientCore {
 public:
  using ClientCore::ClientCore;
};

WebSocketOptions WebSocketOptions::FromSettings() {
  WebSocketOptions options;
  double seconds = Settings::Get().GetDouble("backend.connect_timeout_seconds", 5.0);
  // Written as a negation so that NaN falls back to 5.0 as well. A setting of 2.5 gives 2500 ms.
  if (!(seconds > 0)) seconds = 5.0;
  options.connect_timeout = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  return options;
}

WebSocketClient::WebSocketClient(WebSocketOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {
  // The thread keeps its own reference so that a client destroyed from one of its callbacks
  // can let the worker finish on its own.
  impl_->thread_ = std::thread([impl = impl_] { impl->Run(); });
}

WebSocketClient::~WebSocketClient() {
  // stopping_ comes first, to withhold further callbacks and completions. stop() lets the running
  // handler finish and leaves queued ones unrun. The join waits for that handler; when the
  // destructor runs inside it, the thread would be joining itself, so it is detached and its own
  // reference keeps the Impl alive until Run returns.
  impl_->stopping_ = true;
  impl_->SetCallbacks({});
  impl_->ioc_.stop();
  if (impl_->thread_.get_id() == std::this_thread::get_id()) {
    impl_->thread_.detach();
  } else if (impl_->thread_.joinable()) {
    impl_->thread_.join();
  }
}

void WebSocketClient::SetCallbacks(WebSocketCallbacks callbacks) {
  impl_->SetCallbacks(std::move(callbacks));
}

void WebSocketClient::Connect(const std::string& url) {
  // A raw pointer is enough, since posted handlers live in the ioc_ that the Impl owns; a
  // shared_ptr would let the Impl keep itself alive through its own queue. The single worker runs
  // posts in order, so a Send made after Connect is handled after it.
  asio::post(impl_->ioc_, [impl = impl_.get(), url] { impl->DoConnect(url); });
}

void WebSocketClient::Send(std::string text, SendCompletion done) {
  asio::post(impl_->ioc_,
             [impl = impl_.get(), out = Outgoing{std::move(text), std::move(done)}]() mutable {
               impl->DoSend(std::move(out));
             });
}

void WebSocketClient::Close(int code, std::string reason) {
  asio::post(impl_->ioc_, [impl = impl_.get(), code, reason = std::move(reason)]() mutable {
    impl->DoClose(code, std::move(reason));
  });
}

// A snapshot that may be out of date at once. It stays true during the close handshake, since only
// Finish clears open_.
bool WebSocketClient::IsOpen() const {
  return impl_->open_;
}

}  // namespace brelm::engine
