/*
 * Builds a throwaway certificate chain with OpenSSL. The constructor makes two P-256 keys, then an
 * authority certificate that signs itself, then a server certificate signed with the authority's
 * key. A step that fails leaves the later pointers null, which valid() reports. The object owns
 * both keys and both certificates until its destructor.
 */
#include "support/net_server/test_ca.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

EVP_PKEY* make_key() {
    return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
}

// value is OpenSSL's configuration text for the extension. "hash" digests the public key of cert,
// so the key must be set before this call.
bool add_ext(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores its own copy, so ext is freed whether or not that succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for key, named cn, signed by signer (itself when issuer is null), valid from a day ago for a week.
X509* make_cert(EVP_PKEY* key, const char* cn, long serial, X509* issuer, EVP_PKEY* signer, bool authority) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* ext_issuer = issuer ? issuer : cert;
    bool ok = authority ? add_ext(cert, ext_issuer, NID_basic_constraints, "critical,CA:TRUE") &&
                              add_ext(cert, ext_issuer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                              add_ext(cert, ext_issuer, NID_subject_key_identifier, "hash")
                        : add_ext(cert, ext_issuer, NID_basic_constraints, "critical,CA:FALSE") &&
                              add_ext(cert, ext_issuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                              add_ext(cert, ext_issuer, NID_ext_key_usage, "serverAuth");
    // The signature covers the extensions too, so it has to come last.
    if (!ok || X509_sign(cert, signer, EVP_sha256()) == 0) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

} // namespace

TestCa::TestCa() {
    _ca_key = make_key();
    _server_key = make_key();
    if (!_ca_key || !_server_key)
        return;
    _ca_cert = make_cert(_ca_key, "Korvelin test authority", 1, nullptr, _ca_key, true);
    if (_ca_cert)
        _server_cert = make_cert(_server_key, "127.0.0.1", 2, _ca_cert, _ca_key, false);
}

TestCa::~TestCa() {
    // OpenSSL's free functions accept null, so a constructor that stopped halfway needs no checks
    // here.
    X509_free(_server_cert);
    X509_free(_ca_cert);
    EVP_PKEY_free(_server_key);
    EVP_PKEY_free(_ca_key);
}

std::string TestCa::ca_pem() const {
    if (!_ca_cert)
        return {};
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, _ca_cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the text is copied before BIO_free.
    std::string out(data, static_cast<size_t>(n));
    BIO_free(bio);
    return out;
}
