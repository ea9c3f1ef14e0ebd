#pragma once
// A plain HTTP GET (http:// and https:// only) over libcurl, for the network clock and small
// fetches. Redirects are not followed: the caller gets the 3xx with its headers.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brelm::engine {

// Header names compare without regard to case ("DATE" finds "Date").
struct HeaderNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct HttpResponse {
  // True when a response arrived, whatever its status; false when none did (refused, time-out,
  // bad URL) and `error` says why.
  bool ok = false;
  int status = 0;
  // Values trimmed; a header sent more than once is joined with ", ".
  std::map<std::string, std::string, HeaderNameLess> headers;
  std::string body;
  std::string error;

  const std::string* Header(std::string_view name) const;
};

// Blocks the calling thread for at most about `timeout` (connect and transfer together).
HttpResponse HttpGet(const std::string& url, std::chrono::milliseconds timeout);

// Runs the GET on the HTTP worker thread and calls `done` there, once; post to the main thread
// from it. Requests run one after another. Requests still waiting when the process exits are
// dropped without their callback.
void HttpGetAsync(std::string url, std::chrono::milliseconds timeout,
                  std::function<void(HttpResponse)> done);

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT" and the older forms) as Unix seconds.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace brelm::engine
