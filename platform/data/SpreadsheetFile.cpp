/*
 * Opens a .xls workbook through FreeXL and serves its sheets as the tables of a DataSource.
 * Opening takes the library's handle and collects the sheet names, selecting a table makes one
 * sheet active and stores its size, and reading a row fetches cells from that active sheet. The
 * calls must therefore come in that order, since row reads rely on the size and the active sheet
 * left by the last selection. Header names and data go through the same cell conversion, which
 * turns UTF-8 text into Windows-1252.
 */
#include "platform/data/DataSource.h"

#include "platform/data/SpssFile.h"
#include "platform/data/WorkbookCheck.h"

#include <freexl.h>

#include <cstdint>
#include <cstdio>

// Old spreadsheet files (.xls, BIFF 2 to 8) read through FreeXL: each sheet
// is a table whose first row holds the field names, as the file drivers of
// the desktop read them.
namespace platform
{
namespace
{

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as FreeXL writes them.
void SheetDateParts(const char* text, unsigned char kind, DataValue& value)
{
    // sscanf stores each part as it goes, so a text that stops early leaves some parts filled:
    // "2024-03" sets year and month, counts 2 instead of 3, and the value is marked null. Callers
    // must look at null before the parts.
    int parsed = 0;
    if (kind == FREEXL_CELL_TIME)
        parsed = std::sscanf(text, "%d:%d:%d", &value.hour, &value.minute, &value.second) == 3 ? 1 : 0;
    else if (kind == FREEXL_CELL_DATE)
        parsed = std::sscanf(text, "%d-%d-%d", &value.year, &value.month, &value.day) == 3 ? 1 : 0;
    else
        parsed = std::sscanf(text, "%d-%d-%d %d:%d:%d", &value.year, &value.month, &value.day, &value.hour,
                             &value.minute, &value.second) == 6
                     ? 1
                     : 0;
    value.null = parsed == 0;
}

DataValue SheetCell(const FreeXL_CellValue& cell)
{
    DataValue value;
    value.null = false;
    switch (cell.type)
    {
    case FREEXL_CELL_INT:
        value.type = DataType::Integer;
        value.integer = cell.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        value.type = DataType::Real;
        value.real = cell.value.double_value;
        break;
    // Both kinds of text cell are read the same way, and a null pointer becomes an empty text, not
    // a null value.
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        value.type = DataType::Text;
        value.text = SpssTextFromUtf8(cell.value.text_value ? cell.value.text_value : "");
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        value.type = cell.type == FREEXL_CELL_DATE       ? DataType::Date
                     : cell.type == FREEXL_CELL_DATETIME ? DataType::DateTime
                                                         : DataType::Time;
        // A date cell without text passes "" here, which matches no part and so ends as a null
        // value that still has its date type.
        SheetDateParts(cell.value.text_value ? cell.value.text_value : "", cell.type, value);
        break;
    // Empty cells land here, as do cells ReadRow could not read.
    default:
        value.null = true;
        break;
    }
    return value;
}

std::string SheetError(int code)
{
    if (code == FREEXL_BIFF_OBFUSCATED)
        return "Classeur protégé par un mot de passe";
    return "Fichier Excel illisible (code " + std::to_string(code) + ")";
}

class SpreadsheetFile final : public DataSource
{
public:
    ~SpreadsheetFile() override
    {
        if (handle)
            (void)freexl_close(handle);
    }

    bool Open(const std::string& path)
    {
        // This check comes before FreeXL touches the file; a refusal is reported with the
        // library's own code, so it reads like any other unreadable workbook.
        if (!PlausibleWorkbookFile(path))
        {
            error = SheetError(FREEXL_CRAFTED_FILE);
            return false;
        }
        const int code = freexl_open(path.c_str(), &handle);
        // The library answers some workbooks it cannot read with no handle;
        // a handle it gives with a failure is closed, as it asks.
        if (code != FREEXL_OK || handle == nullptr)
        {
            if (handle)
                (void)freexl_close(handle);
            // Cleared so that the destructor does not close the same handle again.
            handle = nullptr;
            error = SheetError(code);
            return false;
        }
        unsigned int count = 0;
        // A workbook whose sheet count cannot be read still opens, with an empty table list.
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            count = 0;
        // FreeXL numbers sheets with an unsigned short, so 65535 is the last index the cast below
        // can carry.
        for (unsigned int i = 0; i < count && i < 65536; i++)
        {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
                sheets.push_back(SpssTextFromUtf8(name));
        }
        return true;
    }

    std::vector<std::string> Tables() const override { return sheets; }

    bool SelectTable(const std::string& table, std::vector<DataField>& fields, long& rows) override
    {
        for (size_t i = 0; i < sheets.size(); i++)
            if (sheets[i] == table)
                return SelectSheet(static_cast<unsigned short>(i), fields, rows);
        error = "Table inconnue";
        return false;
    }

    bool ReadRow(long n, std::vector<DataValue>& values) override
    {
        if (n < 0 || n + 1 >= static_cast<long>(lines))
            return false;
        values.clear();
        for (unsigned short c = 0; c < columns; c++)
        {
            FreeXL_CellValue cell{};
            // An unreadable cell becomes a null value instead of ending the row, so values keeps
            // one entry per column and lines up with fields.
            if (freexl_get_cell_value(handle, static_cast<unsigned int>(n + 1), c, &cell) != FREEXL_OK)
                cell.type = FREEXL_CELL_NULL;
            values.push_back(SheetCell(cell));
        }
        return true;
    }

private:
    bool SelectSheet(unsigned short sheet, std::vector<DataField>& fields, long& rows)
    {
        // The dimensions are those of the active sheet, so the selection has to succeed first.
        if (freexl_select_active_worksheet(handle, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &lines, &columns) != FREEXL_OK)
        {
            error = "Lecture de la feuille impossible";
            return false;
        }
        fields.clear();
        for (unsigned short c = 0; c < columns; c++)
        {
            FreeXL_CellValue cell{};
            DataValue name;
            if (lines > 0 && freexl_get_cell_value(handle, 0, c, &cell) == FREEXL_OK)
                name = SheetCell(cell);
            DataField field;
            // A heading that is empty, unreadable or not text gives a name made from the column's
            // position, counted from 1: the third column becomes "F3".
            field.name = name.type == DataType::Text && !name.text.empty() ? name.text : "F" + std::to_string(c + 1);
            fields.push_back(field);
        }
        // The heading line is not a data row; an empty sheet gives 0, not -1.
        rows = lines > 0 ? static_cast<long>(lines) - 1 : 0;
        return true;
    }

    // Owned by this object from a successful Open until the destructor closes it.
    const void* handle = nullptr;
    std::vector<std::string> sheets;
    unsigned int lines = 0;
    unsigned short columns = 0;
};

} // namespace

std::unique_ptr<DataSource> OpenSpreadsheetFile(const std::string& path, std::string& error)
{
    auto source = std::make_unique<SpreadsheetFile>();
    if (!source->Open(path))
    {
        error = source->LastError();
        return nullptr;
    }
    return source;
}

} // namespace platform
