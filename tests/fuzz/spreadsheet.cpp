// Old spreadsheet files, through the library reader behind OpenSpreadsheetFile.
#include "tests/fuzz/FuzzTables.h"

#include "tests/support/WorkbookFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ReadTableFile(data, size, "t.xls", nullptr, std::string(), platform::OpenSpreadsheetFile);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // The compound document signature and an empty sector table, and whole
    // workbooks of both record generations the library reads, in the regular
    // sectors and in the mini stream.
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    compound.resize(1536, '\0');
    compound[0x1C] = '\xFE';
    compound[0x1D] = '\xFF';
    compound[0x1E] = 9;
    return {compound, testsupport::WorkbookFixtureBytes(true), testsupport::WorkbookFixtureBytes(false),
            testsupport::MiniWorkbookFixtureBytes(true), testsupport::MiniWorkbookFixtureBytes(false)};
}
