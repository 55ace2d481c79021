/*
 * Opens a database file with the reader its extension calls for and hands the result to
 * TakeSource, which keeps the source or reports the reason. Reading tables and rows is left to the
 * base class; it calls ValueText for each cell, and DaoText picks the text form by the value's
 * type.
 */
#include "import/ImportDAO.h"

#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/data/DataSource.h"

#include <cstdio>

namespace {

String DaoNumber(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return String(text);
}

// A date in the day-first order of the program's default language.
String DaoDate(const platform::DataValue& value)
{
    String text;
    if (value.type != platform::DataType::Time)
        text = DaoNumber("%02d", value.day) + "/" + DaoNumber("%02d", value.month) + "/" +
               DaoNumber("%04d", value.year);
    // A DateTime at 00:00:00 shows its date alone, "05/03/2021" against "05/03/2021 14:07:00"; a
    // Time value shows its time even at midnight.
    const bool timed = value.hour != 0 || value.minute != 0 || value.second != 0;
    if (value.type == platform::DataType::Time || (value.type == platform::DataType::DateTime && timed))
    {
        if (!text.IsEmpty())
            text += " ";
        text += DaoNumber("%02d", value.hour) + ":" + DaoNumber("%02d", value.minute) + ":" +
                DaoNumber("%02d", value.second);
    }
    return text;
}

String DaoText(const platform::DataValue& value)
{
    // Tested first, so the type of a null value plays no part.
    if (value.null)
        return String();
    switch (value.type)
    {
    case platform::DataType::Integer:
        return String(std::to_string(value.integer).c_str());
    case platform::DataType::Real: {
        char text[64];
        // 3.5 becomes "3.50" with six blanks before it, as the format pads to ten characters.
        std::snprintf(text, sizeof text, "%10.2f", value.real);
        return String(text);
    }
    case platform::DataType::Date:
    case platform::DataType::DateTime:
    case platform::DataType::Time:
        return DaoDate(value);
    case platform::DataType::Text:
        return String(value.text.c_str());
    case platform::DataType::Boolean:
        return value.integer != 0 ? String("Vrai") : String("Faux");
    default:
        return String();
    }
}

} // namespace

bool IsDatabaseFileSource(const String& source)
{
    const String extension = File(source).GetExtension();
    // The same four extensions as in Open: one added here alone would be accepted and then fail
    // there for lack of a driver.
    for (const char* kind : {"MDB", "DBF", "XLS", "DB"})
        if (extension.Compare(String(kind), false) == 0)
            return true;
    return false;
}

bool ImportDAO::Open(const String& path, const String&, Strings& tables, String& error, bool& cancelled)
{
    cancelled = false;
    // The previous source is released first, even when this opening then fails.
    Close();
    const String extension = File(path).GetExtension();
    const std::string native = ToNativePath(path);
    std::string reason;
    std::unique_ptr<platform::DataSource> source;
    if (extension.Compare(String("DBF"), false) == 0)
        source = platform::OpenDBaseFile(native, reason);
    else if (extension.Compare(String("XLS"), false) == 0)
        source = platform::OpenSpreadsheetFile(native, reason);
    else if (extension.Compare(String("MDB"), false) == 0)
        source = platform::OpenAccessFile(native, reason);
    else if (extension.Compare(String("DB"), false) == 0)
        source = platform::OpenParadoxFile(native, reason);
    else
        reason = "Aucun pilote pour ce type de fichier";
    // For an unknown extension source is still null here, and reason carries the message that
    // TakeSource reports.
    return TakeSource(std::move(source), reason, tables, error);
}

String ImportDAO::ValueText(const platform::DataValue& value) const { return DaoText(value); }
