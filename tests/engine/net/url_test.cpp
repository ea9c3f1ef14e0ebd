#include "engine/net/url.h"

#include <gtest/gtest.h>

namespace brelm {
namespace {

using engine::ParseNetUrl;

struct GoodUrl {
  const char* text;
  const char* scheme;
  const char* host;
  uint16_t port;
  const char* target;
  const char* host_port;
};

TEST(ParseNetUrl, SplitsAddresses) {
  const GoodUrl cases[] = {
      {"ws://127.0.0.1:5801/websocket/B0o/42", "ws", "127.0.0.1", 5801, "/websocket/B0o/42",
       "127.0.0.1:5801"},
      {"WSS://Data.Example.invalid/websocket", "wss", "Data.Example.invalid", 443, "/websocket",
       "Data.Example.invalid:443"},
      {"http://localhost", "http", "localhost", 80, "/", "localhost:80"},
      {"https://h:8443?x=1#frag", "https", "h", 8443, "/?x=1", "h:8443"},
      {"ws://[::1]:9000/a", "ws", "::1", 9000, "/a", "[::1]:9000"},
      {"ws://[::1]/a", "ws", "::1", 80, "/a", "[::1]:80"},
      {"ftp://host/file", "ftp", "host", 0, "/file", "host:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto url = ParseNetUrl(c.text);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
    EXPECT_EQ(url->HostPort(), c.host_port);
  }
}

TEST(ParseNetUrl, RefusesMalformedOrDangerous) {
  const char* cases[] = {
      "",
      "127.0.0.1:5801/websocket",      // no scheme
      "://host/",                      // empty scheme
      "1ws://host/",                   // scheme must start with a letter
      "ws:///path",                    // no host
      "ws://host:/path",               // empty port
      "ws://host:0/",                  // port 0
      "ws://host:65536/",              // port out of range
      "ws://host:80x/",                // junk after the port
      "ws://user:pass@host/",          // credentials in the address
      "ws://[::1/",                    // unclosed IPv6 literal
      "ws://[::1]x/",                  // junk after the literal
      "ws://a:b:c/",                   // bare IPv6 without brackets
      "ws://host/pa th",               // space
      "ws://host/a\r\nX-Injected: 1",  // header injection
      "ws://host/\x7f",                // DEL
  };
  for (const char* text : cases) {
    EXPECT_FALSE(ParseNetUrl(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace brelm
