#pragma once
// A certificate authority and a server certificate for 127.0.0.1 and localhost, made afresh in memory for each
// test server: no private key is ever written anywhere. Only the authority's certificate (public) is written out,
// for the client to trust.

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

class TestCa {
public:
    TestCa();
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    bool valid() const { return _server_cert && _server_key; }
    // The authority's certificate as PEM text.
    std::string ca_pem() const;
    X509* server_cert() const { return _server_cert; }
    EVP_PKEY* server_key() const { return _server_key; }

private:
    EVP_PKEY* _ca_key = nullptr;
    X509* _ca_cert = nullptr;
    EVP_PKEY* _server_key = nullptr;
    X509* _server_cert = nullptr;
};
