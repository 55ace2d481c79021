#pragma once

#include "import/ImportDataSource.h"

#include <functional>

// The engine of ODBC data sources. The source "ODBC" lets the user choose
// one of the driver manager's data sources (through the chooser given);
// a database file is reached by its driver with the path in the
// connection text (only Access files have one here). Texts come as the
// driver gives them; dates as d/m/y, times as h:m:s, without leading zeros.
class ImportODBC : public ImportDataSource
{
public:
    // Shows the data source names and gives the one chosen; false cancels.
    using Chooser = std::function<bool(const Strings& names, String& chosen)>;

    explicit ImportODBC(Chooser chooser = nullptr);

    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;

    // The connection text of a data source name or of a database file; false
    // when there is none (a file kind without driver) or the name holds a
    // character that would add to the connection text's syntax.
    [[nodiscard]] static bool MakeConnection(const String& source, bool isFile, String& connection);

protected:
    String ValueText(const platform::DataValue& value) const override;

private:
    Chooser chooser;
};
