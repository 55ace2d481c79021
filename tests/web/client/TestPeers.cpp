/*
 * Runs the far ends of a client connection inside the test process: a plain or TLS server and a
 * tunnelling proxy, each on its own thread, plus the certificates the TLS side presents. A
 * constructor opens the listening socket through ListenLocal before its thread starts, so the port
 * can be read at once. Both peers store the request they gathered before they answer, so a client
 * that holds its reply will find its request recorded. The peers' destructors set stop, join the
 * thread and only then close the listening socket.
 */
#include "tests/web/client/TestPeers.h"
#include "tests/support/LoadStretch.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Builds the extension from OpenSSL's textual form; a value it cannot parse gives false and leaves
// the certificate as it was.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so ext is still owned here and is freed whether or not the call
    // worked.
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A null issuer makes the certificate self-signed: it names itself as issuer and is signed with
// its own key. The caller owns the result, which is null if an extension or the signature fails.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca, long serial)
{
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from one hour ago to one day ahead, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    // The subject must be filled in by now, since a self-signed certificate copies it as its
    // issuer name.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    bool ok = AddExtension(cert, signer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    if (ca)
        ok = ok && AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    else
        ok = ok && AddExtension(cert, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    // Signing comes last because the signature covers the fields set above.
    if (!ok || !X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()))
    {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

// Counts the body from the end of the blank line: with the line break pair found at 40 and a
// length of 14, the text is complete at 40 + 4 + 14 = 58 bytes. Without a Content-Length header
// the head alone is enough.
bool RequestComplete(const std::string& text)
{
    size_t end = text.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    std::string head = text.substr(0, end);
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the match to the start of a header line. The pattern is 17
    // characters long, which is the offset of the number below.
    size_t at = head.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return true;
    long length = std::atol(head.c_str() + at + 17);
    return text.size() >= end + 4 + static_cast<size_t>(length);
}

// How long a peer waits for the client under test: a guard against a hang,
// stretched by the load.
int PeerWait() { return static_cast<int>(testsupport::Stretched(std::chrono::seconds(30)).count()); }

// These timeouts also bound the SSL calls in Serve, which block on the socket without a poll. For
// 1500 ms, tv is 1 s and 500000 µs.
void SetReceiveTimeout(int fd, int ms)
{
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Accepts one connection, waiting in 100 ms steps while stop is false.
int AcceptOne(int listenFd, const std::atomic<bool>& stop)
{
    // At most 200 steps, about 20 s; the short steps let a destructor's stop be noticed quickly.
    // Both a timeout and a stop give -1.
    for (int i = 0; i < 200 && !stop; i++)
    {
        pollfd p{listenFd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0)
            return accept(listenFd, nullptr, nullptr);
    }
    return -1;
}

} // namespace

TestCertificates::TestCertificates()
{
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    // Each step runs only if the one before it succeeded, so a failure falls through to the frees,
    // which accept null, and leaves serverContext null for IsValid.
    X509* ca = caKey ? MakeCertificate(caKey, "Test CA", nullptr, nullptr, true, 1) : nullptr;
    X509* server = ca && serverKey ? MakeCertificate(serverKey, "localhost", ca, caKey, false, 2) : nullptr;
    std::string name = (std::filesystem::temp_directory_path() / "test-client-ca-XXXXXX").string();
    // mkstemp replaces the X's in place, so name holds the real path afterwards.
    int fd = server ? mkstemp(name.data()) : -1;
    if (fd >= 0)
    {
        FILE* out = fdopen(fd, "w");
        if (out && PEM_write_X509(out, ca) == 1)
            caFile = name;
        if (out)
            std::fclose(out);
    }
    if (!caFile.empty())
    {
        serverContext = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and key, so both can be freed
        // below.
        if (serverContext && (SSL_CTX_use_certificate(serverContext, server) != 1 ||
                              SSL_CTX_use_PrivateKey(serverContext, serverKey) != 1))
        {
            SSL_CTX_free(serverContext);
            serverContext = nullptr;
        }
    }
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
}

TestCertificates::~TestCertificates()
{
    if (serverContext)
        SSL_CTX_free(serverContext);
    if (!caFile.empty())
        unlink(caFile.c_str());
}

int ListenLocal(int& port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string ReadRequest(int fd, int timeoutMs)
{
    std::string text;
    char buffer[4096];
    // The cap of 2^24 bytes stops an endless sender. The timeout applies to each wait, not to the
    // whole request, and whatever has arrived by then is returned even if incomplete.
    while (!RequestComplete(text) && text.size() < (1u << 24))
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool SendAllBytes(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// ---- LocalServer

LocalServer::LocalServer(Handler handler, int maxConnections, ssl_ctx_st* tls)
    : handler(std::move(handler)), maxConnections(maxConnections), tls(tls)
{
    listenFd = ListenLocal(port);
    if (listenFd >= 0)
        thread = std::thread([this] { Run(); });
}

LocalServer::~LocalServer()
{
    // AcceptOne sees stop within one step, but a connection being served runs to its end first.
    // Joining before the close keeps the thread from polling a closed descriptor.
    stop = true;
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        close(listenFd);
}

std::vector<std::string> LocalServer::GetRequests()
{
    std::lock_guard<std::mutex> hold(lock);
    return requests;
}

void LocalServer::Run()
{
    for (int served = 0; served < maxConnections && !stop; served++)
    {
        int fd = AcceptOne(listenFd, stop);
        if (fd < 0)
            return;
        SetReceiveTimeout(fd, PeerWait());
        Serve(fd);
        close(fd);
    }
}

void LocalServer::Serve(int fd)
{
    if (!tls)
    {
        std::string request = ReadRequest(fd, PeerWait());
        {
            std::lock_guard<std::mutex> hold(lock);
            requests.push_back(request);
        }
        SendAllBytes(fd, handler(request));
        // Ending the sending side tells a client that reads until close that the reply is over,
        // while its own bytes can still be drained.
        shutdown(fd, SHUT_WR);
        ReadRequest(fd, 200); // let the client read before the close
        return;
    }
    SSL* ssl = SSL_new(tls);
    SSL_set_fd(ssl, fd);
    // A failed handshake records no request and calls no handler, yet still uses up one of
    // maxConnections.
    if (SSL_accept(ssl) == 1)
    {
        std::string request;
        char buffer[4096];
        while (!RequestComplete(request))
        {
            int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            requests.push_back(request);
        }
        std::string reply = handler(request);
        size_t sent = 0;
        while (sent < reply.size())
        {
            int n = SSL_write(ssl, reply.data() + sent, static_cast<int>(reply.size() - sent));
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        SSL_shutdown(ssl);
    }
    // SSL_set_fd leaves the descriptor with the caller, so Run still has to close it.
    SSL_free(ssl);
}

// ---- FakeProxy

FakeProxy::FakeProxy(std::string statusLine, int targetPort) : statusLine(std::move(statusLine)), targetPort(targetPort)
{
    listenFd = ListenLocal(port);
    if (listenFd >= 0)
        thread = std::thread([this] { Run(); });
}

FakeProxy::~FakeProxy()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        close(listenFd);
}

std::string FakeProxy::GetRequest()
{
    std::lock_guard<std::mutex> hold(lock);
    return request;
}

void FakeProxy::Run()
{
    int fd = AcceptOne(listenFd, stop);
    if (fd < 0)
        return;
    std::string text = ReadRequest(fd, PeerWait());
    {
        std::lock_guard<std::mutex> hold(lock);
        request = text;
    }
    SendAllBytes(fd, statusLine);
    // The space ties the search to the status code: "HTTP/1.0 200 ..." goes on to the relay,
    // "HTTP/1.0 407 ..." closes here.
    if (statusLine.find(" 200") == std::string::npos)
    {
        close(fd);
        return;
    }
    int target = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(targetPort));
    if (connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    {
        // Slot 0 is the client and slot 1 the target, so p[1 - i] below is the opposite side.
        pollfd p[2] = {{fd, POLLIN, 0}, {target, POLLIN, 0}};
        char buffer[16384];
        // idle counts quiet polls in a row: 50 of 100 ms, about 5 s without data in either
        // direction, end the relay.
        for (int idle = 0; idle < 50 && !stop;)
        {
            int r = poll(p, 2, 100);
            if (r <= 0)
            {
                idle++;
                continue;
            }
            idle = 0;
            bool closed = false;
            for (int i = 0; i < 2; i++)
            {
                if (!(p[i].revents & (POLLIN | POLLHUP)))
                    continue;
                ssize_t n = recv(p[i].fd, buffer, sizeof buffer, 0);
                // n is tested first, so a negative count never reaches the size cast.
                if (n <= 0 || !SendAllBytes(p[1 - i].fd, std::string(buffer, static_cast<size_t>(n))))
                    closed = true;
            }
            if (closed)
                break;
        }
    }
    close(target);
    close(fd);
}
