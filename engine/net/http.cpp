/*
 * Performs HTTP GETs through libcurl functions looked up at run time, so a machine without the
 * library gets an error in the response instead of a program that cannot start. The blocking and
 * the queued entry points both end in Get, which makes one curl handle per request and lets
 * callbacks fill the response or stop the transfer. Queued requests go through a mutex-guarded
 * deque to a single thread, which runs each GET and then its callback.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>
#include <dlfcn.h>

#include <type_traits>

#include "engine/net/url.h"
#include "engine/platform/log.h"

namespace brelm::engine {
namespace {

// A GET here fetches small documents; anything bigger is a misconfigured address.
constexpr size_t kMaxBodyBytes = 32u << 20;

// libcurl's calls, from the library opened by hand on the first request (on the worker thread
// that makes it). `error` says why there is none.
struct Curl {
  std::string error;
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  time_t (*getdate)(const char*, const time_t*) = nullptr;
  bool ok() const { return error.empty(); }
};

// The static initializer runs once and threads that arrive meanwhile wait for it, so
// curl_global_init is done before the first handle is made. The library is not closed again, which
// keeps the pointers valid.
const Curl& CurlLib() {
  static const Curl lib = [] {
    Curl c;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      c.error = std::string("libcurl cannot be loaded: ") + (why ? why : "unknown reason");
    }
    // Without a handle this leaves the dlopen error in place. Otherwise the first missing name
    // sets `error` and later ones do not overwrite it.
    auto find = [&](auto& fn, const char* name) {
      if (handle) fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      if (!fn && c.error.empty()) c.error = std::string("libcurl lacks ") + name;
    };
    find(c.global_init, "curl_global_init");
    find(c.easy_init, "curl_easy_init");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_perform, "curl_easy_perform");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_cleanup, "curl_easy_cleanup");
    find(c.easy_strerror, "curl_easy_strerror");
    find(c.getdate, "curl_getdate");
    if (c.ok())
      c.global_init(CURL_GLOBAL_DEFAULT);
    else
      Log::Error("http: " + c.error + "; no request can be made");
    return c;
  }();
  return lib;
}

std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

struct Transfer {
  HttpResponse* response;
  const std::atomic<bool>* abort;
};

// curl hands over the body in pieces. Returning anything but the piece's size makes it stop with a
// write error, and Get then drops what was collected. The limit is 32 * 1048576 = 33554432 bytes:
// a body of exactly that size passes, one byte more does not.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (transfer->response->body.size() + bytes > kMaxBodyBytes) return 0;  // curl fails the GET
  transfer->response->body.append(data, bytes);
  return bytes;
}

// Called once per header line, the status line and the closing blank line included. The data has
// no terminating zero, hence the view with a length. Returning less than the full size would end
// the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* response = static_cast<Transfer*>(user)->response;
  size_t bytes = size * count;
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    // A new status line: an interim answer (100 Continue) came first; keep only the last.
    response->headers.clear();
    return bytes;
  }
  // Split at the first colon only: "Date: Sun, 06 Nov 1994 08:49:37 GMT" gives the name "Date" and
  // a value that keeps its own colons. The blank line has none and is skipped.
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return bytes;
  std::string name(Trim(line.substr(0, colon)));
  std::string value(Trim(line.substr(colon + 1)));
  if (name.empty()) return bytes;
  // try_emplace leaves an existing entry alone, so "Vary: a" followed by "vary: b" stays under
  // "Vary" and becomes "a, b".
  auto [it, inserted] = response->headers.try_emplace(name, value);
  if (!inserted) it->second += ", " + value;
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  return transfer->abort && transfer->abort->load() ? 1 : 0;
}

HttpResponse Get(const std::string& url, std::chrono::milliseconds timeout,
                 const std::atomic<bool>* abort) {
  HttpResponse response;
  auto parsed = ParseNetUrl(url);
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) {
    response.error = "not an http or https URL";
    Log::Warning("http: refused an address that is not an http:// or https:// URL");
    return response;
  }
  const Curl& lib = CurlLib();
  if (!lib.ok()) {
    response.error = lib.error;
    return response;
  }
  CURL* curl = lib.easy_init();
  if (!curl) {
    response.error = "curl_easy_init failed";
    Log::Error("http: " + response.error);
    return response;
  }
  char error_text[CURL_ERROR_SIZE] = {};
  Transfer transfer{&response, abort};
  // curl reads a time-out of 0 as no limit, so zero and negative values become 1 ms.
  long timeout_ms = std::max<long>(1, static_cast<long>(timeout.count()));
  // easy_setopt is variadic and converts nothing: numeric options must be passed as long, 1L and
  // not 1.
  lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  lib.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  // curl calls OnProgress only while NOPROGRESS is off. A non-zero result from it abandons the
  // transfer.
  lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  CURLcode rc = lib.easy_perform(curl);
  // CURLE_OK means that an answer came, not that it was a good one: a 404 sets ok with status 404.
  // After a failure the headers and body may be partial, so they are cleared.
  if (rc == CURLE_OK) {
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.ok = true;
    response.status = static_cast<int>(status);
  } else {
    response.error = error_text[0] ? error_text : lib.easy_strerror(rc);
    response.headers.clear();
    response.body.clear();
    Log::Warning("http: GET " + parsed->HostPort() + " failed: " + response.error);
  }
  lib.easy_cleanup(curl);
  return response;
}

// One thread for every async GET of the process; it lives until exit.
class HttpWorker {
 public:
  static HttpWorker& Get() {
    static HttpWorker worker;
    return worker;
  }

  void Post(std::string url, std::chrono::milliseconds timeout,
            std::function<void(HttpResponse)> done) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(url), timeout, std::move(done)});
    // Tested under the mutex, so two first callers cannot both start a thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
  }

  ~HttpWorker() {
    {
      // stop_ is set under the mutex so that the worker cannot miss it between testing its wait
      // condition and going to sleep. Without abort_ the join could last for the running request's
      // whole time-out.
      std::lock_guard lock(mutex_);
      stop_ = true;
      jobs_.clear();
    }
    abort_ = true;  // a GET in flight gives up at its next progress tick
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  struct Job {
    std::string url;
    std::chrono::milliseconds timeout;
    std::function<void(HttpResponse)> done;
  };

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // The mutex is free during the GET and the callback, so Post does not wait for the network
      // and a callback may queue another request. The name is qualified because the member Get
      // hides the function.
      HttpResponse response = brelm::engine::Get(job.url, job.timeout, &abort_);
      if (abort_ || !job.done) continue;
      try {
        job.done(std::move(response));
      } catch (const std::exception& e) {
        Log::Error(std::string("http: a GET callback threw: ") + e.what());
      } catch (...) {
        Log::Error("http: a GET callback threw");
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  std::atomic<bool> abort_{false};
  std::thread thread_;
};

}  // namespace

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

const std::string* HttpResponse::Header(std::string_view name) const {
  // The result points into `headers`, so it is valid only as long as that entry is.
  auto it = headers.find(name);
  return it == headers.end() ? nullptr : &it->second;
}

HttpResponse HttpGet(const std::string& url, std::chrono::milliseconds timeout) {
  return Get(url, timeout, nullptr);
}

void HttpGetAsync(std::string url, std::chrono::milliseconds timeout,
                  std::function<void(HttpResponse)> done) {
  HttpWorker::Get().Post(std::move(url), timeout, std::move(done));
}

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  std::string copy(Trim(text));
  if (copy.empty()) return std::nullopt;
  const Curl& lib = CurlLib();
  if (!lib.ok()) return std::nullopt;
  // getdate needs a terminated string, hence the copy. It reports failure as -1, so the second
  // before the epoch cannot be told from a bad date.
  time_t seconds = lib.getdate(copy.c_str(), nullptr);
  if (seconds == -1) return std::nullopt;
  return static_cast<int64_t>(seconds);
}

}  // namespace brelm::engine
