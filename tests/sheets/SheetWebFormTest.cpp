/*
 * Tests the HTML that a sheet writes as a web form: navigation bar, hidden fields, carried
 * answers, layout, timer, text direction and head scripts. The fixture builds a three-page sheet
 * over a small survey and keeps one request, which tests adjust before calling Form to write a
 * page. Checks mostly search the returned text, but one loads it in a headless browser. Another
 * writes two sheets from two threads, to check that a pass on one does not hold up the other.
 */
#include "tests/sheets/PageWriterTestSupport.h"

#include "objects/RenderFlags.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/WebFormRequest.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/HeadlessBrowser.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <future>
#include <optional>
#include <utility>

using namespace pagetest;

namespace
{
// Settings whose language code a test can change. Everything else comes from the fake base.
class LanguageSettings : public FakeStudySettings
{
public:
    String GetCurrentLanguageCode() const override { return code; }
    String code = "FR";
};

// A three-page form over a study with three questions and two observations.
class SheetWebFormTest : public PageWriterTest
{
protected:
    void SetUp() override
    {
        PageWriterTest::SetUp();
        auto database = std::make_unique<DBase>(File("enquete.que"), "test");
        Survey& survey = *database;
        survey.SetRecordCount(2);
        sexe = studytest::AddQuestion(survey, TypeClosed, "sexe", "Homme\nFemme");
        age = studytest::AddQuestion(survey, TypeNumeric, "age");
        loisirs = studytest::AddQuestion(survey, TypeMultiple, "loisirs", "Lire;Marcher;Nager", 3);
        // The first entry of each list belongs to observation 0: sexe 2, age 40, loisirs 1 and 3.
        // The test of carried answers relies on these values.
        studytest::SetCodes(*sexe, {2, 1});
        studytest::SetNumbers(*age, {40, 41});
        studytest::SetCodeLists(*loisirs, {{1, 3}, {2}});
        study.SetDatabase(std::move(database));
        form = std::make_unique<Sheet>(&study);
        form->kind = 5;
        // ThreePages adds its objects to the sheet that target points to, so target is set before
        // it is called.
        target = form.get();
        pages = ThreePages();
        request.action = "/talvek.hyp?study=x";
        request.sendText = "Envoyer";
    }
    void TearDown() override
    {
        // The sheet is destroyed before the base takes down what it set up, the reverse of the
        // order in SetUp.
        form.reset();
        PageWriterTest::TearDown();
    }
    // Writes one page, counted from 0, or all pages for -1. The request keeps its other settings
    // between calls, while head is cleared so that it holds the scripts of the latest call only.
    std::string Form(int page)
    {
        request.page = page;
        Strings files;
        head.Clear();
        return Text(form->WriteWebForm(request, head, files));
    }
    std::string Hidden(const std::string& html, const std::string& name)
    {
        return AttributeAfter(html, "type=\"hidden\" name=\"" + name + "\"", "value");
    }

    // Declared before form, so that it outlives the sheet, which was built with its address.
    Study study;
    std::unique_ptr<Sheet> form;
    std::vector<HtmlObject*> pages;
    Question* sexe = nullptr;
    Question* age = nullptr;
    Question* loisirs = nullptr;
    WebFormRequest request;
    String head;
};
} // namespace

TEST_F(SheetWebFormTest, AMiddlePageWithTheBarAtTheTop)
{
    form->toolbar = 0;
    const std::string html = Form(1);
    EXPECT_NE(html.find("<form method=\"post\" name=\"quorin\" action=\"/talvek.hyp\" onSubmit=\"return OnValidate()\">"),
              std::string::npos)
        << html;
    // The query part of the requested action, study=x, becomes a hidden field, and the form's
    // action keeps only the path.
    EXPECT_EQ(Hidden(html, "study"), "x");
    EXPECT_EQ(Hidden(html, "query"), "page");
    // Page index 1 is written as 2 here, the number its body text carries as well.
    EXPECT_EQ(Hidden(html, "page"), "2");
    EXPECT_EQ(Hidden(html, "nbpages"), "3");
    EXPECT_NE(html.find("onClick=\"document.quorin.nextpage.value='-1'\""), std::string::npos);
    EXPECT_NE(html.find("onClick=\"document.quorin.nextpage.value='0'\""), std::string::npos);
    // The body lies 40 pixels lower, below the bar at the top.
    EXPECT_NE(html.find("top: 70px"), std::string::npos) << html;
    EXPECT_NE(html.find("left: 0px; top: 0px; width: " + std::to_string(PageWidth()) + "px; height: 40px\""),
              std::string::npos);
    // The dividing rule precedes the page body in the text too, as the bar is at the top.
    EXPECT_LT(html.find("<hr/>"), html.find("[page2]"));
}

// A writing pass holds its own sheet only, and its output flags are its
// thread's: another thread writes a second sheet's form meanwhile, and
// gets the page it gets alone.
TEST_F(SheetWebFormTest, APassOfOneSheetLeavesTheOtherSheetsToTheOtherThreads)
{
    Sheet* first = form.get();
    auto second = std::make_unique<Sheet>(&study);
    second->kind = 5;
    // Points to the second sheet only while ThreePages fills it, and goes back to the first
    // straight afterwards.
    target = second.get();
    (void)ThreePages();
    target = first;
    // Each call has its own copy of the request and its own scripts and files, so the two threads
    // share none of these.
    const auto write = [this](Sheet& sheet) {
        WebFormRequest asked = request;
        asked.page = 1;
        String scripts;
        Strings files;
        return Text(sheet.WriteWebForm(asked, scripts, files));
    };
    // Written while no pass is held, as the reference for the threaded result. Checking it for
    // page text keeps two empty pages from counting as a match.
    const std::string alone = write(*second);
    ASSERT_NE(alone.find("[page2]"), std::string::npos) << alone;
    std::future<std::pair<bool, std::string>> other;
    bool ready = false;
    {
        std::optional<PageWritingPass> held(std::in_place, *first);
        // Set on this thread after the pass has begun, so the end of the pass has a changed flag
        // to put back.
        SetOutputRendering(true);
        // The async policy forces a real thread; a deferred call would not start until the result
        // was asked for. The flag is read on that thread before it writes.
        other = std::async(std::launch::async, [&] { return std::make_pair(IsOutputRendering(), write(*second)); });
        // A limited wait turns a blocked writer into a failed check instead of a test that hangs.
        ready = other.wait_for(testsupport::Stretched(std::chrono::seconds(30))) == std::future_status::ready;
        // The pass ends before the future is read or destroyed. Destroying a future made by async
        // waits for its thread, so a writer blocked by the pass could otherwise never finish.
        held.reset();
    }
    EXPECT_FALSE(IsOutputRendering()) << "the pass put its thread's flag back";
    ASSERT_TRUE(ready) << "the second sheet waited for the first one's pass";
    const auto [flag, html] = other.get();
    EXPECT_FALSE(flag) << "the other thread saw this thread's flag";
    EXPECT_EQ(html, alone);
}

TEST_F(SheetWebFormTest, TheLastPageAndAllPagesSend)
{
    // Index 2 is the last of three pages, and -1 asks for all of them. Either way there is nothing
    // to go on to, so the send button takes the place of the next button.
    for (int page : {2, -1})
    {
        const std::string html = Form(page);
        EXPECT_EQ(Hidden(html, "query"), "save") << page;
        EXPECT_NE(html.find("<input type=\"submit\" name=\"\" value=\"Envoyer\" class=\"button_navigation\"/>"),
                  std::string::npos)
            << html;
        EXPECT_EQ(html.find("nextpage.value='0'"), std::string::npos);
    }
    EXPECT_EQ(Form(-1).find("name=\"page\""), std::string::npos);
}

TEST_F(SheetWebFormTest, NoGoingBackHasNoPreviousButton)
{
    form->noGoingBack = true;
    const std::string html = Form(1);
    EXPECT_EQ(html.find("nextpage.value='-1'"), std::string::npos);
    EXPECT_NE(Text(head).find("src=\"/js/noback.js\""), std::string::npos) << Text(head);
}

TEST_F(SheetWebFormTest, TheTimerAloneAndNoBarWhenHidden)
{
    form->toolbar = 2;
    form->showElapsedTime = true;
    request.elapsedSeconds = 30;
    request.timeLimit = 600;
    const std::string html = Form(1);
    EXPECT_EQ(html.find("button_navigation"), std::string::npos);
    EXPECT_NE(html.find("id=\"InputTimerID\""), std::string::npos);
    EXPECT_NE(html.find("\tSetInputTimer(30, 600);"), std::string::npos);
    // The hidden value is 30 times 86400, which is 2592000, while the script call gets the plain
    // 30.
    EXPECT_EQ(Hidden(html, "elapsedtime"), "2592000");
    EXPECT_LT(html.find("[page2]"), html.find("InputTimerID"));
    // Hiding the bar wins over the timer setting, which is still on from above.
    request.hideToolbar = true;
    const std::string hidden = Form(1);
    EXPECT_EQ(hidden.find("InputTimerID"), std::string::npos);
    EXPECT_EQ(hidden.find("<table border"), std::string::npos);
}

TEST_F(SheetWebFormTest, ACommandBarTextIsDrawnByThePageScripts)
{
    request.commandBar = "bar:1";
    const std::string html = Form(1);
    EXPECT_EQ(Hidden(html, "commandbar"), "bar:1");
    // The literal is split after each \xe9 because a hex escape would otherwise take the following
    // c or d as further digits.
    EXPECT_EQ(Hidden(html, "commandtexts"), "Pr\xe9" "c\xe9" "dent;Suivant;Envoyer");
    EXPECT_NE(html.find("displayCommandBar();"), std::string::npos);
    EXPECT_EQ(html.find("button_navigation"), std::string::npos);
}

TEST_F(SheetWebFormTest, AnswersNotOnTheFormAreCarried)
{
    HtmlObject* input = AddHtml(KindEntry, {20, 100, 200, 140}, "sexe");
    MakeInput(input).shown = {sexe};
    input->questions = {sexe};
    request.observation = 0;
    const std::string html = Form(0);
    EXPECT_NE(html.find("[sexe controls]"), std::string::npos) << html;
    // The form itself shows sexe, so only the other two answers of observation 0 are carried. The
    // semicolon in 1;3 is escaped as %3B in the query but stands plain in the hidden field.
    EXPECT_EQ(services.lastQuery, "study=x&v2=40&v3=1%3B3");
    EXPECT_EQ(Hidden(html, "v2"), "40");
    EXPECT_EQ(Hidden(html, "v3"), "1;3");
    EXPECT_EQ(html.find("name=\"v1\""), std::string::npos);
    EXPECT_NE(Text(head).find("\tvar i,n,r;\r\n\tcheck();\r\n"), std::string::npos) << Text(head);
    // A new observation carries nothing.
    request.observation = -1;
    (void)Form(0);
    EXPECT_EQ(services.lastQuery, "study=x");
}

// A question caption that would close its attribute, open a tag or start an
// entity stays the one attribute value of its object's division, in both
// layouts, as the browser reads the served form.
TEST_F(SheetWebFormTest, AQuestionCaptionStaysItsDivisionsNameInTheBrowser)
{
    if (!testsupport::HasHeadlessBrowser())
        GTEST_SKIP() << "chromium-headless-shell is not installed (scripts/deps.txt)";
    const std::string caption = "Prix \"net\" & <i>brut</i> d'un' data-x='1\" data-y=\"2";
    HtmlObject* object = AddHtml(KindTextBox, {20, 100, 200, 140}, "prix");
    object->captionText = caption;
    struct Case
    {
        const char* name;
        bool flow;
    } cases[] = {{"positioned", false}, {"flow", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        request.flow = c.flow;
        // The two layouts exclude each other here, so both settings are switched together for each
        // case.
        form->exactLayout = !c.flow;
        const std::string page =
            "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"></head><body>\n" + Form(0) +
            "\n<script>\nvar caption = " + testsupport::JsLiteral(caption) +
            ";\nvar named = 0, injected = 0, tags = 0;\n"
            "var all = document.getElementsByTagName('*');\n"
            "for (var k = 0; k < all.length; k++) {\n"
            "  if (all[k].getAttribute('name') === caption) named++;\n"
            "  if (all[k].hasAttribute('data-x') || all[k].hasAttribute('data-y')) injected++;\n"
            "  if (all[k].tagName === 'I') tags++;\n"
            "}\n"
            "document.body.setAttribute('data-result', named + ' ' + injected + ' ' + tags);\n"
            "</script></body></html>\n";
        const std::string dom = testsupport::BrowserDom(services.folder, std::string("caption-") + c.name, page);
        ASSERT_FALSE(dom.empty()) << "the browser did not run";
        // One element named by the whole caption, no attribute or tag made of it.
        EXPECT_NE(dom.find("data-result=\"1 0 0\""), std::string::npos) << dom.substr(0, 3000);
    }
}

TEST_F(SheetWebFormTest, FlowRowsAndSpacerCells)
{
    request.flow = true;
    form->exactLayout = false;
    const int width = PageWidth();
    const int left = form->GetFullPageRect(0).left;
    const int top = 200;
    // The right edge is 30 percent of the width, rounded up: a width of 655 gives (19650 + 99) /
    // 100 = 197, where plain division would give 196. Box b starts at half the width, which leaves
    // a gap of 20 percent.
    AddHtml(KindTextBox, {left + 20, top, left + (30 * width + 99) / 100, top + 20}, "a");
    AddHtml(KindTextBox, {left + width / 2, top + 10, left + width * 3 / 4, top + 30}, "b");
    // Boxes a and b overlap from top + 10 to top + 20 and share a row. Box c starts at top + 41,
    // below the end of b at top + 30, and gets its own.
    AddHtml(KindTextBox, {left + 20, top + 41, left + 60, top + 60}, "c");
    const std::string html = Form(0);
    // page1's row, then a and b together, then c.
    EXPECT_EQ(Count(html, "<tr valign=\"top\">"), 3) << html;
    const std::size_t b = html.find("[b]");
    // Searching backwards from b finds the nearest spacer before it. Since that one also comes
    // after a, it must be the cell for the gap between them.
    const std::size_t spacer = html.rfind("<td colspan=\"20\"></td>", b);
    ASSERT_NE(spacer, std::string::npos) << html;
    EXPECT_GT(spacer, html.find("[a]"));
    EXPECT_NE(html.find("<table><tr><td height=\"1\"></td></tr></table></div>"), std::string::npos);
}

TEST_F(SheetWebFormTest, RightToLeftInterface)
{
    LanguageSettings arabic;
    arabic.code = "AR";
    // The Arabic settings serve only while slot exists, so other tests keep their own language.
    ScopedService<StudySettings> slot(&arabic);
    const std::string html = Form(0);
    EXPECT_NE(html.find("onSubmit=\"return OnValidate()\" dir=\"RTL\" lang=\"AR\">"), std::string::npos) << html;
    EXPECT_NE(html.find("px\" dir=\"RTL\">"), std::string::npos);
}

TEST_F(SheetWebFormTest, HeadScriptsAndCalendar)
{
    // The first argument must end up inside OnChange, after the dirty flag is set and quorin is
    // declared, so that its lines can use that variable.
    const String scripts = form->WritePageScripts("\tShowHide('div1', true);\n", String(), true, true);
    const std::string text = Text(scripts);
    EXPECT_NE(text.find("src=\"/AC_RunActiveContent.js\""), std::string::npos);
    EXPECT_NE(text.find("function OnChange() {\r\n\tsetDirtyFlag();\r\n\tvar quorin = document.quorin;\r\n\tShowHide("),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("var calendarMonths = ['"), std::string::npos);
    EXPECT_NE(text.find("var calendarFirstDay = 0;"), std::string::npos);
    // This declaration belongs to the check that a form with an input gets in its head, and this
    // call must not write it.
    EXPECT_EQ(text.find("var i,n,r;"), std::string::npos);
}
