/*
 * Gives the server tests their client side: PEM files made at run time, blocking TLS and plain
 * exchanges with a loopback port, and helpers that poll a server while a client waits for it. A
 * server polled by the test needs its client on another thread, which ServeWhile arranges, since
 * both exchanges block until the reply ends. All sockets come from one connect function with time
 * limits, so a silent server ends a read instead of hanging the test.
 */
#include "tests/web/server/TlsTestSupport.h"

#include "platform/net/Socket.h"
#include "tests/support/LoadStretch.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{

struct TestIdentity
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

// One key and certificate per test run: making them is the slow part.
const TestIdentity& Identity()
{
    // A function's static is made once, at the first call, even when threads call together; its
    // key and certificate are kept until the process ends.
    static const TestIdentity identity = [] {
        TestIdentity made;
        made.key = EVP_EC_gen("P-256");
        made.certificate = X509_new();
        // Versions count from zero, so 2 means X.509 v3.
        X509_set_version(made.certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(made.certificate), 1);
        // Valid from an hour ago (-3600 s) until a day ahead (86400 s), so a small clock
        // difference does not matter.
        X509_gmtime_adj(X509_getm_notBefore(made.certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(made.certificate), 86400);
        X509_set_pubkey(made.certificate, made.key);
        X509_NAME* name = X509_get_subject_name(made.certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        // Issuer and subject are the same name, which makes it self-signed. The signature covers
        // the fields set so far, so signing has to come last.
        X509_set_issuer_name(made.certificate, name);
        X509_sign(made.certificate, made.key, EVP_sha256());
        return made;
    }();
    return identity;
}

timeval FiveSeconds() { return timeval{5, 0}; }

int ConnectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The limits hold for each call, not for the whole exchange: a server that sends a little
    // every four seconds is read on.
    timeval limit = FiveSeconds();
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool WriteTestPem(const std::string& path, const TestPemOptions& options)
{
    const TestIdentity& identity = Identity();
    if (identity.key == nullptr || identity.certificate == nullptr)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = true;
    if (options.withCertificate)
        ok = PEM_write_X509(file, identity.certificate) == 1;
    if (ok && options.withKey)
    {
        // Without a pass phrase the cipher is null and the key is written unencrypted.
        const EVP_CIPHER* cipher = options.passPhrase.empty() ? nullptr : EVP_aes_256_cbc();
        auto* phrase = reinterpret_cast<unsigned char*>(const_cast<char*>(options.passPhrase.data()));
        ok = PEM_write_PrivateKey(file, identity.key, cipher, cipher ? phrase : nullptr,
                                  static_cast<int>(options.passPhrase.size()), nullptr, nullptr) == 1;
    }
    // fclose stands first so that the file is closed even when a write failed, and an error in its
    // last flush counts as a failure too.
    return std::fclose(file) == 0 && ok;
}

std::string TlsExchange(int port, const std::string& request, int maxVersion, std::string* ending)
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr)
        return "<no context>";
    // The test's own self-signed certificate: nothing to verify it against.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    if (maxVersion != 0)
    {
        // Higher security levels refuse old protocol versions, so a test that caps the version
        // lowers the level first; a minimum of 0 means the lowest version the library supports.
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_min_proto_version(context, 0);
        SSL_CTX_set_max_proto_version(context, maxVersion);
    }
    std::string answer;
    const int fd = ConnectLoopback(port);
    SSL* tls = fd >= 0 ? SSL_new(context) : nullptr;
    // A refused connection leaves tls null and so also ends as "<handshake failed>", not
    // "<refused>". In both cases ending is left untouched.
    if (tls != nullptr && SSL_set_fd(tls, fd) == 1 && SSL_connect(tls) == 1)
    {
        std::size_t sent = 0;
        while (sent < request.size())
        {
            const int n = SSL_write(tls, request.data() + sent, static_cast<int>(request.size() - sent));
            // A failed write stops the sending only; the reply is still read, as the server may
            // have answered before it closed.
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        char buffer[16384];
        for (int i = 0; i < 100000; ++i)
        {
            const int n = SSL_read(tls, buffer, sizeof buffer);
            if (n <= 0)
            {
                // Must follow the read directly, as it looks at the thread's error state, and
                // errno is tested just after. A read that ran into the time limit counts as "cut".
                const int error = SSL_get_error(tls, n);
                if (ending != nullptr)
                    *ending = error == SSL_ERROR_ZERO_RETURN                   ? "close alert"
                              : error == SSL_ERROR_SYSCALL && errno == ECONNRESET ? "reset"
                                                                                 : "cut";
                break;
            }
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    else
        answer = "<handshake failed>";
    if (tls != nullptr)
        SSL_free(tls);
    // SSL_set_fd leaves the socket to the caller, so SSL_free does not close it.
    if (fd >= 0)
        ::close(fd);
    SSL_CTX_free(context);
    return answer;
}

std::string PlainExchange(int port, const std::string& request)
{
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return "<refused>";
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[16384];
    for (int i = 0; i < 100000; ++i)
    {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A close, an error and the five-second limit all end the reply here; what came so far is
        // returned.
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

std::string ServeWhile(HTTPServer& server, const std::function<std::string()>& client)
{
    // The async policy forces a real thread: a deferred task would never become ready in the loop
    // below.
    std::future<std::string> answer = std::async(std::launch::async, client);
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready
           && std::chrono::steady_clock::now() < deadline)
        server.Poll(10);
    // Past the deadline the polling stops but this still waits for the client, whose exchange then
    // ends by its own socket limits.
    return answer.get();
}

bool PollUntil(HTTPServer& server, const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Stretched(limit);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        server.Poll(10);
    // Asked once more, so a condition met by the last poll counts even when the time is up. It
    // runs on the polling thread, between polls.
    return condition();
}

int FreeLoopbackPort()
{
    int fd = -1;
    // Port 0 lets the system choose a free one, which has to be read before the socket is closed.
    if (platform::OpenListener("127.0.0.1", 0, fd) != platform::ListenResult::Ok)
        return -1;
    const int port = platform::LocalPort(fd);
    platform::CloseSocket(fd);
    return port;
}
