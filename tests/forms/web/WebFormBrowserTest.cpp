// The written controls and checks run in a headless browser with the page
// script library; every generated script also passes `node --check`.
#include "WebFormTestSupport.h"

#include "forms/question/InputObject.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"

#include <string>

using namespace formstest;
using namespace webformtest;

namespace
{

// Takes the HTML and script that WriteQuestion produces, puts them in a test page and compares
// what the page reports after a scripted entry. Alerts and the values the test pushes to shown
// land in one list in the order they occur, so "[message|false]" means that an alert came first
// and the validation then returned false.
class WebFormBrowserTest : public WebFormTest
{
protected:
    InputObject* Object(Question* q, int presentation = PresentChecks)
    {
        InputObject* object = AddObject({q->GetName().GetText()});
        object->presentation = presentation;
        object->RebuildChildren();
        return object;
    }
    // Needed where a loop adds several questions to one survey, since the variable is then no
    // longer v1.
    std::string Name(const Question* q) { return "v" + std::to_string(q->GetOwner()->IndexOf(q) + 1); }
    // The messages shown, as "[m1|m2]", after the test script ran.
    std::string Run(const std::string& title, const Written& w, const std::string& test)
    {
        // The checks contain return statements and use i, n and r, so they are valid only inside a
        // function. Node just parses this wrapper without running it; a refusal is recorded and
        // the browser run still follows.
        EXPECT_TRUE(NodeAccepts(title, "function OnValidate() {\n\tvar i, n, r;\n" + w.script + "\treturn true;\n}\n"))
            << w.script;
        const std::string dom = RunInBrowser(title, MakeTestPage(w.html, w.script, test));
        const std::size_t at = dom.find("<div id=\"result\">");
        // Returning the whole page makes the comparison fail with the page in its output, which
        // helps when the script stopped before writing a result.
        if (at == std::string::npos)
            return "no result: " + dom;
        const std::size_t end = dom.find("</div>", at);
        // 17 is the length of the opening result tag.
        return dom.substr(at + 17, end - at - 17);
    }
    // The base fixture is set up first. A skip raised here keeps the test body from running, so
    // without the browser even the plain syntax check of the library is skipped.
    void SetUp() override
    {
        WebFormTest::SetUp();
        if (!HasBrowser())
            GTEST_SKIP() << "chromium-headless-shell is not installed (scripts/deps.txt)";
    }
};

TEST_F(WebFormBrowserTest, TheLibraryPassesNodeCheck)
{
    // The quotes keep a path with blanks in one piece; node exits with 0 only if the file parses.
    EXPECT_EQ(std::system(("node --check '" + LibraryPath() + "'").c_str()), 0);
}

TEST_F(WebFormBrowserTest, AnEmptyMandatoryDropDown)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    q->GetRecord().Attributs |= QuestionMandatory;
    const Written w = WriteQuestion(*Object(q, PresentDropDown), -1);
    // Option 0 is the blank entry a fresh page starts with, so nothing is chosen. The second run
    // loads a new page and selects index 2, the second category.
    EXPECT_EQ(Run("dropdown", w, "shown.push(String(RunValidate()));"), "[Saisie obligatoire.|false]");
    EXPECT_EQ(Run("dropdown-set", w, "document.quorin.v1.selectedIndex = 2; shown.push(String(RunValidate()));"),
              "[true]");
}

TEST_F(WebFormBrowserTest, FourBoxesAgainstAMaximumOfThree)
{
    Question* q = AddClosed(TypeMultiple, "Q", 5, 3);
    const Written w = WriteQuestion(*Object(q), -1);
    // Setting checked from a script fires no click event, so the click handler cannot stop the
    // fourth box. This way the limit is tested in the validation itself.
    EXPECT_EQ(Run("four-boxes", w,
                  "var b = document.quorin.v1; for (var k = 0; k < 4; k++) b[k].checked = true;"
                  "shown.push(String(RunValidate()));"),
              "[Cocher 3 cases au maximum.|false]");
}

TEST_F(WebFormBrowserTest, ClickingAnExclusiveBoxClearsTheOthers)
{
    Question* q = AddClosed(TypeMultiple, "Q", 4, 4);
    q->GetRecord().AttributsModalites[4] = 1; // category 4, counted from 1
    const Written w = WriteQuestion(*Object(q), -1);
    // Here click() is used because the handlers must run. Boxes 1 and 2 are ticked, then the
    // exclusive box 4 clears them, giving 0001; clicking box 1 next clears box 4, giving 1000.
    EXPECT_EQ(Run("exclusive", w,
                  "var b = document.quorin.v1; b[0].click(); b[1].click(); b[3].click();"
                  "var s = ''; for (var k = 0; k < 4; k++) s += b[k].checked ? '1' : '0'; shown.push(s);"
                  "b[0].click(); s = ''; for (var k = 0; k < 4; k++) s += b[k].checked ? '1' : '0'; shown.push(s);"),
              "[0001|1000]");
}

TEST_F(WebFormBrowserTest, NumberChecks)
{
    struct Case
    {
        const char* title;
        int storage;
        double max;
        const char* value;
        const char* shown;
    };
    // Storage 1 is a whole number, so 1,5 is refused for its comma; storage 3 takes decimals. The
    // value with blanks passes only if they are removed before the character test, which allows
    // digits, minus, point and comma alone.
    const Case cases[] = {
        {"integer", 1, 32767, "1,5", "[Le nombre doit être un entier.|false]"},
        {"above", 3, 2.5, "3", "[Le nombre doit être inférieur à 2.5.|false]"},
        {"blanks removed", 3, 2.5, " 2 ", "[true]"},
        {"not a number", 3, 32767, "abc", "[Le nombre est incorrect.|false]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        Question* q = AddQuestion(TypeNumeric, ("N" + std::to_string(survey.GetQuestionCount())).c_str());
        q->GetRecord().TypeNombre = c.storage;
        q->GetRecord().MaxNombre = c.max;
        // 32767 means no lower bound, so a refusal can come only from the maximum or the format.
        q->GetRecord().MinNombre = 32767;
        const Written w = WriteQuestion(*Object(q), -1);
        // The distance from the start of the array gives each case its own page title, from
        // number-0 to number-3. It works because c is a reference into the array and not a copy.
        EXPECT_EQ(Run(std::string("number-") + std::to_string(&c - cases), w,
                      "document.quorin." + Name(q) + ".value = '" + c.value + "'; shown.push(String(RunValidate()));"),
                  c.shown);
    }
}

TEST_F(WebFormBrowserTest, AnImpossibleDate)
{
    Question* q = AddQuestion(TypeDate, "D");
    q->GetRecord().Format.Set("jj/mm/aaaa");
    const Written w = WriteQuestion(*Object(q), -1);
    // 2020 is a leap year, so 29 February is accepted while 31 February is not, which takes a real
    // calendar check and not just a limit of 31 days.
    EXPECT_EQ(Run("date", w, "document.quorin.v1.value = '31/02/2020'; shown.push(String(RunValidate()));"
                             "document.quorin.v1.value = '29/02/2020'; shown.push(String(RunValidate()));"),
              "[Date / heure incorrecte.|false|true]");
}

TEST_F(WebFormBrowserTest, AHiddenObjectSkipsOnlyItsMissingAnswer)
{
    Question* q = AddQuestion(TypeNumeric, "N");
    q->GetRecord().Attributs |= QuestionMandatory;
    const Written w = WriteQuestion(*Object(q), -1);
    // The three steps share one page and build on each other. An empty visible field is refused;
    // once the object is hidden the missing answer is let through; a wrong value in the hidden
    // field is still refused.
    EXPECT_EQ(Run("hidden", w,
                  "shown.push(String(RunValidate()));"
                  "document.getElementById('o1').style.display = 'none'; shown.push(String(RunValidate()));"
                  "document.quorin.v1.value = 'x'; shown.push(String(RunValidate()));"),
              "[Saisie obligatoire.|false|true|Le nombre est incorrect.|false]");
}

TEST_F(WebFormBrowserTest, AnAlertTextShowsAsTypedAndLeavesTheScriptWorking)
{
    Question* q = AddQuestion(TypeText, "T");
    q->GetRecord().Attributs |= QuestionMandatory;
    // The text holds what could break the script: both kinds of quotes, a backslash, a line break
    // and a closing script tag, which would end the script element early if written as it stands.
    q->GetRecord().Alerte.Set("Dites \"oui\" ou 'non' \\ fin\n</script><b>");
    const Written w = WriteQuestion(*Object(q), -1);
    // The result is read from the page's markup, where angle brackets appear as entities while
    // quotes and the backslash stay as typed.
    EXPECT_EQ(Run("alert-text", w,
                  "shown.push(String(RunValidate()));"),
              "[Dites \"oui\" ou 'non' \\ fin\n&lt;/script&gt;&lt;b&gt;|false]");
}

} // namespace
