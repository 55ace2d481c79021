#pragma once

#include "core/io/File.h"
#include "core/io/InputStream.h"
#include "web/client/HttpReplyDecoder.h"
#include "web/client/URL.h"

struct ssl_ctx_st;
struct ssl_st;

// A TLS connection to the host and port of an https URL (443 when it has
// none), through an HTTP CONNECT tunnel when the proxy of the settings is on.
// The server's certificate chain is verified against the system's trusted
// roots (or SSL_CERT_FILE) and its name against the URL's host; TLS 1.2 is the
// lowest version accepted. Every wait is a 1 ms wait, at most TimeOutHTTPS of
// them in a row.
class TlsConnection
{
public:
    TlsConnection() = default;
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    [[nodiscard]] bool Open(const URL& url);
    void Close();
    bool IsOpen() const { return connection != nullptr; }
    // The count read; 0 when nothing is there yet; -1 at the end or on failure.
    int Read(void* buffer, int size);
    // The size, or -1 when the data could not all be written.
    int Write(const void* data, int size);
    // Waits up to 1 ms for bytes to read; false when the wait ran out.
    bool WaitForInput();
    int GetWaitLimit() const { return waitLimit; }

private:
    bool ConnectThroughProxy(const String& host, int port);
    bool Handshake(const String& host);

    ssl_ctx_st* context = nullptr;
    ssl_st* connection = nullptr;
    int socket = -1;
    int waitLimit = 60000;
};

// The body of a GET exchange over the TLS client. The request asks the server
// to close the connection; a chunked body is decoded.
class HTTPSInputStream : public InputStream
{
public:
    HTTPSInputStream() = default;
    ~HTTPSInputStream() override;

    // Opens the connection, sends the request and reads the reply's head.
    [[nodiscard]] bool Get(const URL& url);
    // The reply's status, -1 before a head was read.
    int GetStatus() const { return reply.GetStatus(); }

    int Available() override { return 0; }
    void Close() override;
    // Fewer than n bytes only at the end of the body (or after a time-out).
    int Read(void* buffer, int n) override;
    void Reset() override {}
    int Skip(int) override { return 0; }

private:
    // Receives more of the reply; false at its end.
    bool ReceiveMore();

    TlsConnection connection;
    HttpReplyDecoder reply;
    String pending; // decoded body bytes not yet handed out
    int pendingStart = 0;
    bool ended = false;
};

// The body of an https resource, whatever the reply's status; empty when the
// exchange fails.
String ReadHTTPS(const URL& url);

// Uploads the prefix, one NUL byte and the file's bytes by PUT. status gets
// the reply's status (404 when the file or the connection fails) and answer,
// when given, the reply's body. True when the server answered 200.
[[nodiscard]] bool PutHTTPS(const File& file, const URL& url, const String& prefix, int& status, String* answer);

// The upload body: prefix, one NUL byte, the file's bytes; false when the
// file cannot be read.
[[nodiscard]] bool ReadUploadBody(const File& file, const String& prefix, String& body);
