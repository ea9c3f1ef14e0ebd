/*
 * Checks that a wss client opens only if it trusts the server's certificate and that certificate
 * covers the host in the address. Two self-signed certificates are made once for the suite; each
 * test starts a server with one of them, connects under a chosen host and trust setting, and reads
 * the recorded events. A refusal shows as a lone abnormal close whose reason names the check that
 * failed.
 */
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "engine/net/websocket.h"
#include "tests/engine/net/ws_recorder.h"
#include "tests/fakes/fake_ws_server.h"
#include "tests/fakes/test_cert.h"

namespace brelm {
namespace {

using engine::WebSocketClient;
using engine::WebSocketOptions;
using fakes::FakeWsServer;
using test::WsEvent;
using test::WsRecorder;
using namespace std::chrono_literals;

class WssTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs at the same time out of each other's folder, which is removed
    // as a whole at the end.
    folder_ = std::filesystem::temp_directory_path() / ("brelm-wss-" + std::to_string(::getpid()));
    for (const char* name : {"localhost", "elsewhere.invalid"}) {
      auto cert = fakes::MakeSelfSignedCertificate(folder_, name);
      ASSERT_TRUE(cert.has_value());
      certs_[name] = *cert;
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  // A wss server presenting the certificate made for `name`.
  void Serve(const std::string& name) {
    // Throws for a name SetUpTestSuite made no certificate for.
    const auto& cert = certs_.at(name);
    server_ = std::make_unique<FakeWsServer>(fakes::FakeWsServerOptions{
        .port = 0, .cert_file = cert.cert_file.string(), .key_file = cert.key_file.string()});
    ASSERT_TRUE(server_->Start());
  }

  // Static, because the suite's set-up runs once, before a fixture object exists, and the tests
  // share its result.
  static inline std::filesystem::path folder_;
  static inline std::map<std::string, fakes::TestCertificate> certs_;
  // Created by Serve, since the certificate has to be known when the server is constructed.
  std::unique_ptr<FakeWsServer> server_;
};

struct WssCase {
  const char* name;
  const char* cert_for;  // the name the server's certificate was made for; the client trusts it
  bool trust_test_cert;
  const char* host;
  bool opens;
  const char* reason_has;  // for the refused ones
};
void PrintTo(const WssCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the certificates from the fixture and adds only the parameter, so both kinds of test share
// one set-up.
class WssTrustTest : public WssTest, public ::testing::WithParamInterface<WssCase> {};

TEST_P(WssTrustTest, VerifiesCertificateAndHostName) {
  const auto& param = GetParam();
  Serve(param.cert_for);
  WebSocketOptions options;
  options.connect_timeout = 3s;
  // A self-signed certificate is its own issuer, so its file can serve as the extra CA file.
  if (param.trust_test_cert) options.extra_ca_file = certs_.at(param.cert_for).cert_file.string();
  WsRecorder recorder;
  WebSocketClient client(options);
  client.SetCallbacks(recorder.Callbacks());
  client.Connect(server_->UrlFor(param.host, "/websocket"));

  if (param.opens) {
    ASSERT_TRUE(recorder.WaitFor(WsEvent::Open));
    client.Send("体力已满");
    ASSERT_TRUE(recorder.WaitFor(WsEvent::Message));
    EXPECT_EQ(recorder.Texts(WsEvent::Message), std::vector<std::string>{"体力已满"});
    return;
  }
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Close));
  auto events = recorder.Events();
  // The close is the only event: no opening came before it and no error.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, WebSocketClient::kAbnormalClose);
  EXPECT_NE(events[0].text.find(param.reason_has), std::string::npos) << events[0].text;
  // The TLS check fails before the WebSocket handshake, so the server never counts a connection.
  EXPECT_EQ(server_->AcceptedCount(), 0u);
}

// The two mismatch cases trust the certificate, so only the check of the name or address can
// refuse them; the first case has the right name, so only trust is lacking.
INSTANTIATE_TEST_SUITE_P(
    Trust, WssTrustTest,
    ::testing::Values(
        WssCase{"UntrustedByDefault", "localhost", false, "localhost", false,
                "certificate verify failed (self-signed certificate)"},
        WssCase{"TrustedThroughExtraCa", "localhost", true, "localhost", true, ""},
        // A trusted certificate for another name.
        WssCase{"WrongHostName", "elsewhere.invalid", true, "localhost", false,
                "certificate verify failed (hostname mismatch)"},
        // The certificate names "localhost" only; the same server reached by IP is refused.
        WssCase{"WrongIpAddress", "localhost", true, "127.0.0.1", false,
                "certificate verify failed (IP address mismatch)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WssTest, UnreadableCaFileEndsTheAttemptWithClose) {
  Serve("localhost");
  WebSocketOptions options;
  // Nothing creates this file, so loading it fails. The attempt still has to end with a close
  // event, like other failures, and its reason has to point to the CA file.
  options.extra_ca_file = (folder_ / "missing.pem").string();
  WsRecorder recorder;
  WebSocketClient client(options);
  client.SetCallbacks(recorder.Callbacks());
  client.Connect(server_->UrlFor("localhost"));
  ASSERT_TRUE(recorder.WaitFor(WsEvent::Close));
  EXPECT_EQ(recorder.Count(WsEvent::Open), 0u);
  EXPECT_NE(recorder.Texts(WsEvent::Close)[0].find("CA file"), std::string::npos);
}

}  // namespace
}  // namespace brelm
