// Latency of one HTTPS exchange with the embedded server on 127.0.0.1: a new
// connection, the TLS handshake, a 2 KB static page (HTTP/1.0, no keep-alive),
// the server loop running passes of up to 100 ms as in service mode. Also a
// 100,000-byte page, written in several TLS records.
#include "web/server/HTTPSServer.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

// A throw-away self-signed certificate and its key in one PEM file.
bool WritePem(const std::string& path)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The version field counts from zero, so 2 means X.509 version 3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Validity starts an hour in the past, which tolerates small clock differences, and ends 24
    // hours from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // An issuer equal to the subject, with a signature by the certificate's own key, makes it
    // self-signed. Signing comes last because the signature covers the fields set above.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    FILE* file = std::fopen(path.c_str(), "wb");
    // The checks short-circuit, so a file that did not open never reaches the PEM writers. The
    // null cipher writes the key unencrypted, so no passphrase is needed to load it.
    const bool ok = file != nullptr && PEM_write_X509(file, certificate) == 1
                    && PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (file != nullptr)
        std::fclose(file);
    // X509_set_pubkey took its own reference to the key, so the certificate and the key are each
    // released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

// Holds both ends of the exchange: the server with its loop thread, and the client context from
// which each connection is made.
class BenchServer
{
public:
    BenchServer()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "httpsbenchXXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root + "/Pages");
        std::ofstream(root + "/Pages/page.htm", std::ios::binary) << std::string(2048, 'x');
        // A TLS record carries at most 16,384 bytes of plain text, so this page needs at least
        // seven.
        std::ofstream(root + "/Pages/big.htm", std::ios::binary) << std::string(100000, 'y');
        server.programFolder = root;
        server.pagesFolder = root + "/Pages";
        server.studiesFolder = root + "/Etudes";
        server.bindAddress = "127.0.0.1";
        server.port = 0;
        server.certificateFile = root + "/server.pem";
        // The order matters: the PEM file has to be on disk before the server starts with its
        // path. If either step fails, port stays -1, which Exchange tests.
        if (WritePem(server.certificateFile) && server.Start() == HTTPServer::StartOk)
        {
            port = server.ListeningPort();
            loop = std::thread([this] {
                while (running)
                    server.Poll(100);
            });
        }
        // Made even when the server did not start, so the destructor can free it in both cases.
        client = SSL_CTX_new(TLS_client_method());
        // No authority vouches for the self-signed certificate, so checking it would make the
        // handshake fail.
        SSL_CTX_set_verify(client, SSL_VERIFY_NONE, nullptr);
    }
    ~BenchServer()
    {
        // The loop must have left Poll and been joined before Stop and before the members it uses
        // are destroyed.
        running = false;
        server.WakeLoop();
        if (loop.joinable())
            loop.join();
        server.Stop();
        SSL_CTX_free(client);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Bytes of the reply to one GET; 0 on failure.
    std::size_t Get(const std::string& path)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::size_t total = 0;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        {
            SSL* tls = SSL_new(client);
            SSL_set_fd(tls, fd);
            const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
            if (SSL_connect(tls) == 1 && SSL_write(tls, request.data(), static_cast<int>(request.size())) > 0)
            {
                char buffer[16384];
                int n;
                // SSL_read returns zero or less at the end of the connection or on an error, and
                // either ends the count. The total includes the response headers.
                while ((n = SSL_read(tls, buffer, sizeof buffer)) > 0)
                    total += static_cast<std::size_t>(n);
            }
            // SSL_set_fd does not hand over ownership of the socket, so freeing the session leaves
            // the descriptor to be closed separately.
            SSL_free(tls);
        }
        ::close(fd);
        return total;
    }

    int port = -1;

private:
    std::string root;
    HTTPSServer server;
    SSL_CTX* client = nullptr;
    std::thread loop;
    // Declared after the thread yet ready in time: the thread starts in the constructor's body,
    // once all members are initialised.
    std::atomic<bool> running{true};
};

// Each call builds its own server, certificate and folder before the timed loop, so only the
// exchanges are measured.
void Exchange(benchmark::State& state, const char* path)
{
    BenchServer bench;
    if (bench.port < 0)
    {
        state.SkipWithError("the server did not start");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes += bench.Get(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["exchanges/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HttpsSmallPage(benchmark::State& state) { Exchange(state, "/page.htm"); }
void BM_HttpsLargePage(benchmark::State& state) { Exchange(state, "/big.htm"); }

// Real time is used because the server works on another thread, whose processor time the benchmark
// thread's own clock would miss.
BENCHMARK(BM_HttpsSmallPage)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_HttpsLargePage)->UseRealTime()->MinTime(1.0);

} // namespace
