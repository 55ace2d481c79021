/*
 * Checks how the pages of sheets are written out as numbered text, picture and HTML files, at
 * three levels: one sheet, a list of sheets, and the study's export request. Each export fills two
 * lists, file names and captions, and returns or leaves them for the caller to read. The tests
 * compare the names and look into the files themselves. The page titles, taken from a page's own
 * objects, are checked too.
 */
#include "tests/sheets/PageWriterTestSupport.h"

#include "core/que/QuestionnaireRecords.h"
#include "objects/drawn/Title.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include "sheets/SheetList.h"
#include "study/exports/SheetExportRequest.h"

#include <cstring>
#include <fstream>
#include <iterator>

using namespace pagetest;

namespace
{
class SheetExportsTest : public PageWriterTest
{
protected:
    // The .doc ending is there to be replaced: the exports keep the folder and the base name, then
    // add the number and their own extension, as in report1.png.
    std::string Target() const { return (services.folder / "report.doc").string(); }
    std::string In(const std::string& name) const { return (services.folder / name).string(); }
    // Read in binary mode so that the bytes arrive exactly as written. A file that can't be opened
    // gives an empty string.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> List(const Strings& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(Text(list.GetAt(i)));
        return out;
    }
};
} // namespace

TEST_F(SheetExportsTest, EveryPageGetsItsNumberedPictureAndCaption)
{
    sheet.names.AddString("Rapport");
    ThreePages();
    Strings files;
    Strings captions;
    // The last number chooses the page, and -1 takes them all. File numbers and captions count
    // from 1.
    EXPECT_TRUE(sheet.ExportPagesAsPng(String(Target().c_str()), "", "", -1, -1, files, captions));
    EXPECT_EQ(List(files), (std::vector<std::string>{In("report1.png"), In("report2.png"), In("report3.png")}));
    const std::string name = Text(sheet.GetName());
    EXPECT_EQ(List(captions), (std::vector<std::string>{name + " | 1", name + " | 2", name + " | 3"}));
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the three
    // characters from index 1.
    for (const std::string& file : List(files))
        EXPECT_EQ(Bytes(file).substr(1, 3), "PNG") << file;

    Strings one;
    Strings oneCaption;
    // Page 1 counts from 0, so this is the second page. Its file keeps the number 2 instead of
    // starting again at 1.
    EXPECT_TRUE(sheet.ExportPagesAsPng(String(Target().c_str()), "", "", -1, 1, one, oneCaption));
    EXPECT_EQ(List(one), (std::vector<std::string>{In("report2.png")}));
}

TEST_F(SheetExportsTest, TheListOperationNumbersTheSheets)
{
    ThreePages();
    Sheet first(nullptr);
    Strings files;
    Strings captions;
    // Names carry the sheet's number, then the page's, both from 1. The first sheet has nothing on
    // it and still gives one page, so 1 + 3 files come out.
    EXPECT_TRUE(ExportSheetsPagesAsText({&first, &sheet}, String(Target().c_str()), "", "", files, captions));
    EXPECT_EQ(List(files), (std::vector<std::string>{In("report1_1.txt"), In("report2_1.txt"), In("report2_2.txt"),
                                                     In("report2_3.txt")}));
    EXPECT_EQ(captions.GetCount(), 4);
}

TEST_F(SheetExportsTest, TextFilesStartWithTheByteOrderMark)
{
    HtmlObject* box = AddHtml(KindTextBox, {20, 30, 100, 60}, "box");
    box->text = "<B>Bonjour</B> \xe9t\xe9";
    AddHtml(KindTextBox, {20, PageHeight() + 30, 100, PageHeight() + 60}, "empty");
    Strings files;
    Strings captions;
    EXPECT_TRUE(sheet.ExportPagesAsText(String(Target().c_str()), "", "", -1, -1, files, captions));
    ASSERT_EQ(files.GetCount(), 2);
    // The markup is dropped, and the single byte \xe9 becomes the two UTF-8 bytes C3 A9 behind the
    // byte order mark. The literal is split before Bonjour because B would continue the hex
    // escape.
    EXPECT_EQ(Bytes(Text(files.GetAt(0))), "\xEF\xBB\xBF" "Bonjour \xC3\xA9t\xC3\xA9");
    // A page whose only box is empty still gets its file, holding the mark and nothing else.
    EXPECT_EQ(Bytes(Text(files.GetAt(1))), "\xEF\xBB\xBF");
}

TEST_F(SheetExportsTest, AFileThatCannotBeWrittenIsNotListed)
{
    ThreePages();
    Strings files;
    Strings captions;
    // The folder absent is not created here, so no file can be opened in it. Both exports must
    // then return false and add neither a name nor a caption, which keeps the two lists in step.
    const std::string missing = (services.folder / "absent" / "report.doc").string();
    EXPECT_FALSE(sheet.ExportPagesAsText(String(missing.c_str()), "", "", -1, -1, files, captions));
    EXPECT_FALSE(sheet.ExportPagesAsPng(String(missing.c_str()), "", "", -1, -1, files, captions));
    EXPECT_EQ(files.GetCount(), 0);
    EXPECT_EQ(captions.GetCount(), 0);
}

TEST_F(SheetExportsTest, PageTitles)
{
    HtmlObject* text = AddHtml(KindTextBox, {20, 30, 100, 60}, "t");
    text->text = "Accueil";
    // The title stands at 80 on its page, below the text box at 30, and must still win: a title
    // object goes before text that is higher up.
    HtmlObject* title = AddHtml(KindTitle, {20, PageHeight() + 80, 100, PageHeight() + 100}, "title");
    title->text = "Partie 2";
    AddHtml(KindTextBox, {20, PageHeight() + 30, 100, PageHeight() + 60}, "before")->text = "Texte";
    AddHtml(KindShape, {20, 2 * PageHeight() + 30, 100, 2 * PageHeight() + 60}, "shape");
    sheet.Recalculate(false);
    EXPECT_EQ(Text(sheet.GetPageTitle(0)), "Accueil");
    EXPECT_EQ(Text(sheet.GetPageTitle(1)), "Partie 2");
    // This page holds only a shape, which has no text to offer, so the name falls back to the page
    // number counted from 1.
    EXPECT_EQ(Text(sheet.GetPageTitle(2)), "Page 3");
}

// A title that shows its instruction too is named by its label alone.
TEST_F(SheetExportsTest, APageIsNamedByItsTitlesLabelNotByItsWholeText)
{
    Survey survey;
    auto* question = new Question(&survey);
    question->SetNameText("Sexe");
    question->SetType(TypeClosed);
    survey.InsertQuestion(question, -1);
    titrerec part;
    // The title object below is made with this same number, 12, and shows the label and the
    // instruction of this part.
    part.Id = 12;
    part.Libelle.Set(Literal("Identification"));
    part.Consigne.Set(Literal("Répondez à toutes les questions"));
    part.Premiere = 0;
    survey.GetHeader().parts.push_back(part);
    auto made = std::make_unique<TitleObject>(&sheet, 12, String(), 0);
    TitleObject* title = made.get();
    sheet.AttachObject(std::move(made));
    title->survey = &survey;
    title->rect = {20, 30, 300, 90};
    title->pageIndex = 0;
    title->Recompute();
    title->showLabel = 1;
    title->showInstruction = 1;
    title->BuildChildren();
    // Both labels have to exist here. Without the instruction, the next check would pass even if
    // the page were named by the title's whole text.
    ASSERT_NE(title->GetTitleLabel(), nullptr);
    ASSERT_NE(title->GetInstructionLabel(), nullptr);
    EXPECT_EQ(Text(sheet.GetPageTitle(0)), "Identification");
    title->showLabel = 0;
    // The children are built from the two switches, so they must be built again after a switch
    // changes. With the label gone, the instruction names the page.
    title->BuildChildren();
    EXPECT_EQ(sheet.GetPageTitle(0), Literal("Répondez à toutes les questions"));
}

TEST_F(SheetExportsTest, TheStudysExportsReachTheWriterOfTheirKind)
{
    ThreePages();
    struct Case
    {
        int kind;
        const char* extension; // empty: nothing written
    };
    // Kinds 5, 7 and 1 lead to the text, picture and HTML writers. Kind 9 has no writer, and the
    // lists must stay empty.
    const Case cases[] = {{5, "txt"}, {7, "png"}, {1, "htm"}, {9, ""}};
    SheetList list;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        SheetExportRequest request;
        request.kind = c.kind;
        request.switches[0] = true;
        request.baseFile = String(In("export").c_str());
        request.prefix = "3_";
        request.title = "Observation 3 | ";
        request.observation = 2;
        // Counts from 0, so the second of the three pages is meant and exactly one file may
        // result.
        request.page = 1;
        Strings names;
        Strings values;
        list.WriteExport(sheet, request, names, values);
        if (*c.extension == 0)
        {
            EXPECT_EQ(values.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(values.GetCount(), 1) << "only the page asked for";
        EXPECT_EQ(names.GetCount(), 1);
        const std::string file = Text(values.GetAt(0));
        EXPECT_EQ(file.substr(file.size() - std::strlen(c.extension)), c.extension);
        EXPECT_FALSE(Bytes(file).empty());
    }

    Sheet first(nullptr);
    SheetExportRequest request;
    request.baseFile = String(In("listed").c_str());
    Strings names;
    Strings values;
    // The request's kind is left at its default, which gives text files here. The numbering is
    // that of the direct list export: one page for the empty sheet, three for the other.
    list.WriteListExport({&first, &sheet}, request, names, values);
    EXPECT_EQ(List(values), (std::vector<std::string>{In("listed1_1.txt"), In("listed2_1.txt"), In("listed2_2.txt"),
                                                      In("listed2_3.txt")}));
    EXPECT_EQ(names.GetCount(), 4);
}
