#include "web/server/HTTPSConnection.h"

#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"
#include "web/server/HTTPSServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>

namespace
{

// All TLS calls run on the server loop thread: one buffer serves every connection.
char* LoopBuffer()
{
    thread_local char buffer[HTTPSConnection::TlsBufferSize];
    return buffer;
}

} // namespace

HTTPSConnection::HTTPSConnection(HTTPSServer& owner, int socketFd, const std::string& peerAddress)
    : Connection(owner, socketFd, peerAddress)
{
}

HTTPSConnection::~HTTPSConnection()
{
    if (tls != nullptr)
        SSL_free(tls);
}

bool HTTPSConnection::Attach(ssl_ctx_st* context)
{
    if (context == nullptr || Socket() < 0)
        return false;
    tls = SSL_new(context);
    if (tls == nullptr)
        return false;
    if (SSL_set_fd(tls, Socket()) != 1)
    {
        failed = true;
        return false;
    }
    SSL_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return true;
}

bool HTTPSConnection::WantsRetry(int result)
{
    const int error = SSL_get_error(tls, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
        return true;
    if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_SSL)
        failed = true;
    ERR_clear_error();
    return false;
}

Connection::ReadResult HTTPSConnection::ReadChunk()
{
    if (tls == nullptr)
        return ReadResult::Failed;
    if (handshaking)
    {
        const int result = SSL_accept(tls);
        // A silent peer keeps the idle limit; one that began has the head's deadline.
        if (handshakeStart < 0 && BIO_number_read(SSL_get_rbio(tls)) > 0)
            handshakeStart = server.Clock().Milliseconds();
        if (result <= 0)
            return WantsRetry(result) ? ReadResult::Nothing : ReadResult::Failed;
        handshaking = false;
    }
    char* buffer = LoopBuffer();
    const int count = SSL_read(tls, buffer, static_cast<int>(TlsBufferSize));
    if (count <= 0)
    {
        if (WantsRetry(count))
            return ReadResult::Nothing;
        return failed ? ReadResult::Failed : ReadResult::Ended;
    }
    Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    return ReadResult::Data;
}

bool HTTPSConnection::Pump()
{
    const ReadResult result = ReadAvailable();
    return !(IsReceiving() && (result == ReadResult::Ended || result == ReadResult::Failed));
}

void HTTPSConnection::Send()
{
    if (tls == nullptr)
        return Close();
    Reply& reply = Exchange().GetReply();
    // TLS writes from memory: the file body joins the text once.
    if (!flattened)
    {
        flattened = true;
        if (!reply.Flatten())
            return Close();
    }
    while (sent < reply.text.size())
    {
        const std::size_t chunk = std::min(reply.text.size() - sent, TlsBufferSize);
        const int count = SSL_write(tls, reply.text.data() + sent, static_cast<int>(chunk));
        if (count <= 0)
        {
            // Waiting to write: the next write notification goes on.
            if (WantsRetry(count))
                return WaitToWrite();
            return Close();
        }
        sent += static_cast<std::size_t>(count);
    }
    SendCloseAlert();
    // Then as in the clear: shut the writing side and wait for the peer's close.
    Finish();
}

void HTTPSConnection::SendCloseAlert()
{
    // A close alert only after a finished handshake and no fatal error.
    if (alertSent || tls == nullptr || failed || handshaking)
        return;
    alertSent = true;
    (void)SSL_shutdown(tls);
    ERR_clear_error();
}

void HTTPSConnection::BeforeClose() { SendCloseAlert(); }
