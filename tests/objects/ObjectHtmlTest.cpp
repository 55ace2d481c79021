/*
 * Checks the HTML, scripts and addresses an object produces for its frame and its action, mostly
 * by comparing whole strings. Placed ties an object to a sheet, a study and a survey, and Written
 * collects what the object writes to an HTML stream. Installing a FakeServer as the PageServer
 * service switches addresses to their on-line form; without it they are written as for a plain
 * page. The last test goes further and paints an object into an image file, which it loads again.
 */
#include "objects/Object.h"

#include "objects/labels/Label.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/draw/Images.h"
#include "html/HTMLOutputStream.h"

#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class FakeServer : public PageServer
{
public:
    bool UsesParentTarget() const override { return parent; }
    String AddConnectionParameters(const String& query, bool viewForm) const override
    {
        // The endings differ so that an expected address shows which value of viewForm the object
        // passed.
        return query + (viewForm ? "&login=v" : "&login=q");
    }
    String ViewAddress(int position) const override { return "query=page&view=" + Variant(position).ToString(); }
    String StudyQueryAddress(const ObjectStudy& study) const override { return study.GetName() + ".hyp?"; }

    bool parent = false;
};

// The streams are chained: html writes to buffer, and buffer into target. The text is copied out
// before they are destroyed, so it must have reached target by the time write returns.
std::string Written(const std::function<void(HTMLOutputStream&)>& write)
{
    String target;
    BufferOutputStream buffer(target);
    HTMLOutputStream html(buffer);
    write(html);
    return target.GetText();
}

// The object points at its sibling members, so a Placed must stay where it was built and not be
// copied.
struct Placed
{
    FakeSheet sheet;
    FakeStudy study;
    Survey survey;
    TestObject object{&sheet, KindShape};

    Placed()
    {
        study.survey = &survey;
        object.study = &study;
        object.survey = &survey;
        // 100 wide and 30 high, the sizes that the expected HTML repeats.
        object.rect = {10, 20, 110, 50};
    }
    std::string Picture(const char* baseQuery = "", int record = -1)
    {
        return Written([&](HTMLOutputStream& html) { object.WritePictureWithAction(html, "p.gif", "shape", baseQuery, record); });
    }
};
} // namespace

TEST(ObjectHtml, FrameClassesAndBorders)
{
    struct Case
    {
        int style;
        int width;
        int colour;
        const char* frameClass;
        const char* css;
    };
    // Colours hold red in the low byte, so 0x0000FF is written as #FF0000. A width of 0 still
    // gives a border of 1px. Style 6, the unknown 9, style 0 and a colour of -1 all give neither
    // class nor border.
    const Case cases[] = {
        {1, 0, 0x0000FF, "", "border: 1px #FF0000 solid"},
        {2, 3, 0x00FF00, "", "border: 3px #00FF00 solid"},
        {3, 1, 0, " class=\"shadow\"", "border: 1px #000000 solid"},
        {4, 2, 0, " class=\"rounded\"", "border: 2px #000000 solid"},
        {5, 1, 0, " class=\"rounded shadow\"", "border: 1px #000000 solid"},
        {6, 1, 0, "", ""},
        {9, 1, 0, "", ""},
        {0, 1, 0, "", ""},
        {1, 1, -1, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        FakeSheet sheet;
        TestObject object(&sheet, KindTextBox);
        object.border.Copy({c.colour, c.style, c.width});
        EXPECT_EQ(object.GetFrameClass(), c.frameClass);
        EXPECT_EQ(object.GetBorderCSS(), c.css);
    }
}

TEST(ObjectHtml, TableAttributesAndScripts)
{
    Placed p;
    // True makes the table fill its container; false gives it the object's own width.
    EXPECT_EQ(p.object.GetHTMLTableAttributes(true), "width=\"100%\" height=\"100%\" cellspacing=\"0\"");
    EXPECT_EQ(p.object.GetHTMLTableAttributes(false), "width=\"100px\"");
    struct Case
    {
        int action;
        const char* param1;
        const char* click;
        const char* next;
    };
    // An action yields a click script or a page script, or neither as with ActionAddress. A page
    // parameter that is not a number comes out as 0, so its text never gets into the script.
    const Case cases[] = {
        {ActionCancel, "", "history.go(-1)", ""},
        {ActionPrint, "", "window.print()", ""},
        {ActionFinish, "", "", "document.quorin.nextpage.value='-2'"},
        {ActionPreviousPage, "", "", "document.quorin.nextpage.value='-1'"},
        {ActionNextPage, "", "", "document.quorin.nextpage.value='0'"},
        {ActionPageNumber, "4", "", "document.quorin.nextpage.value='4'"},
        {ActionPageNumber, "x');alert(1)//", "", "document.quorin.nextpage.value='0'"},
        {ActionAddress, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        // The object is reused, so both fields are set anew in each case.
        p.object.action = c.action;
        p.object.param1 = c.param1;
        EXPECT_EQ(p.object.GetClickScript(), c.click);
        EXPECT_EQ(p.object.GetNextPageScript(), c.next);
    }
}

TEST(ObjectHtml, PicturesByAction)
{
    struct Case
    {
        int action;
        const char* param1;
        const char* param2;
        int sheetKind;
        const char* html;
    };
    // The action decides the wrapping. Printing puts a script on the picture itself, an address
    // wraps it in a link, and finishing on a sheet of kind 5 turns it into an image input that
    // submits the form. In the link, & is escaped as &amp; and "blank" becomes the target _blank.
    const Case cases[] = {
        {ActionPrint, "", "", 0,
         "<img src=\"p.gif\" alt=\"shape\" width=\"100px\" height=\"30px\" border=\"0\" class=\"button_link\" "
         "onClick=\"window.print()\"/>"},
        {ActionNone, "", "", 0, "<img src=\"p.gif\" alt=\"shape\" width=\"100px\" height=\"30px\" border=\"0\"/>"},
        {ActionAddress, "http://x/?a=1&b=2", "blank", 0,
         "<a href=\"http://x/?a=1&amp;b=2\" class=\"button_link\" target=\"_blank\"><img src=\"p.gif\" alt=\"shape\" "
         "width=\"100px\" height=\"30px\" border=\"0\"/></a>\r\n"},
        {ActionFinish, "", "", 5,
         "<input type=\"image\" name=\"\" value=\"\" src=\"p.gif\" width=\"100px\" height=\"30px\" border=\"0\" "
         "onClick=\"document.quorin.nextpage.value='-2';SubmitForm('3y', false)\"/>\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        Placed p;
        p.sheet.kind = c.sheetKind;
        p.object.action = c.action;
        p.object.param1 = c.param1;
        p.object.param2 = c.param2;
        p.object.calculate = "Az";
        EXPECT_EQ(p.Picture(), c.html);
    }
}

// The field's value tries to close the href attribute and add one of its own. It has to arrive
// encoded, inside the address.
TEST(ObjectHtml, FieldValuesCannotLeaveTheAddress)
{
    Placed p;
    // The record must exist before a value can be stored in it.
    p.survey.SetRecordCount(1);
    auto* question = new Question(&p.survey);
    question->SetNameText("Q1");
    question->SetType(TypeText);
    p.survey.InsertQuestion(question, -1);
    question->SetValueText(0, "x\" onmouseover=\"alert(1)", -1);
    p.object.action = ActionAddress;
    // Fields are recognised with plain brackets and with percent-encoded ones, so [Page] is
    // replaced here as well.
    p.object.param1 = "http://x/?v=[Q1]&t=%5BPage%5D";
    const std::string html = p.Picture("", 0);
    // The quote becomes %22, the space + and the equals sign %3D. The & of the address itself
    // still separates its parameters and is only escaped for HTML.
    EXPECT_NE(html.find("href=\"http://x/?v=x%22+onmouseover%3D%22alert%281%29&amp;t=1\""), std::string::npos) << html;
    EXPECT_EQ(html.find("\" onmouseover"), std::string::npos);
}

TEST(ObjectHtml, BracketsAroundFieldsAreEncodedAgain)
{
    Placed p;
    p.study.title = "a b";
    p.object.action = ActionAddress;
    // The encoded brackets name the study's title, whose space becomes +. The bracket after r= is
    // never closed, so it and the text after it are dropped.
    p.object.param1 = Literal("http://x/?t=%5BTitre de l'étude%5D&r=[x");
    EXPECT_EQ(p.object.GetActionURL("", -1), "http://x/?t=a+b&r=");
}

TEST(ObjectHtml, OnLineAddresses)
{
    FakeServer server;
    // Declared after the server, so it is destroyed first and the service never points at a dead
    // object.
    ScopedService<PageServer> installed(&server);
    struct Case
    {
        int action;
        const char* param1;
        int top;
        int record;
        const char* address;
    };
    // Records are passed counted from 0 and written counted from 1. From record 1 of three,
    // parameters 0 and 1 both lead to record=1 and 2 and 3 both to record=3; the sign of change
    // tells them apart. From record 2 there is no next one, so the address is empty. A top of 1020
    // puts the object on the second page, where "previous" gives page=1 and "next" gives nothing.
    // A view that isn't found gives an empty address, and a web page loses its folder.
    const Case cases[] = {
        {ActionRecord, "0", 20, 1, "etude.hyp?q=1&record=1&change=1&login=q"},
        {ActionRecord, "1", 20, 1, "etude.hyp?q=1&record=1&change=-1&login=q"},
        {ActionRecord, "2", 20, 1, "etude.hyp?q=1&record=3&change=1&login=q"},
        {ActionRecord, "3", 20, 1, "etude.hyp?q=1&record=3&change=-1&login=q"},
        {ActionRecord, "2", 20, 2, ""},
        {ActionPreviousPage, "", 20, 0, ""},
        {ActionPreviousPage, "", 1020, 0, "etude.hyp?q=1&page=1&login=q"},
        {ActionNextPage, "", 20, 0, "etude.hyp?q=1&page=2&login=q"},
        {ActionNextPage, "", 1020, 0, ""},
        {ActionPageNumber, "2", 20, 0, "etude.hyp?q=1&page=2&login=q"},
        {ActionGoToView, "R\xe9sultats", 20, 0, "etude.hyp?query=page&view=2&login=v"},
        {ActionGoToView, "Autre", 20, 0, ""},
        {ActionWebPage, "pages\\aide.htm", 20, 0, "aide.htm"},
        {ActionQuery, "query=table", 20, 0, "etude.hyp?query=table&login=q"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.action) + c.param1);
        Placed p;
        p.survey.SetRecordCount(3);
        p.sheet.pages = 2;
        p.object.action = c.action;
        p.object.param1 = c.param1;
        p.object.rect = {10, c.top, 110, c.top + 30};
        MeasuringDC dc;
        // Comes after the rectangle and the page count are set, as the page the object lies on
        // follows from them.
        p.object.Layout(dc);
        EXPECT_EQ(p.object.GetActionURL("q=1", c.record), c.address);
    }
}

// With no further page the address is empty, and the picture must then be written without a link
// around it instead of with an empty one.
TEST(ObjectHtml, LastPageGivesAPlainPictureOnLine)
{
    FakeServer server;
    ScopedService<PageServer> installed(&server);
    Placed p;
    p.object.action = ActionNextPage;
    EXPECT_EQ(p.object.GetActionURL("q=1", 0), "");
    EXPECT_EQ(p.Picture("q=1").find("<a "), std::string::npos);
}

TEST(ObjectHtml, ParentTargetOnLine)
{
    FakeServer server;
    // param2 stays empty, so the target in the link can only come from the server.
    server.parent = true;
    ScopedService<PageServer> installed(&server);
    Placed p;
    p.object.action = ActionAddress;
    p.object.param1 = "http://x/";
    EXPECT_NE(p.Picture().find("target=\"_parent\""), std::string::npos);
}

// The counter is raised before it is written, so the first link is link1.
TEST(ObjectHtml, LinkParameters)
{
    Placed p;
    p.object.action = ActionWebPage;
    p.object.param1 = "page.htm";
    int counter = 0;
    EXPECT_EQ(p.object.GetLinkParametersText(counter, 0, 0, 0), "link1=1;10;20;100;30;8;page.htm;\r\n");
    EXPECT_EQ(counter, 1);
    p.object.action = ActionAddress;
    p.object.param1 = "http://x/";
    p.object.param2 = "blank";
    // The page is written counted from 1, and the offsets are taken off the position: 10 - 5 = 5
    // and 20 - 10 = 10. The size stays 100 by 30.
    EXPECT_EQ(p.object.GetLinkParametersText(counter, 1, 5, 10), "link2=2;5;10;100;30;9;;blank;http://x/\r\n");
    p.object.action = ActionSetItem;
    // This action has no link line, and it must not use up a number either.
    EXPECT_EQ(p.object.GetLinkParametersText(counter, 0, 0, 0), "");
    EXPECT_EQ(counter, 2);
}

// A question name the survey doesn't know is not an error: the result is the same picture as for
// an object without an action.
TEST(ObjectHtml, UnknownSetItemQuestionGivesNoAttributes)
{
    Placed p;
    p.object.action = ActionSetItem;
    p.object.param1 = "Nothing";
    EXPECT_EQ(p.Picture(), "<img src=\"p.gif\" alt=\"shape\" width=\"100px\" height=\"30px\" border=\"0\"/>");
}

class ObjectPictureTest : public ObjectsDrawingTest
{
};

TEST_F(ObjectPictureTest, ObjectWrittenAsAPictureOfItsPaint)
{
    FakeSheet sheet;
    sheet.imageFormat = 9; // PNG
    TestObject object(&sheet, KindTextBox);
    object.rect = {40, 60, 140, 90};
    auto label = std::make_unique<Label>(0, false, false);
    label->font = Font("Arial", 14, FontStyleBold);
    label->SetText("HHHH", nullptr);
    object.AddComponent(std::move(label), 0, 0, 1, 1);
    // Placed by hand, because no layout is run here.
    object.GetChild(0)->rect = {43, 63, 137, 87};
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/object-pictures";
    std::filesystem::create_directories(folder);
    Strings files;
    // The number goes into the file name, obj3.png, and is then raised for the next picture.
    int counter = 3;
    const std::string html = Written([&](HTMLOutputStream& out) {
        object.WriteAsImage(out, -1, false, String((folder + "/obj").c_str()), counter, files);
    });
    EXPECT_EQ(counter, 4);
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(files.GetAt(0), String((folder + "/obj3.png").c_str()));
    // The HTML names the file without its folder, while the list of files holds the full path.
    EXPECT_EQ(html, "<table width=\"100px\">\r\n<tr>\r\n<td align=\"center\"><img src=\"obj3.png\" alt=\"image\"/></td>\r\n"
                    "</tr>\r\n</table>\r\n");
    auto picture = LoadImageFile(files.GetAt(0).GetText());
    ASSERT_NE(picture, nullptr);
    // The picture is as large as the object and starts at its corner, so the label at (43, 63)
    // lands at (3, 3).
    EXPECT_EQ(picture->Width(), 100);
    EXPECT_EQ(picture->Height(), 30);
    // Counts dark pixels as proof that the text was painted; an empty white picture would give 0.
    int dark = 0;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            dark += (picture->GetPixel(x, y) & 0xFFFFFF) < 0x404040 ? 1 : 0;
    EXPECT_GT(dark, 20);
    // The last pixel lies outside the label, which ends at (97, 27) in the picture, so it shows
    // the plain background.
    EXPECT_EQ(picture->GetPixel(99, 29) & 0xFFFFFF, 0xFFFFFFu);
}
