/*
 * Records how a table builder places its cells, so that tests can check a table by position, text
 * and kind. The placing methods TableRecorder overrides all go through Keep, which notes the call
 * in placed and hands the cell on to the table. The queries use text and kind as noted at placing,
 * but row and column from the live cell. TableLengths supplies label lengths as the installed
 * ResultsSetup, and AsRecorder turns a builder's result back into the recorder.
 */
#pragma once

#include "objects/results/cells/Cell.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "tests/objects/cards/CardsTestSupport.h"

#include "core/Service.h"
#include "objects/results/ResultsSetup.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace grouptest
{

// A writer that keeps every placing call: kind, position, spans, text,
// alignment, wrap, colour key and format; the cells still go to the table.
class TableRecorder : public Cells
{
public:
    struct Placed
    {
        std::string kind;
        int row;
        int column;
        int rowSpan;
        int columnSpan;
        std::string text;
        int alignment;
        bool wrap;
        int key;
        const ResultsFormat* format;
        // Not owned: the cell is handed to the table, so this pointer is good only while the table
        // keeps it.
        const Cell* cell;
    };

    TableRecorder() : Cells(-1) {}
    // Nothing here sets the counter back, so a test should compare it with a value read
    // beforehand.
    ~TableRecorder() override { ++destroyed; }

    Cell* Keep(const char* kind, std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan)
    {
        // All details are read before the move below, which leaves cell empty. A cell that is no
        // ResultsCell is noted with key 0 and no format.
        const auto* results = dynamic_cast<const ResultsCell*>(cell.get());
        placed.push_back({kind, row, column, rowSpan, columnSpan, cardstest::Text(cell->GetText()), cell->alignment,
                          cell->wrap, results ? results->markerValue : 0, results ? results->format : nullptr,
                          cell.get()});
        // The qualified call goes past the BodyCell override, which would otherwise call Keep
        // again without end. Title and total cells enter the table the same way, so their kind is
        // told apart by the record.
        return Cells::BodyCell(std::move(cell), row, column, rowSpan, columnSpan);
    }
#define GROUP_TABLE_RECORD(Operation, kind)                                                                            \
    Cell* Operation(std::unique_ptr<Cell> c, int r, int k, int rs, int cs) override                                    \
    {                                                                                                                  \
        return Keep(kind, std::move(c), r, k, rs, cs);                                                                 \
    }
    GROUP_TABLE_RECORD(BodyCell, "body")
    GROUP_TABLE_RECORD(ColumnTitleCell, "column")
    GROUP_TABLE_RECORD(TotalColumnCell, "totalcolumn")
    GROUP_TABLE_RECORD(TotalColumnTitleCell, "totalcolumntitle")
    GROUP_TABLE_RECORD(CornerCell, "corner")
    GROUP_TABLE_RECORD(TotalCornerCell, "grand")
    GROUP_TABLE_RECORD(RowTitleCell, "row")
    GROUP_TABLE_RECORD(TotalRowCell, "totalrow")
    GROUP_TABLE_RECORD(TotalRowTitleCell, "totalrowtitle")
#undef GROUP_TABLE_RECORD

    const Placed* At(int row, int column) const
    {
        // Where the cell is now: a turned table moves its cells.
        for (const Placed& p : placed)
            if (p.cell->row == row && p.cell->column == column)
                return &p;
        // Only the starting position counts: a place covered by another cell's span also gives
        // null. A result points into placed and may become invalid once another cell is placed.
        return nullptr;
    }
    std::string TextAt(int row, int column) const
    {
        const Placed* p = At(row, column);
        return p ? p->text : "<none>";
    }
    std::string KindAt(int row, int column) const
    {
        const Placed* p = At(row, column);
        return p ? p->kind : "<none>";
    }
    // The texts of a row by column, with "<none>" where no cell starts.
    std::vector<std::string> Row(int row) const
    {
        int last = -1;
        for (const Placed& p : placed)
            if (p.cell->row == row)
                last = std::max(last, p.cell->column);
        std::vector<std::string> texts;
        // Cells starting in columns 0 and 2 give three entries, the middle one the placeholder; a
        // row where no cell starts gives an empty list.
        for (int c = 0; c <= last; ++c)
            texts.push_back(TextAt(row, c));
        return texts;
    }
    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const Placed& p : placed)
            n += p.kind == kind ? 1 : 0;
        return n;
    }
    int LastRow() const
    {
        int last = -1;
        for (const Placed& p : placed)
            last = std::max(last, p.cell->row);
        return last;
    }
    const std::vector<int>& EqualColumns() const
    {
        return equalColumns;
    }

    std::vector<Placed> placed;
    static inline int destroyed = 0;
};

// The settings' label lengths, set by the test, installed while it lives.
class TableLengths : public cardstest::FakeResultsSetup
{
public:
    int GetLabelLengthLimit() const override { return wrapLength; }
    int GetLabelMaximumLength() const override { return labelLength; }
    int GetMaxCaptionLength() const override { return captionLength; }

    int wrapLength = 40;
    int labelLength = 1000;
    int captionLength = 50;

private:
    // Declared last, so it is destroyed first and the setup is withdrawn before the lengths go.
    ScopedService<ResultsSetup> installed{this};
};

// Takes the builder's result back as the recorder it was given.
inline std::unique_ptr<TableRecorder> AsRecorder(std::unique_ptr<Cells> made)
{
    // The cast is unchecked, so the table passed must really be a TableRecorder. Ownership moves
    // to the result, and null stays null.
    return std::unique_ptr<TableRecorder>(static_cast<TableRecorder*>(made.release()));
}

} // namespace grouptest
