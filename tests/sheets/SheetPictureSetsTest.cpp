/*
 * Exports the pages of sheets as pictures, linked web pages and metafiles, then reads back the
 * returned text, the lists and the files on disk. The fixture prepares a form, MarkedPages fills
 * whichever sheet target points at, and an export call writes under services.folder and fills
 * Strings arguments with texts, paths or captions in page order. Names and anchors are built from
 * the stem of the given path, an optional infix and a page number counted from 1, while the page
 * argument counts from 0, with -1 for all pages.
 */
#include "tests/sheets/FormPageTestSupport.h"

#include "core/ServerMode.h"
#include "sheets/writers/SheetListPages.h"
#include "study/document/DocumentDialogs.h"
#include "ui/draw/DC.h"

#include <filesystem>
#include <random>

using namespace formpagetest;

namespace
{
// Records the tips; every other dialog is out of these tests' way.
class TipRecorder : public DocumentDialogs
{
public:
    bool RunNewViewWizard(Study&, Sheet&, const NewViewWizardPages&) override { return false; }
    bool RunNewFormWizard(Study&, Sheet&) override { return false; }
    bool RunComputationWizard(Study&, QuorinBasicVariables&, int&) override { return false; }
    void RunRecordComputation(Study&, QuorinBasicVariables&) override {}
    bool EditProfile(Study&, Profile&) override { return false; }
    bool EditKeyQuestionProfile(Study&, Profile&, const String&) override { return false; }
    // Keeps the keys in call order, duplicates included, so the size of tips is the number of tips
    // shown.
    void ShowTip(const char* key) override { tips.push_back(key); }
    void ShowReports(Study&) override {}
    void ShowDownload(Study&) override {}
    void ShowProfiles(Study&) override {}
    void ShowDatabaseProperties(Study&, int, bool) override {}
    void ShowDatabaseRelations(Study&) override {}
    void ShowReplaceAnswers(Study&) override {}
    void ShowSheets(Study&, bool) override {}
    void ShowSetupProperties(Study&, int) override {}

    std::vector<std::string> tips;
};

// Paints a square of pixels that no picture format can compress.
class NoisyObject : public PageObject
{
public:
    using PageObject::PageObject;
    // Fills 200 x 200 = 40000 rectangles of one pixel with random 24-bit colours, about 120000
    // bytes of raw noise. The size is fixed and does not follow rect, so an object with a smaller
    // rect would paint beyond it.
    void Paint(DC& dc) override
    {
        // A fixed seed gives the same pixels at each run, so the size of the picture file does not
        // vary between runs.
        std::mt19937 random(7);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                dc.FillRectangle({rect.left + x, rect.top + y, rect.left + x + 1, rect.top + y + 1},
                                 static_cast<int>(random() & 0xFFFFFF));
    }
};

class SheetPictureSetsTest : public FormPageTest
{
protected:
    void SetUp() override
    {
        FormPageTest::SetUp();
        // With format 4 the pictures get the extension .png and the PNG signature, which tests
        // below check.
        form->imageFormat = 4;
        form->names.AddString("Rapport");
    }
    // The exporters drop the extension and keep the stem: report.htm leads to anchors such as
    // report1 and to files such as reportx1.htm.
    std::string Target(const std::string& name = "report.htm") const { return (services.folder / name).string(); }
    std::string In(const std::string& name) const { return (services.folder / name).string(); }
};
} // namespace

TEST_F(SheetPictureSetsTest, PicturePagesWithAnchorsAndContents)
{
    MarkedPages();
    Strings texts;
    Strings files;
    const std::string contents =
        Text(form->WritePicturePages(String(Target().c_str()), String(), -1, -1, true, false, texts, files));
    // Number 0 is the anchor of the contents and the pages follow from 1, so the link back to the
    // top in a page text goes to #report0.
    EXPECT_EQ(contents.rfind("<a name=\"report0\">Rapport<ul>\r\n<li><a href=\"#report1\">", 0), 0u) << contents;
    EXPECT_EQ(Count(contents, "<li>"), 3);
    EXPECT_NE(contents.find("<a href=\"#report3\">"), std::string::npos);
    // The closing text is 7 + 6 + 5 = 18 characters long with its line ends. A shorter result
    // would make substr throw, since the subtraction wraps around.
    EXPECT_EQ(contents.substr(contents.size() - 18), "</ul>\r\n</a>\r\n<p>\r\n");
    ASSERT_EQ(texts.GetCount(), 3);
    ASSERT_EQ(files.GetCount(), 3);
    const std::string second = Text(texts.GetAt(1));
    EXPECT_EQ(second.rfind("<a name=\"report2\">\r\n<img src=\"_", 0), 0u) << second;
    EXPECT_NE(second.find("alt=\"page 2\""), std::string::npos) << second;
    EXPECT_NE(second.find("<br/>\r\n<a href=\"#report0\">Haut de page</a>"), std::string::npos) << second;
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    for (const std::string& file : List(files))
        EXPECT_EQ(Bytes(file).substr(1, 3), "PNG") << file;
    EXPECT_FALSE(IsScriptVisibility());
}

TEST_F(SheetPictureSetsTest, WithoutAnchorsTheContentsAreEmptyButThePagesAreWritten)
{
    MarkedPages();
    Strings texts;
    Strings files;
    // Page 1 counts from 0, so one text and one picture come back, for the second of the three
    // pages.
    EXPECT_EQ(Text(form->WritePicturePages(String(Target().c_str()), String(), -1, 1, false, true, texts, files)), "");
    ASSERT_EQ(texts.GetCount(), 1);
    EXPECT_EQ(Text(texts.GetAt(0)).find("<a "), std::string::npos);
    EXPECT_EQ(files.GetCount(), 1);
}

TEST_F(SheetPictureSetsTest, PictureFilesLinkTheirPages)
{
    MarkedPages();
    form->progress = 1;
    Strings texts;
    Strings pageFiles;
    Strings files;
    // The "x" goes between the stem and the page number. The index is returned as text and is not
    // listed in pageFiles, but the pages link back to it as report.htm.
    const std::string index = Text(
        form->WritePictureFiles(String(Target().c_str()), "x", -1, texts, pageFiles, files));
    EXPECT_EQ(index.rfind("Rapport\r\n<ul>\r\n<li><a href=\"reportx1.htm\">Page 1</a>", 0), 0u) << index;
    EXPECT_EQ(List(pageFiles), (std::vector<std::string>{In("reportx1.htm"), In("reportx2.htm"), In("reportx3.htm")}));
    ASSERT_EQ(texts.GetCount(), 3);
    const std::string first = Text(texts.GetAt(0));
    // The literal is cut after each \xe9 because a hex escape takes in all the hex digits that
    // follow: unsplit, the c and the d of the word would be read as part of it. On the first page
    // the label for the previous page has no target and stays plain text.
    EXPECT_EQ(first.rfind("Page pr\xe9" "c\xe9" "dente&nbsp;-&nbsp;1 / 3&nbsp;-&nbsp;<a href=\"reportx2.htm\">Page suivante</a>"
                          "&nbsp;-&nbsp;<a href=\"report.htm\">Haut de page</a><p>\r\n<img src=\"_",
                          0),
              0u)
        << first;
    const std::string last = Text(texts.GetAt(2));
    // The last page is the mirror case, with a link to page 2 and a plain label for the next page.
    // The prefix stops before the first accented letter.
    EXPECT_EQ(last.rfind("<a href=\"reportx2.htm\">Page pr", 0), 0u) << last;
    EXPECT_NE(last.find("3 / 3&nbsp;-&nbsp;Page suivante&nbsp;-&nbsp;<a href=\"report.htm\">Haut de page</a>"),
              std::string::npos)
        << last;
    EXPECT_EQ(files.GetCount(), 3);
}

TEST_F(SheetPictureSetsTest, AOnePageSheetIsLinkedFromTheListByItsFile)
{
    MarkedPages(1);
    Sheet longer(&study);
    longer.names.AddString("Long");
    longer.imageFormat = 4;
    Strings texts;
    Strings pageFiles;
    Strings files;
    // MarkedPages draws on target, so moving the pointer is what gives the second sheet its pages.
    target = &longer;
    MarkedPages(2);
    const std::string list = Text(WriteSheetsPictureFiles({form.get(), &longer}, String(Target().c_str()), String(),
                                                          -1, texts, pageFiles, files));
    // A sheet of one page has its name linked straight to its page file. The sheet of two pages
    // gets a plain name and a nested list.
    EXPECT_NE(list.find("<li><a href=\"report1_1.htm\">Rapport</a>"), std::string::npos) << list;
    EXPECT_NE(list.find("<li>Long\r\n<ul>"), std::string::npos) << list;
    // The sheet number, counted from 1 in list order, comes before the page number: report2_1.htm
    // is page 1 of the second sheet.
    EXPECT_EQ(List(pageFiles),
              (std::vector<std::string>{In("report1_1.htm"), In("report2_1.htm"), In("report2_2.htm")}));
    EXPECT_EQ(texts.GetCount(), 3);
    // The sheet longer is destroyed when the test ends, and target would be left pointing at it.
    target = form.get();
}

TEST_F(SheetPictureSetsTest, AnEmptyPageIsCalledByItsNumber)
{
    MarkedPages(2);
    AddMarked(KindShape, {20, 2 * PageHeight() + 30, 120, 2 * PageHeight() + 80}, "shape");
    // Brings the page count up to date with the lowest object, so that the third page, index 2,
    // exists.
    form->Recalculate(false);
    EXPECT_EQ(Text(form->GetPageTitle(2)), "Page 3");
}

TEST_F(SheetPictureSetsTest, EveryPageOfAScreenFormAsAWebFormFile)
{
    MarkedPages();
    Strings files;
    Strings captions;
    // The .doc extension is replaced, and "2_" comes before the page number in the file names. The
    // captions join the sheet name and the page number without that infix.
    EXPECT_TRUE(form->ExportPagesAsHTML(String(Target("report.doc").c_str()), "2_", "", -1, -1, false, true, false,
                                        files, captions));
    EXPECT_EQ(List(files), (std::vector<std::string>{In("report2_1.htm"), In("report2_2.htm"), In("report2_3.htm")}));
    EXPECT_EQ(List(captions), (std::vector<std::string>{"Rapport | 1", "Rapport | 2", "Rapport | 3"}));
    EXPECT_TRUE(std::filesystem::is_directory(services.folder / "images"));
    for (const std::string& file : List(files))
    {
        SCOPED_TRACE(file);
        const std::string page = Bytes(file);
        EXPECT_EQ(page.rfind("<html>", 0), 0u);
        EXPECT_NE(page.find("<form method=\"post\" name=\"quorin\""), std::string::npos);
        EXPECT_EQ(page.find("commandbar"), std::string::npos);
        EXPECT_EQ(page.find("nextpage.value='"), std::string::npos);
        EXPECT_NE(page.find("</html>"), std::string::npos);
    }
}

TEST_F(SheetPictureSetsTest, APageFileThatCannotBeCreatedIsLeftOut)
{
    form->kind = 0;
    MarkedPages(2);
    Strings files;
    Strings captions;
    // The folder "absent" is not there, so the page file cannot be created. The call then adds
    // nothing to either list, which is why the same lists can serve for the next call.
    const std::string missing = (services.folder / "absent" / "report.doc").string();
    EXPECT_FALSE(form->ExportPagesAsHTML(String(missing.c_str()), "", "", -1, -1, false, true, false, files, captions));
    EXPECT_EQ(files.GetCount(), 0);
    EXPECT_EQ(captions.GetCount(), 0);
    // Page index 1 gives view2.htm: the number is that of the page in the sheet, even when it is
    // the sole page written. "C: " goes before the caption and leaves the file name alone.
    EXPECT_TRUE(form->ExportPagesAsHTML(String(Target("view.doc").c_str()), "", "C: ", -1, 1, false, true, false, files,
                                        captions));
    EXPECT_EQ(List(files), (std::vector<std::string>{In("view2.htm")}));
    EXPECT_EQ(List(captions), (std::vector<std::string>{"C: Rapport | 2"}));
    EXPECT_NE(Bytes(In("view2.htm")).find("[page2]"), std::string::npos);
}

TEST_F(SheetPictureSetsTest, OffLinePicturesGoBesideTheWrittenPages)
{
    const ScopedService<SheetPageServices> withoutServer{nullptr};
    form->kind = 0;
    MarkedPages(1);
    Strings files;
    Strings captions;
    // Images of the cards are written next to the page file.
    AddMarked(KindVariableCard, {20, 200, 120, 260}, "card");
    EXPECT_TRUE(form->ExportPagesAsHTML(String(Target("view.doc").c_str()), "", "", -1, -1, false, true, true, files,
                                        captions));
    const std::string page = Bytes(In("view1.htm"));
    // Cuts out the value of the first src attribute: the text searched for is 5 characters long,
    // so the value starts at at + 5 and ends before the next quote.
    const std::size_t at = page.find("src=\"");
    ASSERT_NE(at, std::string::npos) << page;
    const std::string source = page.substr(at + 5, page.find('"', at + 5) - at - 5);
    // No slash means a bare file name, which a browser looks up in the folder of the page itself.
    EXPECT_EQ(source.find('/'), std::string::npos) << source;
    EXPECT_TRUE(std::filesystem::exists(services.folder / source)) << source;
}

TEST_F(SheetPictureSetsTest, PageImagesNameTheirFormatAndTipWhenLarge)
{
    TipRecorder dialogs;
    ScopedService<DocumentDialogs> dialogsSlot{&dialogs};
    MarkedPages(1);
    const String base = String(In("small").c_str());
    EXPECT_EQ(Text(form->DrawPageImage(base, -1, 0)), In("small.png"));
    EXPECT_TRUE(dialogs.tips.empty());
    auto noisy = std::make_unique<NoisyObject>(target, KindShape);
    // The rectangle is set before the move, since noisy is empty once the sheet owns the object.
    // It measures 200 by 200, the size that Paint fills.
    noisy->rect = {20, 100, 220, 300};
    target->AttachObject(std::move(noisy));
    const std::string large = Text(form->DrawPageImage(String(In("large").c_str()), -1, 0));
    EXPECT_EQ(large, In("large.png"));
    // The limit is 50 x 1024 bytes; this shows that the picture really is large before a tip is
    // expected.
    EXPECT_GT(std::filesystem::file_size(large), 51200u);
    EXPECT_EQ(dialogs.tips, (std::vector<std::string>{"ImageTropGrande"}));
    // In server mode the same large page shows no tip. The mode is set back at once because it is
    // not tied to the fixture and would carry over into later calls.
    SetServerMode(true);
    (void)form->DrawPageImage(String(In("served").c_str()), -1, 0);
    SetServerMode(false);
    EXPECT_EQ(dialogs.tips.size(), 1u);
    // A picture that cannot be written gives no path.
    EXPECT_EQ(Text(form->DrawPageImage(String(In("absent/x").c_str()), -1, 0)), "");
}

TEST_F(SheetPictureSetsTest, MetafileExportsListTheirPages)
{
    form->kind = 0;
    MarkedPages();
    Strings files;
    Strings captions;
    EXPECT_TRUE(form->ExportPagesAsEmf(String(Target("report.doc").c_str()), "", "", -1, -1, files, captions));
    EXPECT_EQ(List(files), (std::vector<std::string>{In("report1.emf"), In("report2.emf"), In("report3.emf")}));
    for (const std::string& file : List(files))
    {
        const std::string bytes = Bytes(file);
        // The signature takes bytes 40 to 43, so 44 bytes is the least that can be compared. The
        // explicit length of 4 below keeps the zero bytes, at which a plain literal would stop.
        ASSERT_GE(bytes.size(), 44u) << file;
        // An EMR_HEADER record and the " EMF" signature at offset 40.
        EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\0\0\0", 4)) << file;
        EXPECT_EQ(bytes.substr(40, 4), " EMF") << file;
    }
    // A sheet without objects still counts as one page, so it yields report1_1.emf and the form
    // becomes sheet 2.
    Sheet empty(&study);
    Strings listed;
    Strings listedCaptions;
    EXPECT_TRUE(ExportSheetsPagesAsEmf({&empty, form.get()}, String(Target("report.doc").c_str()), "", "", listed,
                                       listedCaptions));
    EXPECT_EQ(List(listed), (std::vector<std::string>{In("report1_1.emf"), In("report2_1.emf"), In("report2_2.emf"),
                                                      In("report2_3.emf")}));
    EXPECT_FALSE(form->ExportPagesAsEmf(String((services.folder / "absent" / "r.doc").string().c_str()), "", "", -1,
                                        -1, files, captions));
}

TEST_F(SheetPictureSetsTest, TheListsNumberTheirSheets)
{
    MarkedPages(2);
    Sheet view(&study);
    view.names.AddString("Vue");
    target = &view;
    MarkedPages(1);
    target = form.get();
    Strings texts;
    Strings files;
    const std::string contents = Text(WriteSheetsPicturePages({&view, form.get()}, String(Target().c_str()), String(),
                                                              -1, -1, true, false, texts, files));
    // The anchor of a sheet is its number followed by _0. The single page of view is linked
    // directly as #report1_1, whereas the form, with two pages, gets a nested list.
    EXPECT_EQ(contents.rfind("<ul>\r\n<li><a name=\"report1_0\"><a href=\"#report1_1\">Vue</a>", 0), 0u) << contents;
    EXPECT_NE(contents.find("<li><a name=\"report2_0\">Rapport\r\n<ul>"), std::string::npos) << contents;
    EXPECT_EQ(texts.GetCount(), 3);
    EXPECT_EQ(files.GetCount(), 3);

    Strings written;
    Strings captions;
    EXPECT_TRUE(ExportSheetsPagesAsHTML({&view, form.get()}, String(Target("report.doc").c_str()), String(), "",
                                        false, true, false, written, captions));
    // The sheet view was filled last but is listed first, so it is sheet 1 in the file names.
    EXPECT_EQ(List(written),
              (std::vector<std::string>{In("report1_1.htm"), In("report2_1.htm"), In("report2_2.htm")}));
    EXPECT_EQ(List(captions), (std::vector<std::string>{"Vue | 1", "Rapport | 1", "Rapport | 2"}));
}
