/*
 * Carries one request and its reply over TLS on the server loop thread. Attach ties a TLS session
 * to the socket; PumpTLS finishes the handshake, reads until the request is complete and queues it
 * for examination; OnSend writes the reply and closes. A TLS call may have to wait for the peer,
 * so the flags and the written offset keep the place where the next notification resumes.
 */
#include "web/server/HTTPSRequest.h"

#include "web/http/HTTPServer.h"
#include "web/server/HTTPSServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <sys/socket.h>

namespace
{

// All TLS calls run on the server loop thread: one buffer serves every request.
char* LoopBuffer()
{
    thread_local char buffer[HTTPSRequest::TlsBufferSize];
    return buffer;
}

} // namespace

HTTPSRequest::HTTPSRequest(HTTPSServer& owner, int socketFd) : HTTPRequest(owner, socketFd) {}

bool HTTPSRequest::Attach(ssl_ctx_st* context)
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
    // Partial writes let OnSend advance after part of a chunk has gone out. The moving buffer mode
    // lets a repeated write pass the same bytes from another address.
    SSL_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return true;
}

// Must directly follow the TLS call that gave result, because SSL_get_error also looks at the
// thread's error queue. Emptying the queue keeps an old error from being blamed on another
// connection. An orderly close by the peer returns false without setting failed.
bool HTTPSRequest::WantsRetry(int result)
{
    const int error = SSL_get_error(tls, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
        return true;
    if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_SSL)
        failed = true;
    ERR_clear_error();
    return false;
}

void HTTPSRequest::OnReadable()
{
    if (!HasTLSWork())
        return;
    if (!PumpTLS())
        CloseAndDelete();
}

bool HTTPSRequest::PumpTLS()
{
    if (tls == nullptr)
        return false;
    if (handshaking)
    {
        const int result = SSL_accept(tls);
        if (result <= 0)
            return WantsRetry(result);
        handshaking = false;
        reading = true;
    }
    if (!reading)
        return true;
    char* buffer = LoopBuffer();
    // Reads on until the library wants more: bytes it has already taken from the socket would
    // raise no new read notification.
    for (;;)
    {
        const int count = SSL_read(tls, buffer, static_cast<int>(TlsBufferSize));
        if (count <= 0)
            return WantsRetry(count);
        if (AddReceived(std::string_view(buffer, static_cast<std::size_t>(count))))
        {
            // Clearing both flags before queueing makes HasTLSWork false, so OnReadable leaves the
            // request alone from then on.
            reading = false;
            receiving = false;
            // Only a hang-up matters now; the reply is sent when the housekeeping arms it.
            (void)server->GetReactor().SetInterest(Socket(), platform::InterestHangUp);
            server->Enqueue(*this, QueueExamine);
            return true;
        }
    }
}

void HTTPSRequest::OnSend()
{
    if (tls == nullptr)
    {
        CloseAndDelete();
        return;
    }
    // A reply of 70000 bytes goes out in chunks of at most 32768, 32768 and 4464 bytes; after a
    // wait, written tells where to go on.
    while (written < reply.size())
    {
        const std::size_t chunk = std::min(reply.size() - written, TlsBufferSize);
        const int count = SSL_write(tls, reply.data() + written, static_cast<int>(chunk));
        if (count <= 0)
        {
            // Waiting to write keeps the write notification armed.
            if (WantsRetry(count))
                return;
            CloseAndDelete();
            return;
        }
        written += static_cast<std::size_t>(count);
    }
    CloseAndDelete();
}

void HTTPSRequest::CloseAndDelete()
{
    // SSL_shutdown returns 0 when our alert is sent but the peer's has not arrived; the second
    // call then looks for it. This comes before the base class's close because the alert needs an
    // open socket.
    if (tls != nullptr)
    {
        // A close alert only after a finished handshake and no fatal error.
        if (!failed && !handshaking && SSL_shutdown(tls) == 0)
        {
            ::shutdown(Socket(), SHUT_WR);
            (void)SSL_shutdown(tls);
        }
        ERR_clear_error();
        SSL_free(tls);
        tls = nullptr;
    }
    HTTPRequest::CloseAndDelete();
}
