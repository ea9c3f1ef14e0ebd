/*
 * Builds a P-256 key and a certificate in memory, signs the certificate with that same key, and
 * then writes both as PEM files. The steps depend on each other: the public key and names go in
 * before the extensions, and the signature comes last because it covers them all.
 */
#include "tests/fakes/test_cert.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace brelm::fakes {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// `cert` is both issuer and subject in the context, which lets "hash" derive the key identifier
// from its public key, so that key must already be set. X509_add_ext stores a copy, hence the free
// on either outcome.
bool AddExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

std::optional<TestCertificate> MakeSelfSignedCertificate(const std::filesystem::path& folder,
                                                         const std::string& dns_name) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  if (!key || !cert) return std::nullopt;

  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(dns_name.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  bool ok = AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
            AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
            AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") &&
            AddExtension(cert.get(), NID_subject_key_identifier, "hash") &&
            AddExtension(cert.get(), NID_subject_alt_name, "DNS:" + dns_name);
  // X509_sign returns the signature's size, so zero is the failure value.
  if (!ok || X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return std::nullopt;

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // "localhost" gives localhost.crt and localhost.key; existing files of those names are
  // overwritten.
  TestCertificate out{folder / (dns_name + ".crt"), folder / (dns_name + ".key")};
  std::unique_ptr<FILE, FileCloser> cert_file(std::fopen(out.cert_file.c_str(), "wb"));
  std::unique_ptr<FILE, FileCloser> key_file(std::fopen(out.key_file.c_str(), "wb"));
  if (!cert_file || !key_file) return std::nullopt;
  if (PEM_write_X509(cert_file.get(), cert.get()) != 1) return std::nullopt;
  if (PEM_write_PrivateKey(key_file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return std::nullopt;
  }
  // Both files are closed, and so flushed, before the caller gets the paths.
  return out;
}

}  // namespace brelm::fakes
