/*
 * Checks groups built automatically by question type, which split at 255 members, and the copy of
 * the document's own groups kept while they are edited, which is given back or dropped when the
 * edit ends.
 */
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/TypeGroups.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/design/DesignTestSupport.h"

using namespace quorin;

namespace
{

using TypeGroupsTest = DesignFixture;

TEST_F(TypeGroupsTest, GroupsOfEachTypeHold255QuestionsAndNameTheirRange)
{
    for (int i = 0; i < 300; i++)
        AddQuestion({.type = 1, .name = "C"});
    AddQuestion({.type = 4, .name = "N"});
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 5, .name = "S"});
    doc.Question(302).Cachee = 1;
    BuildTypeGroups(doc, {});
    const std::vector<grouperec>& groups = TypeGroups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Type, ClosedTypeGroup);
    EXPECT_EQ(groups[0].NbCriteres, 255);
    EXPECT_EQ(std::string(groups[0].Nom.Get()), FrenchText("Questions fermées (1-255)"));
    // 300 closed questions and the scale make 301, less the 255 of the first group. The name gives
    // question numbers, not a count: 256 to 303 also spans the numeric and text questions, 301 and
    // 302, which belong to other groups.
    EXPECT_EQ(groups[1].NbCriteres, 46) << "the rest of the closed questions and the scale";
    EXPECT_EQ(std::string(groups[1].Nom.Get()), FrenchText("Questions fermées (256-303)"));
    EXPECT_EQ(groups[2].Type, NumericTypeGroup);
    EXPECT_EQ(groups[2].NbCriteres, 2) << "numeric and scale";
    EXPECT_EQ(std::string(groups[2].Nom.Get()), FrenchText("Questions numériques"));
    EXPECT_EQ(groups[3].Type, TextTypeGroup);
    EXPECT_EQ(groups[3].Criteres[0], 301);
    // Members are zero-based indices, and -1 follows the last one.
    EXPECT_EQ(groups[3].Criteres[1], -1);

    BuildTypeGroups(doc, {.skipHidden = true, .closedAsNumeric = false});
    EXPECT_EQ(TypeGroups()[1].NbCriteres, 45) << "the hidden scale left out";
    BuildTypeGroups(doc, {.skipHidden = false, .closedAsNumeric = true});
    // 300 closed questions, the numeric one and the scale make 302, which again passes 255 and
    // fills two groups.
    EXPECT_EQ(TypeGroups()[2].NbCriteres + TypeGroups()[3].NbCriteres, 302) << "closed questions counted as numeric";
}

TEST_F(TypeGroupsTest, TheGroupEditorsCopyComesBackOnlyWhenAsked)
{
    for (const char* name : {"A", "B", "C"})
    {
        names.emplace_back(name);
        AddQuestion({.type = 4, .name = name});
        // With the break bits cleared, the three questions form a single group.
        doc.Question(doc.QuestionCount() - 1).Attributs &= ~GroupBreakBit;
    }
    RebuildQuestionGroups(doc);
    ASSERT_EQ(doc.questionnaire.groups.size(), 1u);
    SaveGroupsForEdit(doc);
    doc.Question(1).Attributs |= GroupBreakBit;
    doc.questionnaire.groups.clear();
    // Saving again while a copy is held must not replace it, or the emptied groups and the changed
    // bit would be what comes back.
    SaveGroupsForEdit(doc); // kept once until restored
    RestoreGroupsAfterEdit(doc, true);
    EXPECT_EQ(doc.Question(1).Attributs & GroupBreakBit, 0);
    EXPECT_EQ(doc.questionnaire.groups.size(), 1u);
    SaveGroupsForEdit(doc);
    doc.questionnaire.groups.clear();
    // False keeps the edit and also drops the copy, so the later request to restore finds nothing
    // to put back.
    RestoreGroupsAfterEdit(doc, false);
    EXPECT_TRUE(doc.questionnaire.groups.empty()) << "the edit kept";
    RestoreGroupsAfterEdit(doc, true);
    EXPECT_TRUE(doc.questionnaire.groups.empty()) << "the copy is gone";
}

} // namespace
