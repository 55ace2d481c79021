#pragma once

#include "web/http/HTTPServer.h"

#include <string>

struct ssl_ctx_st;

// The embedded server able to speak TLS on its port. With no certificate file
// it is the plain HTTP server, with every TLS step left out; with one it serves
// HTTPS only. TLS 1.2 is the lowest version offered.
class HTTPSServer : public HTTPServer
{
public:
    HTTPSServer() = default;
    ~HTTPSServer() override;

    Connection* NewConnection(int socket, const std::string& peerAddress) override;
    // Adds to the plain start: 4 when the certificate chain cannot be loaded,
    // 5 when the private key cannot (wrong or too long pass phrase, no key).
    [[nodiscard]] int Start() override;
    void Stop() override;

    bool IsSecure() const { return !certificateFile.empty(); }
    ssl_ctx_st* TlsContext() const { return tlsContext; }

    // Copies the pass phrase into buffer when it fits with its ending zero;
    // its length, or 0 when it does not fit.
    static int TlsKeyCallback(char* buffer, int size, const std::string& passPhrase);

    // One PEM file: the certificate chain and the private key; empty = plain HTTP.
    std::string certificateFile;
    // Held for the key callback only; never written anywhere.
    std::string keyPassPhrase;

private:
    void FreeContext();

    ssl_ctx_st* tlsContext = nullptr;
};
