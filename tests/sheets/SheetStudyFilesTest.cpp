/*
 * Saves studies, loads them again and compares their sheets and table cell formats, in both the
 * XML and the keyed form. Other tests feed keyed text straight to the sheet list, to check how
 * active sheets are chosen, how unknown sections are passed over and when the wait cursor shows.
 * The rest cover reading sheets back into a live list and duplicating one. Studies own their
 * sheets through the list, so the tests keep plain pointers, valid as long as the study lives.
 */
#include "tests/sheets/SheetFilesTestSupport.h"

#include "core/BusyCursor.h"
#include "core/persist/XMLPropertyReader.h"
#include "objects/results/formats/TableCellFormats.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"

using namespace sheetfiles;

namespace
{

SheetList& ListOf(Study& study)
{
    // The study holds its sheets through a more general type. The cast isn't checked, so it relies
    // on the study having created a SheetList.
    return static_cast<SheetList&>(*study.sheets);
}

// Three records with one closed and one numeric question. The questionnaire and the answers get
// the same file path, so a test needs a folder of its own to stay apart from the others.
std::unique_ptr<DBase> SmallDatabase(const std::string& questionnaire)
{
    auto database = std::make_unique<DBase>(File(questionnaire.c_str()), "test");
    database->SetDatabaseFile(File(questionnaire.c_str()));
    database->SetRecordCount(3);
    studytest::SetCodes(*studytest::AddQuestion(*database, TypeClosed, "Q1", "a;b"), {1, 2, 1});
    studytest::SetNumbers(*studytest::AddQuestion(*database, TypeNumeric, "Age"), {20, 35, 50});
    return database;
}

class SheetStudyFilesTest : public SheetFilesTest
{
protected:
    Sheet* AddSheet(Study& study, int kind, const char* name)
    {
        // The list takes ownership and hands back a plain pointer to the sheet it now holds.
        Sheet* sheet = ListOf(study).Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        return sheet;
    }
};

} // namespace

TEST_F(SheetStudyFilesTest, ASavedStudyLoadsAgainWithItsSheetsInEitherForm)
{
    for (const char* extension : {"hyp", "qvnx"})
    {
        SCOPED_TRACE(extension);
        // The keyed study keeps its questionnaire in a file of its own.
        settings.xml = std::string(extension) == "qvnx";
        const std::string folder = Folder(extension);
        // Declared outside the inner block because the saved study is gone by the time the texts
        // are compared.
        std::string written;
        {
            Study saved;
            saved.path = File((folder + "/etude." + extension).c_str());
            saved.SetDatabase(SmallDatabase(folder + "/etude.que"));
            Sheet* first = AddSheet(saved, 0, "Résultats");
            AddText(*first, "Bonjour", {10, 20, 110, 60});
            Sheet* second = AddSheet(saved, 2, "Graphe des âges");
            ShapeObject* a = AddShape(*second, {0, 0, 40, 40});
            ShapeObject* b = AddShape(*second, {100, 0, 140, 40});
            // The relation is attached after its two shapes, which makes it object 2 of the sheet;
            // the check after loading counts on that order.
            Relate(*second, a, b);
            Sheet* form = AddSheet(saved, 5, "Questionnaire");
            form->linkAction = 4;
            // Neither is the first sheet of the list, so a loader falling back on the first one
            // would be noticed.
            ListOf(saved).activeView = second;
            ListOf(saved).activeForm = form;
            ASSERT_TRUE(saved.Save());
            // The lock is released before a second study opens the same files.
            saved.database->Unlock();
            String all;
            ListOf(saved).WriteAllToString(all);
            written = Text(all);
        }
        Study loaded;
        ASSERT_TRUE(loaded.Load(File((folder + "/etude." + extension).c_str())));
        SheetList& list = ListOf(loaded);
        ASSERT_EQ(list.GetCount(), 3);
        // The expected name goes through the same conversion as the saved one, so the accent
        // compares equal whatever the encoding.
        EXPECT_EQ(Text(list.GetAt(0)->GetNameText()), Text(Literal("Résultats")));
        EXPECT_EQ(list.GetAt(1)->kind, 2);
        EXPECT_EQ(list.GetAt(2)->kind, 5);
        EXPECT_EQ(list.GetAt(2)->linkAction, 4);
        EXPECT_EQ(list.activeView, list.GetAt(1));
        EXPECT_EQ(list.activeForm, list.GetAt(2));
        // The start sheet is the active view, not the first sheet and not the active form.
        EXPECT_EQ(list.GetStartSheet(), list.GetAt(1));
        ASSERT_EQ(list.GetAt(0)->GetObjects().size(), 1u);
        ASSERT_EQ(list.GetAt(1)->GetObjects().size(), 3u);
        const Object* relation = list.GetAt(1)->GetObjects()[2].get();
        // The relation must lead to the shape loaded beside it, so its ends have to be found again
        // after reading.
        EXPECT_EQ(roles.GetRelationEnd(*relation, 1), list.GetAt(1)->GetObjects()[0].get());
        EXPECT_EQ(list.GetAt(0)->GetStudy(), &loaded);
        String again;
        list.WriteAllToString(again);
        // Writing the loaded sheets again and comparing the whole text catches differences in
        // properties that aren't checked one by one.
        EXPECT_EQ(Text(again), written);
        loaded.database->Unlock();
    }
}

TEST_F(SheetStudyFilesTest, TheActiveLineChoosesAViewAndAFormByPosition)
{
    struct Case
    {
        const char* actif;
        int view; // index in the list, -1 none
        int form;
    };
    // Views and forms are counted separately from zero. "1 0" is the second view, at index 1, and
    // the first form, at index 2 after the two views. A position of -1, one past the end as in "2
    // 1", or no line at all leaves none active.
    const Case cases[] = {{"1 0", 1, 2}, {"0 -1", 0, -1}, {"2 1", -1, -1}, {"", -1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.actif);
        Study study;
        std::string text = "Version=5.0.0.99\r\nVues\r\n";
        if (*c.actif)
            text += std::string("\tActif=") + c.actif + "\r\n";
        // The last section has an unknown name; it must be skipped up to its own end, leaving
        // three sheets.
        text += "\tFeuille\r\n\t\tID=V1\r\n\tFin\r\n\tGraphe\r\n\t\tID=V2\r\n\tFin\r\n"
                "\tFormulaireEcran\r\n\t\tID=F1\r\n\tFin\r\n\tInconnu\r\n\t\tID=X\r\n\tFin\r\nFin\r\n";
        const String bytes(text.c_str());
        BufferInputStream input(bytes);
        PropertyInputStream stream(input);
        String version;
        // The version line comes first in the text, and the line after it opens the sheets, so
        // both are consumed before the list reads its contents.
        ASSERT_TRUE(stream.ReadVersion(version));
        (void)stream.NextLine();
        SheetList& list = ListOf(study);
        ASSERT_TRUE(list.ReadProperties(stream));
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.activeView, c.view < 0 ? nullptr : list.GetAt(c.view));
        EXPECT_EQ(list.activeForm, c.form < 0 ? nullptr : list.GetAt(c.form));
    }
}

namespace
{

// Records whether the wait cursor showed while the sheets were read.
class SheetReadingCursor : public BusyCursor
{
public:
    // The depth shows whether calls are balanced, while begun keeps the number of times the cursor
    // was shown; a depth back at zero alone couldn't tell that it was ever used.
    void Begin() override
    {
        ++depth;
        ++begun;
    }
    void End() override { --depth; }
    int depth = 0;
    int begun = 0;
};

} // namespace

TEST_F(SheetStudyFilesTest, TheKeyedSheetsAreReadUnderTheWaitCursor)
{
    SheetReadingCursor cursor;
    // Declared after the cursor, so the service is released before the cursor it points to is
    // destroyed.
    ScopedService<BusyCursor> use(&cursor);
    Study study;
    const String bytes("Version=5.0.0.99\r\nVues\r\n\tFeuille\r\n\t\tID=V1\r\n\tFin\r\nFin\r\n");
    BufferInputStream input(bytes);
    PropertyInputStream stream(input);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    (void)stream.NextLine();
    ASSERT_TRUE(ListOf(study).ReadProperties(stream));
    EXPECT_EQ(ListOf(study).GetCount(), 1);
    // One sheet list means one showing of the cursor, and a depth of zero means that it was put
    // back.
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.depth, 0) << "the cursor goes back once the sheets are read";
}

TEST_F(SheetStudyFilesTest, SheetsBindAgainToANewSurveyInTheSameOrder)
{
    Study study;
    study.SetDatabase(SmallDatabase(Folder("rebind") + "/etude.que"));
    Sheet* page = AddSheet(study, 0, "Un");
    AddText(*page, "Texte", {0, 0, 50, 20});
    Sheet* form = AddSheet(study, 5, "Deux");
    String all;
    ListOf(study).WriteAllToString(all);
    // Changed after the text was written, so reading the text back has to undo it.
    page->folder = "changé";
    ASSERT_TRUE(ListOf(study).FromXMLText(all));
    // The same pointers must still be in place: the sheets are refilled, not replaced, and code
    // holding on to them keeps working.
    EXPECT_EQ(ListOf(study).GetAt(0), page);
    EXPECT_EQ(ListOf(study).GetAt(1), form);
    EXPECT_EQ(Text(page->folder), "");
    // One object and not two, so the old contents are dropped before the text is read.
    EXPECT_EQ(page->GetObjects().size(), 1u);
    EXPECT_EQ(page->GetSurvey(), study.GetSurvey());
}

TEST_F(SheetStudyFilesTest, DuplicateGivesANewIdentifierAndAUniqueName)
{
    Study study;
    Sheet* source = AddSheet(study, 1, "Tableaux");
    AddText(*source, "Total", {0, 0, 50, 20});
    Sheet* copy = ListOf(study).Add(std::make_unique<Sheet>(&study));
    // The copy is already in the list when it is filled. The name asked for is taken by the
    // source, so a 1 is added to it.
    copy->Duplicate(*source, Literal("Tableaux"));
    EXPECT_EQ(copy->kind, 1);
    EXPECT_NE(Text(copy->identifier), Text(source->identifier));
    EXPECT_EQ(Text(copy->GetNameText()), "Tableaux1");
    ASSERT_EQ(copy->GetObjects().size(), 1u);
    ASSERT_FALSE(source->GetObjects().empty());
    // Only the sheet gets a new identifier; its objects keep theirs, so an object id is unique
    // within a sheet but not across the study.
    EXPECT_EQ(Text(copy->GetObjects()[0]->id), Text(source->GetObjects()[0]->id));
}

TEST_F(SheetStudyFilesTest, TheStudysCellFormatsLoadAgainInEitherForm)
{
    for (const char* extension : {"hyp", "qvnx"})
    {
        SCOPED_TRACE(extension);
        settings.xml = std::string(extension) == "qvnx";
        const std::string folder = Folder((std::string("formats-") + extension).c_str());
        {
            Study saved;
            saved.path = File((folder + "/etude." + extension).c_str());
            saved.SetDatabase(SmallDatabase(folder + "/etude.que"));
            AddSheet(saved, 0, "Résultats");
            auto& formats = static_cast<TableCellFormats&>(*saved.cellFormats);
            TableCellFormat first;
            first.variables = "Q1";
            first.condition = "Q1 = 2";
            first.fillColor = 65280;
            first.fontName = "Arial";
            first.fontSize = 9;
            formats.Add(first);
            // This format sets just the text colour, so the load must also bring back the fields
            // left at their defaults.
            TableCellFormat second;
            second.textColor = 255;
            formats.Add(second);
            ASSERT_TRUE(saved.Save());
            saved.database->Unlock();
        }
        Study loaded;
        ASSERT_TRUE(loaded.Load(File((folder + "/etude." + extension).c_str())));
        ASSERT_NE(loaded.cellFormats, nullptr);
        const auto& formats = static_cast<const TableCellFormats&>(*loaded.cellFormats);
        ASSERT_EQ(formats.GetCount(), 2);
        EXPECT_EQ(Text(formats.GetAt(0).variables), "Q1");
        EXPECT_EQ(Text(formats.GetAt(0).condition), "Q1 = 2");
        EXPECT_EQ(formats.GetAt(0).fillColor, 65280);
        // Never set before saving: -1 is the value for no colour, and it must not come back as 0,
        // which would be black.
        EXPECT_EQ(formats.GetAt(0).textColor, -1);
        EXPECT_EQ(Text(formats.GetAt(0).fontName), "Arial");
        EXPECT_EQ(formats.GetAt(0).fontSize, 9);
        EXPECT_EQ(formats.GetAt(1).textColor, 255);
        EXPECT_TRUE(formats.GetAt(1).variables.IsEmpty());
        loaded.database->Unlock();
    }
}
