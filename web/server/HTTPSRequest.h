#pragma once

#include "web/http/HTTPRequest.h"

#include <cstddef>

struct ssl_st;
struct ssl_ctx_st;
class HTTPSServer;

// A request carried over a TLS connection. Its handshake and reading are
// pumped by the server loop thread (on read notifications and in every
// housekeeping pass); the workers only see the decrypted request.
class HTTPSRequest : public HTTPRequest
{
public:
    HTTPSRequest(HTTPSServer& server, int socket);

    // Creates the TLS connection on the context over the socket; false on failure.
    [[nodiscard]] bool Attach(ssl_ctx_st* context);

    void CloseAndDelete() override;
    bool PumpTLS() override;
    bool HasTLSWork() override { return handshaking || reading; }
    void OnSend() override;
    void OnReadable() override;

    bool IsHandshaking() const { return handshaking; }

    // One TLS read or write moves at most this much.
    static constexpr std::size_t TlsBufferSize = 32768;

private:
    // True while the library only waits for the peer.
    bool WantsRetry(int result);

    ssl_st* tls = nullptr;
    bool handshaking = true;
    bool reading = false;
    bool failed = false;   // a fatal TLS error: no close alert may follow
    std::size_t written = 0; // bytes of reply already sent
};
