// Old spreadsheet files, through the library reader behind OpenSpreadsheetFile.
#include "tests/fuzz/FuzzTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ReadTableFile(data, size, "t.xls", nullptr, std::string(), platform::OpenSpreadsheetFile);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // The compound document signature and an empty sector table: no writer of
    // these files exists here, so the fuzzer grows its corpus from the head.
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    compound.resize(1536, '\0');
    compound[0x1C] = '\xFE';
    compound[0x1D] = '\xFF';
    compound[0x1E] = 9;
    return {compound};
}
