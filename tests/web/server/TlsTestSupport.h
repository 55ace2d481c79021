#pragma once

#include "web/http/HTTPServer.h"

#include <chrono>
#include <functional>
#include <string>

// A throw-away certificate for 127.0.0.1 made at run time, and the PEM files
// the server reads: the certificate then the private key, the key encrypted
// with the pass phrase when one is given.
struct TestPemOptions
{
    std::string passPhrase;
    bool withCertificate = true;
    bool withKey = true;
};
[[nodiscard]] bool WriteTestPem(const std::string& path, const TestPemOptions& options);

// The reply a TLS client gets for request on 127.0.0.1:port, read until the
// server closes; "<handshake failed>" when the handshake fails. maxVersion 0
// lets the library choose. ending, when given, says how the reply ended:
// "close alert" (a clean TLS close), "reset" or "cut" (no alert).
std::string TlsExchange(int port, const std::string& request, int maxVersion = 0, std::string* ending = nullptr);
// The same over plain TCP.
std::string PlainExchange(int port, const std::string& request);

// Runs client on another thread while this thread polls server, at most
// half a minute stretched by the load; the client's answer.
std::string ServeWhile(HTTPServer& server, const std::function<std::string()>& client);

// Polls until condition holds or the time, stretched by the load, is up;
// its last value.
bool PollUntil(HTTPServer& server, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

// A port of 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();
