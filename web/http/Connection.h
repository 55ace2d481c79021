#pragma once

#include "platform/net/Reactor.h"
#include "web/http/HTTPRequest.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class HTTPServer;
class ReactorLane;

// One client connection of the embedded server: its socket and reactor
// registration, what it has received and sent, its deadlines, and the
// exchange (HTTP/1.0) it carries: one at a time, several in a row when the
// client asks to keep the connection. Owned by the reactor that accepted it, which
// deletes it in Close; only that reactor's thread touches it, except for its
// exchange while a worker holds that.
class Connection : public platform::ReactorHandler
{
public:
    Connection(HTTPServer& server, int socket, const std::string& peerAddress);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Socket notifications, on the server loop thread.
    void OnReadable() override;
    void OnWritable() override { Send(); }
    void OnHangUp() override;

    // Sends what is left of the reply, then closes cleanly; called once the
    // exchange is done and again on each write notification.
    virtual void Send();
    // The socket takes no more for now: the next write notification goes on.
    void WaitToWrite();
    // TLS: a handshake or reading the library may hold bytes of; the
    // housekeeping then reads on, as no notification may come for them.
    virtual bool HasTLSWork() const { return false; }
    // TLS: when the peer's first handshake bytes came, while the handshake
    // is not done (it has the deadline of a head); -1 otherwise.
    virtual std::int64_t HandshakeBegan() const { return -1; }
    // The last words before the socket is closed (a TLS close alert).
    virtual void BeforeClose() {}
    // Whether it may carry another exchange after a reply (TLS: no).
    virtual bool CanKeep() const { return true; }

    HTTPRequest& Exchange() { return *exchange; }
    const HTTPRequest& Exchange() const { return *exchange; }
    // The exchanges finished on it before the current one.
    int ServedCount() const { return served; }
    int Socket() const { return socket; }
    // The reactor that owns it.
    ReactorLane& Home() const { return *home; }
    // Counted in the server's per-address count (once adopted).
    void SetCounted() { counted = true; }
    bool IsCounted() const { return counted; }
    const std::string& PeerAddress() const { return peer; }

    // Still reading the request (before it is complete or refused).
    bool IsReceiving() const { return receiving; }
    // The peer has ended its side (its input is over); the reply may still go.
    bool InputEnded() const { return inputEnded; }
    // The connection is broken: nothing more can be sent.
    bool IsBroken() const { return broken; }
    // The reply is on its way (write interest armed).
    bool IsSending() const { return sending; }
    // The whole reply is sent and the server only waits for the peer to close
    // (reading and dropping what it still sends).
    bool IsLingering() const { return lingering; }
    std::int64_t LingerStart() const { return lingerStart; }
    std::int64_t ReceiveStart() const { return receiveStart; }
    // The millisecond clock at the last byte received (at construction before).
    std::int64_t LastActivity() const { return lastReceive; }
    // Idle: waiting for its request, or only for the peer's close.
    bool IsIdle() const { return receiving || lingering; }

    // The housekeeping's view: arms the reply of a finished exchange; true
    // when it did (the caller then sends at once).
    bool ArmReply();
    // Whether the housekeeping pass must close the connection now; may also
    // refuse a request past its deadline.
    bool DueToClose(std::int64_t now);

    // Reading has ended: hands the exchange to the examining worker.
    void HandOver();

protected:
    enum class ReadResult
    {
        Data,    // a chunk was read and fed to the exchange
        Nothing, // nothing more for now
        Ended,   // the peer has ended its side
        Failed,
    };

    // Reads one chunk from the peer and feeds it (TLS: one step of the
    // handshake or one record).
    virtual ReadResult ReadChunk();
    // Reads while there is something and the request is not complete.
    ReadResult ReadAvailable();
    // Adds one received chunk to the exchange; hands it over when complete.
    void Feed(std::string_view chunk);
    // The reply is whole: says so to the peer, then waits for its close.
    void Finish();
    // Asks the server to close and delete this connection; nothing may touch
    // it afterwards.
    void Close();
    // The peer's side ended while the exchange is in a worker's hands or its
    // reply is being sent: only the reply's writing goes on.
    void EndInput();

    HTTPServer& server;
    // The reply's bytes already sent (text first, then the file body).
    std::size_t sent = 0;

private:
    void StartLinger();
    // The socket notifications wanted, asked of the reactor only when they change.
    [[nodiscard]] bool Watch(unsigned interest);
    // Whether the reply armed now keeps the connection; adds its head fields.
    bool DecideToKeep();
    // The reply is sent and the connection kept: a new exchange begins,
    // with what the client already sent of it.
    void Reuse();
    void DropInput();
    // An error notification: the connection is broken if the socket says so.
    void CheckBroken();
    void MarkBroken();
    // One write of what is left of the reply; as ::send answers.
    long SendSome();

    platform::Reactor& Events();

    int socket = -1;
    ReactorLane* home;
    bool counted = false;
    std::string peer;
    std::unique_ptr<HTTPRequest> exchange;
    int served = 0;
    bool keeping = false;
    // As the reactor registered it (ReactorLane::Adopt).
    unsigned watched = platform::InterestRead | platform::InterestHangUp;
    bool receiving = true;
    bool inputEnded = false;
    bool broken = false;
    bool sending = false;
    bool lingering = false;
    std::int64_t receiveStart = 0;
    std::int64_t lastReceive = 0;
    std::int64_t lingerStart = 0;
};
