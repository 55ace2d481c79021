#pragma once

#include <functional>
#include <string>
#include <vector>

class Question;
class Translation;

// The observations table (table 1): one post form "quorin" holding the
// browser functions, a command bar and the table of records by questions.

// The rights of the table, from the words of "options" once the server has
// narrowed them.
struct ObservationRights
{
    bool access = false, modify = false, append = false, remove = false, noDownload = false;
};
ObservationRights ParseObservationRights(const std::string& options);

// The "headers" flags, read by position.
struct ObservationHeaders
{
    bool recordNumber = true, headerLinks = true, sortArrows = true, wrap = false, shortLabels = false;
    bool linkInKeyColumn = true, consultKeyLinks = false;
};
ObservationHeaders ParseObservationHeaders(const std::string& headers);

// Rows a page holds for a cell budget: budget / columns, and when that is
// less than the record count, at least 1 raised to the next multiple of the
// largest power of ten not above it.
int ObservationRowsPerPage(int budget, int columns, int recordCount);

struct ObservationsPage
{
    ObservationRights rights;
    ObservationHeaders headers;
    std::vector<const Question*> columns; // with their 1-based numbers below
    std::vector<int> numbers;
    bool allColumns = false;
    const Question* keyQuestion = nullptr;
    const Question* sortQuestion = nullptr;
    bool descending = false;
    std::vector<int> records; // the sorted selection
    int first = 0, end = 0, rows = 1;
    int itemMode = 0;
    int length = 0;
    bool grouping = false;
    const Translation* translation = nullptr;
    std::string address;  // the study's address
    std::string formTarget; // "_parent" in frames, else empty
    std::string linkTarget; // the record links' target, empty for none
    std::string hiddenInputs; // the request's fields and the table's own, as HTML
    std::string downloadHref; // empty with "nodownload"
    std::string imagesURL;
    // The record's key: its key question's value, else its 1-based number.
    std::function<std::string(int record)> key;
    // The href of a record's modify (or consultkey) page.
    std::function<std::string(int record)> recordLink;
    // The safe extra attributes of a cell (each after a blank), may be empty.
    std::function<std::string(int record, std::size_t column)> cellAttributes;
};

// The item list of a question's input: "null" without modalities, else
// "new Array('a', 'b')" with each item JavaScript-escaped.
std::string ObservationItemList(const Question& question, int itemMode, const Translation* translation);

std::string WriteObservationsScript(const ObservationsPage& page);
std::string WriteObservationsHtml(const ObservationsPage& page);
