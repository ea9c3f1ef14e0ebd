/*
 * Checks the blocking and the callback form of an HTTP client, and its date parser, against a
 * one-thread server on loopback that plays back canned replies. A test builds the server from a
 * map of path to raw reply bytes, asks it for a full address, and compares the parsed response
 * with what those bytes hold. The server handles one connection at a time and stays with a path it
 * has no reply for until it is destroyed, so such a path has to come last among the requests to
 * one server. The server's scope is the length of its service: the destructor ends and joins the
 * thread.
 */
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace brelm {
namespace {

using engine::HttpGet;
using engine::HttpGetAsync;
using engine::HttpResponse;
using engine::ParseHttpDate;
using namespace std::chrono_literals;

// Answers each request with the canned reply of its path; paths without one get no answer at
// all (the client's time-out has to end those).
class TinyHttpServer {
 public:
  // Binding and listening are finished before the thread starts, so a client may connect as soon
  // as the constructor returns: the kernel queues the connection until Run accepts it.
  explicit TinyHttpServer(std::map<std::string, std::string> replies)
      : replies_(std::move(replies)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so tests running at the same time do not clash;
    // getsockname below reads back the one it chose.
    addr.sin_port = 0;
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(listener_, 8), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }

  ~TinyHttpServer() {
    // The order matters: the thread polls listener_ until it has seen stop_, so the descriptor may
    // be closed only after the join.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms limit brings the loop back to stop_; a plain accept could block the join in the
      // destructor for good.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      Serve(fd);
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    // A request may arrive in several pieces, so reading goes on until the blank line that ends
    // the headers. No body is read, which is enough for GET.
    while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /date HTTP/1.1" the first space is at 3, so start is 4; the next is at 9, and the 5
    // characters between are "/date".
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    auto it = replies_.find(path);
    if (it == replies_.end()) {
      while (!stop_) std::this_thread::sleep_for(10ms);  // never answers
    } else {
      ::send(fd, it->second.data(), it->second.size(), MSG_NOSIGNAL);
    }
    ::close(fd);
  }

  std::map<std::string, std::string> replies_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The first reply has spaces around its date and one header twice in different case, to test
// trimming, joining and lookup. Each Content-Length must match its body, as 5 does "hello".
const std::map<std::string, std::string> kReplies = {
    {"/date",
     "HTTP/1.1 200 OK\r\n"
     "Date:   Sun, 06 Nov 1994 08:49:37 GMT  \r\n"
     "X-Twice: a\r\n"
     "x-twice: b\r\n"
     "Content-Length: 5\r\n"
     "Connection: close\r\n\r\n"
     "hello"},
    {"/missing",
     "HTTP/1.1 404 Not Found\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
     "Content-Length: 4\r\nConnection: close\r\n\r\nnope"},
    {"/moved",
     "HTTP/1.1 302 Found\r\nLocation: /date\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
};

// 9075 days of 86400 s make 784080000, and 08:49:37 adds 31777.
constexpr int64_t kSampleDate = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT

TEST(HttpGet, ReadsStatusTrimmedHeadersAndBody) {
  TinyHttpServer server(kReplies);
  HttpResponse response = HttpGet(server.Url("/date"), 2s);
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  // Header gives a pointer, null for an absent name, so this has to be an ASSERT: the next line
  // dereferences it.
  ASSERT_NE(response.Header("DATE"), nullptr);
  EXPECT_EQ(*response.Header("DATE"), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(ParseHttpDate(*response.Header("date")), kSampleDate);
  ASSERT_NE(response.Header("X-TWICE"), nullptr);
  // Values of a repeated header are joined in the order they arrived.
  EXPECT_EQ(*response.Header("X-TWICE"), "a, b");
  EXPECT_EQ(response.Header("X-Absent"), nullptr);
}

TEST(HttpGet, ErrorStatusesAreResponsesAndRedirectsAreNotFollowed) {
  TinyHttpServer server(kReplies);
  // ok tells that a response arrived, not that its status means success; a caller has to look at
  // both.
  struct Case {
    const char* path;
    int status;
    const char* header;
  } cases[] = {{"/missing", 404, "Date"}, {"/moved", 302, "Location"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse response = HttpGet(server.Url(c.path), 2s);
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.status, c.status);
    EXPECT_NE(response.Header(c.header), nullptr);
  }
}

TEST(HttpGet, NoResponseIsAFailureWithAReason) {
  TinyHttpServer server(kReplies);
  int closed_port;
  {
    // Lives just long enough to be given a port, which then has no listener. The other server is
    // already running, so it cannot have been given the same one.
    TinyHttpServer gone({});
    closed_port = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
  }
  const std::string cases[] = {
      "http://127.0.0.1:" + std::to_string(closed_port) + "/date",  // refused
      server.Url("/silent"),                                        // time-out
      "ftp://127.0.0.1/file",
      "file:///etc/hostname",
      "ws://127.0.0.1:1/websocket",
      "not a url",
  };
  for (const auto& url : cases) {
    SCOPED_TRACE(url);
    // A fresh capture for each address keeps the count of warnings below at one per failure.
    engine::ScopedLogCapture log;
    HttpResponse response = HttpGet(url, 300ms);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.headers.empty());
    EXPECT_EQ(log.Count("http:", engine::LogLevel::Warning), 1u);
    EXPECT_FALSE(log.Contains("/date"));  // paths are not logged
  }
}

TEST(HttpGetAsync, CallsBackOnceOnAWorkerThreadInOrder) {
  TinyHttpServer server(kReplies);
  std::mutex mutex;
  std::condition_variable done;
  std::vector<int> statuses;
  bool on_caller_thread = false;
  auto caller = std::this_thread::get_id();
  for (const char* path : {"/date", "/missing"}) {
    // The handler runs on another thread and shares these locals by reference, hence the mutex
    // around each access.
    HttpGetAsync(server.Url(path), 2s, [&](HttpResponse response) {
      std::lock_guard lock(mutex);
      on_caller_thread |= std::this_thread::get_id() == caller;
      statuses.push_back(response.status);
      done.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  ASSERT_TRUE(done.wait_for(lock, 5s, [&] { return statuses.size() == 2; }));
  // The order of the statuses shows that the second request's callback did not overtake the first.
  EXPECT_EQ(statuses, (std::vector<int>{200, 404}));
  EXPECT_FALSE(on_caller_thread);
}

TEST(ParseHttpDate, AcceptsTheThreeHttpFormsOnly) {
  struct Case {
    const char* text;
    // An optional, since 0 is a valid result: it is the epoch itself, as one case below shows.
    std::optional<int64_t> seconds;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", kSampleDate},
      {"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", kSampleDate},
      {"Sunday, 06-Nov-94 08:49:37 GMT", kSampleDate},
      {"Sun Nov  6 08:49:37 1994", kSampleDate},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"not a date", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseHttpDate(c.text), c.seconds) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace brelm
