/*
 * Checks how groups are worked out from the list of questions and how they are then read. A
 * rebuild looks for runs of like questions, fills doc.questionnaire.groups and gives the questions
 * their codes; the accessors and the splitting of labels depend on that state. Tests therefore set
 * types, breaks, parts and labels first and call RebuildQuestionGroups before they read a code, a
 * position or a split label.
 */
#include "analysis/design/model/Groups.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/design/DesignTestSupport.h"

using namespace quorin;

namespace
{

class GroupsTest : public DesignFixture
{
protected:
    // Questions with categories all get the same text, so only the type and the count can tell
    // them apart.
    void Add(int type, const char* name, int categories = 0, int maxAnswers = 1)
    {
        names.emplace_back(name);
        AddQuestion({.type = type, .maxAnswers = maxAnswers, .name = name, .categories = categories ? "a;b;c" : "",
                     .categoryCount = categories});
        // A new question breaks groups; these are meant to join the one before.
        doc.Question(doc.QuestionCount() - 1).Attributs &= ~GroupBreakBit;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (int q = 0; q < doc.QuestionCount(); q++)
            codes.push_back(GetGroupCode(doc, q));
        return codes;
    }
    // Add clears the break bit, so where a test did not set it itself, finding it here shows that
    // the rebuild marks a question outside groups as a break.
    void ExpectBreakOutsideGroups()
    {
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (GetGroupFamily(doc, q) == -1)
                EXPECT_NE(doc.Question(q).Attributs & GroupBreakBit, 0) << "question " << q;
    }
};

TEST_F(GroupsTest, TwoNumericThenTwoScalesMakeTwoGroupsNumberedInOrder)
{
    Add(4, "N1");
    Add(4, "N2");
    Add(5, "S1", 3);
    Add(5, "S2", 3);
    RebuildQuestionGroups(doc);
    // A code is the base of the kind plus the index of the group, with one numbering for both
    // kinds: 3000 + 0 for the numeric pair, 2000 + 1 for the scales.
    EXPECT_EQ(Codes(), (std::vector<int>{3000, 3000, 2001, 2001}));
    ASSERT_EQ(doc.questionnaire.groups.size(), 2u);
    const grouperec& numeric = doc.questionnaire.groups[0];
    const grouperec& closed = doc.questionnaire.groups[1];
    EXPECT_EQ(numeric.Type, NumericGroupKind);
    EXPECT_EQ(closed.Type, ClosedGroupKind);
    EXPECT_EQ(std::string(numeric.Nom.Get()), FrenchText("GROUPE N°1"));
    EXPECT_EQ(std::string(closed.Nom.Get()), FrenchText("GROUPE N°2"));
    EXPECT_STREQ(numeric.Libelle.Get(), numeric.Nom.Get()) << "an empty title takes the short name";
    EXPECT_EQ(closed.NbCriteres, 2);
    EXPECT_EQ(closed.Criteres[0], 2);
    EXPECT_EQ(closed.Criteres[1], 3);
    ExpectBreakOutsideGroups();
}

TEST_F(GroupsTest, ARunClosesAt255MembersAndTheRestMakesTheNextGroup)
{
    std::vector<std::string> own;
    // 258 numeric questions split as 255 + 3: questions 0 to 254 fill the first group and 255 to
    // 257 go to the next, without a break set by the test.
    for (int i = 0; i < 258; i++)
        Add(4, ("N" + std::to_string(i)).c_str());
    Add(6, "T");
    RebuildQuestionGroups(doc);
    const std::vector<int> codes = Codes();
    ASSERT_EQ(codes.size(), 259u);
    for (int q = 0; q < 255; q++)
        ASSERT_EQ(codes[static_cast<std::size_t>(q)], 3000) << q;
    for (int q = 255; q < 258; q++)
        EXPECT_EQ(codes[static_cast<std::size_t>(q)], 3001) << q;
    EXPECT_EQ(codes[258], -1) << "the last question starts nothing";
    ASSERT_EQ(doc.questionnaire.groups.size(), 2u);
    EXPECT_EQ(doc.questionnaire.groups[0].NbCriteres, 255);
    EXPECT_EQ(doc.questionnaire.groups[1].NbCriteres, 3);
    ExpectBreakOutsideGroups();
}

TEST_F(GroupsTest, RunsEndAtBreaksPartsAndDifferences)
{
    struct Case
    {
        const char* what;
        std::vector<int> types;
        std::vector<int> categories;
        std::vector<int> breaks; // questions with the break bit before the rebuild
        int partAt;              // first question of a part, -1 none
        std::vector<int> expected;
    };
    // In the last case a lone numeric gives 0 before a break and -1 before a closed question, and
    // neither takes a group number: the closed pair still has index 0, hence 2000.
    const std::vector<Case> cases = {
        {"closed with other counts", {1, 1, 1}, {3, 3, 4}, {}, -1, {2000, 2000, -1}},
        {"a break bit starts again", {4, 4, 4, 4}, {0, 0, 0, 0}, {2}, -1, {3000, 3000, 3001, 3001}},
        {"a part starts again", {4, 4, 4, 4}, {0, 0, 0, 0}, {}, 2, {3000, 3000, 3001, 3001}},
        {"a lone numeric before a text", {4, 6, 4, 4}, {0, 0, 0, 0}, {}, -1, {-1, -1, 3000, 3000}},
        {"a lone numeric before a break", {4, 4, 1, 1}, {0, 0, 2, 2}, {1}, -1, {0, -1, 2000, 2000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptied by hand so that question numbers start at 0 again and old groups lend no names
        // to this case.
        doc.questions.clear();
        doc.runtime.clear();
        doc.questionnaire.parts.clear();
        doc.questionnaire.groups.clear();
        for (std::size_t i = 0; i < c.types.size(); i++)
            Add(c.types[i], ("X" + std::to_string(i)).c_str(), c.categories[i]);
        for (int q : c.breaks)
            doc.Question(q).Attributs |= GroupBreakBit;
        if (c.partAt >= 0)
        {
            doc.questionnaire.parts.resize(1);
            doc.questionnaire.parts[0].Premiere = c.partAt;
        }
        RebuildQuestionGroups(doc);
        EXPECT_EQ(Codes(), c.expected);
        ExpectBreakOutsideGroups();
    }
}

TEST_F(GroupsTest, OtherSpecifyMarkStaysOnlyBeforeATextOfTheSamePart)
{
    Add(1, "C1", 3);
    Add(6, "T1");
    Add(1, "C2", 3);
    Add(1, "C3", 3);
    doc.Question(0).Attributs |= OtherSpecifyBit;
    doc.Question(2).Attributs |= OtherSpecifyBit;
    // A single rebuild both drops the mark on C2 and groups C2 with C3, so the mark is settled
    // before the run is judged.
    RebuildQuestionGroups(doc);
    EXPECT_NE(doc.Question(0).Attributs & OtherSpecifyBit, 0) << "a text question follows";
    EXPECT_EQ(doc.Question(2).Attributs & OtherSpecifyBit, 0) << "a closed question follows";
    EXPECT_EQ(GetGroupCode(doc, 2), 2000) << "without the mark the two closed questions group";
}

TEST_F(GroupsTest, RebuildKeepsTheNamesOfUnchangedGroupsAndOfGroupsSharingAName)
{
    for (const char* name : {"A", "B", "C", "D"})
        Add(4, name);
    // The break on C gives two groups, A with B and C with D.
    doc.Question(2).Attributs |= GroupBreakBit;
    RebuildQuestionGroups(doc);
    ASSERT_EQ(doc.questionnaire.groups.size(), 2u);
    doc.questionnaire.groups[0].Nom.Set("Tableau");
    doc.questionnaire.groups[0].Libelle.Set("Mon tableau");
    doc.questionnaire.groups[1].Nom.Set("Second");
    doc.questionnaire.groups[1].NbColonnes = 2;
    doc.questionnaire.groups[1].NomColonne[0].Set("gauche");
    RebuildQuestionGroups(doc);
    EXPECT_STREQ(doc.questionnaire.groups[0].Libelle.Get(), "Mon tableau");
    EXPECT_EQ(doc.questionnaire.groups[1].NbColonnes, 2) << "same members keep their columns";
    // The second group loses its break: one group of four shares names with both old ones.
    doc.Question(2).Attributs &= ~GroupBreakBit;
    // A to D now form one run. A with B comes first among the old groups, so its name Tableau is
    // taken rather than Second.
    RebuildQuestionGroups(doc);
    ASSERT_EQ(doc.questionnaire.groups.size(), 1u);
    EXPECT_STREQ(doc.questionnaire.groups[0].Nom.Get(), "Tableau") << "the first old group sharing a name";
    EXPECT_EQ(doc.questionnaire.groups[0].NbColonnes, 1) << "a group only sharing a name keeps no columns";
}

TEST_F(GroupsTest, AccessorsOfAGroupedSurvey)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        Add(4, name);
    Add(6, "T");
    doc.Question(3).Attributs |= GroupBreakBit;
    doc.questionnaire.GroupesActifs = 1;
    RebuildQuestionGroups(doc);
    struct Case
    {
        int q;
        int position;
        int run;
        int index;
    };
    // Position is 0 for the first member, 1 for one inside and 2 for the last, whatever the size:
    // E, second of two, has 2. The run counts from the question to the end of its group, so B
    // gives 2. Question 5 is in no group and 9 is past the six questions; both give -1.
    for (const Case& c : std::vector<Case>{{0, 0, 3, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {3, 0, 2, 1}, {4, 2, 1, 1},
                                           {5, -1, -1, -1}, {9, -1, -1, -1}})
    {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(GetGroupPosition(doc, c.q), c.position);
        EXPECT_EQ(CountGroupRun(doc, c.q), c.run);
        EXPECT_EQ(GetGroupIndex(doc, c.q), c.index);
    }
    // The last argument is the question before: 1 and 0 share a group, while 3 starts a new one
    // after 2.
    EXPECT_EQ(IsGroupBreak(doc, 1, 0), 0);
    EXPECT_EQ(IsGroupBreak(doc, 3, 2), 1);
    EXPECT_EQ(IsGroupBreak(doc, 5, 4), 1) << "a question in no group";
    EXPECT_EQ(FindGroupStartingAt(doc, 3), 1);
    EXPECT_EQ(FindGroupStartingAt(doc, 1), -1);
    doc.questionnaire.GroupesActifs = 0;
    EXPECT_EQ(IsGroupBreak(doc, 1, 0), -1) << "groups not in use";
}

TEST_F(GroupsTest, LabelsSplitByGroupKind)
{
    Add(4, "N1");
    Add(4, "N2");
    Add(6, "T");
    doc.Question(0).Libelle.Set("Ligne 1 : Colonne A");
    doc.Question(1).Libelle.Set(" Titre : Ligne : Colonne ");
    doc.Question(2).Libelle.Set("Seul : libre");
    RebuildQuestionGroups(doc);
    // In a numeric group a label of two parts fills item and third, and heading stays empty.
    LabelParts numeric = SplitQuestionLabel(doc, 0, "");
    EXPECT_EQ(numeric.heading, "");
    EXPECT_EQ(numeric.item, "Ligne 1");
    EXPECT_EQ(numeric.third, "Colonne A");
    // Three parts fill all three fields, without the spaces around them.
    LabelParts three = SplitQuestionLabel(doc, 1, "");
    EXPECT_EQ(three.heading, "Titre");
    EXPECT_EQ(three.item, "Ligne");
    EXPECT_EQ(three.third, "Colonne");
    // The question's own label has a colon, but outside a group nothing is split and the text
    // passed in becomes the item.
    LabelParts alone = SplitQuestionLabel(doc, 2, "tel quel");
    EXPECT_EQ(alone.item, "tel quel") << "outside a group the label given";
}

} // namespace
