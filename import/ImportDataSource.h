#pragma once

#include "import/ImportType.h"

#include <memory>
#include <string>

namespace platform
{
class DataSource;
struct DataValue;
}

// What the engines over a platform data source share: the tables listed at
// the opening, the current table's columns and its records, each value put
// into text the way the engine's own database layer gave it.
class ImportDataSource : public ImportType
{
public:
    ImportDataSource();
    ~ImportDataSource() override;

    void Close() override;
    void ReadRecord(int n, Strings& values) override;
    int ReadFields(const String& table, Strings& names, Strings& labels) override;

protected:
    // Takes the opened source (null when it failed, with its reason) and
    // lists its tables; false with the reason as error on failure.
    [[nodiscard]] bool TakeSource(std::unique_ptr<platform::DataSource> opened, const std::string& reason,
                                  Strings& tables, String& error);
    virtual String ValueText(const platform::DataValue& value) const = 0;

private:
    std::unique_ptr<platform::DataSource> source;
};
