#include "tests/roads/QuorinRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>

namespace roads
{
namespace
{

// Places in the main window (1600 x 1000, no window manager): the menus
// "Gérer" and "Dépouiller" and their items "Outils complémentaires
// (données)..." and "Produire des listes...".
constexpr int ManageMenuX = 225, ManageMenuY = 31, DataToolsItemX = 313, DataToolsItemY = 208;
constexpr int ProcessMenuX = 188, ProcessMenuY = 31, ListingsItemX = 229, ListingsItemY = 160;
// In "Remplacer des valeurs": the replacement's edit, the question list's
// arrow, its first item and the items' height, OK.
constexpr int ReplacementX = 342, ReplacementY = 69;
constexpr int QuestionArrowX = 459, QuestionArrowY = 167;
constexpr int FirstQuestionX = 202, FirstQuestionY = 185, QuestionHeight = 13;
constexpr int ReplaceOkX = 347, ReplaceOkY = 382;
// In "Variables présentées dans la liste": the first variable of the list
// (the same height). In "Structurer la liste": "Variable par variable", OK.
constexpr int FirstVariableX = 47, FirstVariableY = 66;
constexpr int ByVariableX = 218, ByVariableY = 115, StructureOkX = 318, StructureOkY = 367;

struct NumericTarget
{
    int place = -1;
    int missing = 0;
    std::string name;
};

int NonResponsesOf(const Question& question, int records)
{
    int missing = 0;
    for (int o = 0; o < records; ++o)
        missing += question.IsMissing(o, false) ? 1 : 0;
    return missing;
}

// The first numeric question with non-responses, read from the files.
NumericTarget FindNumericWithNonResponses(const std::string& questionnaire)
{
    NumericTarget target;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return target;
    for (int q = 0; q < survey.GetQuestionCount() && target.place < 0; ++q)
    {
        const Question& question = *survey.GetQuestion(q);
        const int missing = NonResponsesOf(question, survey.GetRecordCount());
        if (question.GetRecord().Type == 4 && missing > 0)
            target = {q, missing, question.GetName().GetText()};
    }
    return target;
}

// The non-responses of a question, read from the files; -1 when they cannot be read.
int CountNonResponses(const std::string& questionnaire, int place)
{
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr) || place >= survey.GetQuestionCount())
        return -1;
    return NonResponsesOf(*survey.GetQuestion(place), survey.GetRecordCount());
}

class QuorinReplaceRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickAndWait(unsigned long window, int x, int y)
    {
        return session->ClickInWindowAndAnswer(window, x, y);
    }

    // The one listing file of the run: the program's temporary folder is the road's home.
    std::string ListingFile() const
    {
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(root + "/home", ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_regular_file(ignored) && it->path().extension() == ".tmp")
                return it->path().string();
        return "";
    }
};

} // namespace

// The sample survey: the entry stage's "Outils complémentaires (données)...",
// "Remplacer des mots ou des valeurs" on the first numeric question with
// non-responses, search empty (the non-response) and replacement 0, confirmed:
// the program says how many it replaced and the answers file, read back,
// holds 0 where the non-responses were. Then the analysis stage's listing of
// that question, variable by variable: the window shows, and its file has
// the question's name, a 0 for each replaced answer and no non-response text.
TEST_P(QuorinReplaceRoad, NonResponsesOfANumericQuestionReplacedByZeroAreListedAsZero)
{
    const NumericTarget target = FindNumericWithNonResponses(surveyFolder + "/enquete.que");
    ASSERT_GE(target.place, 0) << "the sample survey has a numeric question with non-responses";

    const unsigned long main = StartAtStage("ctrl+2");
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(ChooseMenuItemAt(main, ManageMenuX, ManageMenuY, DataToolsItemX, DataToolsItemY));
    ASSERT_NE(ActivateWhenShown("^Outils compl.*mentaires"), 0u);
    Shoot("data-tools");
    // "Remplacer des mots ou des valeurs" has the focus.
    ASSERT_TRUE(session->Keys("space"));
    const unsigned long replace = ActivateWhenShown("^Remplacer des valeurs$");
    ASSERT_NE(replace, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickAndWait(replace, ReplacementX, ReplacementY));
    ASSERT_TRUE(session->Type("0"));
    ASSERT_TRUE(ClickAndWait(replace, QuestionArrowX, QuestionArrowY));
    ASSERT_TRUE(ClickAndWait(replace, FirstQuestionX, FirstQuestionY + target.place * QuestionHeight));
    Shoot("replace");
    ASSERT_TRUE(ClickAndWait(replace, ReplaceOkX, ReplaceOkY));
    // The confirmation, then the count; the program notes each box in its
    // output once it is answered.
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u);
    Shoot("confirmation");
    ASSERT_TRUE(session->Keys("Return"));
    (void)WaitUntil([&] { return ReadWholeFile(root + "/quorin.log").find("-> 6") != std::string::npos; },
                    "the count in quorin's output", 5000);
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u);
    Shoot("count");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Quorin$"));
    const std::string done = std::to_string(target.missing) + " remplacements effectu";
    std::string log;
    (void)WaitUntil([&] { return (log = ReadWholeFile(root + "/quorin.log")).find(done) != std::string::npos; },
                    "the replacements in quorin's output", 5000);
    EXPECT_NE(log.find("Remplacer 'Non r"), std::string::npos) << log;
    EXPECT_NE(log.find("ponse' par '0' dans la variable '" + target.name + "'"), std::string::npos) << log;
    EXPECT_NE(log.find(done), std::string::npos) << log;
    EXPECT_NE(ReadWholeFile(surveyFolder + "/enquete.rep"), before.at("enquete.rep"));
    EXPECT_EQ(CountNonResponses(surveyFolder + "/enquete.que", target.place), 0) << target.name;

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+3"));
    ASSERT_TRUE(ChooseMenuItemAt(main, ProcessMenuX, ProcessMenuY, ListingsItemX, ListingsItemY));
    const unsigned long variables = ActivateWhenShown("^Variables pr.*sent.*es dans la liste$");
    ASSERT_NE(variables, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickAndWait(variables, FirstVariableX, FirstVariableY + target.place * QuestionHeight));
    Shoot("variables");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Pr.*senter une liste structur.*e$"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long structure = ActivateWhenShown("^Structurer la liste$");
    ASSERT_NE(structure, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickAndWait(structure, ByVariableX, ByVariableY));
    Shoot("structure");
    ASSERT_TRUE(ClickAndWait(structure, StructureOkX, StructureOkY));
    ASSERT_NE(ActivateWhenShown("^LISTE D'OBSERVATIONS"), 0u) << "the listing window shows";
    Shoot("listing");

    const std::string file = ListingFile();
    ASSERT_FALSE(file.empty()) << "no listing file";
    const std::string text = ReadWholeFile(file);
    EXPECT_EQ(text.rfind(target.name + " :\r\n\r\n", 0), 0u) << text;
    int zeros = 0;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2)
    {
        end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        EXPECT_NE(line, "-") << text;
        EXPECT_EQ(line.find("Non r"), std::string::npos) << text;
        zeros += line == "0" ? 1 : 0;
    }
    EXPECT_GE(zeros, target.missing) << text;

    // Escape closes the listing window; Ctrl+Q ends the program with 0 and no
    // lock, the survey's own files the only ones changed: the answers, and the
    // listing kept in its history (the study file keeps its every byte).
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^LISTE D'OBSERVATIONS"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(surveyFolder)), "enquete.que changed; enquete.rep changed; ");
}

// "Produire des listes..." on the sample's first question, variable by
// variable, then Ctrl+P with the listing window in front: the PDF, read back
// by pdftotext, holds the listing's text, not the page of a result.
TEST_P(QuorinReplaceRoad, CtrlPPrintsTheListingsText)
{
    if (std::system("command -v pdftotext > /dev/null") != 0)
        GTEST_FAIL() << "poppler-utils is a test dependency (scripts/deps.txt)";
    const unsigned long main = StartAtHomePanel({"CUPS_SERVER=" + root + "/no-print-system"});
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+3"));
    ASSERT_TRUE(ChooseMenuItemAt(main, ProcessMenuX, ProcessMenuY, ListingsItemX, ListingsItemY));
    const unsigned long variables = ActivateWhenShown("^Variables pr.*sent.*es dans la liste$");
    ASSERT_NE(variables, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickAndWait(variables, FirstVariableX, FirstVariableY));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Pr.*senter une liste structur.*e$"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long structure = ActivateWhenShown("^Structurer la liste$");
    ASSERT_NE(structure, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickAndWait(structure, ByVariableX, ByVariableY));
    ASSERT_TRUE(ClickAndWait(structure, StructureOkX, StructureOkY));
    const unsigned long listing = ActivateWhenShown("^LISTE D'OBSERVATIONS");
    ASSERT_NE(listing, 0u);
    const std::string file = ListingFile();
    ASSERT_FALSE(file.empty()) << "no listing file";
    const std::string shown = ReadWholeFile(file);
    const std::string pdf = root + "/liste.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(listing, pdf));
    const std::string text = root + "/liste.txt";
    ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + text + "' 2>/dev/null").c_str()));
    const std::string printed = ReadWholeFile(text);
    // The listing's first line, its question's name, heads the printed text.
    const std::string head = shown.substr(0, shown.find(" :"));
    ASSERT_FALSE(head.empty()) << shown;
    EXPECT_NE(printed.find(head + " :"), std::string::npos) << head << " in\n" << printed;
    EXPECT_NE(printed.find("Homme"), std::string::npos) << printed;
    ASSERT_TRUE(session->Activate(listing));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^LISTE D'OBSERVATIONS"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinReplaceRoad, ::testing::Values(false), RoadName);

} // namespace roads
