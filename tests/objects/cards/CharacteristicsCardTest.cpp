/*
 * Runs the characteristics card from survey answers to its table, notes, files and HTML page. A
 * test gives a small survey coded answers, builds a card over some variable names and calls Build,
 * then looks at the rows chosen, the cells or the text. The pivot index splits the variables:
 * entries up to and including it make the columns, and those after it supply the categories listed
 * in them. The file tests skip the computing and compare only what is written and read.
 */
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cell.h"
#include "objects/results/cells/Cells.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "stats/frequencies/StatisticFF.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"

#include <gtest/gtest.h>

using cardstest::Text;

namespace
{

// Holds a survey, a study and a sheet wired together. Cards point into them, so the fixture has to
// outlive every card it makes.
struct CharacteristicsFixture
{
    explicit CharacteristicsFixture(int records)
    {
        survey.SetRecordCount(records);
        study.survey = &survey;
        // Registers an untouched card as the default of its kind, which the file tests need
        // because only differences from it are written.
        sheet.defaults[KindCharacteristics] = &standard;
    }

    // An entry is a question name, or a name with a category such as "A.1". Study and survey are
    // set here because Recompute reads from them.
    std::unique_ptr<CharacteristicsObject> Card(int pivot, const std::vector<const char*>& entries)
    {
        auto card = std::make_unique<CharacteristicsObject>(&sheet, pivot);
        card->study = &study;
        card->survey = &survey;
        for (const char* entry : entries)
            card->AddVariable(entry, StatisticRules());
        return card;
    }

    void Build(CharacteristicsObject& card)
    {
        // The order matters: the table and notes are built from the statistics that Recompute has
        // just produced.
        card.Recompute();
        card.BuildChildren();
    }

    cardstest::CardServices services;
    Survey survey;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
    // Declared after the sheet because it is constructed with the sheet's address.
    CharacteristicsObject standard{&sheet, 0};
};

// Codes 1 to n, code k given to counts[k - 1] records, in order.
std::vector<int> Repeated(const std::vector<int>& counts)
{
    std::vector<int> codes;
    // Repeated({12, 40, 12, 3}) gives twelve 1s, forty 2s, twelve 3s and three 4s. That makes 67
    // codes, which has to match the number of records in the survey.
    for (std::size_t k = 0; k < counts.size(); ++k)
        codes.insert(codes.end(), static_cast<std::size_t>(counts[k]), static_cast<int>(k) + 1);
    return codes;
}

std::string TableCell(const Cells& table, int row, int column)
{
    for (int i = 0; i < table.GetCellCount(); ++i)
        if (table.GetCell(i)->row == row && table.GetCell(i)->column == column)
            return Text(table.GetCell(i)->GetText());
    // Stands for a cell that does not exist, which tests use to show that a column is gone.
    return "?";
}

std::string WriteKeyed(CharacteristicsObject& card)
{
    return cardstest::WriteCardKeyed(card, Literal("Caractéristiques"), false);
}

void ReadKeyed(CharacteristicsObject& card, const std::string& version, const std::string& body)
{
    // The body comes without its name line and without the closing "Fin", since both are added
    // here.
    cardstest::ReadCardKeyed(card, version, "Carac\r\n" + body + "Fin\r\n");
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(CharacteristicsObject, MostCitedCategoriesByDecreasingCount)
{
    CharacteristicsFixture f(67);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "P", "oui"), std::vector<int>(67, 1));
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "q1;q2;q3;q4"), Repeated({12, 40, 12, 3}));
    auto card = f.Card(0, {"P", "Q"});
    f.Build(*card);
    ASSERT_EQ(card->statistics.size(), 1u);
    // Rows are numbered from 0. q2 leads with 40, q1 and q3 tie at 12 and keep their order, and q4
    // with 3 falls below the minimum of 5.
    EXPECT_EQ(card->SelectRows(*card->statistics.front(), 0), (std::vector<int>{1, 0, 2}));
    ASSERT_NE(card->tablePart, nullptr);
    const std::string cell = TableCell(*card->tablePart, 2, 0);
    EXPECT_LT(cell.find("q2"), cell.find("q1")) << cell;
    EXPECT_LT(cell.find("q1"), cell.find("q3")) << cell;
    EXPECT_EQ(cell.find("q4"), std::string::npos) << cell;
    EXPECT_NE(cell.find("q2 (<B>40</B>)"), std::string::npos) << cell;
}

TEST(CharacteristicsObject, AtMostTheLineLimitIsListed)
{
    CharacteristicsFixture f(80);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "P", "oui"), std::vector<int>(80, 1));
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "a;b;c;d;e;f;g;h"), Repeated({17, 16, 15, 14, 6, 5, 4, 3}));
    auto card = f.Card(0, {"P", "Q"});
    // Lowered to 3 so that each of the eight categories passes and only the line limit can shorten
    // the list to five.
    card->minimumCount = 3;
    f.Build(*card);
    ASSERT_EQ(card->statistics.size(), 1u);
    EXPECT_EQ(card->SelectRows(*card->statistics.front(), 0), (std::vector<int>{0, 1, 2, 3, 4}));
    // 0 lifts the limit. SelectRows reads it on each call, so no new Recompute is needed.
    card->truncation = 0;
    EXPECT_EQ(card->SelectRows(*card->statistics.front(), 0).size(), 8u);
}

TEST(CharacteristicsObject, OverRepresentedOnlyLeavesOutTheUnderRepresented)
{
    // Column oui: a over-represented, b under-represented (both significant).
    CharacteristicsFixture f(200);
    // Records 0 to 99 answer oui and the rest non. Among oui 80 choose a and 20 choose b, and
    // among non it is the reverse, where an even spread would give 50 everywhere.
    std::vector<int> pivot(200, 1);
    std::vector<int> q(200, 1);
    for (int i = 100; i < 200; ++i)
        pivot[static_cast<std::size_t>(i)] = 2;
    for (int i = 80; i < 100; ++i)
        q[static_cast<std::size_t>(i)] = 2;
    for (int i = 120; i < 200; ++i)
        q[static_cast<std::size_t>(i)] = 2;
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "P", "oui;non"), pivot);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "a;b"), q);
    auto card = f.Card(0, {"P", "Q"});
    card->mode = 1;
    f.Build(*card);
    ASSERT_EQ(card->statistics.size(), 1u);
    EXPECT_EQ(card->SelectRows(*card->statistics.front(), 0), (std::vector<int>{0, 1}));
    // In the oui column b has 20 against an expected 50, so it drops out and only row 0 is left.
    card->overRepresentedOnly = 1;
    EXPECT_EQ(card->SelectRows(*card->statistics.front(), 0), (std::vector<int>{0}));
}

TEST(CharacteristicsObject, PivotCategoriesMakeTheColumns)
{
    CharacteristicsFixture f(20);
    std::vector<int> yesNo;
    for (int i = 0; i < 20; ++i)
        yesNo.push_back(i % 2 + 1);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "A", "Oui;Non"), yesNo);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "B", "Oui;Non"), yesNo);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "x;y"), std::vector<int>(20, 1));
    // Pivot 1 makes both A.1 and B.1 columns, and only Q is left to supply rows. This is why there
    // is one statistic with two columns.
    auto card = f.Card(1, {"A.1", "B.1", "Q"});
    f.Build(*card);
    ASSERT_EQ(card->pivotLabels.GetCount(), 2);
    EXPECT_EQ(Text(card->pivotLabels.GetAt(0)), "A.Oui");
    EXPECT_EQ(Text(card->pivotLabels.GetAt(1)), "B.Oui");
    ASSERT_EQ(card->statistics.size(), 1u);
    EXPECT_EQ(card->statistics.front()->GetCounts().GetColumnCount(), 2);
    // A category outside the question is left out.
    auto outside = f.Card(1, {"A.3", "B.2", "Q"});
    // A has two categories, so "A.3" names none and B.2 becomes the only column.
    outside->Recompute();
    EXPECT_EQ(outside->pivotLabels.GetCount(), 1);
}

TEST(CharacteristicsObject, TooManyPivotEntriesComputeNothing)
{
    CharacteristicsFixture f(10);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "A", "Oui;Non"), std::vector<int>(10, 1));
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "x;y"), std::vector<int>(10, 1));
    // Entries 0 to 100 are pivots, 101 in number, and the last entry is Q. The pivots are still
    // collected, but no statistic is computed for them.
    auto card = f.Card(101, {});
    for (int i = 0; i <= 101; ++i)
        card->variables.AddString(i <= 100 ? "A.1" : "Q");
    // AddString fills the names only, so the rules are resized by hand to keep one for each
    // variable.
    card->rules.resize(102);
    card->Recompute();
    EXPECT_EQ(card->pivotQuestions.size(), 101u);
    EXPECT_TRUE(card->statistics.empty());
}

TEST(CharacteristicsObject, RenamesKeepTheCategoryOfAnEntry)
{
    CharacteristicsFixture f(2);
    Question* q1 = studytest::AddQuestion(f.survey, 1, "Q1", "a;b");
    auto card = f.Card(1, {"Q1.2", "Q1", "Q10.1"});
    // The name is compared whole: "Q1.2" becomes "Q7.2", while "Q10.1" is left alone although it
    // starts with Q1.
    card->RenameReference("Q1", "Q7");
    EXPECT_EQ(Text(card->variables.GetAt(0)), "Q7.2");
    EXPECT_EQ(Text(card->variables.GetAt(1)), "Q7");
    EXPECT_EQ(Text(card->variables.GetAt(2)), "Q10.1");
    auto other = f.Card(1, {"Q1.2"});
    // The same change made from the question itself, as when it is renamed in the survey.
    other->RenameQuestion(*q1, "Q8");
    EXPECT_EQ(Text(other->variables.GetAt(0)), "Q8.2");
    String name;
    int category = 0;
    // Brackets mark off a name that contains a space, and the category still follows the dot
    // outside them.
    other->AddVariable("[Q 1].3", StatisticRules());
    other->ParseEntry(1, name, category);
    EXPECT_EQ(Text(name), "Q 1");
    EXPECT_EQ(category, 3);
}

TEST(CharacteristicsObject, AColumnWithoutRowsIsRemovedAndNamed)
{
    CharacteristicsFixture f(23);
    std::vector<int> pivot(23, 1);
    // Only 3 records answer non, under the minimum of 5, so that column has nothing to list.
    for (int i = 20; i < 23; ++i)
        pivot[static_cast<std::size_t>(i)] = 2;
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "P", "oui;non"), pivot);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "x;y"), std::vector<int>(23, 1));
    auto card = f.Card(0, {"P", "Q"});
    // Switches on the part whose text holds the notes checked below.
    card->parts[ResultsObject::ValuesPart] = 1;
    f.Build(*card);
    ASSERT_NE(card->tablePart, nullptr);
    // Column 0 is oui. Column 1 would have been non, but it is removed entirely and not left
    // empty.
    EXPECT_EQ(TableCell(*card->tablePart, 0, 1), "?");
    ASSERT_NE(card->notesPart, nullptr);
    const std::string notes = Text(card->notesPart->GetText());
    EXPECT_NE(notes.find(Text(Literal("Le tableau montre les modalités les plus citées (effectif minimum : 5).\r\n"))),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find(Text(Literal("Les modalités 'non' n'ont aucun élément caractéristique."))), std::string::npos)
        << notes;
}

TEST(CharacteristicsObject, ACardWithoutPartsShowsItsName)
{
    CharacteristicsFixture f(2);
    auto card = f.Card(0, {});
    // The card has to be in the sheet's list, because the default name takes its number from the
    // count of cards there.
    f.sheet.objects = {card.get()};
    card->SetTitle(String());
    EXPECT_EQ(Text(card->GetName()), Text(Literal("Tableau de caractéristiques n°1")));
    for (int& part : card->parts)
        part = 0;
    f.Build(*card);
    // Building turns the title back on when every part is off, so that the card never ends up with
    // nothing to show.
    EXPECT_EQ(card->parts[ResultsObject::TitlePart], 1);
    ASSERT_NE(card->titlePart, nullptr);
}

TEST(CharacteristicsObject, RulesPropertiesApplyToEveryVariable)
{
    CharacteristicsFixture f(2);
    auto card = f.Card(0, {"A", "B"});
    // 12.345 is kept as 1235 hundredths in the rules of both variables and reads back as 12.35.
    card->SetProperty(201, Variant(12.345));
    ASSERT_FALSE(card->rules.empty());
    EXPECT_EQ(card->rules[0].sdClassWidth, 1235);
    EXPECT_EQ(card->rules[1].sdClassWidth, 1235);
    EXPECT_DOUBLE_EQ(card->GetProperty(201).ToDouble(), 12.35);
    card->rules[1].sortMode = 3;
    // The variables now disagree on the sort mode, so there is no single value to give and the
    // property is empty.
    EXPECT_TRUE(card->GetProperty(228).IsEmpty());
    card->SetProperty(182, Variant(1.5));
    EXPECT_DOUBLE_EQ(card->threshold, 1.5);
}

TEST(CharacteristicsFiles, OnlyWhatDiffersFromTheDefaultIsWritten)
{
    CharacteristicsFixture f(2);
    auto card = f.Card(0, {"A", "B"});
    card->rect = {5, 5, 200, 100};
    const std::string keyed = WriteKeyed(*card);
    for (const char* key : {"Tableau", "Graphique", "Police", "Affichage"})
        EXPECT_EQ(keyed.find(key), std::string::npos) << key << "\n" << keyed;
    EXPECT_EQ(Count(keyed, "Variable="), 2u);
    card->minimumCount = 7;
    const std::string changed = WriteKeyed(*card);
    EXPECT_NE(changed.find("Tableau"), std::string::npos);
    // One changed setting brings out the whole line with its neighbours at their defaults. The
    // third number is the minimum count, here 7.
    EXPECT_NE(changed.find("Options=0 5 7 1 0 0"), std::string::npos) << changed;
    for (const char* key : {"Tronquer", "LargeurColonnes", "Cellules", "Style"})
        EXPECT_EQ(changed.find(key), std::string::npos) << key << "\n" << changed;
}

TEST(CharacteristicsFiles, LaterVariablesWriteTheirRulesAgainstTheFirst)
{
    CharacteristicsFixture f(2);
    StatisticRules rules;
    rules.sortMode = 3;
    auto card = f.Card(0, {});
    card->AddVariable("A", rules);
    card->AddVariable("B", rules);
    const std::string same = WriteKeyed(*card);
    // Both variables share a sort mode that is not the default. The first writes its rules, and
    // the second has nothing to add to them.
    EXPECT_EQ(Count(same, Literal("Règles").GetText()), 1u) << same;
    card->rules[1].classCount = 9;
    const std::string differing = WriteKeyed(*card);
    EXPECT_EQ(Count(differing, Literal("Règles").GetText()), 2u) << differing;
    CharacteristicsObject back(&f.sheet, 0);
    // Cuts off the name line and the final "Fin", because ReadKeyed supplies its own.
    const std::size_t body = differing.find("\r\n") + 2;
    ReadKeyed(back, "5.0.1.0", differing.substr(body, differing.rfind("Fin") - body));
    ASSERT_EQ(back.rules.size(), 2u);
    // Only the class count was a difference for B, so this 3 shows that reading starts its rules
    // from those of A.
    EXPECT_EQ(back.rules[1].sortMode, 3);
    EXPECT_EQ(back.rules[1].classCount, 9);
    EXPECT_EQ(back.rules[0].classCount, StatisticRules().classCount);
}

TEST(CharacteristicsFiles, OlderTableFontAndTheSizeLine)
{
    CharacteristicsFixture f(2);
    CharacteristicsObject card(&f.sheet, 0);
    ReadKeyed(card, "5.0.0.88",
              "Police3=Verdana 12 1 0 255 65280\r\nGraphique\r\nTaille=1 200 1 150 1 90 -10\r\nFin\r\n");
    EXPECT_EQ(Text(card.groups[ResultsObject::ChartGroup].font.face), "Verdana");
    EXPECT_DOUBLE_EQ(card.limitMax, 90);
    EXPECT_DOUBLE_EQ(card.limitMin, -10);
    EXPECT_EQ(card.fixedHeight, 150);
    CharacteristicsObject later(&f.sheet, 0);
    ReadKeyed(later, "5.0.0.89", "Police3=Verdana 12 1 0 255 65280\r\n");
    EXPECT_NE(Text(later.groups[ResultsObject::ChartGroup].font.face), "Verdana");
}

TEST(CharacteristicsObject, ThePageHoldsTheTableThenTheNotes)
{
    CharacteristicsFixture f(23);
    std::vector<int> pivot(23, 1);
    for (int i = 20; i < 23; ++i)
        pivot[static_cast<std::size_t>(i)] = 2;
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "P", "oui;non"), pivot);
    studytest::SetCodes(*studytest::AddQuestion(f.survey, 1, "Q", "x;y"), std::vector<int>(23, 1));
    auto card = f.Card(0, {"P", "Q"});
    card->SetTitle("Profil");
    card->parts[ResultsObject::ValuesPart] = 1;
    f.Build(*card);
    Strings files;
    // Starts above 0 so that a reset as well as an increase would be noticed.
    int counter = 4;
    const std::string html = resultstest::Html([&](HTMLOutputStream& out) {
        card->WriteHTML(out, nullptr, String(), -1, 0, false, "page", counter, files);
    });
    const std::size_t title = html.find("Profil");
    // The category followed by its opening bracket is found in a table cell, where the count comes
    // after the name.
    const std::size_t table = html.find("x (");
    const std::size_t notes = html.find(Text(Literal("Le tableau montre")));
    // These checks come before the comparisons because npos is the largest value, and a missing
    // part could otherwise pass as coming last.
    ASSERT_NE(title, std::string::npos) << html;
    ASSERT_NE(table, std::string::npos) << html;
    ASSERT_NE(notes, std::string::npos) << html;
    EXPECT_LT(title, table);
    EXPECT_LT(table, notes);
    // Without a chart no picture is written.
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(files.GetCount(), 0);
}
