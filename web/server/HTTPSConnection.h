#pragma once

#include "web/http/Connection.h"

#include <cstddef>
#include <string>

struct ssl_st;
struct ssl_ctx_st;
class HTTPSServer;

// A connection carried over TLS. Its handshake and reading are pumped by the
// server loop thread (on read notifications and in every housekeeping pass);
// the workers only see the decrypted request. After the reply it sends its
// close alert and waits for the peer's close, so that no client sees a reset.
class HTTPSConnection : public Connection
{
public:
    HTTPSConnection(HTTPSServer& server, int socket, const std::string& peerAddress);
    ~HTTPSConnection() override;

    // Creates the TLS connection on the context over the socket; false on failure.
    [[nodiscard]] bool Attach(ssl_ctx_st* context);

    void Send() override;
    bool HasTLSWork() const override { return handshaking || IsReceiving(); }
    std::int64_t HandshakeBegan() const override { return handshaking ? handshakeStart : -1; }
    void BeforeClose() override;
    // One exchange per connection: the close alert ends each reply.
    bool CanKeep() const override { return false; }

    bool IsHandshaking() const { return handshaking; }
    // Moves the handshake and the reading on; false when the connection is lost.
    [[nodiscard]] bool Pump();

    // One TLS read or write moves at most this much.
    static constexpr std::size_t TlsBufferSize = 32768;

protected:
    ReadResult ReadChunk() override;

private:
    // True while the library only waits for the peer.
    bool WantsRetry(int result);
    // Sends the close alert once; true when the library is done with it.
    void SendCloseAlert();

    ssl_st* tls = nullptr;
    bool handshaking = true;
    bool failed = false;      // a fatal TLS error: no close alert may follow
    bool alertSent = false;
    bool flattened = false;   // the reply's file body is in its text
    std::int64_t handshakeStart = -1; // when the first handshake bytes were read
};
