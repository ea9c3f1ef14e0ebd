#pragma once
// Splits the absolute URLs the network layer accepts (ws, wss, http, https) into the parts a
// connection needs. Nothing here touches the network.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelm::engine {

struct NetUrl {
  std::string scheme;  // lower case: "ws", "wss", "http", "https", ...
  std::string host;    // as written, without the brackets of an IPv6 literal
  uint16_t port = 0;   // given, or the scheme's default (80 / 443); 0 when neither
  std::string target;  // path and query, always starting with "/"; the fragment is dropped
  bool ipv6_literal = false;

  bool Secure() const { return scheme == "wss" || scheme == "https"; }
  // "host:port" ("[::1]:80" for IPv6): the only part of an address that may be logged, since
  // paths carry ids.
  std::string HostPort() const;
};

// Parses scheme://host[:port][/path][?query][#fragment]. Refuses (nullopt) user info, an empty
// host, a bad port, and any space or control byte (they would end up in the request line).
std::optional<NetUrl> ParseNetUrl(std::string_view text);

}  // namespace brelm::engine
