#pragma once

#include "core/io/File.h"
#include "core/io/InputStream.h"
#include "html/UrlText.h"

#include <memory>

// A resource address: a path whose separator is "/".
class URL : public File
{
public:
    URL();
    URL(const char* text); // NOLINT: texts convert implicitly, as paths do
    URL(const String& text); // NOLINT

    String GetSchemeAndHost() const; // "http://host"
    String GetHost() const;          // "host"
    String GetScheme() const;        // "http"
    File GetPath() const;
    int GetPort() const; // 0 when none

    // An input stream on the resource: FTP (anonymous), HTTP, HTTPS, or a file
    // for "file:" and texts without a scheme; null for other schemes and when
    // the open fails.
    static std::unique_ptr<InputStream> OpenStream(const URL& url);
};

// The body of a resource: the TLS client for "https", else the HTTP client.
// Empty when the exchange fails.
String ReadURL(const URL& url);
