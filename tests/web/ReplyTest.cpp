/*
 * Checks Reply::KeepConnection on reply texts held in memory, without a server. Each case gives a
 * status and a text, calls the method once with the same Connection field, and compares both the
 * returned verdict and the text afterwards. A kept reply has the field, and where needed a length,
 * inserted before the blank line; a reply that cannot be kept comes back unchanged.
 */
#include "web/http/Reply.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// headOnly is passed on to KeepConnection, and kept is the result expected from it.
struct KeepCase
{
    const char* what;
    int status;
    const char* text;
    bool headOnly;
    bool kept;
    const char* expected; // the text afterwards
};

// The fields that keep the connection go at the end of the head; a reply
// whose head does not give its length gets it, unless it never has a body.
TEST(Reply, KeepConnectionAddsItsFieldsAtTheEndOfTheHead)
{
    // Ends with its own CR LF, since it goes into the head as it stands.
    const char* keep = "Connection: keep-alive\r\n";
    // A missing length is counted from the body: "abc" gets 3, and the body that looks like a
    // field gets 17 + 4 = 21. With headOnly there is no body to count, so a head without a length
    // is not kept, nor is one followed by a body. A 304 needs no length.
    const KeepCase cases[] = {
        {"length given", 200, "HTTP/1.0 200 OK\r\nContent-length: 2\r\n\r\nab", false, true,
         "HTTP/1.0 200 OK\r\nContent-length: 2\r\nConnection: keep-alive\r\n\r\nab"},
        {"length given in another case", 200, "HTTP/1.0 200 OK\r\nCONTENT-LENGTH: 2\r\nX: y\r\n\r\nab", false, true,
         "HTTP/1.0 200 OK\r\nCONTENT-LENGTH: 2\r\nX: y\r\nConnection: keep-alive\r\n\r\nab"},
        {"length not given", 200, "HTTP/1.0 200 OK\r\nX: y\r\n\r\nabc", false, true,
         "HTTP/1.0 200 OK\r\nX: y\r\nConnection: keep-alive\r\nContent-length: 3\r\n\r\nabc"},
        {"a longer name is another field", 200, "HTTP/1.0 200 OK\r\nContent-lengths: 9\r\n\r\n", false, true,
         "HTTP/1.0 200 OK\r\nContent-lengths: 9\r\nConnection: keep-alive\r\nContent-length: 0\r\n\r\n"},
        {"a field in the body is no field", 200, "HTTP/1.0 200 OK\r\n\r\nContent-length: 1\r\n\r\n", false, true,
         "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-length: 21\r\n\r\nContent-length: 1\r\n\r\n"},
        {"the status line is no field", 200, "Content-length: 5\r\n\r\n", false, true,
         "Content-length: 5\r\nConnection: keep-alive\r\nContent-length: 0\r\n\r\n"},
        {"never a body", 304, "HTTP/1.0 304 Not modified\r\n\r\n", false, true,
         "HTTP/1.0 304 Not modified\r\nConnection: keep-alive\r\n\r\n"},
        {"a head with its length", 200, "HTTP/1.0 200 OK\r\nContent-length: 7\r\n\r\n", true, true,
         "HTTP/1.0 200 OK\r\nContent-length: 7\r\nConnection: keep-alive\r\n\r\n"},
        {"a head without its length", 200, "HTTP/1.0 200 OK\r\n\r\n", true, false, "HTTP/1.0 200 OK\r\n\r\n"},
        {"a head with a body", 200, "HTTP/1.0 200 OK\r\nContent-length: 1\r\n\r\nx", true, false,
         "HTTP/1.0 200 OK\r\nContent-length: 1\r\n\r\nx"},
        {"a head not ended", 200, "HTTP/1.0 200 OK\r\nContent-length: 1\r\n", false, false,
         "HTTP/1.0 200 OK\r\nContent-length: 1\r\n"},
        {"a stray CR before the end", 200, "HTTP/1.0 200 OK\r\nX: a\r\r\n\r\nb", false, true,
         "HTTP/1.0 200 OK\r\nX: a\r\r\nConnection: keep-alive\r\nContent-length: 1\r\n\r\nb"},
    };
    for (const KeepCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reply reply;
        reply.status = c.status;
        reply.text = c.text;
        // KeepConnection edits reply.text in place, so the result has to be checked along with the
        // text.
        EXPECT_EQ(reply.KeepConnection(keep, c.headOnly), c.kept);
        EXPECT_EQ(reply.text, c.expected);
    }
}

} // namespace
