#pragma once

#include <vector>

// The tables asked for during the program's run, in the order they were
// first asked, with the one asked last as the current entry.
namespace quorin
{

inline constexpr int MaximumTableRequests = 255;

struct TableRequest
{
    int kind = 0;
    // Kind 7: the row question then the criteria; kind 20: the measured
    // question then the criteria; other kinds: the table's row and column
    // questions.
    std::vector<int> questions;
    friend bool operator==(const TableRequest&, const TableRequest&) = default;
};

struct TableRequestList
{
    std::vector<TableRequest> entries;
    int current = -1;
};

TableRequestList& TableRequests();

// The analysis stage's list of requested tables, told when the list changed.
class TableRequestListener
{
public:
    virtual ~TableRequestListener() = default;
    virtual void TableRequestsChanged() = 0;
};

// The request of a table of the kind with the questions it is made of now;
// an identical entry becomes current, else the request is added (the last
// entry replaced once the list is full). The current entry's index.
int RecordTableRequest(int kind);
// The same with the questions given.
int RecordTableRequest(const TableRequest& request);

} // namespace quorin
