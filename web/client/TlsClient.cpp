/*
 * Carries https exchanges over OpenSSL on a non-blocking socket. Opening a connection builds the
 * context, gets a socket directly or through the proxy, and then runs the handshake; a failure at
 * any stage releases everything. Whole exchanges write a head, and a body for uploads, then feed
 * received bytes to a decoder until it is complete, the peer closes or the waits run out. Reads
 * and writes that cannot proceed share one scheme: wait 1 ms, count the waits that time out, and
 * give up at the limit.
 */
#include "web/client/TlsClient.h"

#include "web/client/ClientSettings.h"
#include "web/client/TcpConnect.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <string>
#include <sys/socket.h>

namespace
{

constexpr int MaxProxyReply = 4096;

String NumberText(long long value)
{
    return String(std::to_string(value).c_str());
}

// Sends every byte over the plain socket (the tunnel request); bounded waits.
bool SendAll(int fd, const String& text, int waitLimit)
{
    int sent = 0;
    int waits = 0;
    while (sent < text.GetLength())
    {
        ssize_t n = send(fd, text.GetText() + sent, static_cast<size_t>(text.GetLength() - sent), MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += static_cast<int>(n);
            // Progress restarts the count, so the limit bounds silence and not the whole transfer:
            // at 60000 a peer may stay quiet for about a minute, however long the text is.
            waits = 0;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        {
            if (!WaitWritable(fd, 1) && ++waits >= waitLimit)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads the proxy's answer to CONNECT byte by byte up to its blank line, so
// that nothing of the TLS stream that follows is taken with it.
bool ReceiveProxyReply(int fd, String& reply, int waitLimit)
{
    int waits = 0;
    while (reply.GetLength() < MaxProxyReply)
    {
        char c;
        ssize_t n = recv(fd, &c, 1, 0);
        if (n == 1)
        {
            reply.AppendChar(c);
            waits = 0;
            int length = reply.GetLength();
            if (length >= 4 && reply.Right(4) == "\r\n\r\n")
                return true;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        {
            if (!WaitReadable(fd, 1) && ++waits >= waitLimit)
                return false;
            continue;
        }
        // A proxy that closes after sending something still has its status line judged by the
        // caller; with nothing received there is no reply at all.
        return !reply.IsEmpty(); // closed by the proxy
    }
    return true;
}

// For "HTTP/1.0 200 OK" the blank is at 8 and atoi reads 200, stopping at the next blank. A reply
// without a blank gives 0, which the caller treats as a refusal.
int StatusOf(const String& reply)
{
    int blank = reply.FindChar(' ');
    return blank < 0 ? 0 : std::atoi(reply.GetText() + blank + 1);
}

// Each of extraLines must end in "\r\n", because the Connection line follows it directly. Asking
// for a close lets the end of the stream mark the end of a reply that states no length.
String RequestHeadText(const char* verb, const URL& url, const String& extraLines)
{
    return String(verb) + " /" + url.GetPath() + " HTTP/1.1\r\n" + "Accept: */*\r\n" + "User-Agent: *\r\n" +
           "Host: " + url.GetHost() + "\r\n" + "Cache-Control: no-cache\r\n" + extraLines +
           "Connection: close\r\n\r\n";
}

} // namespace

// ---- TlsConnection

TlsConnection::~TlsConnection()
{
    Close();
}

// On true the socket leads to the server, either through the tunnel or directly, and the handshake
// is the same for both. The handshake is with the server and not the proxy, so the certificate is
// checked against the server's name.
bool TlsConnection::ConnectThroughProxy(const String& host, int port)
{
    ProxySettings proxy = GetClientSettings().proxy;
    socket = ConnectTcp(proxy.host, proxy.port, waitLimit);
    if (socket < 0)
        return false; // an unreachable proxy fails the exchange
    String target = host + ":" + NumberText(port);
    String request = "CONNECT " + target + " HTTP/1.0\r\nHOST " + target + "\r\n";
    // Basic authentication joins user and password with a colon before encoding: "u" and "p" are
    // sent as "dTpw".
    if (!proxy.user.IsEmpty())
        request += "Proxy-Authorization: Basic " + (proxy.user + ":" + proxy.password).ToBase64() + "\r\n";
    request.AppendText("\r\n");
    String reply;
    if (SendAll(socket, request, waitLimit) && ReceiveProxyReply(socket, reply, waitLimit) && StatusOf(reply) == 200)
        return true;
    // A refused tunnel: try the server directly.
    CloseTcp(socket);
    socket = ConnectTcp(host, port, waitLimit);
    return socket >= 0;
}

bool TlsConnection::Handshake(const String& host)
{
    connection = SSL_new(context);
    if (!connection || SSL_set_fd(connection, socket) != 1)
        return false;
    // The verification mode and the expected name must be set before SSL_connect, since the
    // certificate is checked during the handshake.
    SSL_set_verify(connection, SSL_VERIFY_PEER, nullptr);
    String bare = StripBrackets(host);
    if (IsAddressLiteral(bare))
    {
        // An address is matched against the certificate's IP entries. It is not sent as the server
        // name, because that TLS extension carries host names only.
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection), bare.GetText()) != 1)
            return false;
    }
    else if (SSL_set1_host(connection, bare.GetText()) != 1 ||
             SSL_set_tlsext_host_name(connection, bare.GetText()) != 1)
        return false;
    int waits = 0;
    for (;;)
    {
        // On a non-blocking socket one call seldom finishes the handshake. It is repeated with the
        // same connection, after waiting in the direction OpenSSL asks for, until it gives 1 or a
        // real error.
        int r = SSL_connect(connection);
        if (r == 1)
            return SSL_get_verify_result(connection) == X509_V_OK;
        int error = SSL_get_error(connection, r);
        bool ready;
        if (error == SSL_ERROR_WANT_READ)
            ready = WaitReadable(socket, 1);
        else if (error == SSL_ERROR_WANT_WRITE)
            ready = WaitWritable(socket, 1);
        else
            return false;
        if (!ready && ++waits >= waitLimit)
            return false;
    }
}

bool TlsConnection::Open(const URL& url)
{
    Close();
    ClientSettings settings = GetClientSettings();
    // A zero or negative setting becomes 1, so the first wait that times out ends the operation.
    waitLimit = settings.timeOutHTTPS > 0 ? settings.timeOutHTTPS : 1;
    String host = url.GetHost();
    int port = url.GetPort();
    if (!port)
        port = 443;
    // A URL holding a line break or a blank would add lines to the request.
    bool ok = !host.IsEmpty() && url.FindAnyOf("\r\n ") < 0;
    if (ok)
    {
        context = SSL_CTX_new(TLS_client_method());
        ok = context && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
             SSL_CTX_set_default_verify_paths(context) == 1;
    }
    if (ok)
    {
        // Partial writes let SSL_write return after one record, so that Write can count progress.
        // The second mode allows a retry from a buffer at another address, as long as the content
        // is the same.
        SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        if (settings.proxy.on)
            ok = ConnectThroughProxy(host, port);
        else
            ok = (socket = ConnectTcp(host, port, waitLimit)) >= 0;
    }
    ok = ok && Handshake(host);
    // OpenSSL's error queue belongs to the thread, and SSL_get_error consults it. An entry left
    // behind could make a later call on another connection look failed.
    ERR_clear_error();
    if (!ok)
        Close();
    return ok;
}

// Can be called repeatedly, and at any stage of a half-finished Open, because each member is reset
// once released. SSL_set_fd does not hand over ownership of the descriptor, so the socket is
// closed separately, after the shutdown attempt that still needs it.
void TlsConnection::Close()
{
    if (connection)
    {
        SSL_shutdown(connection); // one non-blocking attempt: we never wait for the peer's close
        SSL_free(connection);
        connection = nullptr;
    }
    CloseTcp(socket);
    socket = -1;
    if (context)
    {
        SSL_CTX_free(context);
        context = nullptr;
    }
    ERR_clear_error();
}

int TlsConnection::Read(void* buffer, int size)
{
    if (!connection || size <= 0)
        return -1;
    int r = SSL_read(connection, buffer, size);
    if (r > 0)
        return r;
    // The result must be classified before the queue is cleared, since SSL_get_error looks at the
    // queue.
    int error = SSL_get_error(connection, r);
    ERR_clear_error();
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? 0 : -1;
}

bool TlsConnection::WaitForInput()
{
    return WaitReadable(socket, 1);
}

// Loops until all bytes are accepted. A TLS record holds at most 16384 bytes, so 20000 bytes take
// at least two rounds, such as 16384 and then 3616. A size of 0 sends nothing and returns 0.
int TlsConnection::Write(const void* data, int size)
{
    if (!connection)
        return -1;
    const char* bytes = static_cast<const char*>(data);
    int written = 0;
    int waits = 0;
    while (written < size)
    {
        int r = SSL_write(connection, bytes + written, size - written);
        if (r > 0)
        {
            written += r;
            waits = 0;
            continue;
        }
        int error = SSL_get_error(connection, r);
        ERR_clear_error();
        bool ready;
        if (error == SSL_ERROR_WANT_WRITE)
            ready = WaitWritable(socket, 1);
        else if (error == SSL_ERROR_WANT_READ)
            ready = WaitReadable(socket, 1);
        else
            return -1;
        if (!ready && ++waits >= waitLimit)
            return -1;
    }
    return size;
}

// ---- HTTPSInputStream

HTTPSInputStream::~HTTPSInputStream()
{
    Close();
}

void HTTPSInputStream::Close()
{
    connection.Close();
    // Stops further receiving; decoded bytes still in pending can be read after this.
    ended = true;
}

bool HTTPSInputStream::ReceiveMore()
{
    if (ended || reply.IsComplete())
        return false;
    char buffer[16384];
    int waits = 0;
    for (;;)
    {
        int n = connection.Read(buffer, sizeof buffer);
        if (n > 0)
        {
            reply.Feed(buffer, n, pending);
            return true;
        }
        if (n < 0)
        {
            reply.Finish(pending);
            ended = true;
            // Finish may have added last bytes to pending, so the end is reported as true once;
            // the next call sees ended and returns false.
            return true;
        }
        if (!connection.WaitForInput() && ++waits >= connection.GetWaitLimit())
        {
            reply.Finish(pending);
            ended = true;
            return true;
        }
    }
}

// True means that the request was sent, whatever the status and even if no head arrived; GetStatus
// tells these cases apart. The decoder and buffer are reset first, so one stream can serve several
// requests.
bool HTTPSInputStream::Get(const URL& url)
{
    reply = HttpReplyDecoder();
    pending.Clear();
    pendingStart = 0;
    ended = false;
    if (!connection.Open(url))
    {
        ended = true;
        return false;
    }
    String head = RequestHeadText("GET", url, String());
    if (connection.Write(head.GetText(), head.GetLength()) < 0)
    {
        Close();
        return false;
    }
    // Body bytes that arrive together with the head are already decoded into pending here, ready
    // for the first Read.
    while (!reply.HasHead() && ReceiveMore())
    {
    }
    return true;
}

int HTTPSInputStream::Read(void* buffer, int n)
{
    char* out = static_cast<char*>(buffer);
    int copied = 0;
    while (copied < n)
    {
        // With 10000 bytes pending, nine reads of 1024 leave 784; the tenth copies those, then
        // receives more to fill its other 240.
        int available = pending.GetLength() - pendingStart;
        if (available > 0)
        {
            int take = available < n - copied ? available : n - copied;
            std::memcpy(out + copied, pending.GetText() + pendingStart, static_cast<size_t>(take));
            copied += take;
            pendingStart += take;
            continue;
        }
        pending.Clear();
        pendingStart = 0;
        if (!ReceiveMore())
            break;
    }
    return copied;
}

// ---- whole exchanges

String ReadHTTPS(const URL& url)
{
    String text;
    HTTPSInputStream stream;
    if (stream.Get(url))
    {
        char buffer[1024];
        int n;
        while ((n = stream.Read(buffer, sizeof buffer)) > 0)
            text.AppendBytes(buffer, n);
    }
    stream.Close();
    return text;
}

bool ReadUploadBody(const File& file, const String& prefix, String& body)
{
    FileInputStream input;
    if (!input.Open(file))
        return false;
    body = prefix;
    body.AppendChar('\0');
    char buffer[65536];
    int n;
    while ((n = input.Read(buffer, sizeof buffer)) > 0)
        body.AppendBytes(buffer, n);
    // The loop ends the same way at the end of the file and on a read error, so the handle is
    // asked which it was, before it is closed.
    bool ok = !input.GetHandle().HasFailed();
    input.Close();
    return ok;
}

bool PutHTTPS(const File& file, const URL& url, const String& prefix, int& status, String* answer)
{
    // Stays in place on each early return, and also when no usable status arrives.
    status = 404;
    String body;
    if (!ReadUploadBody(file, prefix, body))
        return false;
    TlsConnection connection;
    if (!connection.Open(url))
        return false;
    // The length counts the whole body, so it has to be assembled before the head: a prefix "ab"
    // and a 5-byte file give 8.
    String head = RequestHeadText("PUT", url, "Content-Length: " + NumberText(body.GetLength()) + "\r\n");
    if (connection.Write(head.GetText(), head.GetLength()) < 0 ||
        connection.Write(body.GetText(), body.GetLength()) < 0)
        return false;
    HttpReplyDecoder reply;
    String text;
    char buffer[4096];
    int waits = 0;
    // The cap is tested before each read, so the text can pass 65536 by what the last read decodes
    // to.
    while (!reply.IsComplete() && text.GetLength() < 65536)
    {
        int n = connection.Read(buffer, sizeof buffer);
        if (n > 0)
        {
            reply.Feed(buffer, n, text);
            waits = 0;
        }
        else if (n < 0 || (!connection.WaitForInput() && ++waits >= connection.GetWaitLimit()))
            break;
    }
    if (reply.HasHead() && reply.GetStatus() > 0)
        status = reply.GetStatus();
    if (answer)
        *answer = text;
    connection.Close();
    return status == 200;
}
