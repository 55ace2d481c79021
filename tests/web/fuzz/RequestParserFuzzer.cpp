// libFuzzer entry point for the request reader: every input is cut into two
// chunks at a position taken from its first byte, so that heads split across
// chunks are explored too. Inputs that once crashed belong in tests/fixtures.
#include "web/http/HttpDate.h"
#include "web/http/RequestParser.h"
#include "web/http/UrlCoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = input.empty() ? 0 : data[0] % (input.size() + 1);
    RequestLimits limits;
    limits.maxHeadBytes = 4096;
    limits.maxContentLength = 1 << 16;
    RequestAssembler assembler(limits);
    (void)assembler.AddReceived(input.substr(0, cut));
    (void)assembler.AddReceived(input.substr(cut));
    (void)UrlEncode(UrlDecode(input));
    (void)ParseHttpDate(input);
    return 0;
}
