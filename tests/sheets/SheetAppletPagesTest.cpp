/*
 * Checks the three texts that carry a form's pages to the applet: the collection file, the HTML
 * applet form or view, and the list of views of several sheets. Each test adds marked objects to
 * the fixture's form, calls one writer and takes the text apart again, as lines before the
 * pictures or as param tags after the script escapes are removed. Page and observation numbers
 * passed in count from zero, while the names in the output count from one. The last test also
 * follows the drawing mode, which must be on for the applet form's pictures and off again
 * afterwards.
 */
#include "tests/sheets/FormPageTestSupport.h"

#include "sheets/writers/AppletFormRequest.h"
#include "sheets/writers/AppletPages.h"

using namespace formpagetest;

namespace
{
class SheetAppletPagesTest : public FormPageTest
{
protected:
    void SetUp() override
    {
        FormPageTest::SetUp();
        form->imageFormat = 4; // PNG: the same bytes on every run
    }
    // With both arguments left empty the file is written without its mail lines.
    std::string Collection(const std::string& mail = "", const std::string& server = "")
    {
        return Text(form->WriteCollectionParameters("ID7", String(mail.c_str()), String(server.c_str())));
    }
    // The "[Params]" lines, each without its CR LF.
    static std::vector<std::string> ParamLines(const std::string& file)
    {
        std::vector<std::string> lines;
        const std::size_t end = file.find("[Images]\r\n");
        std::size_t start = 0;
        while (start < end)
        {
            const std::size_t stop = file.find("\r\n", start);
            lines.push_back(file.substr(start, stop - start));
            start = stop + 2;
        }
        return lines;
    }
    static bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
    static std::string Param(const std::string& html, const std::string& name)
    {
        // The closing quote is part of the anchor, so asking for "page" does not find "page1".
        return AttributeAfter(html, "<param name=\"" + name + "\"", "value");
    }
    // The page with its script literals read back.
    static std::string Unscript(const std::string& page)
    {
        // A backslash is dropped and the character after it is kept, so an escaped quote becomes a
        // plain one. A backslash at the very end has nothing to escape and stays.
        std::string out;
        for (std::size_t i = 0; i < page.size(); ++i)
            out += page[i] == '\\' && i + 1 < page.size() ? page[++i] : page[i];
        return out;
    }
    // Asks for the first observation. The page is an index from zero, and -1 stands for the whole
    // form.
    std::string AppletForm(int page)
    {
        AppletFormRequest request;
        request.page = page;
        request.observation = 0;
        request.action = "/talvek.hyp?x=1";
        request.sendText = "Envoyer";
        request.pages = "1,2,3";
        Strings files;
        return Unscript(Text(form->WriteAppletForm(request, files)));
    }
};
} // namespace

TEST_F(SheetAppletPagesTest, ColoursAreWrittenBlueFirstInTheFileAndRedFirstAsParameter)
{
    struct Case
    {
        int colour;
        const char* file;
        const char* param;
    };
    // The file holds the colour number as plain hexadecimal and the parameter has its three bytes
    // reversed: 0x123456 becomes 123456 and 563412. White reads the same both ways, so the other
    // two cases are the ones that show the order.
    const Case cases[] = {{0xFFFFFF, "FFFFFF", "FFFFFF"}, {0x0000FF, "0000FF", "FF0000"}, {0x123456, "123456", "563412"}};
    MarkedPages(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colour);
        form->backgroundMode = 1;
        form->backgroundColour = c.colour;
        EXPECT_EQ(ParamLines(Collection())[2], std::string("bkcolor=") + c.file);
        String out;
        BufferOutputStream buffer(out);
        HTMLOutputStream html(buffer);
        form->WriteAppletTag(html, String(), false, false);
        EXPECT_EQ(Param(Text(out), "bkcolor"), c.param);
    }
    // The colour is still 0x123456 from the last case, so white here proves that mode 0 ignores
    // it.
    form->backgroundMode = 0;
    EXPECT_EQ(ParamLines(Collection())[2], "bkcolor=FFFFFF");
}

TEST_F(SheetAppletPagesTest, AScreenFormOfOnePageWithoutMail)
{
    MarkedPages(1);
    AddInput(0, 100, {sexe, age}, "bloc");
    form->toolbar = 2;
    form->progress = 0;
    // Written with the opposite sense: forbidding the way back gives "previous=0".
    form->noGoingBack = true;
    const std::string file = Collection();
    const std::vector<std::string> lines = ParamLines(file);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    // The message is split after the accented byte because a hexadecimal escape would also swallow
    // the letter e that follows. The text is compared in a one-byte encoding, where that letter is
    // a single byte.
    EXPECT_EQ(head, (std::vector<std::string>{"", "[Params]", "bkcolor=FFFFFF", "toolbar=2", "progress=0", "previous=0",
                                              "id=ID7", "variables=sexe;age;loisirs",
                                              "msg1=Les r\xe9ponses sont enregistr\xe9" "es dans le fichier \"%s\"."}));
    EXPECT_FALSE(HasLineStarting(lines, "mailto="));
    EXPECT_FALSE(HasLineStarting(lines, "msg3="));
    EXPECT_TRUE(HasLineStarting(lines, "btn1=Annuler"));
    EXPECT_TRUE(HasLineStarting(lines, "btn2=Envoyer"));
    EXPECT_TRUE(HasLineStarting(lines, "err9=Le caract\xe8re '|' est ill\xe9gal."));
    EXPECT_TRUE(HasLineStarting(lines, "err11="));
    EXPECT_TRUE(HasLineStarting(lines, "page1=image.png")) << file.substr(0, 800);
    // The question lines follow the number of questions, with the routing flag and the page's content origin.
    const platform::Rect content = form->GetContentRect(0);
    // The count covers the three questions of the survey, though the input shows two. One input
    // object gives one line, q1, directly after the count.
    const auto nvars = std::find(lines.begin(), lines.end(), "nvars=3");
    ASSERT_NE(nvars, lines.end());
    EXPECT_EQ(*(nvars + 1), "q1=bloc 1 0 " + std::to_string(content.left) + "," + std::to_string(content.top));
}

TEST_F(SheetAppletPagesTest, MailLinesNeedBothTheAddressAndTheServer)
{
    MarkedPages(1);
    // An address without a server counts as no mail at all: both mail lines and messages 3 to 6
    // stay out together.
    const std::vector<std::string> addressOnly = ParamLines(Collection("a@b.fr", ""));
    EXPECT_FALSE(HasLineStarting(addressOnly, "mailto="));
    for (const char* key : {"msg3=", "msg4=", "msg5=", "msg6="})
        EXPECT_FALSE(HasLineStarting(addressOnly, key)) << key;
    const std::vector<std::string> both = ParamLines(Collection("a@b.fr", "smtp.b.fr"));
    EXPECT_TRUE(HasLineStarting(both, "mailto=a@b.fr"));
    EXPECT_TRUE(HasLineStarting(both, "mailserver=smtp.b.fr"));
    for (const char* key : {"msg3=", "msg4=", "msg5=", "msg6="})
        EXPECT_TRUE(HasLineStarting(both, key)) << key;
}

TEST_F(SheetAppletPagesTest, ASheetThatIsNotAFormHasOnlyTheFinishButton)
{
    // The survey is still attached, so the missing question lines below come from the sheet's kind
    // alone.
    form->kind = 0;
    MarkedPages(2);
    const std::vector<std::string> lines = ParamLines(Collection());
    // Counting the prefix shows that no second button was written under any number.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("btn", 0) == 0; }), 1);
    EXPECT_TRUE(HasLineStarting(lines, "btn1=Terminer"));
    EXPECT_FALSE(HasLineStarting(lines, "id="));
    EXPECT_FALSE(HasLineStarting(lines, "variables="));
    EXPECT_FALSE(HasLineStarting(lines, "nvars="));
    // With two pages the pictures are numbered from one; a single page is called image.png without
    // a number.
    EXPECT_TRUE(HasLineStarting(lines, "page1=image1.png"));
    EXPECT_TRUE(HasLineStarting(lines, "page2=image2.png"));
}

TEST_F(SheetAppletPagesTest, ThePicturesCarryTheirExactBytes)
{
    MarkedPages(2);
    const std::string file = Collection();
    std::size_t at = file.find("[Images]\r\n");
    ASSERT_NE(at, std::string::npos);
    // Steps over the heading, eight characters plus CR LF. After it come, for each picture, a name
    // line, a line with the size in decimal and then exactly that many bytes.
    at += 10;
    for (const std::string name : {"image1.png", "image2.png"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(file.compare(at, name.size() + 2, name + "\r\n"), 0);
        at += name.size() + 2;
        const std::size_t sizeEnd = file.find("\r\n", at);
        const std::size_t size = std::stoul(file.substr(at, sizeEnd - at));
        at = sizeEnd + 2;
        // Makes sure that the first twelve and the last eight bytes read below lie inside this
        // picture.
        ASSERT_GT(size, 16u);
        ASSERT_LE(at + size, file.size());
        // A PNG signature and its header's length: zero bytes come out as they are.
        EXPECT_EQ(file.substr(at, 12), std::string("\x89PNG\r\n\x1a\n\0\0\0\r", 12));
        // A PNG ends with the chunk type IEND and a checksum of four bytes, so the type starts
        // eight bytes before the end.
        EXPECT_EQ(file.substr(at + size - 8, 4), "IEND");
        // No separator follows the bytes, so the next name starts right here. After the last
        // picture the position must equal the file's size, which rules out trailing data.
        at += size;
    }
    EXPECT_EQ(at, file.size());
}

TEST_F(SheetAppletPagesTest, MaskObjectsAreWrittenOncePerPageAndPutBack)
{
    MarkedPages(2);
    FormPageObject* print = AddMarked(KindTextBox, {20, 100, 120, 130}, "print");
    print->action = ActionFinish;
    FormPageObject* banner = AddMarked(KindShape, {10, 10, 60, 30}, "banner", true);
    banner->action = ActionFinish;
    // Any change made by the layout has to happen before the rectangle is noted, or the comparison
    // below would blame the writer for it.
    form->Recalculate(false);
    const platform::Rect before = banner->rect;
    const std::vector<std::string> lines = ParamLines(Collection());
    // Each link is cut behind its first semicolon, which leaves its number and its page. Page 1
    // has two links, from the ordinary object and the mask object, and page 2 has the mask
    // object's alone.
    std::vector<std::string> links;
    for (const std::string& line : lines)
        if (line.rfind("link", 0) == 0)
            links.push_back(line.substr(0, line.find(';', line.find('=')) + 1));
    EXPECT_EQ(links, (std::vector<std::string>{"link1=1;", "link2=1;", "link3=2;"}));
    // Although the mask object was written for both pages, it must be back on page 0 at its old
    // place, so that writing leaves the sheet unchanged.
    EXPECT_EQ(banner->rect, before);
    EXPECT_EQ(banner->pageIndex, 0);
}

TEST_F(SheetAppletPagesTest, TheAppletFormOfOnePage)
{
    MarkedPages();
    AddInput(1, 100, {sexe}, "sexe");
    AddInput(2, 100, {age}, "age");
    const std::string html = AppletForm(1);
    // Only the requested page gets a picture. The others keep their parameter with a dot as value,
    // so the numbering stays complete.
    EXPECT_EQ(Param(html, "page1"), ".");
    EXPECT_EQ(Param(html, "page3"), ".");
    EXPECT_EQ(Param(html, "page2").substr(0, 1), "_");
    EXPECT_NE(Param(html, "page2").find(".png"), std::string::npos);
    EXPECT_EQ(Param(html, "msg5"), "Traitement en cours...");
    // The request said page index 1, and the applet is told page 2.
    EXPECT_EQ(Param(html, "page"), "2");
    EXPECT_EQ(Param(html, "pages"), "1,2,3");
    EXPECT_EQ(Param(html, "script"), "/talvek.hyp?x=1");
    EXPECT_EQ(Param(html, "btn1"), "Envoyer");
    EXPECT_EQ(Param(html, "nvars"), "3");
    // Every answer of the observation, and the questions of the page only, without routing.
    EXPECT_EQ(Param(html, "v2"), "40");
    EXPECT_EQ(Param(html, "v3"), "1;3");
    // Observation 0, page index 1, routing 0. The comparison stops after 11 characters, just
    // before the position, which depends on the layout.
    EXPECT_EQ(Param(html, "q1").substr(0, 11), "sexe 0 1 0 ");
    EXPECT_EQ(Count(html, "name=\"q"), 1) << html;
    EXPECT_NE(html.find("WriteAppletTag('"), std::string::npos);
    EXPECT_EQ(Count(html, "/print.js"), 0);

    // Without a single page there is no current page and no waiting message. Both input objects
    // are listed, and the routing flag turns to 1.
    const std::string all = AppletForm(-1);
    EXPECT_EQ(Count(all, "name=\"msg5"), 0);
    EXPECT_EQ(Count(all, "name=\"page\""), 0);
    EXPECT_EQ(Count(all, "name=\"q"), 2);
    EXPECT_EQ(Param(all, "q1").substr(0, 11), "sexe 0 1 1 ");
}

TEST_F(SheetAppletPagesTest, AFormWithoutInputObjectsGivesTheView)
{
    MarkedPages(2);
    const std::string html = AppletForm(0);
    EXPECT_NE(html.find("/print.js"), std::string::npos);
    EXPECT_EQ(Count(html, "name=\"script"), 0);
    EXPECT_EQ(Param(html, "btn1"), "Imprimer");
    EXPECT_EQ(Param(html, "msg3"), "Chargement en cours...");
    // Page 0 was requested, yet both pages carry a picture: the view is written for the whole
    // sheet.
    EXPECT_NE(Param(html, "page1"), ".");
    EXPECT_NE(Param(html, "page2"), ".");
    EXPECT_EQ(html.rfind("<table width=\"100%\" height=\"100%\"", 0), 0u) << html.substr(0, 200);
    const std::string end = "</script>\r\n</td>\r\n</tr>\r\n</table>\r\n";
    ASSERT_GE(html.size(), end.size());
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
}

TEST_F(SheetAppletPagesTest, TheAppletTagAndTheListOfViews)
{
    MarkedPages(1);
    form->toolbar = 2;
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    form->WriteAppletTag(html, "cadre", true, false);
    const std::string tag = Text(out);
    const platform::Rect content = form->GetContentRect(0);
    // The width is that of the content area, and the height is 16 pixels more than the content's.
    EXPECT_EQ(tag.substr(0, tag.find("\r\n")),
              "<applet code=\"TalvekApplet.class\" width=\"" + std::to_string(content.Width()) + "px\" height=\"" +
                  std::to_string(content.Height() + 16) +
                  "px\" archive=\"TalvekApplet.jar\" codebase=\"/\" mayscript>");
    EXPECT_EQ(Param(tag, "target"), "cadre");
    EXPECT_EQ(Param(tag, "toolbar"), "2");
    EXPECT_EQ(Count(tag, "name=\"btn1\""), 0);

    // The second sheet has no objects and still yields one page, so it appears as page2_1: the
    // view's number, then the page's, both from one. Two sheets of one page each make two files.
    Sheet second(&study);
    second.names.AddString("Deux");
    Strings files;
    const std::string views = Unscript(Text(WriteSheetsAppletViews({form.get(), &second}, String(), -1, files)));
    EXPECT_EQ(Param(views, "view2"), "Deux");
    EXPECT_NE(Param(views, "page1_1"), "<missing anchor>");
    EXPECT_NE(Param(views, "page2_1"), "<missing anchor>");
    EXPECT_EQ(files.GetCount(), 2);
    // The prefix goes into the parameter names, as in pager2_1, and the tag is then written
    // directly and not through the script call. The page is therefore searched without removing
    // escapes.
    const std::string prefixed = Text(WriteSheetsAppletViews({form.get(), &second}, "r", -1, files));
    EXPECT_EQ(prefixed.find("WriteAppletTag"), std::string::npos);
    EXPECT_NE(prefixed.find("name=\"pager2_1\""), std::string::npos) << prefixed;
}

TEST_F(SheetAppletPagesTest, OnlyTheAppletFormsPicturesAreDrawnForTheApplet)
{
    MarkedPages();
    FormPageObject* input = AddInput(1, 100, {sexe}, "sexe");
    (void)AppletForm(1);
    // A test over all entries of an empty list succeeds, so it must first be certain that the
    // object was painted.
    ASSERT_FALSE(input->paintedForApplet.empty());
    EXPECT_TRUE(std::all_of(input->paintedForApplet.begin(), input->paintedForApplet.end(), [](bool b) { return b; }));
    // The drawing mode is global to the writers, so it has to be off once the form is written.
    EXPECT_FALSE(IsAppletDrawing());
    // The view and the picture sets show the observation's answers.
    input->paintedForApplet.clear();
    Strings files;
    (void)form->WriteAppletView(String(), 0, files);
    ASSERT_FALSE(input->paintedForApplet.empty());
    EXPECT_TRUE(std::none_of(input->paintedForApplet.begin(), input->paintedForApplet.end(), [](bool b) { return b; }));
}
