/*
 * Checks the HTML that an input object writes around its questions: anchors, instruction links,
 * cell borders, row colours and the kinds of control it reports. Most tests add questions to the
 * fixture's survey, put them into an object by name, and search the strings that come back. A
 * question's place in the survey, counted from 1, decides its anchor and field name, so the order
 * in which a test adds questions matters.
 */
#include "WebFormTestSupport.h"

#include "core/ServerMode.h"
#include "forms/question/InputObject.h"
#include "forms/web/WebQuestionWriter.h"
#include "platform/gdi/Geometry.h"
#include "html/HTMLOutputStream.h"
#include "core/io/OutputStream.h"
#include "survey/Question.h"

#include <string>

using namespace formstest;
using namespace webformtest;

namespace
{

class WebQuestionBlockTest : public WebFormTest
{
protected:
    void AddJump(int from, int to, int type)
    {
        JumpRecord jump;
        jump.Depart = from;
        jump.Arrivee = to;
        jump.Type = type;
        survey.GetHeader().jumps.push_back(jump);
    }
};

TEST_F(WebQuestionBlockTest, AQuestionAlreadyWrittenWritesNothing)
{
    AddClosed(TypeClosed, "Q", 3);
    InputObject* object = AddObject({"Q"});
    object->RebuildChildren();
    String html, script;
    Strings files;
    int counter = 0;
    BufferOutputStream buffer(html);
    HTMLOutputStream output(buffer);
    ASSERT_FALSE(object->GetQuestions().empty());
    // The list works both ways: a question found in it is skipped, and one that gets written is
    // added. Here it already holds the object's question, so the HTML stays empty and the size
    // stays 1.
    std::vector<const Question*> written = {object->GetQuestions().front()};
    object->WriteWebBlock(output, nullptr, -1, false, written, "o1", script, "img", counter, files);
    EXPECT_EQ(Str(html), "");
    EXPECT_EQ(written.size(), 1u);
    // With the list cleared, the same call writes the table and puts the question back, which
    // makes the size 1 again.
    written.clear();
    object->WriteWebBlock(output, nullptr, -1, false, written, "o1", script, "img", counter, files);
    EXPECT_NE(Str(html).find("<table width=\"100%\" height=\"100%\" cellspacing=\"0\">"), std::string::npos);
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(WebQuestionBlockTest, AnchorsAndTheInstructionLink)
{
    PadTo(4);
    AddClosed(TypeClosed, "Q4", 3);
    AddClosed(TypeClosed, "Q5", 3);
    InputObject* fourth = AddObject({"Q4"});
    fourth->RebuildChildren();
    EXPECT_NE(WriteObject(*fourth, -1).html.find("<a name=\"4\"></a>"), std::string::npos)
        << WriteObject(*fourth, -1).html;

    InputObject* fifth = AddObject({"Q5"});
    // The text is set before RebuildChildren, because the label is expected to exist right after
    // it.
    fifth->showText = 1;
    fifth->SetText("Voir plus haut");
    fifth->RebuildChildren();
    ASSERT_NE(fifth->GetTextLabel(), nullptr);
    EXPECT_EQ(WriteObject(*fifth, -1).html.find("href="), std::string::npos) << "no routing, no link";
    AddJump(4, -1, 8);
    EXPECT_EQ(WriteObject(*fifth, -1).html.find("href="), std::string::npos) << "the end gives no link";
    // Jumps are appended, so the one to -1 is still there and does not block the link. The link
    // leads to 4, where the jump departs, and not to 3, where it arrives.
    AddJump(4, 3, 0);
    const std::string html = WriteObject(*fifth, -1).html;
    EXPECT_NE(html.find("<a href=\"#4\">"), std::string::npos) << html;
}

TEST_F(WebQuestionBlockTest, CellBorderStyle)
{
    AddClosed(TypeClosed, "Q", 3);
    InputObject* object = AddObject({"Q"});
    struct Case
    {
        int style;
        int colour;
        const char* base;
        const char* expected;
    };
    // The low byte of a colour is red, so 0x0000FF comes out as #FF0000. Colour -1 means no
    // border, while 0 is a real colour, black. A width of 0 is still drawn as 1px, and the base is
    // followed by "; " only when it is not empty. With neither base nor border there is no style
    // attribute at all.
    const Case cases[] = {
        {6, 0x0000FF, "font: 8pt Arial",
         " style=\"font: 8pt Arial; border: 1px #FF0000 solid; border-right-width: 0px; border-bottom-width: 0px\""},
        {1, 0x0000FF, "", ""},
        {6, -1, "", ""},
        {1, 0, "font: 8pt Arial", " style=\"font: 8pt Arial\""},
        {6, 0, "", " style=\"border: 1px #000000 solid; border-right-width: 0px; border-bottom-width: 0px\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        object->border.style = c.style;
        object->border.color = c.colour;
        object->border.width = 0;
        EXPECT_EQ(Str(object->GetCellBorderStyle(c.base, true, true, false, false)), c.expected);
    }
}

TEST_F(WebQuestionBlockTest, ControlKinds)
{
    struct Case
    {
        unsigned type;
        int presentation;
        bool server;
        const char* kind;
    };
    const Case cases[] = {
        {TypeNumeric, PresentChecks, false, "input"}, {TypeClosed, PresentDropDown, false, "combo"},
        {TypeClosed, PresentList, false, "list"},     {TypeOrdered, PresentList, false, "input"},
        {TypeScale, PresentSlider, false, "check"},   {TypeScale, PresentSlider, true, "slider"},
        {TypeClosed, PresentPictograms, false, "input"}, {TypeMultiple, PresentChecks, false, "check"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const std::string name = "Q" + std::to_string(survey.GetQuestionCount());
        // The low four bits of the type choose how the question is added. Closed and scale
        // questions then allow one answer, ordered and multiple ones two.
        if (c.type & 0xF)
            AddClosed(c.type, name.c_str(), 3, c.type == TypeClosed || c.type == TypeScale ? 1 : 2);
        else
            AddQuestion(c.type, name.c_str());
        InputObject* object = AddObject({name.c_str()});
        object->presentation = c.presentation;
        SetServerMode(c.server);
        std::vector<const Question*> list;
        Strings kinds;
        // Called twice with the same lists: the second call must find the question already listed,
        // so one kind remains.
        object->ListWebControlKinds(-1, list, kinds);
        object->ListWebControlKinds(-1, list, kinds);
        // The mode outlives the test, so it is switched off before the assertion, which may leave
        // the function.
        SetServerMode(false);
        ASSERT_EQ(kinds.GetCount(), 1);
        EXPECT_EQ(Str(kinds.GetAt(0)), c.kind);
    }
}

TEST_F(WebQuestionBlockTest, ObjectsThatWriteNothing)
{
    AddClosed(TypeClosed, "Q", 3);
    // Round 0 locks the object, round 1 hides its input and round 2 gives it no question. The
    // counter starts at 7 so that a reset to 0 would show.
    for (int which = 0; which < 3; ++which)
    {
        SCOPED_TRACE(which);
        InputObject* object = AddObject(which == 2 ? std::vector<const char*>{} : std::vector<const char*>{"Q"});
        object->locked = which == 0;
        object->showInput = which == 1 ? 0 : 1;
        const Written w = WriteObject(*object, 0, 7);
        EXPECT_EQ(w.html, "");
        EXPECT_EQ(w.counter, 7);
        EXPECT_TRUE(w.files.empty());
    }
}

TEST_F(WebQuestionBlockTest, AStretchedBackgroundGrowsByATwentieth)
{
    // The rectangle is 200 by 100, so each side moves out by 200 / 20 = 10 across and 100 / 20 = 5
    // down, giving 220 by 110.
    const platform::Rect grown = GetStretchedBackgroundRect({100, 50, 300, 150});
    EXPECT_EQ(grown, (platform::Rect{90, 45, 310, 155}));
}

TEST_F(WebQuestionBlockTest, TableRowsAlternateFromTheSecondColour)
{
    std::vector<Question*> members;
    std::vector<const char*> names = {"G1", "G2", "G3"};
    for (const char* name : names)
        members.push_back(AddClosed(TypeClosed, name, 3));
    AddGroup(members, 9, "Groupe");
    InputObject* object = AddObject(names);
    // Both colours read the same with their bytes reversed, so the expected strings do not depend
    // on the byte order.
    object->rowBackground = 0x00FF00;
    object->rowBackground2 = 0xC0C0C0;
    object->RebuildChildren();
    const std::string html = WriteObject(*object, -1).html;
    const char* const colours[] = {"#C0C0C0", "#00FF00", "#C0C0C0"};
    for (int n = 1; n <= 3; ++n)
    {
        SCOPED_TRACE(n);
        const std::size_t anchor = html.find("<a name=\"" + std::to_string(n) + "\"></a>");
        ASSERT_NE(anchor, std::string::npos) << html;
        const std::size_t cell = html.find("<td bgcolor=\"", anchor);
        ASSERT_NE(cell, std::string::npos);
        // The searched text <td bgcolor=" is 13 characters long, and the 7 after it are the colour
        // with its #. Searching from the row's own anchor keeps an earlier row's cell from
        // matching.
        EXPECT_EQ(html.substr(cell + 13, 7), colours[n - 1]) << html;
    }
    EXPECT_EQ(Count(html, "type=\"radio\" name=\"v1\""), 3);
}

} // namespace
