/*
 * Feeds whole HTTP replies to the decoder in pieces of several sizes and compares the body, the
 * status and the completeness. Decode is the common path: it cuts the reply up, collects the body
 * and, if asked, tells the decoder that the input has ended.
 */
#include "web/client/HttpReplyDecoder.h"

#include <gtest/gtest.h>

namespace
{

// Feeds the reply in pieces of the given size.
std::string Decode(const std::string& reply, int piece, HttpReplyDecoder& decoder, bool finish)
{
    // Without the final Finish the decoder knows only the bytes, so IsComplete then tells whether
    // the reply itself marked its end.
    String body;
    for (size_t i = 0; i < reply.size(); i += static_cast<size_t>(piece))
    {
        std::string part = reply.substr(i, static_cast<size_t>(piece));
        decoder.Feed(part.data(), static_cast<int>(part.size()), body);
    }
    if (finish)
        decoder.Finish(body);
    return std::string(body.GetText(), body.GetLength());
}

TEST(HttpReplyDecoder, BodyTable)
{
    struct Case
    {
        const char* name;
        std::string reply;
        int status;
        std::string body;
        bool complete; // before the close
    };
    // Bytes past the Content-Length are dropped, and without a length only the close ends the
    // body. In the chunked case ";x=y" is ignored, B means the 11 bytes of ", world!!!!", and the
    // trailer "T: v" stays out of the body. A size that is not hexadecimal ends the body at once.
    // The 42 bytes of the binary case are 38 of head, 3 of body and the literal's closing NUL,
    // which the length cuts off.
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", 200, "hello", true},
        {"close", "HTTP/1.0 404 Not Found\r\n\r\nmissing", 404, "missing", false},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\nB\r\n, world!!!!\r\n0\r\nT: v\r\n\r\n",
         200, "hello, world!!!!", true},
        {"chunked upper", "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, "abc",
         true},
        {"bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc", 200, "", true},
        {"zero length", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", 204, "", true},
        {"binary", std::string("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\na\0b", 42), 200, std::string("a\0b", 3),
         true},
    };
    for (const Case& c : cases)
    {
        // Pieces of 1 split each CR LF and chunk size, while 1000 hands over the whole reply in
        // one call; the result must not depend on it.
        for (int piece : {1, 3, 1000})
        {
            SCOPED_TRACE(std::string(c.name) + " piece " + std::to_string(piece));
            HttpReplyDecoder decoder;
            EXPECT_EQ(Decode(c.reply, piece, decoder, false), c.body);
            EXPECT_EQ(decoder.GetStatus(), c.status);
            EXPECT_EQ(decoder.IsComplete(), c.complete);
        }
    }
}

TEST(HttpReplyDecoder, ReplyWithoutHeadIsAllBody)
{
    HttpReplyDecoder decoder;
    EXPECT_EQ(Decode("no head here\r\n", 4, decoder, true), "no head here\r\n");
    EXPECT_EQ(decoder.GetStatus(), -1);
}

TEST(HttpReplyDecoder, Headers)
{
    HttpReplyDecoder decoder;
    // The name is found whatever its case, the blanks around the value are removed, and an absent
    // header gives an empty text.
    Decode("HTTP/1.1 302 Found\r\nlocation:  /new \r\nX: 1\r\n\r\n", 7, decoder, true);
    EXPECT_EQ(std::string(decoder.GetHeader("Location").GetText()), "/new");
    EXPECT_EQ(std::string(decoder.GetHeader("X").GetText()), "1");
    EXPECT_EQ(std::string(decoder.GetHeader("Missing").GetText()), "");
}

} // namespace
