#pragma once

#include "web/http/Reply.h"

#include <cstdint>
#include <string>
#include <string_view>

class ServerClock;

// The one writer of replies: every handler writes its answer through it. Each
// call appends to the reply's text; the status line also brings the "Server"
// and "Date" headers.
class ReplyWriter
{
public:
    // serverName and clock are not owned; they must outlive the writer.
    ReplyWriter(Reply& reply, const std::string& serverName, const ServerClock& clock);

    void StatusLine(int code);
    void Header(std::string_view name, std::string_view value);
    void ContentType(std::string_view type) { Header("Content-type", type); }
    void DateHeader(std::string_view name, std::int64_t unixSeconds);
    void EndHead() { reply.text += "\r\n"; }
    void Line(std::string_view text);
    void Text(std::string_view text) { reply.text.append(text); }
    // A whole 302 to url, with no line break of the requester's choosing.
    void Redirect(std::string_view url);
    // A whole reply of code without a body.
    void Status(int code);
    // The body of a static file, sent after the text.
    void FileBody(std::shared_ptr<const CachedFile> file) { reply.file = std::move(file); }

    // "200 OK" and the like; empty for a code the server does not write.
    static const char* StatusText(int code);

private:
    Reply& reply;
    const std::string& serverName;
    const ServerClock& clock;
};
