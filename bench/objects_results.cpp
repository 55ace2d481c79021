// Result presentation: numbers written after typed patterns (every number a
// card shows; target 1,000,000 per second or more on one core) and the HTML
// of a styled results table with markers and highlighting rules (every
// results page; target 200,000 cells per second or more).
#include "core/io/OutputStream.h"
#include "core/text/NumberPattern.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/cells/ResultsCellOwner.h"
#include "objects/results/formats/ResultsFormat.h"
#include "html/HTMLOutputStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Both benchmarks prepare their input before the timed loop, so that only formatting or HTML
// writing is measured. The first sends an array of doubles through five patterns in rotation. The
// second fills one table with titles, styled rows and rule-bearing body cells, spreads the formats
// once, then writes the same table again on each pass. The owner, styles and rule are locals
// declared before the table, so they outlive it.
void PatternFormats(benchmark::State& state)
{
    const String patterns[] = {String("0.00"), String("# ##0,00"), String("0.0 %"), String("0.00E00"),
                               String("0.00' €'").FromUTF8()};
    std::vector<double> values;
    // Signs alternate and the i % 97 term varies the decimals: i = 1 gives -37.128, i = 2 gives
    // 74.256. The largest magnitude is about 37 million, so grouping and exponents get real work.
    for (int i = 0; i < 1000000; ++i)
        values.push_back((i % 2 ? -1.0 : 1.0) * (i * 37.125 + 0.003 * (i % 97)));
    for (auto _ : state)
    {
        std::size_t k = 0;
        // The pattern index has period 5 and the sign period 2, so each pattern meets both signs,
        // with 200,000 values per pass.
        for (double value : values)
            benchmark::DoNotOptimize(FormatNumberByPattern(value, patterns[k++ % 5]));
    }
    state.counters["values/s"] =
        benchmark::Counter(static_cast<double>(values.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(PatternFormats)->Unit(benchmark::kMillisecond);

class BenchOwner : public ResultsCellOwner
{
public:
    FontDescription GetTableFont() const override { return {"Arial", 8, 0}; }
    FontDescription GetTotalsFont() const override { return {"Arial", 8, 1}; }
    int GetTableTextColour() const override { return 0; }
    int GetTableBackground() const override { return -1; }
    int GetTotalsTextColour() const override { return 0; }
    int GetTotalsBackground() const override { return 0xEEEEEE; }
    bool ShowsPositiveMarkers() const override { return true; }
    bool ShowsNegativeMarkers() const override { return true; }
    const ObjectStudy* GetCellStudy() const override { return nullptr; }
};

// Returns a new style on each call, so a later change to one slot, such as the opacity of the odd
// rows, leaves the others alone.
std::unique_ptr<CellStyle> Shade(int background)
{
    auto style = std::make_unique<CellStyle>();
    style->background = background;
    style->borderSides = 8;
    return style;
}

void TableHtml(benchmark::State& state)
{
    const int rows = 500;
    const int columns = 6;
    BenchOwner owner;
    TableStyle style;
    style.title.row = Shade(0xCC9966);
    style.title.col = Shade(0xEEDDCC);
    style.even.row = Shade(0xFFFFFF);
    style.odd.row = Shade(0xF4F4F4);
    style.odd.row->opacity = 60;
    ResultsFormat high(FormatInterval);
    high.inf = 50;
    high.fillColor = 0x00FF00;
    high.fontStyle = 1;
    Cells table(0x808080);
    table.SetStyle(&style);
    for (int c = 0; c < columns; ++c)
        table.ColumnTitleCell(std::make_unique<ResultsCell>(owner, nullptr, "<B>Colonne</B>", 1, true), 0, c, 1, 1);
    // Row 0 and column 0 hold titles, so body cells start at row 1, column 1.
    for (int r = 1; r < rows; ++r)
    {
        table.RowTitleCell(std::make_unique<ResultsCell>(owner, nullptr, "Modalité", 0, true, -0x3366CC), r, 0, 1,
                           1);
        for (int c = 1; c < columns; ++c)
        {
            // The rule applies where the row or the column is a multiple of 3: in row 1 only
            // column 3 has it, in row 3 all five body columns do. The cells share one rule object.
            const ResultsFormat* rule = (r * c) % 3 == 0 ? &high : nullptr;
            auto cell = std::make_unique<ResultsCell>(owner, rule, "12,5 %", 2, false, (r + c) % 4 == 0 ? 2 : 0);
            table.BodyCell(std::move(cell), r, c, 1, 1)->rect = platform::Rect{0, 0, 60, 16};
        }
    }
    SpreadFormats(table, true, true);
    for (auto _ : state)
    {
        // A new string per pass keeps the output from growing from one pass to the next.
        String bytes;
        BufferOutputStream output(bytes);
        HTMLOutputStream html(output);
        table.WriteHTML(html, nullptr);
        benchmark::DoNotOptimize(bytes.GetLength());
    }
    // Title cells count too: 6 column titles, 499 row titles and 2,495 body cells make the 3,000
    // of rows * columns.
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(rows * columns) *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(TableHtml)->Unit(benchmark::kMillisecond);

} // namespace
