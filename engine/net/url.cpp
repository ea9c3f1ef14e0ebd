/*
 * Takes an absolute URL apart from left to right: scheme, authority, port, then path and query,
 * giving nullopt at the first part that breaks a rule. The checks work on views of the caller's
 * text, and accepted parts are copied into the result. Unknown schemes pass, so callers test the
 * scheme themselves.
 */
#include "engine/net/url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace brelm::engine {
namespace {

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

uint16_t DefaultPort(std::string_view scheme) {
  if (scheme == "ws" || scheme == "http") return 80;
  if (scheme == "wss" || scheme == "https") return 443;
  return 0;
}

}  // namespace

std::string NetUrl::HostPort() const {
  std::string out = ipv6_literal ? "[" + host + "]" : host;
  out += ':';
  out += std::to_string(port);
  return out;
}

std::optional<NetUrl> ParseNetUrl(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), [](char c) {
        // As a signed char, a byte from 0x80 up would be negative and fall under the 0x20 test;
        // the cast keeps such bytes acceptable.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
      })) {
    return std::nullopt;
  }
  size_t sep = text.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  NetUrl url;
  for (char c : text.substr(0, sep)) {
    if (!IsSchemeChar(c)) return std::nullopt;
    url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!std::isalpha(static_cast<unsigned char>(url.scheme[0]))) return std::nullopt;

  std::string_view rest = text.substr(sep + 3);
  size_t auth_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, auth_end);
  std::string_view tail = auth_end == std::string_view::npos ? "" : rest.substr(auth_end);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view port_text;
  bool has_port = false;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[::1]:80", close is 4: the host is "::1" and the port text "80".
    url.host = std::string(authority.substr(1, close - 1));
    url.ipv6_literal = true;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port_text = after.substr(1);
      has_port = true;
    }
  } else {
    size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      port_text = authority.substr(colon + 1);
      has_port = true;
      authority = authority.substr(0, colon);
    }
    // The last colon was taken as the port's, so another one means a bare IPv6 address such as
    // "::1", which needs brackets.
    if (authority.find(':') != std::string_view::npos) return std::nullopt;
    url.host = std::string(authority);
  }
  if (url.host.empty()) return std::nullopt;

  if (has_port) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    // from_chars stops at the first non-digit, so "80a" fails the end test. A colon with nothing
    // after it is refused too, not given the default port.
    if (port_text.empty() || ec != std::errc() || end != port_text.data() + port_text.size() ||
        value == 0 || value > 65535) {
      return std::nullopt;
    }
    url.port = static_cast<uint16_t>(value);
  } else {
    url.port = DefaultPort(url.scheme);
  }

  tail = tail.substr(0, tail.find('#'));
  if (tail.empty() || tail.front() != '/') url.target.push_back('/');
  url.target.append(tail);
  return url;
}

}  // namespace brelm::engine
