/*
 * Checks the table of means a group card builds, one row per numeric question, by the text, kind
 * and format that land at each position. A fixture fills a survey, a test sets the card's
 * switches, and Build recomputes the card and hands it a recording writer. The writer notes each
 * placed cell, passes it on to the base table, and the tests read the notes back by row and
 * column. Switches and formats must be set before Build, which takes in the state of that moment.
 */
#include "objects/results/cells/Cell.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "tests/objects/cards/GroupTestSupport.h"

#include "script/runtime/Basic.h"

#include <gtest/gtest.h>

#include <map>

using cardstest::Text;
using grouptest::GroupFixture;

namespace
{

// A writer that keeps every placing call as kind, position and text.
class RecordingCells : public Cells
{
public:
    // The format pointer is borrowed, and tests compare it by address with the rule they added to
    // the card.
    struct Placed
    {
        std::string kind;
        int row;
        int column;
        std::string text;
        const ResultsFormat* format;
    };

    RecordingCells() : Cells(-1) {}
    ~RecordingCells() override { ++destroyed; }

    // Text and format are read before the cell is moved away, since the pointer is empty
    // afterwards. The qualified call to Cells::BodyCell skips the override below, which would come
    // back here without end. The base table therefore receives each cell as a body cell of span 1
    // by 1, and the real kind lives only in the notes.
    Cell* Keep(const char* kind, std::unique_ptr<Cell> cell, int row, int column)
    {
        const auto* results = dynamic_cast<const ResultsCell*>(cell.get());
        placed.push_back({kind, row, column, Text(cell->GetText()), results ? results->format : nullptr});
        return Cells::BodyCell(std::move(cell), row, column, 1, 1);
    }
    Cell* BodyCell(std::unique_ptr<Cell> c, int r, int k, int, int) override { return Keep("body", std::move(c), r, k); }
    Cell* ColumnTitleCell(std::unique_ptr<Cell> c, int r, int k, int, int) override
    {
        return Keep("column", std::move(c), r, k);
    }
    Cell* RowTitleCell(std::unique_ptr<Cell> c, int r, int k, int, int) override { return Keep("row", std::move(c), r, k); }
    Cell* CornerCell(std::unique_ptr<Cell> c, int r, int k, int, int) override { return Keep("corner", std::move(c), r, k); }
    Cell* TotalRowCell(std::unique_ptr<Cell> c, int r, int k, int, int) override
    {
        return Keep("total", std::move(c), r, k);
    }
    Cell* TotalRowTitleCell(std::unique_ptr<Cell> c, int r, int k, int, int) override
    {
        return Keep("totaltitle", std::move(c), r, k);
    }

    // Gives the first cell placed at the position, or null when there is none, which is how a
    // missing row is proved.
    const Placed* At(int row, int column) const
    {
        for (const Placed& p : placed)
            if (p.row == row && p.column == column)
                return &p;
        return nullptr;
    }
    // The map sorts by column, so the order of placing does not matter. An unplaced column leaves
    // no gap: cells at 0 and 2 come back as entries 0 and 1.
    std::vector<std::string> Row(int row) const
    {
        std::map<int, std::string> cells;
        for (const Placed& p : placed)
            if (p.row == row)
                cells[p.column] = p.text;
        std::vector<std::string> texts;
        for (const auto& [column, text] : cells)
            texts.push_back(text);
        return texts;
    }

    std::vector<Placed> placed;
    static inline int destroyed = 0;
};

// Numeric questions of 4 records each, values given per question.
struct MeansFixture : GroupFixture
{
    explicit MeansFixture(const std::vector<std::vector<double>>& values) : GroupFixture(4)
    {
        std::vector<const char*> names;
        for (std::size_t q = 0; q < values.size(); ++q)
        {
            labels.push_back("N" + std::to_string(q + 1));
            Question* question = studytest::AddQuestion(survey, 16, labels.back().c_str());
            studytest::SetNumbers(*question, values[q]);
        }
        // A separate loop, because adding to labels can move the strings and leave earlier c_str
        // pointers dangling. By now the list no longer grows.
        for (const std::string& label : labels)
            names.push_back(label.c_str());
        card = Card(names);
    }

    // The reference statistics are passed only when nnReference is not 0. The cast relies on the
    // card returning the same writer it was given. A second call destroys the previous table, so a
    // reference from an earlier call must not be used after it.
    RecordingCells& Build()
    {
        card->Recompute();
        auto made = card->BuildMeansTable(std::make_unique<RecordingCells>(), card->numericStatistics,
                                          card->nnReference ? &card->referenceStatistics : nullptr);
        table.reset(static_cast<RecordingCells*>(made.release()));
        return *table;
    }

    std::vector<std::string> labels;
    std::unique_ptr<GroupObject> card;
    // Being declared last, it is destroyed before the card whose formats its notes may point to.
    std::unique_ptr<RecordingCells> table;
};

} // namespace

TEST(GroupMeansTable, MeanWithRankAndTotal)
{
    // The means are 12 / 4 = 3, 20 / 4 = 5 and 0, and the highest takes rank 1.
    MeansFixture f({{2, 2, 4, 4}, {5, 5, 5, 5}, {0, 0, 0, 0}});
    f.card->nnRank = 1;
    f.card->totals = 1;
    RecordingCells& t = f.Build();
    EXPECT_EQ(t.Row(0), (std::vector<std::string>{"", "Moyenne", "Rang"}));
    EXPECT_EQ(t.At(0, 0)->kind, "corner");
    EXPECT_EQ(t.Row(1), (std::vector<std::string>{"N1", "<B>3</B>", "<B>2</B>"}));
    EXPECT_EQ(t.Row(2), (std::vector<std::string>{"N2", "<B>5</B>", "<B>1</B>"}));
    EXPECT_EQ(t.Row(3), (std::vector<std::string>{"N3", "<B>0</B>", "<B>3</B>"}));
    EXPECT_EQ(t.At(4, 0)->kind, "totaltitle");
    EXPECT_EQ(t.At(4, 0)->text, "<B>Total</B>");
    EXPECT_EQ(t.At(4, 2)->text, "") << "the rank of the total is empty";
}

TEST(GroupMeansTable, MinMaxFirstGetsARankEach)
{
    MeansFixture f({{1, 2, 3, 9}, {0, 5, 5, 5}});
    f.card->nnMean = 0;
    f.card->nnMinMax = 1;
    f.card->nnRank = 1;
    RecordingCells& t = f.Build();
    EXPECT_EQ(f.card->nnShown, 2);
    EXPECT_EQ(t.Row(0), (std::vector<std::string>{"", "Min", "Rang", "Max", "Rang"}));
    // N1 has the larger minimum, 1 against 0, and the larger maximum, 9 against 5. A larger
    // minimum ranks better too, so N1 is first in both columns.
    EXPECT_EQ(t.Row(1), (std::vector<std::string>{"N1", "<B>1</B>", "<B>1</B>", "<B>9</B>", "<B>1</B>"}));
    EXPECT_EQ(t.Row(2), (std::vector<std::string>{"N2", "<B>0</B>", "<B>2</B>", "<B>5</B>", "<B>2</B>"}));
}

TEST(GroupMeansTable, TotalsFirstAndTruncation)
{
    MeansFixture first({{1, 1, 1, 1}, {2, 2, 2, 2}});
    // 5 is 1 + 4: the 1 alone puts the total row last, as in the test above, and the added 4 moves
    // it before the questions.
    first.card->totals = 5;
    RecordingCells& t = first.Build();
    EXPECT_EQ(t.At(1, 0)->kind, "totaltitle");
    EXPECT_EQ(t.At(2, 0)->text, "N1");
    EXPECT_EQ(t.At(3, 0)->text, "N2");

    MeansFixture cut({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}});
    cut.card->totals = 1;
    // The seven questions are cut to rows 1 to 3, and the total row goes too although totals asks
    // for it.
    cut.card->truncation = 3;
    RecordingCells& c = cut.Build();
    EXPECT_NE(c.At(3, 0), nullptr);
    EXPECT_EQ(c.At(4, 0), nullptr) << "three rows and no total row";
    for (const auto& p : c.placed)
        EXPECT_NE(p.kind, "totaltitle");
}

TEST(GroupMeansTable, ReferenceColumn)
{
    MeansFixture f({{2, 2, 4, 4}, {4, 4, 4, 4}});
    f.card->nnReference = 3;
    f.card->totals = 1;
    RecordingCells& t = f.Build();
    EXPECT_EQ(t.Row(0), (std::vector<std::string>{"", "Moyenne", "Tous"}));
    EXPECT_EQ(t.At(1, 2)->text, "<B>3</B>") << "all records: the same mean";
    EXPECT_NE(t.At(1, 2)->format, nullptr) << "the reference cells carry the fixed colour";

    MeansFixture share({{1, 1, 1, 1}, {3, 3, 3, 3}});
    share.card->nnMean = 0;
    share.card->nnPercent = 1;
    share.card->nnReference = 1;
    share.card->totals = 1;
    RecordingCells& s = share.Build();
    EXPECT_EQ(share.card->nnShown, 5);
    EXPECT_EQ(s.Row(0), (std::vector<std::string>{"", "%", Text(Literal("Référence"))}));
    EXPECT_EQ(s.At(3, 1)->text, "<B>" + Text(share.card->FormatPercent(100)) + "</B>");
    EXPECT_EQ(s.At(3, 2)->text, "") << "no overall reference for shares";
}

TEST(GroupMeansTable, RowFormatFollowsTheShownStatisticOnly)
{
    MeansFixture f({{1, 2, 3, 4}, {5, 6, 7, 8}});
    f.card->nnMean = 0;
    f.card->nnStdDev = 1;
    f.card->nnCount = 1;
    f.card->nnRank = 1;
    auto interval = std::make_unique<ResultsFormat>(FormatInterval);
    // Each count is 4, which also lies within 0 to 100, so the null format on the count cell
    // cannot come from a value out of range.
    interval->inf = 0;
    interval->sup = 100;
    const ResultsFormat* rule = f.card->formats.Add(std::move(interval));
    RecordingCells& t = f.Build();
    EXPECT_EQ(f.card->nnShown, 1);
    EXPECT_EQ(t.Row(0), (std::vector<std::string>{"", "Ecart-type", "Rang", "Effectif"}));
    EXPECT_EQ(t.At(1, 1)->format, rule);
    EXPECT_EQ(t.At(1, 2)->format, rule) << "the rank of the shown statistic";
    EXPECT_EQ(t.At(1, 3)->format, nullptr) << "the count carries no format";
}

TEST(GroupMeansTable, AConditionSeesTheItemsRowAndNoColumn)
{
    Basic::InitializeTables();
    // The number is the table row that must match. With 0 no row may match, because the loop below
    // runs over rows 1 and 2. The cells checked stand in table column 1, yet the condition sees
    // colonne as "0".
    const std::pair<const char*, int> cases[] = {
        {"ligne = \"2\"", 2},
        {"colonne = \"0\" Et ligne = \"1\"", 1},
        {"colonne = \"1\"", 0},
    };
    for (const auto& [condition, row] : cases)
    {
        MeansFixture f({{1, 2, 3, 4}, {5, 6, 7, 8}});
        auto rule = std::make_unique<ResultsFormat>(FormatCondition);
        rule->condition = condition;
        const ResultsFormat* added = f.card->formats.Add(std::move(rule));
        RecordingCells& t = f.Build();
        // Comparing two booleans tests both directions: the matching row carries the rule and the
        // other one does not.
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(t.At(r, 1)->format == added, r == row) << condition << " " << r;
    }
}
