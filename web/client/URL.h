#pragma once

#include "core/io/File.h"
#include "core/io/InputStream.h"

#include <memory>

// Splits a URL text. schemeAndHost gets "http://host" (empty when the text has
// no "scheme://"), path the part after the "/" that follows the host and port,
// up to a ":" followed by a digit; port the port after the host, else the one
// after that ":", else 0. Any out may be null. A text without "://" (a local
// path such as "C:\dir\f.txt") is all path.
void SplitURL(const String& text, String* schemeAndHost, File* path, int* port);

// The path part of a URL text (see SplitURL).
File GetURLPath(const String& text);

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

// The text lower-cased without accents, keeping only ASCII letters, digits
// and the characters ".", "&", "-" and "_".
URL MakeUrlName(const String& text);

// The body of a resource: the TLS client for "https", else the HTTP client.
// Empty when the exchange fails.
String ReadURL(const URL& url);
