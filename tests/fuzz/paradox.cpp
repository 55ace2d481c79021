// Paradox tables, with a memo file beside them that holds a long text in a
// block of its own and short ones in a shared block.
#include "tests/fuzz/FuzzTables.h"
#include "tests/support/ParadoxFixture.h"

using namespace testsupport;

namespace
{

std::string Memo()
{
    return ParadoxMemoHeader() + ParadoxSingleBlock(std::string(300, 'L'), 300) +
           ParadoxSharedBlock({"un", "deux", "trois"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string memo = Memo();
    fuzz::ReadTableFile(data, size, "t.db", "t.mb", memo, platform::OpenParadoxFile);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    const long day = 733471;
    const double stamp = (static_cast<double>(day) * 86400.0 + 8 * 3600) * 1000.0;
    const std::vector<std::vector<std::string>> blocks = {
        {ParadoxRecord("Ann", 34, -70000, 3.25, day, true, stamp, "court"), ParadoxRecord("Bob", -12, 5, -0.5, 0, false, 0)},
        {ParadoxRecord("Zo\xE9", 0, 0, 0, day + 1, true, 0, "dix octets")},
    };
    std::vector<std::string> seeds;
    for (unsigned char version : {3, 9, 12})
        seeds.push_back(ParadoxFixtureBytes(version, ParadoxPeople, blocks, 3));
    return seeds;
}
