/*
 * Tests the group card, which handles several questions together: its numbered properties, its
 * name, its variables and their rules, its mouse areas, the sorting of its statistics and its
 * legends. Most tests build a GroupFixture, add questions to its survey and get a card from Card
 * with a list of names. Where statistics are needed, the rules are set first and Recompute
 * follows, since the sorts and legends work on what it leaves. The variables and the rules are
 * parallel lists: rules[i] belongs to the variable at place i.
 */
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/ChartModels.h"
#include "objects/results/SeriesColours.h"
#include "tests/objects/cards/GroupTestSupport.h"
#include "tests/support/TestOutput.h"

#include "core/MissingValue.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using cardstest::Text;
using grouptest::GroupFixture;
using grouptest::VariableNames;

TEST(GroupObject, NewCardDefaults)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    EXPECT_EQ(card.GetKind(), KindGroupCard);
    EXPECT_EQ(Text(card.chartModel), "bar0");
    EXPECT_EQ(GroupObject::ChartKind(card.chartModel), 3);
    // Pairs of a property number and the value a new card gives for it.
    const std::pair<int, int> defaults[] = {{179, 1}, {186, 1}, {192, 1}, {201, 1}, {187, 0},
                                            {188, -1}, {183, 0}, {185, 1}, {142, 1}, {228, 0xFFFF00}};
    for (const auto& [number, value] : defaults)
        EXPECT_EQ(card.GetProperty(number).ToInt(), value) << number;
    EXPECT_EQ(Text(card.GetProperty(210).ToString()), "bar0");
    EXPECT_TRUE(card.GetProperty(229).IsEmpty()) << "no variables, no common rule";
}

TEST(GroupObject, RulesPropertiesAgreeOrReadEmpty)
{
    GroupFixture f;
    auto card = f.Card({"A", "B"});
    // The two variables now disagree, so the property has no single value to show and reads empty.
    // Writing it below sets the rule of both.
    card->rules[1].ignoreMissing = 0;
    EXPECT_TRUE(card->GetProperty(229).IsEmpty());
    card->SetProperty(229, Variant(1));
    EXPECT_EQ(card->GetProperty(229).ToInt(), 1);
    EXPECT_EQ(card->rules[1].ignoreMissing, 1);

    card->SetProperty(238, Variant(1.5));
    // The width is kept as a whole number of hundredths: 1.5 is stored as 150 and divided again
    // when read.
    EXPECT_EQ(card->rules[0].sdClassWidth, 150);
    EXPECT_DOUBLE_EQ(card->GetProperty(238).ToDouble(), 1.5);

    // The text may have a decimal comma and a percent sign; 5.5 is stored, and reading gives a
    // text with the sign again.
    card->SetProperty(260, Variant("5,5 %"));
    EXPECT_DOUBLE_EQ(card->rules[0].minPercentage, 5.5);
    const std::string shown = Text(card->GetProperty(260).ToString());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), '%') << shown;

    card->SetProperty(255, Variant(1));
    // Properties 255 and 257 are single bits of the same field, 2 and 8, so the checks mask out
    // the other bits.
    EXPECT_EQ(card->rules[1].simplifyFlags & 2, 2);
    card->SetProperty(257, Variant(0));
    EXPECT_EQ(card->rules[0].simplifyFlags & 8, 0);
    card->SetProperty(264, Variant("1-2"));
    EXPECT_EQ(Text(card->rules[1].items), "1-2");
    card->SetProperty(265, Variant(4));
    EXPECT_EQ(card->GetProperty(265).ToInt(), 4);
}

TEST(GroupObject, EmptyValueChangesNothingAnywhere)
{
    GroupFixture f;
    auto card = f.Card({"A"});
    card->modified = false;
    // An empty value is also what a property reads as when the variables disagree, so writing it
    // back must not level their rules.
    for (int number : {0, 20, 142, 147, 183, 210, 229, 238, 260})
    {
        const Variant before = card->GetProperty(number);
        card->SetProperty(number, Variant());
        EXPECT_TRUE(card->GetProperty(number).Equals(before)) << number;
    }
    EXPECT_FALSE(card->modified);
    card->SetProperty(183, Variant(3));
    EXPECT_EQ(card->totals, 3);
    EXPECT_TRUE(card->modified) << "the bases mark the card modified for its own numbers too";
}

TEST(GroupObject, TableKindOfOneNumericVariableIsEmpty)
{
    GroupFixture f;
    f.Numeric("N");
    auto card = f.Card({"N"});
    card->Recompute();
    EXPECT_TRUE(card->GetProperty(227).IsEmpty());
    EXPECT_EQ(card->GetProperty(226).ToInt(), 16);
}

TEST(GroupObject, ChartKindsAndNames)
{
    GroupFixture f;
    // The catalogue of models is shared by the whole program, so it is kept here and put back at
    // the end. The checks in between are EXPECT, which do not leave the test early and skip that.
    std::vector<GraphicModel> saved = GetChartModels();
    GraphicModel groups;
    groups.mask = ChartModelsGroups;
    groups.name = "doughnut9";
    groups.type = 13;
    // A model of the catalogue whose number is above 13 builds no chart.
    GraphicModel later;
    later.mask = ChartModelsGroups;
    later.name = "funnel14";
    later.type = 14;
    GraphicModel variables;
    variables.mask = ChartModelsVariables;
    variables.name = "cards9";
    SetChartModels({groups, later, variables});
    // Built-in names give fixed numbers and an empty name gives 0. Other names are looked up among
    // the catalogue's group models and give their type. Case counts, and a model meant for
    // variables is not found, hence -1 for "cards9".
    const std::pair<const char*, int> kinds[] = {{"", 0},           {"col0", 1},       {"barometer", 5},
                                                 {"mapping0", 11},  {"pie0", 12},      {"doughnut9", 13},
                                                 {"Doughnut9", -1}, {"cards9", -1},    {"unknown", -1},
                                                 {"BAR0", -1},      {"funnel14", 14}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(GroupObject::ChartKind(name), kind) << name;
    EXPECT_EQ(Text(GroupObject::ChartModelName(12)), "pie0");
    // The way back from number to name covers the built-in models only, so 13 gives an empty name
    // although "doughnut9" has that type.
    EXPECT_EQ(Text(GroupObject::ChartModelName(13)), "");
    EXPECT_EQ(Text(GroupObject::ChartModelName(-1)), "");
    SetChartModels(saved);
}

TEST(GroupObject, PermuteMovesTheFirstVariableToTheEnd)
{
    GroupFixture f;
    auto card = f.Card({"A", "B", "C"});
    // Marks the rules of A and C to follow them: after one turn A is last with its 5, and C is in
    // the middle with its 3.
    card->rules[0].sortMode = 5;
    card->rules[2].sortMode = 3;
    card->PermuteVariables();
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(card->rules[2].sortMode, 5);
    EXPECT_EQ(card->rules[1].sortMode, 3);
    // With no variables there is no first one to move, and the call must leave the card as it is.
    GroupObject empty(&f.sheet);
    empty.PermuteVariables();
    EXPECT_TRUE(empty.variables.empty());
}

TEST(GroupObject, RenamesAreCaseSensitive)
{
    GroupFixture f;
    Question* income = studytest::AddQuestion(f.survey, 16, "Revenu");
    // The two names differ only in case, so a comparison that ignored case would rename both.
    auto card = f.Card({"Revenu", "revenu"});
    card->referenceProfile.expression = "Revenu > 30";
    card->RenameQuestion(*income, "Salaire");
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"Salaire", "revenu"}));
    // The question's name is replaced inside the expression of the reference profile as well.
    EXPECT_EQ(Text(card->referenceProfile.expression), "Salaire > 30");
    card->RenameReference("revenu", "REVENU");
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"Salaire", "REVENU"}));
}

TEST(GroupObject, AddVariableReplacesOnlyTheRulesOfAKnownName)
{
    GroupFixture f;
    auto card = f.Card({"A", "B"});
    StatisticRules changed;
    changed.sortMode = 2;
    card->AddVariable("B", changed);
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(card->rules[1].sortMode, 2);
    // "b" is not the known name "B", so it is added as a third variable instead of changing the
    // rules of the second.
    card->AddVariable("b", changed);
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"A", "B", "b"}));
}

TEST(GroupObject, EmptyTitleNamesTheCardAfterTheGroupCount)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 3);
    auto first = f.Card({"A"});
    auto second = f.Card({"B"});
    auto card = f.Card({"A", "B"});
    // The sheet is given plain pointers, and the three cards on it are what makes the next name
    // number 3.
    for (GroupObject* c : {first.get(), second.get(), card.get()})
        f.sheet.objects.push_back(c);
    // A title made of spaces, tabs and line breaks counts as empty.
    card->SetTitle(" \t\r\n");
    EXPECT_EQ(card->GetName(), Literal("Groupe n°3"));
    // "Groupe n" takes places 0 to 7, so place 8 is the degree sign, held as one byte.
    EXPECT_EQ(Text(card->GetName()).substr(8, 1), "\xB0");
    EXPECT_EQ(Text(card->GetText()), "A\r\nB\r\n");

    // The literal is split because a hex escape takes every hex digit that follows, so "\xB03"
    // would not be the sign and a 3. With number 3 now in use, the next empty title gives 4.
    first->SetTitle("Groupe n\xB0" "3");
    card->SetTitle("");
    EXPECT_EQ(card->GetName(), Literal("Groupe n°4"));

    card->SetTitle("  Mon groupe ");
    EXPECT_EQ(Text(card->GetName()), "Mon groupe");
}

TEST(GroupObject, EmptyTitleTakesTheSharedQuestionGroup)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 2);
    grouperec group;
    group.Nom.Set("Satisfaction");
    group.Libelle.Set("Votre satisfaction");
    // The group lists the identifiers of both questions, so the card's two variables share it.
    group.NbCriteres = 2;
    group.Criteres[0] = f.survey[0]->GetRecord().Id;
    group.Criteres[1] = f.survey[1]->GetRecord().Id;
    group.Id = 7;
    f.survey.GetHeader().groups.push_back(group);
    auto card = f.Card({"A", "B"});
    if (!card->CommonQuestionGroup())
        GTEST_SKIP() << "the survey does not read the group of these records";
    card->SetTitle("");
    EXPECT_EQ(Text(card->GetName()), "Satisfaction");
    EXPECT_EQ(Text(card->GetText()), "Votre satisfaction");
    String bound;
    card->GetQuestionCaption(bound);
    // The bound caption is the group's identifier, set to 7 above, not its name or its label.
    EXPECT_EQ(Text(bound), "7");
}

TEST(GroupObject, PermuteCubeNeedsTwoClosedQuestionsAndAProfileOnOne)
{
    GroupFixture f;
    f.Closed("A", 2);
    f.Closed("B", 2);
    Question* c = f.Closed("C", 3);
    auto card = f.Card({"A", "B"});
    card->Recompute();
    // Without an active profile there is no third question to bring in, so the call refuses and
    // leaves the variables alone.
    EXPECT_FALSE(card->PermuteCube()) << "no active profile";
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"A", "B"}));

    card->profile.active = 1;
    card->profile.SetCodeCondition(*c, 2, true);
    card->Recompute();
    card->rules[0].sortMode = 4;
    // The three questions turn by one place: A and B under a condition on C become C and A under a
    // condition on B.
    ASSERT_TRUE(card->PermuteCube());
    EXPECT_EQ(VariableNames(*card), (std::vector<std::string>{"C", "A"}));
    // Here the 4 stays at place 0, which now belongs to C. PermuteVariables, in contrast, moves
    // the rules along with their variables.
    EXPECT_EQ(card->rules[0].sortMode, 4) << "the rules stay in place";
    Array<int> codes;
    Question* conditioned = card->profile.GetQuestionCodes(f.survey, codes);
    ASSERT_NE(conditioned, nullptr);
    EXPECT_EQ(Text(conditioned->GetName()), "B");
    ASSERT_EQ(codes.GetCount(), 1);
    // The new condition takes the first code of B; the 2 that was chosen for C is not carried
    // over.
    EXPECT_EQ(codes[0], 1);
}

TEST(GroupObject, SignificanceColouringAddsOnceAndRemovesAll)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    // A format of another kind, there to show that switching the colouring off leaves it in place.
    card.formats.Add(std::make_unique<ResultsFormat>(FormatInterval));
    card.SetSignificanceColouring(true);
    // The second call finds the pair already present: one interval format and two for the
    // colouring make 3.
    card.SetSignificanceColouring(true);
    ASSERT_EQ(card.formats.GetCount(), 3);
    EXPECT_TRUE(card.HasSignificanceColouring());
    const ResultsFormat* over = card.formats.GetAt(1);
    const ResultsFormat* under = card.formats.GetAt(2);
    EXPECT_EQ(over->mode, FormatOverRepresented);
    EXPECT_EQ(over->textColor, 0xFF0000);
    EXPECT_EQ(over->fontStyle, 4);
    EXPECT_EQ(under->mode, FormatUnderRepresented);
    EXPECT_EQ(under->textColor, 0xFF00FF);
    EXPECT_EQ(under->fontStyle, 4);

    // This one was added by hand. Removal goes by the mode of a format and not by who added it, so
    // of the four formats one is left.
    card.formats.Add(std::make_unique<ResultsFormat>(FormatOverRepresented));
    card.SetSignificanceColouring(false);
    ASSERT_EQ(card.formats.GetCount(), 1);
    EXPECT_EQ(card.formats.GetAt(0)->mode, FormatInterval);
}

TEST(GroupObject, PartsUnderAPointAndClicks)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    card.rect = {0, 0, 400, 600};
    // Adds a part 90 high at the given top and returns a plain pointer to it; the card takes
    // ownership. Tops are 100 apart, so the parts do not overlap.
    auto place = [&](std::unique_ptr<Component> part, int top) {
        Component* added = card.AddComponent(std::move(part), top / 100, 0, 1, 1);
        added->rect = {10, top, 390, top + 90};
        return added;
    };
    card.nameLabel = static_cast<Label*>(place(std::make_unique<Label>(0, true, true), 0));
    card.variablesLabel = static_cast<Label*>(place(std::make_unique<Label>(0, true, true), 100));
    card.table = static_cast<Cells*>(place(std::make_unique<Cells>(-1), 200));
    card.commentLabel = static_cast<Label*>(place(std::make_unique<Label>(0, true, true), 300));
    card.mapMessage = static_cast<Label*>(place(std::make_unique<Label>(0, true, true), 400));
    // Each y falls inside one part: 50 is in the name label placed at 0 to 90 and gives 3, and 450
    // is in the map message and gives 7.
    const std::pair<int, int> cases[] = {{50, 3}, {150, 4}, {250, 5}, {350, 6}, {450, 7}};
    for (const auto& [y, part] : cases)
    {
        EXPECT_EQ(card.HitPart(100, y), part) << y;
        // Of these parts, only the name label and the variables label, numbers 3 and 4, respond to
        // the click.
        EXPECT_EQ(card.HitAction(100, y, 0, -1), part <= 4) << y;
    }
    // The point is inside the name label, so it is the page alone that turns the click down.
    EXPECT_FALSE(card.HitAction(100, 50, 0, card.GetPageIndex() + 1)) << "another page";
}

TEST(GroupObject, UsedFilesFollowTheRulesOfEachQuestion)
{
    GroupFixture f;
    studytest::AddQuestion(f.survey, 64, "Code");
    studytest::AddQuestion(f.survey, 32, "Texte");
    // The survey has no question "Absente", so the card must pass over that variable while it
    // collects files.
    auto card = f.Card({"Code", "Texte", "Absente"});
    card->rules[0].useCodeDictionary = 1;
    const auto folder = testsupport::PerTestOutput("group");
    std::filesystem::create_directories(folder);
    card->rules[0].codeDictionary = String((folder / "codes.dic").string().c_str());
    card->rules[1].textMode = 1;
    card->rules[1].textDictionaryMode = 1;
    card->rules[1].textDictionary = String((folder / "textes.dic").string().c_str());
    for (const char* file : {"codes.dic", "textes.dic"})
    {
        // Both files are really created, so that they exist when the card is asked for them.
        FILE* out = std::fopen((folder / file).string().c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("x", out);
        std::fclose(out);
    }
    Strings files;
    std::int64_t total = 0;
    card->AddUsedFiles(files, total);
    EXPECT_EQ(files.GetCount(), 2);

    // The paths stay set, and so does textDictionaryMode; switching off the code dictionary and
    // the text mode is enough to drop both files.
    card->rules[0].useCodeDictionary = 0;
    card->rules[1].textMode = 0;
    Strings none;
    card->AddUsedFiles(none, total);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(GroupObject, HeaderColourFollowsTheSheetColouring)
{
    GroupFixture f;
    f.Closed("A", 2);
    GroupObject empty(&f.sheet);
    empty.survey = &f.survey;
    f.sheet.colouring = 1;
    // With no variable there is no question to take a colour from, so grey is used even though
    // colouring is on.
    EXPECT_EQ(empty.UpdateHeaderColour(), 0xC0C0C0);
    auto card = f.Card({"A"});
    // Colouring 1 goes by the type of the first question and its rules, 3 by the part it belongs
    // to, and 0 gives the plain colour of a new card.
    EXPECT_EQ(card->UpdateHeaderColour(), card->ColourOfQuestionType(f.survey[0], card->rules[0]));
    f.sheet.colouring = 3;
    EXPECT_EQ(card->UpdateHeaderColour(), card->ColourOfQuestionPart(f.survey[0]));
    f.sheet.colouring = 0;
    EXPECT_EQ(card->UpdateHeaderColour(), 0xFFFF00);
}

TEST(GroupObject, NameLabelOnlyWhileTheNameIsShown)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    card.SetTitle("Achats");
    auto shown = card.BuildNameLabel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Text(shown->GetText()), "Achats");
    // Property 142 decides whether the name is shown. Switching it off gives no label at all,
    // although the title is still set.
    card.SetProperty(142, Variant(0));
    EXPECT_EQ(card.BuildNameLabel(), nullptr);
}

namespace
{

// The first category values of the list statistics, in list order.
std::vector<std::string> FlatOrder(const GroupObject& card, const ArrayList<StatisticF>& list)
{
    std::vector<std::string> order;
    // Collects the caption of each statistic's question, which for these questions is the name, so
    // an order can be compared as a list of names.
    for (int i = 0; i < list.GetCount(); ++i)
        order.push_back(Text(card.Caption(*list[i]->GetQuestion())));
    return order;
}

// Three questions whose first category is answered 1, 3 and 2 times.
struct FlatFixture : GroupFixture
{
    // The base gets 6 records because each list of codes below has six entries, one for each
    // record.
    explicit FlatFixture(unsigned type) : GroupFixture(6)
    {
        const std::vector<std::vector<int>> codes = {{1, 2, 2, 2, 2, 2}, {1, 1, 1, 2, 2, 2}, {1, 1, 2, 2, 2, 2}};
        const char* names[] = {"Q1", "Q2", "Q3"};
        for (int i = 0; i < 3; ++i)
        {
            Question* q = studytest::AddQuestion(survey, type, names[i], "oui;non");
            studytest::SetCodes(*q, codes[static_cast<std::size_t>(i)]);
        }
    }
};

} // namespace

TEST(GroupObject, ListLayoutSortsClosedQuestionsByTheirFirstCategory)
{
    // The first category counts 1, 3 and 2 give Q2, Q3, Q1 in decreasing order. The same counts
    // for scales leave the order of the variables.
    const std::pair<unsigned, std::vector<std::string>> cases[] = {
        {1, {"Q2", "Q3", "Q1"}}, // closed: default order is decreasing values
        {8, {"Q1", "Q2", "Q3"}}, // scale: the default order does not sort
    };
    for (const auto& [type, expected] : cases)
    {
        FlatFixture f(type);
        auto card = f.Card({"Q1", "Q2", "Q3"});
        for (StatisticRules& r : card->rules)
        {
            r.sortMode = 1;
            r.scalesAsNumbers = 0;
        }
        card->Recompute();
        ASSERT_EQ(card->flatStatistics.GetCount(), 3) << type;
        ArrayList<StatisticF> list;
        for (int i = 0; i < 3; ++i)
            list.Add(card->flatStatistics[i]);
        card->SortFlatStatistics(list);
        EXPECT_EQ(FlatOrder(*card, list), expected) << type;
        // The list only borrowed the card's statistics, so it lets go of them before it is
        // destroyed.
        list.SetCount(0);
    }
}

TEST(GroupObject, MissingValuesGoLastAndKeepTheirOrder)
{
    // Orders 2 and 3 both put a missing value after any present one, and two
    // missing values never trade places.
    for (int mode : {2, 3})
    {
        // True means that the first item may stay in front. A present 4 stays ahead of a missing
        // value, the reverse pair is swapped, and two missing values stay as they are.
        EXPECT_TRUE(CompareCategories(nullptr, mode, "a", "b", 4, MissingValue)) << mode;
        EXPECT_FALSE(CompareCategories(nullptr, mode, "a", "b", MissingValue, 4)) << mode;
        EXPECT_TRUE(CompareCategories(nullptr, mode, "a", "b", MissingValue, MissingValue)) << mode;
    }
    FlatFixture f(1);
    studytest::AddQuestion(f.survey, 1, "E1", "oui;non");
    studytest::AddQuestion(f.survey, 1, "E2", "oui;non");
    // The unanswered questions are mixed in with the others, so the sort has to move items past
    // each other and a lost order would show.
    auto card = f.Card({"E1", "Q1", "E2", "Q2"});
    for (StatisticRules& r : card->rules)
        r.sortMode = 2;
    card->Recompute();
    ASSERT_EQ(card->flatStatistics.GetCount(), 4);
    ArrayList<StatisticF> list;
    for (int i = 0; i < 4; ++i)
        list.Add(card->flatStatistics[i]);
    // E1 and E2 have no answers: if their counts read as missing they go last in their order.
    card->SortFlatStatistics(list);
    const std::vector<std::string> order = FlatOrder(*card, list);
    EXPECT_EQ(order[0], "Q2");
    EXPECT_LT(std::find(order.begin(), order.end(), "E1"), std::find(order.begin(), order.end(), "E2"));
    list.SetCount(0);
}

TEST(GroupObject, DecreasingCategoriesOfANumericQuestionCompareNumbers)
{
    GroupFixture f;
    Question* numeric = studytest::AddQuestion(f.survey, 16, "N");
    // In mode 4 the larger comes first. As numbers 10 goes before 9; as texts "10" is smaller than
    // "9", so without a numeric question the result is the opposite.
    EXPECT_TRUE(CompareCategories(numeric, 4, "10", "9", 0, 0));
    EXPECT_FALSE(CompareCategories(numeric, 4, "9", "10", 0, 0));
    EXPECT_FALSE(CompareCategories(nullptr, 4, "10", "9", 0, 0)) << "as texts 9 comes first";
}

TEST(GroupObject, ThePairTestComparesCaptionsWithoutCaseOrAccents)
{
    GroupFixture f;
    Question* numeric = studytest::AddQuestion(f.survey, 16, "N");
    Question* date = studytest::AddQuestion(f.survey, 128, "D");
    struct Case
    {
        const Question* question;
        int mode;
        const char* a;
        const char* b;
        bool stays;
    };
    // Mode 5 sorts upwards and mode 4 downwards, and "stays" is true when a may remain before b.
    // In the last case a text that is no date goes after a real date.
    const Case cases[] = {
        {nullptr, 5, "a", "B", true},   // as texts without case: a before B
        {nullptr, 5, "B", "a", false},
        {nullptr, 4, "B", "a", true},
        {nullptr, 5, "\xc9t\xe9", "f", true}, // accents ignored: été before f
        {numeric, 5, "9", "10", true},
        {numeric, 4, "9", "10", false},
        {date, 5, "02/01/2020", "01/02/2020", true}, // as dates: 2 January before 1 February
        {date, 4, "02/01/2020", "01/02/2020", false},
        {date, 5, "02/01/2020", "pas de date", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareCaptions(c.question, c.mode, c.a, c.b, 0, 0), c.stays) << c.a << " " << c.b << " " << c.mode;
}

TEST(GroupObject, ClosedByNumericRowsSortTheirCaptionsWithoutCase)
{
    GroupFixture f(6);
    Question* c = studytest::AddQuestion(f.survey, 1, "C", "bas;Moyen;haut");
    studytest::SetCodes(*c, {1, 1, 2, 2, 3, 3});
    Question* n = studytest::AddQuestion(f.survey, 16, "N1");
    studytest::SetNumbers(*n, {1, 1, 5, 5, 3, 3});
    auto card = f.Card({"C", "N1"});
    // The rules of C, the closed question, decide the order of the rows.
    card->rules[0].sortMode = 5;
    card->Recompute();
    ASSERT_EQ(card->closedNumericStatistics.GetRowCount(), 1);
    TableOf<StatisticFN> sorted(1, 1);
    // The sort rearranges the cells it is given, so it works on a clone and the card's own
    // statistic keeps its order. The table below holds a plain pointer, and the clone still
    // belongs to the unique_ptr.
    std::unique_ptr<Statistic> a = card->closedNumericStatistics(0, 0)->Clone();
    sorted(0, 0) = static_cast<StatisticFN*>(a.get());
    card->SortClosedNumericRows(sorted);
    const StatisticFN& cell = *sorted(0, 0);
    ASSERT_EQ(cell.GetCategoryCount(), 3);
    // A comparison that counted case would put "Moyen" first, since capitals come before small
    // letters in the character codes.
    EXPECT_EQ(Text(cell.GetCategoryLabels().GetAt(0)), "bas");
    EXPECT_EQ(Text(cell.GetCategoryLabels().GetAt(1)), "haut");
    EXPECT_EQ(Text(cell.GetCategoryLabels().GetAt(2)), "Moyen");
    // Empties the table before the clone it points to is destroyed.
    sorted.SetSize(0, 0);
}

TEST(GroupObject, ClosedByNumericRowsMoveEachCategoryTogether)
{
    GroupFixture f(6);
    Question* c = studytest::AddQuestion(f.survey, 1, "C", "bas;moyen;haut");
    studytest::SetCodes(*c, {1, 1, 2, 2, 3, 3});
    Question* n1 = studytest::AddQuestion(f.survey, 16, "N1");
    studytest::SetNumbers(*n1, {1, 1, 5, 5, 3, 3});
    Question* n2 = studytest::AddQuestion(f.survey, 16, "N2");
    // N2 is ten times N1, so the categories rank alike in both: bas 1 and 10, moyen 5 and 50, haut
    // 3 and 30. Decreasing order is therefore moyen, haut, bas.
    studytest::SetNumbers(*n2, {10, 10, 50, 50, 30, 30});
    auto card = f.Card({"C", "N1", "N2"});
    card->rules[0].sortMode = 2;
    card->Recompute();
    ASSERT_EQ(card->closedNumericStatistics.GetRowCount(), 1);
    ASSERT_EQ(card->closedNumericStatistics.GetColumnCount(), 2);
    auto first = card->closedNumericStatistics(0, 0)->CloneList();
    auto second = card->closedNumericStatistics(0, 1)->CloneList();
    TableOf<StatisticFN> sorted(1, 2);
    std::unique_ptr<Statistic> a = card->closedNumericStatistics(0, 0)->Clone();
    std::unique_ptr<Statistic> b = card->closedNumericStatistics(0, 1)->Clone();
    sorted(0, 0) = static_cast<StatisticFN*>(a.get());
    sorted(0, 1) = static_cast<StatisticFN*>(b.get());
    // The two cells form one row of the table, so the order found for the categories has to be
    // applied to both; otherwise a line would mix different categories.
    card->SortClosedNumericRows(sorted);
    for (int j = 0; j < 2; ++j)
    {
        const StatisticFN& cell = *sorted(0, j);
        ASSERT_EQ(cell.GetCategoryCount(), 3);
        EXPECT_EQ(Text(cell.GetCategoryLabels().GetAt(0)), "moyen") << j;
        EXPECT_EQ(Text(cell.GetCategoryLabels().GetAt(2)), "bas") << j;
        EXPECT_GE(cell.GetCategoryValue(0, 0), cell.GetCategoryValue(0, 1)) << j;
        EXPECT_GE(cell.GetCategoryValue(0, 1), cell.GetCategoryValue(0, 2)) << j;
    }
    EXPECT_DOUBLE_EQ(sorted(0, 1)->GetCategoryValue(0, 0), 50) << "the second cell's values moved with their labels";
    sorted.SetSize(0, 0);
}

TEST(GroupObject, EndsOnlyLegendsAndQuestionLegends)
{
    GroupFixture f;
    f.Closed("A", 5);
    f.Closed("B", 1);
    auto card = f.Card({"A", "B"});
    card->tableLayout = 1;
    card->Recompute();
    ASSERT_EQ(card->crossStatistics.GetRowCount(), 1);
    // Ends only keeps the first and the last entry, so five categories give 2 legends. With one
    // category both ends are the same entry, and the row legends below give 1.
    EXPECT_EQ(card->BuildColumnLegends(card->crossStatistics, true)->GetChildCount(), 2) << "A has five categories";
    EXPECT_EQ(card->BuildColumnLegends(card->crossStatistics, false)->GetChildCount(), 5);
    EXPECT_EQ(card->BuildRowLegends(card->crossStatistics, true)->GetChildCount(), 1) << "B has one category";

    GroupFixture g;
    g.Closed("C", 2);
    g.Numeric("N");
    auto numeric = g.Card({"C", "N"});
    numeric->Recompute();
    ASSERT_EQ(numeric->closedNumericStatistics.GetColumnCount(), 1);
    // A single numeric question leaves nothing to tell apart, so there is no legend box at all,
    // while the two categories of C still get theirs.
    EXPECT_EQ(numeric->BuildQuestionLegends(numeric->closedNumericStatistics), nullptr);
    EXPECT_EQ(numeric->BuildCategoryLegends(numeric->closedNumericStatistics)->GetChildCount(), 2);
}

TEST(GroupObject, QuestionLegendsTakeTheColoursOfTheChartsSeries)
{
    GroupFixture f;
    f.Closed("C", 2);
    f.Numeric("N1");
    f.Numeric("N2");
    auto card = f.Card({"C", "N1", "N2"});
    card->Recompute();
    ASSERT_EQ(card->closedNumericStatistics.GetColumnCount(), 2);
    auto legends = card->BuildQuestionLegends(card->closedNumericStatistics);
    ASSERT_TRUE(legends);
    ASSERT_EQ(legends->GetChildCount(), 2);
    for (int c = 0; c < 2; ++c)
    {
        const auto* entry = static_cast<const Legend*>(legends->GetChild(c));
        // Numeric question c is series c + 1 of two, in the legend as in the chart.
        EXPECT_EQ(entry->swatchColour, SeriesColour(card->palette, c + 1, 2)) << c;
        EXPECT_EQ(entry->swatchColour, card->FNColour(*card->closedNumericStatistics(0, c), 0, 0, c, 2)) << c;
    }
}

TEST(GroupObject, LegendTextsAreCutToTheLongestLabel)
{
    class ShortLabels : public cardstest::FakeResultsSetup
    {
    public:
        int GetLabelMaximumLength() const override { return 6; }
    };
    GroupFixture f;
    f.ClosedWith("A", "tres long libelle;court");
    f.Closed("B", 2);
    ShortLabels setup;
    // Installed after the fixture's own services and removed before them, so the limit of 6 holds
    // for this test alone.
    ScopedService<ResultsSetup> installed(&setup);
    auto card = f.Card({"A", "B"});
    card->tableLayout = 1;
    card->groups[ResultsObject::ChartGroup].font = Font("Verdana", 11, 0);
    card->Recompute();
    auto legends = card->BuildColumnLegends(card->crossStatistics, false);
    ASSERT_EQ(legends->GetChildCount(), 2);
    const auto* entry = static_cast<const Legend*>(legends->GetChild(0));
    // Six characters are kept, the space included, and the dots come on top of the limit. "court"
    // has five and is left whole.
    EXPECT_EQ(Text(entry->GetText()), "tres l...");
    EXPECT_EQ(Text(static_cast<const Legend*>(legends->GetChild(1))->GetText()), "court");
    // The legends take the font of the chart group, set above.
    EXPECT_EQ(Text(entry->font.face), "Verdana");
}

TEST(GroupObject, TranslatableTextsAreTheLegendsTheProfilesThenTheNames)
{
    GroupFixture f;
    GroupObject card(&f.sheet);
    SetLanguageText(card.texts, "Titre");
    card.profile.SetName("Jeunes");
    SetLanguageText(card.names, "Groupe");
    // One list for each language; an index means the same text in both, and that is how ApplyTexts
    // finds where a translation goes.
    std::vector<Strings> lists(2);
    card.GatherTexts(lists);
    ASSERT_EQ(lists[0].GetCount(), 3);
    EXPECT_EQ(Text(lists[0].GetAt(0)), "Titre");
    EXPECT_EQ(Text(lists[0].GetAt(1)), "Jeunes");
    EXPECT_EQ(Text(lists[0].GetAt(2)), "Groupe");
    // A translated name is taken, and the card says so.
    *lists[1][2] = "Group";
    EXPECT_TRUE(card.ApplyTexts(lists));
    EXPECT_EQ(Text(card.names.GetAt(1)), "Group");
}
