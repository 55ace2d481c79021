/*
 * Checks the form control written for one question, and parts of the script that validates it,
 * across question types and presentations. A test sets up the question's record and the object's
 * presentation, calls RebuildChildren, and then reads the strings from WriteQuestion. Fields are
 * called v plus the question's place in the survey, so names follow the order of adding. The
 * calendar flag is shared beyond one object and has to be reset around its use.
 */
#include "WebFormTestSupport.h"

#include "forms/controls/InputChecks.h"
#include "forms/question/InputObject.h"
#include "objects/RenderFlags.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/SurveyAnswers.h"

#include <string>

using namespace formstest;
using namespace webformtest;

namespace
{

class WebQuestionWriterTest : public WebFormTest
{
};

TEST_F(WebQuestionWriterTest, TheThirdQuestionIsV3WhicheverObjectHoldsIt)
{
    // Two fillers make Q the third question although its object is the first one added, so v3 can
    // only come from the place in the survey.
    PadTo(3);
    Question* q = AddClosed(TypeClosed, "Q", 3);
    q->GetRecord().Attributs |= QuestionMandatory;
    InputObject* object = AddObject({"Q"});
    object->presentation = PresentDropDown;
    object->RebuildChildren();
    const Written w = WriteQuestion(*object, -1);
    EXPECT_NE(w.html.find("<select name=\"v3\""), std::string::npos) << w.html;
    // The empty option stands first, so for a mandatory question "option 0 is selected" means that
    // nothing was answered.
    EXPECT_NE(w.script.find("if (quorin.v3.options[0].selected) {"), std::string::npos) << w.script;
    EXPECT_EQ(w.html.find(" selected"), std::string::npos);
    EXPECT_NE(w.html.find("<option value=\"\">"), std::string::npos);
    EXPECT_LT(w.html.find("<option value=\"\">"), w.html.find("<option value=\"1\">"));
}

TEST_F(WebQuestionWriterTest, DropDownsAndListsByAnswerCount)
{
    struct Case
    {
        const char* title;
        unsigned type;
        int maxAnswers;
        int presentation;
        int selects;
        const char* present;
    };
    const Case cases[] = {
        {"multiple drop-downs", TypeMultiple, 3, PresentDropDown, 3, " style="},
        {"multiple list", TypeMultiple, 3, PresentList, 1, " size=\"5\" multiple "},
        {"single list", TypeClosed, 1, PresentList, 1, " size=\"5\" style="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const std::string name = "Q" + std::to_string(survey.GetQuestionCount());
        AddClosed(c.type, name.c_str(), 4, c.maxAnswers);
        // Read after the question was added, so the count is its place: the first round names the
        // question Q0 but its field v1.
        const std::string select = "<select name=\"v" + std::to_string(survey.GetQuestionCount()) + "\"";
        InputObject* object = AddObject({name.c_str()});
        object->presentation = c.presentation;
        object->RebuildChildren();
        const Written w = WriteQuestion(*object, -1);
        // A multiple question shown as drop-downs gets one select per allowed answer, here three
        // sharing one name; as a list it gets a single select.
        EXPECT_EQ(Count(w.html, select), c.selects) << w.html;
        EXPECT_NE(w.html.find(select + c.present), std::string::npos) << w.html;
        EXPECT_NE(w.html.find("onChange=\"OnChange()\""), std::string::npos);
    }
}

TEST_F(WebQuestionWriterTest, AnswersPreFillOnlyForAValidRecord)
{
    Question* q = AddClosed(TypeMultiple, "Q", 4, 3);
    // One list of codes per record: record 0 answered 2 and 4, record 1 nothing, record 2 code 1.
    studytest::SetCodeLists(*q, {{2, 4}, {}, {1}});
    InputObject* object = AddObject({"Q"});
    object->presentation = PresentDropDown;
    object->RebuildChildren();
    const Written w = WriteQuestion(*object, 0);
    // Three drop-downs are written but record 0 has two answers, so the third one has nothing
    // selected.
    EXPECT_EQ(Count(w.html, " selected"), 2) << w.html;
    EXPECT_NE(w.html.find("<option value=\"2\" selected>"), std::string::npos);
    EXPECT_NE(w.html.find("<option value=\"4\" selected>"), std::string::npos);
    // The record count is one past the last index, and like -1 it must give an unfilled form
    // rather than an error.
    EXPECT_EQ(Count(WriteQuestion(*object, survey.GetRecordCount()).html, " selected"), 0);
    EXPECT_EQ(Count(WriteQuestion(*object, -1).html, " selected"), 0);
}

TEST_F(WebQuestionWriterTest, OpenFields)
{
    Question* text = AddQuestion(TypeText, "T");
    // A line length of 0 sets no size: the field takes the full width instead.
    text->GetRecord().NbCarLigne = 0;
    text->GetRecord().NbLignes = 1;
    InputObject* object = AddObject({"T"});
    object->RebuildChildren();
    Written w = WriteQuestion(*object, -1);
    EXPECT_NE(w.html.find("<input type=\"text\" name=\"v1\" style=\""), std::string::npos) << w.html;
    EXPECT_NE(w.html.find("width: 100%\" onChange=\"OnChange()\"/>"), std::string::npos) << w.html;
    EXPECT_EQ(w.html.find("size="), std::string::npos);

    text->GetRecord().NbLignes = 3;
    text->GetRecord().NbCarLigne = 40;
    // The record has changed since the object was built, so the children are rebuilt before
    // writing again. Three lines now give a textarea, with 40 as its cols.
    object->RebuildChildren();
    w = WriteQuestion(*object, -1);
    EXPECT_NE(w.html.find("<textarea name=\"v1\" rows=\"3\" cols=\"40\""), std::string::npos) << w.html;
}

TEST_F(WebQuestionWriterTest, CalendarOnlyForADateWithoutTime)
{
    struct Case
    {
        const char* format;
        int useCalendar;
        bool handler;
    };
    // The handler needs day, month and year, no time, and useCalendar on; each of the last three
    // cases breaks one of these.
    const Case cases[] = {{"jj/mm/aaaa", 1, true}, {"jj/mm/aaaa hh:mm", 1, false}, {"jj/mm/aaaa", 0, false},
                          {"mm/aaaa", 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const std::string name = "D" + std::to_string(survey.GetQuestionCount());
        Question* date = AddQuestion(TypeDate, name.c_str());
        date->GetRecord().Format.Set(c.format);
        const std::string reference = "quorin.v" + std::to_string(survey.GetQuestionCount());
        InputObject* object = AddObject({name.c_str()});
        object->useCalendar = c.useCalendar;
        object->answerFont.face = "Arial";
        object->answerFont.size = 10; // 13 pixels high
        object->RebuildChildren();
        // Writing a calendar field raises this flag, so it is cleared each round; otherwise the
        // first case would make the later ones look as if they had used it.
        SetWebCalendarUsed(false);
        const Written w = WriteQuestion(*object, -1);
        const std::string expected = "onClick=\"OpenCalendar(this, 'font: 10pt Arial; color: #0000FF', 'Fermer', 28)\"";
        EXPECT_EQ(w.html.find(expected) != std::string::npos, c.handler) << w.html;
        EXPECT_EQ(IsWebCalendarUsed(), c.handler);
        // The date check belongs to the script in all four cases, with or without the calendar.
        EXPECT_NE(w.script.find("if (String2Date(" + reference + ".value) == null) {"), std::string::npos);
    }
    // Leaves the flag down for whichever test runs next in this process.
    SetWebCalendarUsed(false);
}

TEST_F(WebQuestionWriterTest, ACodeOfWidthZeroIsWide)
{
    survey.GetHeader().Version = 5000; // the code mask decides the width
    Question* code = AddQuestion(TypeCode, "C");
    code->GetRecord().Format.Set("MAIL");
    InputObject* object = AddObject({"C"});
    object->RebuildChildren();
    const Written w = WriteQuestion(*object, -1);
    // The same outcome as a text with line length 0 in OpenFields: full width and no size
    // attribute.
    EXPECT_NE(w.html.find("width: 100%"), std::string::npos) << w.html;
    EXPECT_EQ(w.html.find("size="), std::string::npos);
}

} // namespace
