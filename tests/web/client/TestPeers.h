#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

// A throw-away certificate authority and a server certificate for "localhost"
// and 127.0.0.1, made at run time; the CA is written to a PEM file for
// SSL_CERT_FILE. Nothing of it outlives the test process.
class TestCertificates
{
public:
    TestCertificates();
    ~TestCertificates();
    bool IsValid() const { return serverContext != nullptr; }
    const std::string& GetCaFile() const { return caFile; }
    ssl_ctx_st* GetServerContext() const { return serverContext; }

private:
    std::string caFile;
    ssl_ctx_st* serverContext = nullptr;
};

// One peer on 127.0.0.1 that serves up to maxConnections connections, one at a
// time, on its own thread. For each, the request (head and Content-Length body)
// is recorded and the handler's reply is sent, then the connection is closed.
// Every wait is bounded; the destructor stops the thread.
class LocalServer
{
public:
    using Handler = std::function<std::string(const std::string& request)>;

    LocalServer(Handler handler, int maxConnections, ssl_ctx_st* tls = nullptr);
    ~LocalServer();
    int GetPort() const { return port; }
    std::vector<std::string> GetRequests();

private:
    void Run();
    void Serve(int fd);

    Handler handler;
    int maxConnections;
    ssl_ctx_st* tls;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::mutex lock; // guards requests
    std::vector<std::string> requests;
    std::thread thread;
};

// A fake proxy: records the CONNECT request, answers with the given status
// line and, for 200, relays bytes both ways to 127.0.0.1:targetPort.
class FakeProxy
{
public:
    FakeProxy(std::string statusLine, int targetPort);
    ~FakeProxy();
    int GetPort() const { return port; }
    std::string GetRequest();

private:
    void Run();

    std::string statusLine;
    int targetPort;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::mutex lock; // guards request
    std::string request;
    std::thread thread;
};

// A listening socket on 127.0.0.1 with a free port; -1 on failure.
int ListenLocal(int& port);
// Reads from fd until the text holds "\r\n\r\n" plus Content-Length bytes, the
// peer closes, or timeoutMs pass without data.
std::string ReadRequest(int fd, int timeoutMs);
bool SendAllBytes(int fd, const std::string& bytes);
