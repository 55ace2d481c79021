/*
 * Checks how a SheetList names, finds and classifies the sheets of a study. The tests fill the
 * list of the fixture's own study through AddSheet, then question the list and compare names or
 * pointers. Kinds are plain numbers: the queries treat 0 to 3 as one category and 4 to 5 as
 * another. The last test also needs the styles from GetSheetStyles, which it empties before and
 * after use.
 */
#include "tests/sheets/SheetFilesTestSupport.h"

#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"
#include "study/Study.h"

using namespace sheetfiles;

namespace
{

class SheetListNamesTest : public SheetFilesTest
{
protected:
    // The list takes ownership at once, and kind, names and folder are filled in afterwards
    // through the returned pointer. That pointer is borrowed: it must not be used once the list
    // has dropped the sheet, as DeleteAll does.
    Sheet* AddSheet(int kind, const char* name, const char* folder = "")
    {
        Sheet* sheet = List().Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        sheet->folder = folder;
        return sheet;
    }
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }

    Study study;
};

} // namespace

TEST_F(SheetListNamesTest, UniqueNamesFollowTheKindCaptionAndNumberedSeries)
{
    struct Case
    {
        // Two names parted by a single '|', which the loop splits with find and substr.
        const char* existing; // names of the other pages
        const char* given;
        const char* expected;
    };
    // An empty name asks for the numbered caption: with two other pages number 3 is expected, and
    // 4 when "Feuille n°3" is taken. A taken name ending in a number counts on, Vue9 to Vue10; one
    // without a number gets 1, and RESULTATS blocks Résultats because case and accents are
    // ignored. Blanks and line ends around a name are trimmed.
    const Case cases[] = {
        {"Vue|Vue2", "", "Feuille n°3"},
        {"Feuille n°3|Vue", "", "Feuille n°4"},
        {"Vue9|Autre", "Vue9", "Vue10"},
        {"RESULTATS|Autre", "Résultats", "Résultats1"},
        {"A|B", "  \tNouvelle\r\n", "Nouvelle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        // The study outlives each turn of the loop, so pages left from the previous case would
        // shift the numbering.
        List().DeleteAll();
        const std::string names = c.existing;
        const std::size_t bar = names.find('|');
        AddSheet(0, names.substr(0, bar).c_str());
        AddSheet(0, names.substr(bar + 1).c_str());
        AddSheet(5, c.expected); // a form of that name does not count
        Sheet* named = AddSheet(0, "");
        List().SetUniqueName(named, Literal(c.given));
        EXPECT_EQ(Text(named->GetNameText()), Text(Literal(c.expected)));
        // The current language's entry and the neutral one.
        EXPECT_EQ(Text(named->names.GetAt(0)), Text(Literal(c.expected)));
        EXPECT_EQ(Text(named->names.GetAt(named->names.GetCount() - 1)), Text(Literal(c.expected)));
    }
}

TEST_F(SheetListNamesTest, StyleNamesGoToTheCurrentLanguageOnly)
{
    Sheet* style = AddSheet(2, "");
    List().SetUniqueStyleName(style, "");
    EXPECT_EQ(Text(style->names.GetAt(0)), Text(Literal("Style n°1")));
    EXPECT_EQ(Text(style->names.GetAt(style->names.GetCount() - 1)), "");
}

TEST_F(SheetListNamesTest, QueriesOverKindsAndCategories)
{
    Sheet* form = AddSheet(5, "Saisie");
    // The search wraps round. A lone form finds itself; later graph skips printed (4) and form (5)
    // and comes back to page.
    EXPECT_EQ(List().NextOfSameCategory(form), form);
    Sheet* page = AddSheet(0, "Vue", "Suivi");
    Sheet* graph = AddSheet(2, "Réseau");
    Sheet* printed = AddSheet(4, "Papier");
    EXPECT_EQ(List().NextOfSameCategory(form), printed);
    EXPECT_EQ(List().NextOfSameCategory(graph), page);
    // Positions count matching kinds only: page is 0 and graph 1, although the form stands first
    // in the list.
    EXPECT_EQ(List().IndexOfType(0, 3, graph), 1);
    EXPECT_EQ(List().IndexOfType(4, 5, graph), -1);
    EXPECT_EQ(List().CountOfType(4, 5), 2);
    EXPECT_EQ(List().GetOfType(4, 5, 1), printed);
    EXPECT_EQ(List().GetOfType(4, 5, 2), nullptr);
    EXPECT_EQ(List().FindByCaption(2, Literal("RESEAU")), graph);
    // No sheet is called "x", yet the form is found: with 3 as first argument the caption does not
    // decide.
    EXPECT_EQ(List().FindByCaption(3, "x"), form);
    EXPECT_EQ(List().FindById(-1, graph->identifier), graph);
    EXPECT_EQ(List().FindById(3, graph->identifier), nullptr);
    EXPECT_EQ(List().FindByIdInRange(0, 3, page->identifier), page);
    EXPECT_EQ(List().FindShown(false, false), page);
    EXPECT_FALSE(List().AnyFromOnlineForms());
    printed->fromOnlineForms = true;
    EXPECT_TRUE(List().AnyFromOnlineForms());
    // The list keeps a plain pointer to its active form, so removing that sheet has to clear it.
    List().activeForm = printed;
    List().RemoveSheet(printed);
    EXPECT_EQ(List().activeForm, nullptr);
    EXPECT_EQ(List().GetCount(), 3);
}

// Spellings that differ in case stay separate entries, but sort together. The order within such a
// pair is left open, hence the checks that both differ instead of fixed positions. The empty
// folder and the folder of the kind 0 sheet are left out, which gives five.
TEST_F(SheetListNamesTest, FoldersAreListedOnceAndSortedIgnoringCase)
{
    for (const char* folder : {"suivi", "Annexes", "Suivi", "", "annexes", "Suivi", "Bilan"})
        AddSheet(1, "T", folder);
    AddSheet(0, "Autre", "Zéro");
    const Strings folders = List().GetFolders(1);
    std::vector<std::string> listed;
    for (int i = 0; i < folders.GetCount(); ++i)
        listed.push_back(Text(folders.GetAt(i)));
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[2], "Bilan");
    EXPECT_EQ(Text(String(listed[0].c_str()).ToLowerNoAccents()), "annexes");
    EXPECT_EQ(Text(String(listed[1].c_str()).ToLowerNoAccents()), "annexes");
    EXPECT_NE(listed[0], listed[1]);
    EXPECT_NE(listed[3], listed[4]);
    EXPECT_EQ(Text(String(listed[4].c_str()).ToLowerNoAccents()), "suivi");
}

TEST_F(SheetListNamesTest, AnAppendedSheetTakesItsKindsStyleAndADefaultName)
{
    SheetStyles& styles = GetSheetStyles();
    styles.DeleteAll();
    Sheet* style = styles.Add(std::make_unique<Sheet>(nullptr));
    style->kind = 2;
    styles.SetUniqueName(style, "Style standard");
    style->backgroundColour = 0x00FFFF;
    style->placementColumns = 5;
    AddText(*style, "Bandeau", {0, 0, 80, 20})->mask = 1;
    AddSheet(2, "Graphe n°1");
    // The new sheet copies colour, columns and objects from the style of kind 2, masks included,
    // and remembers the style's name. Its own name still comes from the numbered series. Kind 6
    // yields no sheet.
    Sheet* added = List().AppendSheet(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(List().GetAt(1), added);
    EXPECT_EQ(added->kind, 2);
    EXPECT_EQ(Text(added->GetNameText()), Text(Literal("Graphe n°2")));
    EXPECT_EQ(added->backgroundColour, 0x00FFFF);
    EXPECT_EQ(added->placementColumns, 5);
    EXPECT_EQ(Text(added->styleName), "Style standard");
    ASSERT_EQ(added->GetObjects().size(), 1u);
    EXPECT_EQ(added->GetObjects()[0]->mask, 1);
    EXPECT_EQ(List().AppendSheet(6), nullptr);
    styles.DeleteAll();
}
