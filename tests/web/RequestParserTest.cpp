/*
 * Covers the path from raw request bytes to parsed values: RequestAssembler gathers received
 * chunks and decides between incomplete, complete and refused, ParseHead splits the head,
 * ParameterList holds the query and form values, and the URL and date functions decode single
 * values. Most tests run a table of inputs, with SCOPED_TRACE naming the failing row. The strict
 * checks belong to the assembler; ParseHead by itself accepts many heads that the assembler
 * refuses. Decoded text is one byte per accented letter, so UTF-8 input comes out shorter.
 */
#include "web/http/requests/RequestAssembler.h"
#include "web/http/requests/RequestParser.h"

#include "web/http/HttpDate.h"
#include "html/UrlCoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One request cut into the pieces in which it arrives, to show that the cuts don't affect the
// outcome.
struct ChunkCase
{
    const char* name;
    std::vector<std::string> chunks;
    ReceiveState expected; // after the last chunk
    int completeAfter;     // index of the chunk that completes it, -1 when none
};

TEST(RequestAssembler, CompletesOnlyOnceHeadAndBodyAreThere)
{
    // Cuts fall inside the blank line and inside the body. With a length of 5, "ab" leaves the
    // request incomplete and "cde" completes it at index 1. A bad or excessive length is refused
    // with the head, before any body byte has come.
    const std::vector<ChunkCase> cases = {
        {"blank line split over two chunks", {"GET /x HTTP/1.0\r\nHost: h\r\n", "\r\n"}, ReceiveState::Complete, 1},
        {"blank line split inside CR LF", {"GET /x HTTP/1.0\r\n\r", "\n"}, ReceiveState::Complete, 1},
        {"head in one chunk", {"GET / HTTP/1.0\r\n\r\n"}, ReceiveState::Complete, 0},
        {"head never ends", {"GET / HTTP/1.0\r\n", "Host: x\r\n"}, ReceiveState::Incomplete, -1},
        {"body of exactly Content-Length bytes",
         {"POST /f HTTP/1.0\r\nContent-Length: 5\r\n\r\nab", "cde"}, ReceiveState::Complete, 1},
        {"body one byte short", {"POST /f HTTP/1.0\r\nContent-Length: 5\r\n\r\nabcd"}, ReceiveState::Incomplete, -1},
        {"Content-Length 0", {"POST /f HTTP/1.0\r\nContent-Length: 0\r\n\r\n"}, ReceiveState::Complete, 0},
        {"Content-Length not a number", {"POST /f HTTP/1.0\r\nContent-Length: x\r\n\r\n"}, ReceiveState::Refused, 0},
        {"Content-Length over the limit",
         {"PUT /f HTTP/1.0\r\nContent-Length: 999999999999\r\n\r\n"}, ReceiveState::Refused, 0},
        {"chunked body coding", {"POST /f HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n"}, ReceiveState::Refused, 0},
    };
    for (const ChunkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RequestAssembler assembler;
        int completedAt = -1;
        ReceiveState state = ReceiveState::Incomplete;
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
        {
            state = assembler.AddReceived(c.chunks[i]);
            // Records the first chunk that settles the request. A refusal settles it too, which is
            // why the refused rows expect 0 and not -1.
            if (state != ReceiveState::Incomplete && completedAt < 0)
                completedAt = static_cast<int>(i);
        }
        EXPECT_EQ(state, c.expected);
        EXPECT_EQ(completedAt, c.completeAfter);
    }
}

// Each row is fed both whole and byte by byte. The length rows mark the border: only digits are
// taken, a trailing blank is allowed, and a repeated field is accepted when both values agree but
// refused when they differ.
TEST(RequestAssembler, MalformedHeadsAreRefused)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        ReceiveState expected;
    };
    const Case cases[] = {
        {"empty request line", "\r\n\r\n", ReceiveState::Refused},
        {"method alone", "GET\r\n\r\n", ReceiveState::Refused},
        {"method and path, no version (HTTP/0.9)", "GET /\r\n", ReceiveState::Refused},
        {"partial request line ended", "GET / HTTP/\r\n\r\n", ReceiveState::Refused},
        {"unknown method", "BREW / HTTP/1.0\r\n\r\n", ReceiveState::Refused},
        {"lower-case method", "get / HTTP/1.0\r\n\r\n", ReceiveState::Refused},
        {"version 2", "GET / HTTP/2.0\r\n\r\n", ReceiveState::Refused},
        {"target without slash", "GET index.htm HTTP/1.0\r\n\r\n", ReceiveState::Refused},
        {"two blanks", "GET  / HTTP/1.0\r\n\r\n", ReceiveState::Refused},
        {"bare LF head", "GET / HTTP/1.0\n\n", ReceiveState::Refused},
        {"bare LF in a header", "GET / HTTP/1.0\r\nHost: h\n\r\n", ReceiveState::Refused},
        {"negative Content-Length", "POST / HTTP/1.0\r\nContent-Length: -1\r\n\r\n", ReceiveState::Refused},
        {"signed Content-Length", "POST / HTTP/1.0\r\nContent-Length: +1\r\n\r\nx", ReceiveState::Refused},
        {"garbage after digits", "POST / HTTP/1.0\r\nContent-Length: 1x\r\n\r\nx", ReceiveState::Refused},
        {"empty Content-Length", "POST / HTTP/1.0\r\nContent-Length:\r\n\r\n", ReceiveState::Refused},
        {"two different Content-Length",
         "POST / HTTP/1.0\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\nxy", ReceiveState::Refused},
        {"list of Content-Length", "POST / HTTP/1.0\r\nContent-Length: 1, 1\r\n\r\nx", ReceiveState::Refused},
        // Accepted edges.
        {"the same Content-Length twice",
         "POST / HTTP/1.0\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx", ReceiveState::Complete},
        {"Content-Length with trailing blank", "POST / HTTP/1.0\r\nContent-Length: 1 \r\n\r\nx",
         ReceiveState::Complete},
        {"absolute target", "GET http://h/x HTTP/1.1\r\n\r\n", ReceiveState::Complete},
        {"bare LF inside the body", "PUT /f HTTP/1.0\r\nContent-Length: 3\r\n\r\na\nb", ReceiveState::Complete},
    };
    // The body is the announced bytes, whatever follows them.
    RequestAssembler longer;
    // Of the six bytes after the head only the three announced ones become the body.
    EXPECT_EQ(longer.AddReceived("PUT /f HTTP/1.0\r\nContent-Length: 3\r\n\r\nabcdef"), ReceiveState::Complete);
    EXPECT_EQ(longer.request.body, "abc");
    RequestAssembler none;
    // Without a length the body is empty, and the second request behind the blank line is not
    // taken for one.
    EXPECT_EQ(none.AddReceived("GET /f HTTP/1.0\r\n\r\nGET /g HTTP/1.0\r\n\r\n"), ReceiveState::Complete);
    EXPECT_EQ(none.request.body, "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RequestAssembler whole;
        EXPECT_EQ(whole.AddReceived(c.bytes), c.expected);
        // The same bytes one at a time reach the same verdict.
        RequestAssembler bytewise;
        // The verdict compared is the one after the last byte. A refusal reached earlier must
        // therefore persist, while the accepted rows end exactly where their request does.
        ReceiveState state = ReceiveState::Incomplete;
        for (char byte : c.bytes)
            state = bytewise.AddReceived(std::string_view(&byte, 1));
        EXPECT_EQ(state, c.expected);
    }
}

TEST(RequestAssembler, BadRequestLineIsRefusedBeforeTheHeadEnds)
{
    // No need to wait for a blank line that a simple request never sends.
    RequestAssembler assembler;
    EXPECT_EQ(assembler.AddReceived("GET /index.htm\r\n"), ReceiveState::Refused);
    RequestAssembler good;
    // A good request line still has to wait for the end of the head.
    EXPECT_EQ(good.AddReceived("GET /index.htm HTTP/1.0\r\n"), ReceiveState::Incomplete);
}

TEST(RequestAssembler, OversizeHeadIsRefused)
{
    RequestLimits limits;
    limits.maxHeadBytes = 1024;
    RequestAssembler assembler(limits);
    EXPECT_EQ(assembler.AddReceived("GET / HTTP/1.0\r\n"), ReceiveState::Incomplete);
    // The head now holds 16 + 8 + 1100 = 1124 bytes, over the limit of 1024. It is refused
    // although this line has not ended, so an endless field cannot keep growing.
    EXPECT_EQ(assembler.AddReceived("X-Fill: " + std::string(1100, 'a')), ReceiveState::Refused);
    // Once refused, further bytes change nothing.
    EXPECT_EQ(assembler.AddReceived("\r\n\r\n"), ReceiveState::Refused);

    RequestAssembler exact(limits);
    // The 21 stands for the 16 bytes of the request line, the 3 of "X: " and the 2 that end the
    // field. The fill is thus 1003 bytes, and the head without the CR LF of its blank line is
    // exactly 1024, which is still accepted.
    const std::string head = "GET / HTTP/1.0\r\nX: " + std::string(1024 - 21, 'b') + "\r\n\r\n";
    ASSERT_EQ(head.size() - 2, 1024u);
    EXPECT_EQ(exact.AddReceived(head), ReceiveState::Complete);
}

TEST(RequestAssembler, PostBodyIsParsedTrimmedButKept)
{
    RequestAssembler assembler;
    // The announced 10 bytes are 7 of parameters, a blank and a CR LF. The trimming shows in the
    // value of b, which is "2" without the blank.
    ASSERT_EQ(assembler.AddReceived("POST /f HTTP/1.0\r\nContent-Length: 10\r\n\r\na=1&b=2 \r\n"),
              ReceiveState::Complete);
    ASSERT_NE(assembler.request.parameters.Find("b"), nullptr);
    EXPECT_EQ(*assembler.request.parameters.Find("b"), "2");
    // The stored body keeps every byte.
    EXPECT_EQ(assembler.request.body, "a=1&b=2 \r\n");
    // The head's text keeps the CR LF of its last field but not the blank line.
    EXPECT_EQ(assembler.request.headerText, "POST /f HTTP/1.0\r\nContent-Length: 10\r\n");
}

// A head without its blank line, and the three parts expected from its request line; version is ""
// when the line gives none.
struct HeadCase
{
    const char* head;
    const char* method;
    const char* path;
    const char* version;
};

// ParseHead drops the scheme and host, adds a missing leading slash, merges repeated slashes and
// passes over a line that is no request.
TEST(ParseHead, RequestLine)
{
    // Decoding does not resolve dots: "/%2E%2E/s.txt" becomes "/../s.txt", so whoever uses the
    // path must still deal with "..". A plus becomes a blank in a path too, and UTF-8 gives the
    // same byte \xE9 whether it was escaped or sent raw.
    const HeadCase cases[] = {
        {"GET http://host/a//b?x=1 HTTP/1.0\r\n", "GET", "/a/b", "HTTP/1.0"},
        {"GET index.htm\r\n", "GET", "/index.htm", ""},
        {"HEAD /a%20b.htm HTTP/1.1\r\n", "HEAD", "/a b.htm", "HTTP/1.1"},
        {"GET http://host\r\n", "GET", "/", ""},
        {"junk\r\nPOST  ///x  HTTP/1.0\r\n", "POST", "/x", "HTTP/1.0"},
        {"PUT /%2E%2E/s.txt HTTP/1.0\r\n", "PUT", "/../s.txt", "HTTP/1.0"},
        {"GET /caf%C3%A9 HTTP/1.0\r\n", "GET", "/caf\xE9", "HTTP/1.0"},
        // Paths that decoding leaves as they are, and those just beside them.
        {"GET /site/page.htm HTTP/1.1\r\n", "GET", "/site/page.htm", "HTTP/1.1"},
        {"GET /site/ HTTP/1.1\r\n", "GET", "/site/", "HTTP/1.1"},
        {"GET /site//page.htm HTTP/1.1\r\n", "GET", "/site/page.htm", "HTTP/1.1"},
        {"GET /a+b.htm HTTP/1.1\r\n", "GET", "/a b.htm", "HTTP/1.1"},
        {"GET /caf\xC3\xA9 HTTP/1.0\r\n", "GET", "/caf\xE9", "HTTP/1.0"},
    };
    for (const HeadCase& c : cases)
    {
        SCOPED_TRACE(c.head);
        RequestHead head;
        ParameterList parameters;
        ParseHead(c.head, head, parameters);
        EXPECT_EQ(head.method, c.method);
        EXPECT_EQ(head.path, c.path);
        EXPECT_EQ(head.version, c.version);
    }
}

TEST(ParseHead, HeaderFieldsAndQuery)
{
    RequestHead head;
    ParameterList parameters;
    ParseHead("GET /x?y=%41%2B+b HTTP/1.0\r\nHost:  h\r\nno colon here\r\nIf-Modified-Since: \tSun\r\n", head,
              parameters);
    // The count is 4 although only two of the lines have the form of a name and a value.
    ASSERT_EQ(head.headers.size(), 4u);
    ASSERT_NE(head.FindHeader("HOST"), nullptr);
    // Names are found in any case, and the blanks or tab before a value are removed.
    EXPECT_EQ(*head.FindHeader("HOST"), "h");
    EXPECT_EQ(*head.FindHeader("if-modified-since"), "Sun");
    EXPECT_EQ(head.FindHeader("Cookie"), nullptr);
    ASSERT_NE(parameters.Find("y"), nullptr);
    // %41 gives "A", %2B a real plus, and the bare plus a blank.
    EXPECT_EQ(*parameters.Find("y"), "A+ b");
    // Query returns the text still encoded, with an "&" in front.
    EXPECT_EQ(parameters.Query(), "&y=%41%2B+b");
}

// value is a std::string because one of the rows expects a zero byte, where a plain C string would
// end.
struct ParameterCase
{
    const char* text;
    const char* name;
    bool present;
    std::string value;
};

// Find ignores case and accents, so "ETE" finds the name sent as "%C3%A9t%C3%A9", and the first of
// several equal names wins.
TEST(ParameterList, ParsesAndDecodes)
{
    // Text is split at "&" before decoding but at "=" after it: "k%3Dv" becomes "k=v" and so has
    // the name k. A part without "=" is dropped. A line feed survives only after a CR. In the last
    // row "%zz" gives a zero byte, while the cut-off "%4" stays as it is, three bytes in all.
    const ParameterCase cases[] = {
        {"a=1&a=2", "A", true, "1"},
        {"x=%41%2B+b", "x", true, "A+ b"},
        {"t=a%0D%0Ab%0Ac", "t", true, "a\r\nbc"},
        {"k%3Dv", "k", true, "v"},
        {"noequals&k=v", "k", true, "v"},
        {"noequals", "noequals", false, ""},
        {"%C3%A9t%C3%A9=%C3%A9", "ETE", true, "\xE9"},
        {"e=", "e", true, ""},
        {"bad=%zz%4", "bad", true, std::string("\0%4", 3)},
    };
    for (const ParameterCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ParameterList parameters;
        parameters.Parse(c.text, false);
        const std::string* value = parameters.Find(c.name);
        ASSERT_EQ(value != nullptr, c.present);
        if (value != nullptr)
        {
            EXPECT_EQ(*value, c.value);
        }
    }
}

TEST(ParameterList, RemoveRebuildsTheQuery)
{
    ParameterList parameters;
    parameters.Parse("a=1&b=x y&c=3", false);
    // Remove ignores case like Find and returns the text of what remains. A name that isn't there
    // leaves the list and the text as they were.
    EXPECT_EQ(parameters.Remove("B"), "a=1&c=3");
    EXPECT_EQ(parameters.Remove("missing"), "a=1&c=3");
    EXPECT_EQ(parameters.Count(), 2u);
}

// Every parameter of a text, in order of arrival, as "name=value".
std::vector<std::string> ListedParameters(const ParameterList& parameters)
{
    std::vector<std::string> listed;
    // Goes by position, because Find would show only the first of several equal names.
    for (std::size_t i = 0; i < parameters.Count(); ++i)
        listed.push_back(parameters.NameAt(i) + "=" + parameters.ValueAt(i));
    return listed;
}

// A name given again is listed again, in its place: the boxes of a multiple
// question all arrive under the question's name. The same holds for the query
// string and for the posted form, read as a browser sends them.
TEST(ParameterList, KeepsEveryParameterInOrder)
{
    const struct
    {
        const char* text;
        std::vector<std::string> listed;
    } cases[] = {
        {"a=1&a=2", {"a=1", "a=2"}},
        {"a=1&b=2&a=3", {"a=1", "b=2", "a=3"}},
        {"v3=3&v3=1", {"v3=3", "v3=1"}},
        {"a=", {"a="}},
        {"a", {}},
        {"a&a=1&a", {"a=1"}},
        {"%61=1&a=2", {"a=1", "a=2"}},
        {"a=1&&a=1", {"a=1", "a=1"}},
        {"a=x%26a%3D2", {"a=x&a=2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ParameterList parameters;
        parameters.Parse(c.text, false);
        EXPECT_EQ(ListedParameters(parameters), c.listed);

        RequestAssembler query;
        ASSERT_EQ(query.AddReceived("GET /s?" + std::string(c.text) + " HTTP/1.0\r\n\r\n"), ReceiveState::Complete);
        EXPECT_EQ(ListedParameters(query.request.parameters), c.listed);

        // The CR LF is counted in the length but must not end up in the last value: "a=1&a=2"
        // still lists "a=2" at its end.
        const std::string body = std::string(c.text) + "\r\n";
        RequestAssembler posted;
        ASSERT_EQ(posted.AddReceived("POST /s?q=0 HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\n\r\n" + body),
                  ReceiveState::Complete);
        // Parameters of the query string come before those of the body, here q=0 first.
        std::vector<std::string> expected = {"q=0"};
        expected.insert(expected.end(), c.listed.begin(), c.listed.end());
        EXPECT_EQ(ListedParameters(posted.request.parameters), expected);
    }
}

struct CodingCase
{
    const char* plain;
    const char* encoded;
};

TEST(UrlCoding, EncodeAndDecode)
{
    // The byte \xE9 is written as its two UTF-8 bytes. A blank becomes a plus; "*" stays, but "-"
    // is escaped.
    const CodingCase encodes[] = {
        {"\xE9", "%C3%A9"},
        {"a b*c-d", "a+b*c%2Dd"},
        {"", ""},
        {"AZaz09", "AZaz09"},
    };
    for (const CodingCase& c : encodes)
    {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(UrlEncode(c.plain), c.encoded);
    }
    EXPECT_EQ(UrlDecode("%0D%0A"), "\r\n");
    // A line feed without a CR before it is dropped, unlike the pair above.
    EXPECT_EQ(UrlDecode("%0A"), "");
    // A percent sign without two characters after it is kept as text.
    EXPECT_EQ(UrlDecode("100%"), "100%");
    EXPECT_EQ(UrlDecode("%4"), "%4");
    // The length has to be given, or the expected string would stop at the zero byte.
    EXPECT_EQ(UrlDecode("a%00b"), std::string("a\0b", 3));
    EXPECT_EQ(UrlDecode("plain+runs%2Band+%41%42+"), "plain runs+and AB ");
    EXPECT_EQ(UrlDecode("+"), " ");
    EXPECT_EQ(UrlDecode(""), "");
    // Accented letters pass through both directions and come back as single bytes.
    EXPECT_EQ(UrlDecode(UrlEncode("Caf\xE9 cr\xE8me")), "Caf\xE9 cr\xE8me");
}

// HTTP dates come in three forms: with a four-digit year, with the weekday in full and a two-digit
// year, and in the layout of C's asctime with a day padded by a blank.
TEST(HttpDate, ThreeFormsGiveTheSameDate)
{
    const char* forms[] = {"Tue, 01 Jan 2008 00:00:00 GMT", "Tuesday, 01-Jan-08 00:00:00 GMT",
                           "Tue Jan  1 00:00:00 2008"};
    for (const char* form : forms)
    {
        SCOPED_TRACE(form);
        const DateTime t = ParseHttpDate(form);
        EXPECT_EQ(t.year, 2008);
        EXPECT_EQ(t.month, 1);
        EXPECT_EQ(t.day, 1);
        EXPECT_EQ(t.hour, 0);
    }
    const DateTime full = ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(full.year, 1994);
    EXPECT_EQ(full.month, 11);
    EXPECT_EQ(full.minute, 49);
    EXPECT_EQ(full.second, 37);
    // Two-digit years turn at 50: 50 is read as 2050 and 51 as 1951.
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-50 08:49:37 GMT").year, 2050);
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-51 08:49:37 GMT").year, 1951);
    EXPECT_EQ(ParseHttpDate("Sun, 06 NOV 1994 08:49:37 GMT").month, 11);
    // An unknown month is the position after the last name, and not a valid date.
    const DateTime unknown = ParseHttpDate("Sun, 06 Xyz 1994 08:49:37 GMT");
    // Twelve names are tried, so no match gives 13. The parser doesn't report the failure itself;
    // GmtToUnix returns false for such a date, and a caller must check that.
    EXPECT_EQ(unknown.month, 13);
    std::int64_t seconds = 0;
    EXPECT_FALSE(GmtToUnix(unknown, seconds));
    EXPECT_FALSE(GmtToUnix(ParseHttpDate("x"), seconds));
}

TEST(HttpDate, FormatsAndLogNames)
{
    EXPECT_EQ(FormatHttpDate(784887151), "Tue, 15 Nov 1994 08:12:31 GMT");
    std::int64_t seconds = 0;
    // Formatting, parsing and converting back must give the same second.
    ASSERT_TRUE(GmtToUnix(ParseHttpDate(FormatHttpDate(1278000000)), seconds));
    EXPECT_EQ(seconds, 1278000000);
    const DateTime t(2012, 2, 8, 9, 5, 7);
    // Day, month and two-digit year, in that order; the flag adds the hour, so 9 o'clock on 8
    // February 2012 gives "08-02-12-09.log".
    EXPECT_EQ(LogFileDate(t, false), "08-02-12.log");
    EXPECT_EQ(LogFileDate(t, true), "08-02-12-09.log");
    EXPECT_EQ(FormatLogDate(DateTime(2005, 12, 31, 23, 59, 59)), "31/12/05 23:59:59");
}

} // namespace
