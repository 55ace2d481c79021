// Access files, through the library reader behind OpenAccessFile.
#include "tests/fuzz/FuzzTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ReadTableFile(data, size, "t.mdb", nullptr, std::string(), platform::OpenAccessFile);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // The first page's signature of the two file versions, nothing after it.
    std::vector<std::string> seeds;
    for (char version : {'\0', '\1'})
    {
        std::string page("\x00\x01\x00\x00Standard Jet DB\x00", 20);
        page.push_back(version);
        page.resize(version ? 4096 : 2048, '\0');
        seeds.push_back(page);
    }
    return seeds;
}
