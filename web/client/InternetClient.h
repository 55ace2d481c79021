#pragma once

#include "core/io/File.h"
#include "core/io/InputStream.h"
#include "web/client/URL.h"

#include <functional>

// The HTTP and FTP client over libcurl. One exchange is made at a time on the
// caller's thread; the body it brings is held in memory and handed out by
// Read, so that streams can rewind and skip.
class Internet
{
public:
    Internet() = default;
    virtual ~Internet();
    Internet(const Internet&) = delete;
    Internet& operator=(const Internet&) = delete;

    // Drops the handle and the body, and empties the error.
    void Close();
    // One read from the body; 0 at its end.
    int Read(void* buffer, int size);
    void Rewind() { position = 0; }
    // Moves the read position by n (clamped to the body); the distance moved.
    int Skip(int n);
    // "ID = " and the system error number of the last failed connection.
    const String& GetError() const { return error; }

    // Largest body held; a bigger one fails the exchange.
    static constexpr int MaxBodyBytes = 1 << 30;

protected:
    // Sets the options common to every exchange on a new handle.
    bool NewHandle(const URL& url, const char* protocols);
    // Runs the transfer; the libcurl result code.
    int Perform();
    void SetConnectionError(int curlCode);

    void* handle = nullptr; // the libcurl easy handle
    void* headerList = nullptr;
    String body;
    String rawHead;
    int position = 0;
    String error;
    bool usedProxy = false;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHead(char* data, size_t size, size_t count, void* self);
};

class HTTP : public Internet
{
public:
    // Prepares an exchange with the URL's host and port, through the proxy of
    // the settings when it is on (and not switched off for this run).
    [[nodiscard]] bool Connect(const URL& url);
    // One exchange; 301, 302 and 303 are followed (to http and https only, at
    // most MaxRedirects times). True on 200, or when the server reset the
    // connection after taking all the data. A 401 answer's body goes to answer.
    [[nodiscard]] bool Request(const URL& url, const char* verb, const String& extraHeaders, const char* data,
                               int dataSize, int* status, String* answer);

    static constexpr int MaxRedirects = 10;
    // Times one Request asks again for the proxy's password after a 407.
    static constexpr int MaxProxyPrompts = 3;

private:
    bool RequestOnce(const URL& url, const char* verb, const String& extraHeaders, const char* data, int dataSize,
                     int* status, String* answer, int redirectsLeft);
    int Send(const URL& url, const char* verb, const String& extraHeaders, const char* data, int dataSize);

    int proxyPromptsLeft = MaxProxyPrompts;
};

// What a 407 (proxy authentication required) does: the prompt, when set,
// asks the user for the proxy's user and password (storing them in the
// settings) and answers true to send the request again. None is set in
// server mode, where a 407 fails the exchange.
void SetProxyPasswordPrompt(std::function<bool()> prompt);

class FTP : public Internet
{
public:
    // Prepares a passive-mode exchange; an empty user and password log in anonymously.
    [[nodiscard]] bool Connect(const URL& url, const String& user, const String& password);
    // Copies the remote file to the local one, replacing it only once the whole file came.
    [[nodiscard]] bool GetFile(const URL& url, const File& localFile);
    // Brings the remote file's bytes (binary) for reading.
    [[nodiscard]] bool Fetch(const URL& url);

private:
    String user;
    String password;
};

class HTTPInputStream : public InputStream
{
public:
    // A GET exchange; the stream then reads the body.
    [[nodiscard]] bool Open(const URL& url);

    int Available() override { return 0; }
    void Close() override { http.Close(); }
    int Read(void* buffer, int n) override { return http.Read(buffer, n); }
    void Reset() override { http.Rewind(); }
    int Skip(int n) override { return http.Skip(n); }

private:
    HTTP http;
};

class FTPInputStream : public InputStream
{
public:
    [[nodiscard]] bool Open(const URL& url, const String& user, const String& password);

    int Available() override { return 0; }
    void Close() override { ftp.Close(); }
    int Read(void* buffer, int n) override { return ftp.Read(buffer, n); }
    void Reset() override { ftp.Rewind(); }
    int Skip(int n) override { return ftp.Skip(n); }

private:
    FTP ftp;
};

// The body of an http resource; empty when the exchange fails.
String ReadHTTP(const URL& url);
// The body of an http resource written to a file; false when the exchange or
// the file fails.
[[nodiscard]] bool DownloadURL(const URL& url, const File& file);
// Uploads the prefix, one NUL byte and the file's bytes by PUT to the URL, or
// by POST to the URL's ".hyp" form. status gets the reply's status (-1 when
// none came); true when it is 200.
[[nodiscard]] bool PutHTTP(const File& file, const URL& url, const String& prefix, int& status, String* answer);
[[nodiscard]] bool PostHTTP(const File& file, const URL& url, const String& prefix, int& status, String* answer);
// The URL without its extension, followed by ".hyp".
URL GetPostURL(const URL& url);
