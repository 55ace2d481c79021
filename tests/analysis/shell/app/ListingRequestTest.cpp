/*
 * Checks the text of a listing request, the name of its file, and the guard that puts back
 * whatever that file held before.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/ListingRequest.h"

#include <filesystem>
#include <fstream>

namespace
{

using ListingRequestTest = AppFixture;

TEST_F(ListingRequestTest, RequestTexts)
{
    const auto everyThird = [](int observation) { return observation % 3 == 0; };
    std::string flags;
    for (int observation = 1; observation <= 2500; ++observation)
        flags += observation % 3 == 0 ? '1' : '0';
    struct Case
    {
        std::vector<int> selection;
        bool profile;
        int observations;
        std::string expected;
    };
    // The first selected number has its own line and the others share the next: {3, 7, 9} gives
    // "3" then "7, 9". An empty selection gives "0", and a profile over no observations adds
    // nothing.
    const Case cases[] = {
        {{3, 7, 9}, true, 2500, "3\r\n7, 9\r\n" + flags},
        {{3, 7, 9}, false, 2500, "3\r\n7, 9\r\n"},
        {{5}, false, 10, "5\r\n"},
        {{}, false, 10, "0\r\n"},
        {{4}, true, 0, "4\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected.substr(0, 12));
        const std::string text = quorin::ListingRequestText(c.selection, c.profile, c.observations, everyThird);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(quorin::ListingRequestPath("/s/My Survey/enq.que"), "/s/My Survey/enq.log");
}

TEST_F(ListingRequestTest, AFileOfTheRequestsNameIsPutBack)
{
    // The length is given because the text holds a zero byte, where a plain literal would stop: 7
    // letters, CR, LF, zero and 0xFF make 11.
    const std::string before = std::string("journal\r\n\0\xFF", 11);
    const std::string log = WriteFile("s/enq.log", before);
    {
        // The inner block matters: the file is restored when kept goes out of scope.
        quorin::KeptFile kept(log);
        std::ofstream(log, std::ios::binary | std::ios::trunc) << "3\r\n";
    }
    EXPECT_EQ(ReadFile(log), before);
    // Without a file before, the request is removed afterwards.
    const std::string fresh = Path("s/other.log");
    {
        quorin::KeptFile kept(fresh);
        std::ofstream(fresh) << "3\r\n";
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

} // namespace
