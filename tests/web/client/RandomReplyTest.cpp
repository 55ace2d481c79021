/*
 * Feeds 400 reproducible random replies to the decoder in random pieces and checks two rules:
 * after Finish the reply is complete, and the body is never longer than the input.
 */
#include "web/client/HttpReplyDecoder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{

TEST(HttpReplyRandomInput, BodyNeverOutgrowsTheBytesFed)
{
    const std::string heads[] = {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                                 "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n", ""};
    static const char Alphabet[] = "0123456789abcdefxyz;\r\n ";
    for (unsigned seed = 1; seed <= 400; seed++)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // sizeof counts the closing NUL, so the last usable index is sizeof - 2.
        std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof Alphabet) - 2);
        // Each of the four heads gets 100 seeds, the empty one included, followed by 0 to 199
        // random characters.
        std::string reply = heads[seed % 4];
        int length = static_cast<int>(seed % 200);
        for (int i = 0; i < length; i++)
            reply += Alphabet[pick(random)];
        HttpReplyDecoder decoder;
        String body;
        std::uniform_int_distribution<int> piece(1, 9);
        for (size_t i = 0; i < reply.size();)
        {
            size_t n = std::min(reply.size() - i, static_cast<size_t>(piece(random)));
            decoder.Feed(reply.data() + i, static_cast<int>(n), body);
            i += n;
        }
        decoder.Finish(body);
        EXPECT_TRUE(decoder.IsComplete());
        EXPECT_LE(static_cast<size_t>(body.GetLength()), reply.size());
    }
}

} // namespace
