#pragma once

#include "platform/data/DataSource.h"
#include "tests/fuzz/FuzzDriver.h"

#include <memory>
#include <string>

namespace fuzz
{

// Enough rows to cross blocks and memo references, not so many that one input takes long.
inline constexpr long MostTableRows = 2000;

// Writes the input as the table file (and memo beside it when given), opens it
// with the reader and reads every table and row it offers.
inline void ReadTableFile(const std::uint8_t* data, std::size_t size, const char* tableName, const char* memoName,
                          const std::string& memo,
                          std::unique_ptr<platform::DataSource> (*open)(const std::string&, std::string&))
{
    const std::string table = ScratchFolder() + "/" + tableName;
    WriteFile(table, data, size);
    if (memoName)
        WriteFile(ScratchFolder() + "/" + memoName, memo.data(), memo.size());
    std::string error;
    auto source = open(table, error);
    if (!source)
        return;
    for (const std::string& name : source->Tables())
    {
        std::vector<platform::DataField> fields;
        long rows = 0;
        if (!source->SelectTable(name, fields, rows))
            continue;
        std::vector<platform::DataValue> values;
        for (long r = 0; r < rows && r < MostTableRows; r++)
            (void)source->ReadRow(r, values);
        (void)source->ReadRow(rows, values);
    }
}

} // namespace fuzz
