/*
 * Checks the sheet list that a study receives from the installed parts factory: its lookups, the
 * numbering of views and forms, and the spreading of modified flags. Sheets go in through the
 * fixture's AddSheet, while most checks go through the study's own sheets member, so they exercise
 * the interface the rest of the program sees.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "sheets/SheetList.h"

#include "objects/media/Media.h"
#include "objects/results/formats/TableCellFormats.h"
#include "study/Study.h"

using namespace sheettest;

// A study made while the sheets' parts factory is installed.
class SheetListTest : public SheetTest
{
protected:
    // Kind and names are set before the list takes the sheet over; the returned pointer is
    // borrowed from the list.
    Sheet* AddSheet(const char* name, int kind)
    {
        auto made = std::make_unique<Sheet>(&study);
        made->kind = kind;
        SetLanguageText(made->names, Literal(name));
        return List().Add(std::move(made));
    }
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }

    // Declaration order matters here. The service holds the address of parts, and the study must
    // be constructed after both to get its parts from this factory; destruction runs the other way
    // round.
    SheetPartsFactory parts;
    ScopedService<StudyPartsFactory> partsService{&parts};
    Study study;
};

// The dynamic casts confirm the concrete types, including the one that List() assumes with its
// unchecked static_cast.
TEST_F(SheetListTest, TheStudyGetsItsSheetsMediasAndCellFormats)
{
    ASSERT_NE(study.sheets, nullptr);
    EXPECT_NE(dynamic_cast<SheetList*>(study.sheets.get()), nullptr);
    EXPECT_NE(dynamic_cast<Medias*>(study.medias.get()), nullptr);
    EXPECT_NE(dynamic_cast<TableCellFormats*>(study.cellFormats.get()), nullptr);
    EXPECT_EQ(study.sheets->GetCount(), 0);
}

TEST_F(SheetListTest, LookupsNamesAndForms)
{
    Sheet* page = AddSheet("Résultats", 0);
    Sheet* form = AddSheet("Questionnaire", 5);
    Sheet* graph = AddSheet("Graphe", 2);
    EXPECT_EQ(study.sheets->GetCount(), 3);
    EXPECT_EQ(study.sheets->GetAt(1), form);
    // An index past the end gives null, not an error.
    EXPECT_EQ(study.sheets->GetAt(3), nullptr);
    EXPECT_EQ(study.sheets->FindByName(Literal("RESULTATS")), page);
    EXPECT_EQ(study.sheets->FindByName("absent"), nullptr);
    EXPECT_TRUE(study.sheets->Contains(graph));
    // The base fixture's sheet was never added to this list.
    EXPECT_FALSE(study.sheets->Contains(&sheet));
    EXPECT_EQ(Text(study.sheets->GetName(form)), "Questionnaire");
    EXPECT_TRUE(study.sheets->IsForm(form));
    EXPECT_FALSE(study.sheets->IsForm(page));
    // Among the sheets of kinds 0 to 3 only.
    EXPECT_EQ(page->FindViewPosition("graphe"), 1);
    EXPECT_EQ(page->FindViewPosition("Questionnaire"), -1);
    // Views and forms are numbered apart, as the queries name them.
    Sheet* second = AddSheet("Saisie", 4);
    // Kinds 0 and 2 count as views and kinds 5 and 4 as forms, so each series starts again at 0 in
    // list order.
    EXPECT_EQ(page->GetSheetNumber(), 0);
    EXPECT_EQ(graph->GetSheetNumber(), 1);
    EXPECT_EQ(form->GetSheetNumber(), 0);
    EXPECT_EQ(second->GetSheetNumber(), 1);
    EXPECT_EQ(sheet.GetSheetNumber(), -1) << "a sheet of no study";
}

TEST_F(SheetListTest, ModifiedFlagsAndInvalidation)
{
    Sheet* first = AddSheet("Un", 0);
    Sheet* second = AddSheet("Deux", 1);
    study.SetModified(true, first);
    EXPECT_TRUE(first->modified);
    EXPECT_FALSE(second->modified);
    second->modified = true;
    // A null sheet stands for all of them when the flag is cleared.
    study.SetModified(false, nullptr);
    EXPECT_FALSE(first->modified);
    EXPECT_FALSE(second->modified);

    // Add puts its objects on the sheet that target points to.
    target = first;
    PageObject* card = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* text = Add(KindTextBox, {0, 0, 10, 10});
    PageObject* external = Add(KindExternal, {0, 0, 10, 10});
    // Attaching can itself mark an object modified, so the flags are cleared to see the effect of
    // Invalidate alone.
    card->modified = text->modified = external->modified = false;
    // With true, only objects that depend on the samples are marked, which spares the text box;
    // with false it is marked too.
    study.sheets->Invalidate(true);
    EXPECT_TRUE(card->modified);
    EXPECT_TRUE(external->modified) << "an external object follows the samples too";
    EXPECT_FALSE(text->modified);
    study.sheets->Invalidate(false);
    EXPECT_TRUE(text->modified);
    EXPECT_NE(card->study, nullptr); // the sheet hands its study to its objects
}
