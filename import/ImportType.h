#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

// An import engine: opens a source and reads it as tables, each a list of
// named columns and records of texts. The survey importer above turns the
// columns of the chosen table into fields.
class ImportType
{
public:
    virtual ~ImportType() = default;

    // Releases what the open took (files, connections).
    virtual void Close() {}
    // Opens the source and lists its tables; on failure error may hold the
    // reader's or driver's reason and cancelled tells a user's cancel.
    [[nodiscard]] virtual bool Open(const String& source, const String& options, Strings& tables, String& error,
                                    bool& cancelled) = 0;
    // Appends the texts of record n (from 0) of the current table, one per
    // column; nothing when there is no such record.
    virtual void ReadRecord(int n, Strings& values) = 0;
    // Makes the table current, appends its column names (and labels where
    // the source has them); the number of records, 0 on failure.
    virtual int ReadFields(const String& table, Strings& names, Strings& labels) = 0;
};
