/*
 * Checks the text an input object writes about its questions for three consumers: the parameter
 * lines from GetEntryParams, the applet markup from WriteAppletParams and the form XML from
 * WriteFormXML. A test fills the fixture's survey with questions, groups them by name into
 * objects, sets fields and then asks for the output. For the first two outputs the caller owns a
 * counter that is passed by reference, so numbering continues from one object to the next.
 * Expectations look for fragments or single entries, which leaves the rest of the text free to
 * change.
 */
#include "WebFormTestSupport.h"

#include "forms/question/InputObject.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "html/HTMLOutputStream.h"
#include "tests/support/SurveyAnswers.h"

#include "core/draw/ScreenUnits.h"
#include "core/io/OutputStream.h"
#include "core/xml/XMLWriter.h"

#include <string>

using namespace formstest;
using namespace webformtest;

namespace
{

class EntryFieldsTest : public WebFormTest
{
protected:
    // The counter is left where the object stopped, so a second call with the same variable goes
    // on with the next question number. Reset it to 0 to get names starting at q1 and r1 again.
    std::string Params(InputObject& object, int& counter, bool jumps = false)
    {
        return Str(object.GetEntryParams(counter, jumps, object.GetPageIndex(), 0, 0));
    }
    std::string Applet(InputObject& object, int& counter)
    {
        // The inner block destroys both streams before html is read, the HTML output first and
        // then the buffer it writes to. Reading inside the block could miss text that has not been
        // passed on yet.
        String html;
        {
            BufferOutputStream buffer(html);
            HTMLOutputStream output(buffer);
            object.WriteAppletParams(output, counter, -1, 0, false, 0, 0);
        }
        return Str(html);
    }
    // The value of one entry of the parameter text.
    static std::string Entry(const std::string& params, const std::string& name)
    {
        // The "=" is part of the search, so asking for "r1" does not stop at "r1.2=". With
        // "r1=7;x" and a line end, the value starts 3 characters after the match and runs up to
        // the line end.
        const std::size_t at = params.find(name + "=");
        // This marker lets a test tell a missing entry from one whose value is empty.
        if (at == std::string::npos)
            return "(absent)";
        const std::size_t end = params.find("\r\n", at);
        return params.substr(at + name.size() + 1, end - at - name.size() - 1);
    }
    void AddJump(int from, int to, int type)
    {
        // The jump goes to the end of the header's list. Its ends are question positions in the
        // survey counted from 0, in the order of the AddQuestion calls.
        JumpRecord jump;
        jump.Depart = from;
        jump.Arrivee = to;
        jump.Type = type;
        survey.GetHeader().jumps.push_back(jump);
    }
};

TEST_F(EntryFieldsTest, QuestionsAreCountedOverTheObjects)
{
    AddQuestion(TypeNumeric, "A");
    AddQuestion(TypeNumeric, "B");
    AddQuestion(TypeText, "C");
    InputObject* first = AddObject({"A", "B"});
    InputObject* second = AddObject({"C"});
    first->RebuildChildren();
    second->RebuildChildren();
    int counter = 0;
    std::string params = Params(*first, counter);
    params += Params(*second, counter);
    // The counter advances per question, not per object: A and B take 1 and 2 from the first
    // object, and C takes 3 from the second.
    EXPECT_EQ(counter, 3);
    std::vector<std::string> names;
    // Collects only the names before each "=". The loop depends on every entry ending in a
    // carriage return and line feed, which the + 2 steps over.
    for (std::size_t at = 0; at < params.size();)
    {
        const std::size_t end = params.find("\r\n", at);
        names.push_back(params.substr(at, params.find('=', at) - at));
        at = end + 2;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"q1", "r1", "q2", "r2", "q3", "r3"})) << params;
    // The r entry opens with a number that depends on the kind of control: 7 for the numeric
    // question here and 8 for the text question.
    EXPECT_EQ(Entry(params, "r1").substr(0, 2), "7;");
    EXPECT_EQ(Entry(params, "r3").substr(0, 2), "8;");
}

TEST_F(EntryFieldsTest, ColoursAndFontsForEachConsumer)
{
    AddQuestion(TypeNumeric, "N");
    InputObject* object = AddObject({"N"});
    object->answerFont.face = "Arial";
    object->answerFont.size = 8;
    object->answerFont.style = 3;
    object->RebuildChildren();
    int counter = 0;
    const std::string params = Params(*object, counter);
    // No colour is set in this test, so both expected colours are defaults. The parameters hold
    // FF0000, while the applet text further down holds 0000FF.
    EXPECT_NE(Entry(params, "q1").find(";FF0000;"), std::string::npos) << params;
    EXPECT_NE(Entry(params, "r1").find(";Arial;8;3;0"), std::string::npos) << params;
    // The last 12 characters are exactly the length of ";Arial;8;3;0", so this fails if any field
    // is added after the final 0.
    EXPECT_EQ(Entry(params, "r1").substr(Entry(params, "r1").size() - 12), ";Arial;8;3;0") << "ends after the real flag";
    counter = 0;
    const std::string applet = Applet(*object, counter);
    EXPECT_NE(applet.find(";0000FF;"), std::string::npos) << applet;
    // The parameters carry the font size as set, 8, but the applet gets it in pixels: 8 * 96 / 72
    // is 10.67, rounded to 11.
    EXPECT_NE(applet.find(";11;3;0\""), std::string::npos) << applet;
}

TEST_F(EntryFieldsTest, TheAppletsFontSizeFollowsTheScreensPixelsPerInch)
{
    AddQuestion(TypeNumeric, "N");
    InputObject* object = AddObject({"N"});
    object->answerFont.size = 8;
    object->answerFont.style = 1;
    object->RebuildChildren();
    // The resolution is shared by the whole process, so the old values are kept and put back at
    // the end. The loop uses EXPECT rather than ASSERT, so a failed case still reaches the
    // restore.
    const int wasX = GetScreenPixelsPerInchX(), wasY = GetScreenPixelsPerInchY();
    const struct
    {
        // A size of 8 gives 8 * 120 / 72 = 13.33, so 13, and 8 * 144 / 72 = 16 exactly. Only the
        // vertical resolution is changed, which shows that the font height follows that one.
        int perInch;
        const char* font;
    } cases[] = {{96, ";11;1;0\""}, {120, ";13;1;0\""}, {144, ";16;1;0\""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.perInch);
        SetScreenPixelsPerInch(wasX, c.perInch);
        int counter = 0;
        const std::string applet = Applet(*object, counter);
        EXPECT_NE(applet.find(c.font), std::string::npos) << applet;
    }
    SetScreenPixelsPerInch(wasX, wasY);
}

TEST_F(EntryFieldsTest, DropDownSlotsAndLists)
{
    // Four categories with at most three answers: as drop-downs this makes three slots, r1.1 to
    // r1.3, each offering all four categories.
    AddClosed(TypeMultiple, "M", 4, 3);
    InputObject* dropDowns = AddObject({"M"});
    dropDowns->presentation = PresentDropDown;
    dropDowns->RebuildChildren();
    int counter = 0;
    std::string params = Params(*dropDowns, counter);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(Entry(params, "r1." + std::to_string(s)).substr(0, 2), "4;") << params;
    EXPECT_NE(Entry(params, "r1.2").find(";2;0;c1;c2;c3;c4"), std::string::npos) << params;

    dropDowns->presentation = PresentList;
    dropDowns->RebuildChildren();
    // Without this reset the list would be written as r2 and the lookups of r1 would fail.
    counter = 0;
    params = Params(*dropDowns, counter);
    // A list takes several answers in one control, so there is a single r1 entry and no numbered
    // slots.
    EXPECT_EQ(Entry(params, "r1.1"), "(absent)");
    EXPECT_NE(Entry(params, "r1").find(";0;c1;c2;c3;c4"), std::string::npos) << params;
    EXPECT_EQ(Entry(params, "r1").substr(0, 2), "5;");
}

TEST_F(EntryFieldsTest, RoutingPages)
{
    sheet->pageCount = 3;
    Question* n = AddQuestion(TypeNumeric, "N");
    // 32767 in both fields means that no bound is set; the XML test below shows the same value
    // producing no min attribute.
    n->GetRecord().MinNombre = 32767;
    n->GetRecord().MaxNombre = 32767;
    AddQuestion(TypeText, "T");
    InputObject* object = AddObject({"N"});
    InputObject* target = AddObject({"T"});
    target->pageIndex = 1;
    object->RebuildChildren();

    AddJump(0, -1, 8 | 4);
    EXPECT_EQ(object->GetQuestionJumpPage(*n), -4);
    // The range jump below must be the only one in the list, so the first jump is removed.
    survey.GetHeader().jumps.clear();

    JumpRecord range;
    range.Depart = 0;
    range.Arrivee = 1;
    FilterCondition condition;
    condition.Variable = 0;
    condition.Compris = 1;
    condition.Numerique = 0;
    condition.BorneInf = 1;
    condition.BorneSup = 5;
    range.condition.conditions.push_back(condition);
    survey.GetHeader().jumps.push_back(range);
    int counter = 0;
    std::string params = Params(*object, counter, true);
    // The tail 2;1;5 is the target page counted from 1 (pageIndex 1 gives 2), followed by the two
    // bounds of the condition.
    EXPECT_NE(Entry(params, "r1").find(";0;32767;32767;2;1;5"), std::string::npos) << params;
    counter = 0;
    params = Params(*object, counter, false);
    EXPECT_EQ(Entry(params, "r1").find("32767"), std::string::npos) << "no jumps with routing off";

    target->locked = 1;
    double low = 0, high = 0;
    EXPECT_EQ(object->GetRangeJumpPage(*n, low, high), 0) << "a locked target is passed over";
}

TEST_F(EntryFieldsTest, ALockedObjectAddsNothing)
{
    AddQuestion(TypeNumeric, "N");
    InputObject* object = AddObject({"N"});
    object->locked = 1;
    int counter = 5;
    // A locked object writes nothing and uses up no number, so the counter stays at 5 and the
    // objects after it are numbered as if it were not there.
    EXPECT_EQ(Params(*object, counter), "");
    EXPECT_EQ(Applet(*object, counter), "");
    EXPECT_EQ(counter, 5);
}

// Reads the XML of one object, with or without a record. Record 0 brings in the stored answers,
// while -1 writes the question alone.
class FormXMLTest : public WebFormTest
{
protected:
    std::string Xml(InputObject& object, int record)
    {
        String text;
        {
            BufferOutputStream buffer(text);
            XMLWriter writer(buffer, false, false);
            object.WriteFormXML(writer, record, 0);
        }
        return Str(text);
    }
};

TEST_F(FormXMLTest, AMultipleQuestionWithItsChoices)
{
    Question* q = AddClosed(TypeMultiple, "M", 3, 3);
    // The first of three records holds codes 2 and 3, so record 0 must mark two of the three items
    // as selected and leave item 1 unmarked.
    studytest::SetCodeLists(*q, {{2, 3}, {}, {}});
    InputObject* object = AddObject({"M"});
    object->RebuildChildren();
    const std::string xml = Xml(*object, 0);
    EXPECT_NE(xml.find("variable=\"v1\" type=\"FM\" range=\"3\" presentation=\"CheckBox\""), std::string::npos) << xml;
    EXPECT_EQ(Count(xml, "<item "), 3);
    EXPECT_NE(xml.find("value=\"1\"/>"), std::string::npos) << xml;
    EXPECT_EQ(Count(xml, "select="), 2) << xml;
    EXPECT_EQ(xml.find("value=\"1\" select"), std::string::npos);

    object->locked = 1;
    EXPECT_EQ(Xml(*object, 0), "");
}

TEST_F(FormXMLTest, NumericBoundsOnlyWithChecks)
{
    Question* n = AddQuestion(TypeNumeric, "N");
    n->GetRecord().MinNombre = 32767;
    n->GetRecord().MaxNombre = 32767;
    InputObject* object = AddObject({"N"});
    object->RebuildChildren();
    EXPECT_EQ(Xml(*object, -1).find("min="), std::string::npos);
    n->GetRecord().MinNombre = 1;
    n->GetRecord().MaxNombre = 9;
    EXPECT_NE(Xml(*object, -1).find("min=\"1\" max=\"9\""), std::string::npos) << Xml(*object, -1);
    // The record still holds 1 and 9; switching off the sheet's entry checks is enough to drop the
    // bounds.
    sheet->enableChecks = false;
    EXPECT_EQ(Xml(*object, -1).find("max="), std::string::npos);
}

} // namespace
