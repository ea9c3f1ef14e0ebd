#pragma once
// Self-signed certificates made on the spot for TLS tests: nothing secret is committed.
#include <filesystem>
#include <optional>
#include <string>

namespace brelm::fakes {

struct TestCertificate {
  std::filesystem::path cert_file;  // PEM; also usable as the trusted CA file of a client
  std::filesystem::path key_file;   // PEM, unencrypted
};

// Writes a fresh P-256 key and a self-signed certificate (valid from an hour ago for a day,
// subject alternative name DNS:`dns_name` only) into `folder`. Nullopt when OpenSSL fails.
std::optional<TestCertificate> MakeSelfSignedCertificate(const std::filesystem::path& folder,
                                                         const std::string& dns_name);

}  // namespace brelm::fakes
