/*
 * Checks the HTML written for closed questions: grids of radio buttons and check boxes, rank
 * boxes, pictograms and sliders, along with the arguments of their click handlers. Closed adds a
 * question and an object showing it, and WriteQuestion then returns the HTML, the script and the
 * files produced. Most expectations count repeated fragments, so a cell or handler written twice
 * fails as surely as a missing one. The handlers of plain boxes number categories from 0, those of
 * rank boxes and pictograms from 1.
 */
#include "WebFormTestSupport.h"

#include "forms/controls/InputChecks.h"
#include "forms/question/InputObject.h"
#include "survey/Question.h"

#include <string>

using namespace formstest;
using namespace webformtest;

namespace
{

class WebCategoryGridTest : public WebFormTest
{
protected:
    // The presentation is set before RebuildChildren, so the child controls are built for it. A
    // caller that changes the object afterwards has to rebuild it again, as the slider test does.
    InputObject* Closed(unsigned type, int categories, int maxAnswers, int presentation)
    {
        const std::string name = "Q" + std::to_string(survey.GetQuestionCount());
        AddClosed(type, name.c_str(), categories, maxAnswers);
        InputObject* object = AddObject({name.c_str()});
        object->presentation = presentation;
        object->RebuildChildren();
        return object;
    }
};

TEST_F(WebCategoryGridTest, SevenChecksInThreeColumns)
{
    InputObject* object = AddObject({});
    AddClosed(TypeClosed, "Q", 7);
    // The question is created after the object here, so it is linked by name before the layout is
    // computed.
    object->AddName("Q");
    object->columns = 3;
    object->Recompute();
    object->RebuildChildren();
    (void)object->IsVisibleFor(-1);
    ASSERT_TRUE(object->ArrangeChecks(-1, 3, true));
    ASSERT_FALSE(object->GetControls().empty());
    auto* checks = dynamic_cast<InputChecks*>(object->GetControls().front());
    ASSERT_NE(checks, nullptr);
    // The number of columns is taken from the highest column index in use plus one, so the layout
    // is known to have three before the HTML is counted.
    int columns = 1;
    for (int j = 0; j < checks->GetGrid().GetChildCount(); ++j)
        columns = std::max(columns, checks->GetGrid().GetChild(j)->column + 1);
    ASSERT_EQ(columns, 3);
    // Borders are expected on every grid child, while the radio buttons are counted separately as
    // 7.
    const int children = checks->GetGrid().GetChildCount();
    object->border.style = 6;
    // The low byte of the colour is red, so 0x0000FF comes out as #FF0000.
    object->border.color = 0x0000FF;
    object->border.width = 1;
    const Written w = WriteQuestion(*object, -1);
    EXPECT_EQ(Count(w.html, "<tr "), 3) << w.html;
    // The number of closing tags depends on the cells: nine fill three rows and give 3, seven
    // leave the last row short and give 2.
    EXPECT_EQ(Count(w.html, "</tr>"), children % 3 == 0 ? 3 : 2);
    EXPECT_EQ(Count(w.html, "width=\"33%\" style=\"border: 1px #FF0000 solid; border-right-width: 0px; "
                            "border-bottom-width: 0px\">"),
              children)
        << w.html;
    EXPECT_EQ(Count(w.html, "type=\"radio\""), 7);
}

TEST_F(WebCategoryGridTest, ExclusiveListsInEveryHandler)
{
    InputObject* object = Closed(TypeMultiple, 6, 3, PresentChecks);
    Written w = WriteQuestion(*object, -1);
    EXPECT_EQ(Count(w.html, "OnClickF('v1', "), 6) << w.html;
    // A fourth box is refused with the question's message, as the entry form refuses it.
    EXPECT_EQ(Count(w.html, ", false, null, 'Cocher 3 cases au maximum.');OnChange()"), 6) << w.html;

    ASSERT_FALSE(object->GetQuestions().empty());
    Question* q = object->GetQuestions().front();
    // The record's category attributes count from 1.
    q->GetRecord().AttributsModalites[2] = CategoryExclusive;
    q->GetRecord().AttributsModalites[5] = CategoryExclusive;
    // The object is not rebuilt in between: the category attributes set on the record show up in
    // the next writing. All six handlers receive the full list of exclusive categories, not only
    // the boxes concerned.
    w = WriteQuestion(*object, -1);
    EXPECT_EQ(Count(w.html, "new Array('2', '5')"), 6)
        << w.html;
    // Index 1 is category 2, which is exclusive itself, hence the true before the list.
    EXPECT_NE(w.html.find("OnClickF('v1', 1, 6, 3, true, new Array('2', '5'), 'Cocher 3 cases au maximum.');OnChange()"),
              std::string::npos)
        << w.html;
}

TEST_F(WebCategoryGridTest, OnePlacedCheckOfASingleAnswerIsACheckBox)
{
    // A lone radio button cannot be cleared by clicking it again, whereas a check box can.
    InputObject* object = Closed(TypeClosed, 1, 1, PresentChecks);
    const Written w = WriteQuestion(*object, -1);
    EXPECT_EQ(Count(w.html, "type=\"checkbox\""), 1) << w.html;
    EXPECT_EQ(Count(w.html, "type=\"radio\""), 0);
}

TEST_F(WebCategoryGridTest, RankBoxesInATableShowTheCategoryNumber)
{
    InputObject* object = Closed(TypeOrdered, 3, 3, PresentChecks);
    // The last argument says that the question is written inside a table of questions. The cells
    // then join that table, and no grid of its own is opened.
    const Written w = WriteQuestion(*object, -1, -1, true);
    for (int k = 1; k <= 3; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_NE(w.html.find("<td>" + std::to_string(k) + "</td>"), std::string::npos) << w.html;
        EXPECT_NE(w.html.find("name=\"v1_" + std::to_string(k) + "\""), std::string::npos);
        EXPECT_NE(w.html.find("OnClickFO('v1', " + std::to_string(k) + ", 3, 3, false, null);OnChange()"),
                  std::string::npos);
    }
    EXPECT_EQ(w.html.find("<table width=\"100%\""), std::string::npos) << "no grid inside a table of questions";
}

TEST_F(WebCategoryGridTest, APictogramWithoutPictureHasAnEmptySource)
{
    InputObject* object = Closed(TypeClosed, 2, 1, PresentPictograms);
    const Written w = WriteQuestion(*object, -1);
    EXPECT_EQ(Count(w.html, "<img src=\"\" "), 2) << w.html;
    EXPECT_NE(w.html.find("id=\"v1-1\" onClick=\"OnClickImageFO('v1', 1, 2, 1, false, null);OnChange()\""),
              std::string::npos);
    // With no picture there is nothing to export, so no file is listed and the file counter does
    // not move.
    EXPECT_TRUE(w.files.empty());
    EXPECT_EQ(w.counter, 0);
}

TEST_F(WebCategoryGridTest, OnlyOneElementWritesOneChildAndNoChecks)
{
    InputObject* object = Closed(TypeClosed, 4, 1, PresentChecks);
    ASSERT_FALSE(object->GetQuestions().empty());
    object->GetQuestions().front()->GetRecord().Attributs |= 1;
    // When a question is written one element at a time, the checks come with element 0 only.
    // Element 2 below yields one input and an empty script, so the checks are not repeated for
    // each cell.
    const Written all = WriteQuestion(*object, -1, 0, true);
    EXPECT_NE(all.script.find("Saisie obligatoire."), std::string::npos) << all.script;
    const Written w = WriteQuestion(*object, -1, 2, true);
    EXPECT_EQ(Count(w.html, "<input "), 1) << w.html;
    // Element 2 counts from 0, so it is the third category and its value is 3.
    EXPECT_NE(w.html.find("value=\"3\""), std::string::npos);
    EXPECT_NE(w.html.find("OnClickF('v1', 2, 4, 1, false, null)"), std::string::npos) << w.html;
    EXPECT_TRUE(w.script.empty()) << w.script;
}

TEST_F(WebCategoryGridTest, ScalesAsSliders)
{
    struct Case
    {
        const char* title;
        bool inTable;
        int vertical;
        const char* expected;
    };
    // The vertical setting is honoured only outside a table; inside one the slider is forced to be
    // horizontal. The first title stops after 'v because each pass adds a question and the number
    // changes.
    const Case cases[] = {
        {"graduated scale", false, 0, "new SliderLite({'name': 'v"},
        {"vertical outside a table", false, 1, "'vertical': true"},
        {"vertical inside a table", true, 1, "'vertical': false"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        InputObject* object = Closed(TypeScale, 5, 1, PresentScale);
        object->sliderVertical = c.vertical;
        object->RebuildChildren();
        const Written w = WriteQuestion(*object, -1, -1, c.inTable);
        EXPECT_NE(w.html.find(c.expected), std::string::npos) << w.html;
        // No record is given, so the value is 0, which lies below the minimum of 1 and so cannot
        // be mistaken for an answer.
        EXPECT_NE(w.html.find("'min': 1, 'max': 5, 'value': 0"), std::string::npos) << w.html;
        EXPECT_NE(w.html.find("'images': new Array()"), std::string::npos);
        EXPECT_EQ(w.html.find("<img"), std::string::npos);
    }
}

} // namespace
