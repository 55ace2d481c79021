#include <gtest/gtest.h>

#include "dialogs/study/computation/CategoryGrouping.h"

#include <string>

namespace
{

std::string Text(const String& text) { return text.GetText(); }

Strings GroupingLabels(int count)
{
    Strings labels;
    const char* const names[] = {"Moins de 20", "20-29", "30-39", "40-49", "50-59", "60 et plus"};
    for (int i = 0; i < count; ++i)
        labels.Add(names[i]);
    return labels;
}

TEST(CategoryGrouping, ReadsAndBuildsTheRegroupingText)
{
    struct Case
    {
        int categories;
        const char* text;
        const char* built;
    };
    const Case cases[] = {
        // Ranges are written member by member, the categories no part names follow alone.
        {6, "Jeunes=1=2;Vieux=3-5", "Jeunes=1=2;Vieux=3=4=5;6"},
        // Single items hide the others and keep their order.
        {4, "3;1", "3;1"},
        {4, " 3 ; 1 ", "3;1"},
        // Nothing moved: no text.
        {4, "", ""},
        {4, "1;2;3;4", ""},
        {5, "(1-5)", "(1-5)"},
        // Hidden categories are written only when no category is shown alone.
        {5, "(2);(4-5)", "1;3"},
        {5, "A=1=3;(2);(4-5)", "A=1=3;(2);(4-5)"},
        {3, "A=1=3;(2)", "A=1=3;(2)"},
        {3, "A=1=3", "A=1=3;2"},
        // A label in quotes, a label unknown, a range clamped to the categories.
        {6, "A=\"60 et plus\"=\"Inconnu\";(3-9)", "A=6;1;2"},
        {3, "(2)", "1;3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const CategoryGrouping grouping(GroupingLabels(c.categories), c.text);
        EXPECT_EQ(Text(grouping.BuildText()), c.built);
    }
}

TEST(CategoryGrouping, ShowsTheGroupsOfTheText)
{
    const CategoryGrouping grouping(GroupingLabels(6), "Jeunes=1=2;Vieux=3-5");
    ASSERT_EQ(grouping.GetGroupCount(), 3);
    EXPECT_EQ(Text(grouping.GetGroupName(1)), "Jeunes");
    EXPECT_EQ(Text(grouping.GetGroupName(2)), "Vieux");
    EXPECT_EQ(Text(grouping.GetGroupingText(0)), "Jeunes");
    EXPECT_EQ(Text(grouping.GetGroupingText(4)), "Vieux");
    EXPECT_EQ(Text(grouping.GetGroupingText(5)), "") << "category 6 stays alone";
    EXPECT_FALSE(grouping.IsGrouped(5));

    const CategoryGrouping hidden(GroupingLabels(4), "3;1");
    EXPECT_EQ(Text(hidden.GetGroupingText(1)), "(ne pas afficher)");
    EXPECT_EQ(hidden.GetGroup(2), 1);
    EXPECT_EQ(hidden.GetGroup(0), 2);
}

TEST(CategoryGrouping, ActionsOnSelectedCategories)
{
    CategoryGrouping grouping(GroupingLabels(5), "");
    grouping.Hide({0, 1, 2, 3, 4});
    EXPECT_EQ(Text(grouping.BuildText()), "(1-5)");
    EXPECT_EQ(grouping.GetGroupCount(), 0) << "unused groups go";

    grouping.SetApart({0, 1, 2, 3, 4});
    EXPECT_EQ(Text(grouping.BuildText()), "");

    // An empty name groups under "Groupe", made first.
    grouping.GroupUnder({1, 3}, "");
    EXPECT_EQ(Text(grouping.GetGroupName(1)), "Groupe");
    EXPECT_EQ(Text(grouping.BuildText()), "Groupe=2=4;1;3;5");
    // The same name again joins the group.
    grouping.GroupUnder({4}, "Groupe");
    EXPECT_EQ(Text(grouping.BuildText()), "Groupe=2=4=5;1;3");
    // Setting one apart puts it last.
    grouping.SetApart({1});
    EXPECT_EQ(Text(grouping.BuildText()), "Groupe=4=5;1;3;2");
    // A category alone is left as it is.
    grouping.SetApart({0});
    EXPECT_EQ(Text(grouping.BuildText()), "Groupe=4=5;1;3;2");
    // Hidden categories follow only when no single number was written.
    grouping.GroupUnder({0, 1, 2}, "Autres");
    grouping.Hide({3, 4});
    EXPECT_EQ(Text(grouping.BuildText()), "Autres=1=2=3;(4-5)");
}

TEST(CategoryGrouping, MovesAndSortsTheGroups)
{
    CategoryGrouping grouping(Strings(), "");
    Strings labels;
    for (const char* label : {"étudiant", "Cadre", "employé", "Artisan"})
        labels.AddString(Literal(label));
    grouping = CategoryGrouping(labels, "");
    grouping.SwapGroups(1, 2);
    EXPECT_EQ(Text(grouping.GetGroupName(1)), "Cadre");
    EXPECT_EQ(grouping.GetGroup(0), 2);
    EXPECT_EQ(Text(grouping.BuildText()), "2;1;3;4");
    grouping.SortGroups();
    EXPECT_EQ(Text(grouping.GetGroupName(1)), "Artisan");
    EXPECT_EQ(Text(grouping.GetGroupName(2)), "Cadre");
    EXPECT_EQ(Text(grouping.GetGroupName(3)), Text(Literal("employé")));
    EXPECT_EQ(Text(grouping.GetGroupName(4)), Text(Literal("étudiant"))) << "accents and case ignored";
    EXPECT_EQ(Text(grouping.BuildText()), "4;2;3;1");
    grouping.SortGroups();
    EXPECT_EQ(Text(grouping.GetGroupName(1)), Text(Literal("étudiant"))) << "sorted already: decreasing";
    EXPECT_EQ(Text(grouping.BuildText()), "1;3;2;4");
}

} // namespace
