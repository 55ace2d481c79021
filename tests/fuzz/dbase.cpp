// dBase tables, with a memo file of two texts beside them.
#include "tests/fuzz/FuzzTables.h"
#include "tests/support/DBaseFixture.h"

namespace
{

std::string Memo()
{
    // Block 0 is the header and each text then takes one 512-byte block, at offsets 512 and 1024,
    // for 1536 bytes in all. The "1" and "2" in the MEMO column of the seeds are these block
    // numbers.
    std::string memo(512, '\0');
    memo[0] = 3;
    for (const char* text : {"Note d'Ann\r\nsur deux lignes", "seconde"})
    {
        // Two 0x1A bytes end the text; zeros then fill the block, and both texts are short enough
        // not to be cut.
        std::string block = std::string(text) + "\x1A\x1A";
        block.resize(512, '\0');
        memo += block;
    }
    return memo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string memo = Memo();
    fuzz::ReadTableFile(data, size, "t.dbf", "t.dbt", memo, platform::OpenDBaseFile);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    using testsupport::DBaseFixtureField;
    const std::vector<DBaseFixtureField> fields = {{"NOM", 'C', 8, 0}, {"AGE", 'N', 3, 0}, {"NOTE", 'N', 7, 3},
                                                   {"NE", 'D', 8, 0},  {"ACTIF", 'L', 1, 0}, {"MEMO", 'M', 10, 0}};
    return {testsupport::DBaseFixtureBytes(fields, {{{"Ann", " 34", "  3.142", "20090305", "T", "1"}},
                                                    {{"Old", " 99", "", "", "F"}, true},
                                                    {{"Zo\xE9", "-12", "***", "2009 3 5", "n", "2"}}})};
}
