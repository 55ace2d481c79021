// Publishing brings the study's pages up to date: the automatic input page of
// the screen form, and every page name in its URL form.
#include "study/Study.h"

#include "core/text/StdString.h"
#include "core/text/Variant.h"
#include "study/online/StudyQueryCommands.h"
#include "survey/files/DBase.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace studytest;

namespace
{

// Counts the times the study was marked modified.
class MarkedStudy : public Study
{
public:
    void SetModified(bool modified, Sheet* sheet) override
    {
        // Calls that name a sheet, or that clear the flag, are passed on without being counted.
        if (modified && !sheet)
            marks++;
        Study::SetModified(modified, sheet);
    }
    int marks = 0;
};

// The input link as the wizard writes it: the form's name, or none.
String InputLink(const String& form)
{
    return form.IsEmpty() ? String("query=input") : "query=input&form=" + form;
}

using NameList = std::vector<std::string>;

// One entry of the study's two parallel lists: the name goes to pages and the query to requests at
// the same index.
struct Page
{
    const char* name;
    const char* query;
};

class StudyShortcutsTest : public ::testing::Test
{
protected:
    StudyShortcutsTest()
    {
        study.SetDatabase(MakeDatabase("/tmp/shortcuts.que"));
        // The accented name goes through Literal, like the expected queries, so that both sides
        // hold the same characters.
        enquete.name = Literal("Enquête");
        home.kind = enquete.kind = 5;
        view.kind = 1;
        // The view comes first but is not a form, so the form numbers in queries differ from the
        // sheet indexes: home is form 0 and enquete is form 1, although they are sheets 1 and 2.
        Sheets(study).sheets = {&view, &home, &enquete};
    }
    void Add(const std::vector<Page>& list)
    {
        for (const Page& page : list)
        {
            study.pages.AddString(Literal(page.name));
            study.requests.AddString(Literal(page.query));
        }
    }
    NameList Names() const
    {
        NameList names;
        for (const String* page : study.pages)
            names.push_back(ToStdString(*page));
        return names;
    }
    // InputLink is handed over as the function that writes the query of the page to be added.
    bool Update(const Sheet* sheet) { return study.UpdateShortcuts(sheet, InputLink); }

    StudyEnvironment environment;
    MarkedStudy study;
    Sheet view{"Résultats", false};
    Sheet home{"Accueil", true};
    Sheet enquete{"Enquête", true};
};

// The form is the given sheet if it is one, else the current sheet if that is one, else none. A
// page is added unless an input query already serves that form, by rank or by name in whatever
// case. With no form to name, an input page for form 0 or for no form is enough.
TEST_F(StudyShortcutsTest, TheFormGetsOneInputPageUnlessOneServesIt)
{
    struct Case
    {
        const char* label;
        Sheet* sheet;
        // Becomes the study's current form; it counts when the sheet passed in is null or not a
        // form.
        Sheet* current;
        std::vector<Page> before;
        NameList after;
        const char* added; // the new page's query, else null
    } cases[] = {
        {"the sheet's form", &enquete, nullptr, {}, {"questionnaire"}, "query=input&form=Enquête"},
        {"the current form", &view, &home, {}, {"questionnaire"}, "query=input&form=Accueil"},
        {"no form", nullptr, nullptr, {}, {"questionnaire"}, "query=input"},
        {"a current sheet that is a view", nullptr, &view, {}, {"questionnaire"}, "query=input"},
        {"a page of that name serves another query",
         &enquete,
         nullptr,
         {{"questionnaire", "query=consult&form=1"}},
         {"questionnaire", "questionnaire1"},
         "query=input&form=Enquête"},
        {"an input page of the form's rank", &enquete, nullptr, {{"saisie", "query=input&form=1"}}, {"saisie"}, nullptr},
        {"an input page of the form's name in other letters",
         &enquete,
         nullptr,
         {{"Saisie", "query=input&form=ENQUETE"}},
         {"saisie"},
         nullptr},
        {"an input page of another form", &enquete, nullptr, {{"saisie", "query=input&form=0"}},
         {"saisie", "questionnaire"}, "query=input&form=Enquête"},
        {"an input page naming no form does not serve a named one", &home, nullptr, {{"saisie", "query=input"}},
         {"saisie", "questionnaire"}, "query=input&form=Accueil"},
        {"no form and an input page of form 0", nullptr, nullptr, {{"saisie", "query=input&form=0"}}, {"saisie"},
         nullptr},
        {"no form and an input page naming none", nullptr, nullptr, {{"saisie", "query=input"}}, {"saisie"}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The cases share one study, so both lists are emptied together to keep them parallel.
        study.pages.RemoveAll();
        study.requests.RemoveAll();
        Sheets(study).currentForm = c.current;
        Add(c.before);
        (void)Update(c.sheet);
        // Names are compared after conversion, so "Saisie" comes back as "saisie" even when no
        // page is added.
        EXPECT_EQ(Names(), c.after);
        // Stops the test if the lists have drifted apart, since the query is read by position
        // below.
        ASSERT_EQ(study.requests.GetCount(), study.pages.GetCount());
        if (!c.added)
            continue;
        // A new page goes to the end of the lists, so its query is the last one.
        EXPECT_EQ(study.requests.GetAt(study.requests.GetCount() - 1), Literal(c.added));
    }
}

// The second run must recognise the page written by the first. Otherwise each publication would
// add another page and mark the study modified again.
TEST_F(StudyShortcutsTest, TheAddedPageIsFoundByTheFormAndRunningTwiceAddsNothing)
{
    EXPECT_TRUE(Update(&enquete));
    EXPECT_EQ(study.marks, 1);
    // The lookup is by the form's name, which is how InputLink wrote it into the query.
    const String* found = study.FindRequest(StudyQueryInput, Variant(Literal("Enquête")));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, Literal("query=input&form=Enquête"));
    EXPECT_FALSE(Update(&enquete));
    EXPECT_EQ(Names(), NameList{"questionnaire"});
    EXPECT_EQ(study.marks, 1) << "nothing changed the second time";
}

// Two separate conditions block the page: autoShortcuts at 0, and no sheet of kind 5. In both
// cases the study must stay unmarked as well, since no name needed changing.
TEST_F(StudyShortcutsTest, NothingIsAddedWithoutAutomaticPagesOrScreenForms)
{
    study.autoShortcuts = 0;
    EXPECT_FALSE(Update(&enquete));
    EXPECT_TRUE(study.pages.IsEmpty());
    study.autoShortcuts = 1;
    home.kind = enquete.kind = 4; // printed forms only
    EXPECT_FALSE(Update(&enquete));
    EXPECT_TRUE(study.pages.IsEmpty());
    EXPECT_EQ(study.marks, 0);
}

// Names are converted in list order, and a name already taken gets a number appended. For "a",
// "A", "a1": the first keeps "a", the second becomes "a1", and the third, finding "a1" taken,
// becomes "a11". The earlier page wins even when the later one had that name from the start.
TEST_F(StudyShortcutsTest, NamesTakeTheirUrlFormAndStayDistinct)
{
    struct Case
    {
        const char* label;
        std::vector<Page> before;
        NameList after;
    } cases[] = {
        {"accents, blanks and capitals go",
         {{"Résultats 2", "query=results&view=0"}, {"Mon Questionnaire", "query=consult&form=0"}},
         {"resultats2", "monquestionnaire", "questionnaire"}},
        {"a name equal to an earlier one is numbered",
         {{"Page 1", "query=results"}, {"page1", "query=results"}},
         {"page1", "page11", "questionnaire"}},
        {"numbering skips a name already given",
         {{"a", "query=results"}, {"A", "query=results"}, {"a1", "query=results"}},
         {"a", "a1", "a11", "questionnaire"}},
        {"a name without letters or digits", {{"?!", "query=results"}}, {"page", "questionnaire"}},
        {"the new page is numbered against the names before their URL form",
         {{"Questionnaire", "query=results"}},
         {"questionnaire", "questionnaire1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        study.pages.RemoveAll();
        study.requests.RemoveAll();
        Add(c.before);
        // True in these cases because a page is added, whether or not an existing name changes
        // too.
        EXPECT_TRUE(Update(&enquete));
        EXPECT_EQ(Names(), c.after);
    }
    // Without a screen form the names are still made URL names.
    home.kind = enquete.kind = 1;
    study.pages.RemoveAll();
    study.requests.RemoveAll();
    Add({{"Mon Page", "query=results"}});
    // Nothing is added here, so true comes from the renaming alone.
    EXPECT_TRUE(Update(nullptr));
    EXPECT_EQ(Names(), NameList{"monpage"});
}

} // namespace
