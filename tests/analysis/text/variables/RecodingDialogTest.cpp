/*
 * Drives the recoding dialog as a user would and checks what it leaves in the survey. Choose
 * queues radios, edits and a final button; RecodeByLexicon, or the lexicon window's button, then
 * opens the dialog, which consumes them. The call gives the index of the created variable, or -1
 * in the cases here where the dialog is used to split answers or its main-variables dialog is
 * cancelled. The splitter, the prompts and the expression list are shared slots that tests replace
 * and put back. The dialog's own choices persist in Recoding(), which is reset around each test.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/RecodingDialog.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/tools/restructure/Explode.h"
#include "core/Service.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

class RecodingDialogTest : public LexicalFixture
{
protected:
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        // Message boxes are not echoed during these tests; TearDown turns the echo on again for
        // those that follow.
        platform::SetMessageBoxEcho(false);
        // The dialog keeps its choices here, as the split count checked further down shows, so a
        // test must not inherit those of another.
        Recoding() = RecodingState();
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        Recoding() = RecodingState();
        LexicalFixture::TearDown();
    }
    // Valid because SetUp has installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The radios pressed in order, then the button.
    void Choose(std::vector<int> radios, int button, std::function<void(platform::HWND)> more = {})
    {
        // Everything is captured by value, since the step runs when the dialog opens, after Choose
        // has returned. SendMessage finishes handling one radio before the next is pressed, which
        // matters because the first radio picks the family and the second a choice within it.
        Display().QueueStep([radios, button, more] {
            const platform::HWND dialog = platform::GetActiveWindow();
            for (int id : radios)
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
            // Runs between the radios and the button: it sees the controls as the radios left
            // them, and what it types is there when the button is handled.
            if (more)
                more(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
};

} // namespace

TEST_F(RecodingDialogTest, TheDialogCreatesTheChosenVariable)
{
    ASSERT_EQ(1, Make("chat noir chat\r\n\r\nchien gris\r\n\r\nchat gris"));
    BuildLexiconOf(0);
    MarkWord("chat");
    MarkWord("gris");

    Choose({RecodeMeasuresRadio, RecodeLengthRadio}, platform::IDOK, [](platform::HWND dialog) {
        // Only the controls of the measures show, at the place of the others.
        for (int id : {RecodeSeparatorsEdit, RecodeSplitCountEdit, RecodeSplitWordsLabel, RecodeImportantLabel,
                       RecodeMarkedRadio, RecodeFilterText})
            EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, id))) << id;
        EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, RecodeEachWordCombo)));
    });
    const int length = RecodeByLexicon(doc);
    ASSERT_GE(length, 0);
    // The number of words in each answer, marked or not: 3, 2 and 2.
    EXPECT_EQ((std::vector<int>{3, 2, 2}), Ints(doc.Question(length).Variable.Get()));

    // The closed variable on the marked words: one category per marked word, each once an answer.
    Choose({RecodeClosedRadio, RecodeMarkedRadio}, platform::IDOK);
    const int closed = RecodeByLexicon(doc);
    ASSERT_GE(closed, 0);
    EXPECT_EQ(2, doc.Question(closed).Type);
    // One category for each marked word, "chat" and "gris".
    EXPECT_EQ(2, doc.Question(closed).NbModalites);
    // The third answer holds both marked words and reads as 1, the category of "chat".
    EXPECT_EQ((std::vector<int>{1, 2, 1}), Bytes(doc.Question(closed).Variable.Get()));
    // Exactly one message in the test so far: the length variable gave none, and "chat noir chat"
    // caused this one.
    EXPECT_EQ(1u, messages.shown.size()) << "the repeated word is said";
    EXPECT_NE(std::string::npos, messages.shown.back().find("r\xE9p\xE9titions de mots"));

    // Occurrences "for each word": one variable per marked word.
    const int before = doc.QuestionCount();
    Choose({RecodeMeasuresRadio, RecodeOccurrencesRadio}, platform::IDOK,
           [](platform::HWND dialog) { SetComboSelection(dialog, RecodeEachWordCombo, 0); });
    (void)RecodeByLexicon(doc);
    // Two words are marked, so one choice in the dialog adds two questions.
    EXPECT_EQ(before + 2, doc.QuestionCount());
    EXPECT_EQ((std::vector<int>{2, 0, 1}), Ints("chat_O"));

    // "Créer les principales variables lexicales" opens their dialog (cancelled here).
    Choose({}, RecodeMainVariablesButton);
    // A second step, for the dialog that the button of the first one opens. The check that no step
    // is pending shows that both dialogs really came up.
    Display().QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(-1, RecodeByLexicon(doc));
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_EQ(before + 2, doc.QuestionCount());
}

namespace
{

// Asks nothing but records the question and gives the answer set.
class AskedPrompts : public quorin::DocumentPrompts
{
public:
    // Refuses a locked survey, so a test cannot go on with one unnoticed.
    bool AskOpenLockedSurvey() override { return false; }
    bool AskYesNo(int, const char* text) override
    {
        asked.emplace_back(text);
        return answer;
    }
    // Copies of the texts, in the order they were asked, so a test can check both the wording and
    // the number of questions.
    std::vector<std::string> asked;
    bool answer = true;
};

} // namespace

// "Fractionner les réponses": the dialog gives the separators of its notation
// or the count of words to the installed splitter, once the new survey is
// agreed to.
TEST_F(RecodingDialogTest, SplittingTheAnswersHandsTheStudiedQuestionToTheSplitter)
{
    ASSERT_EQ(1, Make("chat noir chat\r\n\r\nchien gris"));
    BuildLexiconOf(0);
    AskedPrompts prompts;
    ScopedService<DocumentPrompts> installed(&prompts);
    // Holds the arguments of one call to the splitter. The defaulted comparison lets whole lists
    // be checked in one EXPECT_EQ.
    struct Split
    {
        int question;
        std::string separators;
        int wordCount;
        bool operator==(const Split&) const = default;
    };
    std::vector<Split> splits;
    // The splitter is a shared slot. The replacement only records its arguments and refers to the
    // local list, which is why the former splitter goes back in at the end.
    const AnswerSplitter kept = TextAnswerSplitter();
    TextAnswerSplitter() = [&splits](SurveyDocument&, int q, const std::string& separators, int words) {
        splits.push_back({q, separators, words});
        return true;
    };
    // Both start as the opposite of what is expected, so a step that never ran would fail the
    // checks.
    bool separatorsEnabled = true, countEnabled = false;
    Choose({RecodeTextRadio, RecodeSplitWordsRadio}, platform::IDOK, [&](platform::HWND dialog) {
        separatorsEnabled = IsDlgItemEnabled(dialog, RecodeSeparatorsEdit) != 0;
        countEnabled = IsDlgItemEnabled(dialog, RecodeSplitCountEdit) != 0;
        SetDlgItemString(dialog, RecodeSplitCountEdit, "3");
    });
    // -1 although the split was agreed to: no variable is added to this survey.
    EXPECT_EQ(-1, RecodeByLexicon(doc));
    EXPECT_FALSE(separatorsEnabled);
    EXPECT_TRUE(countEnabled);
    EXPECT_EQ(3, Recoding().splitWordCount);
    ASSERT_EQ(1u, prompts.asked.size());
    EXPECT_EQ("Une nouvelle enqu\xEAte va \xEAtre g\xE9n\xE9r\xE9" "e. Les variables num\xE9riques suppl\xE9mentaires "
              "'INDICE' et 'ORIGINE' indiqueront le rang et la provenance de chaque partie fractionn\xE9" "e.",
              prompts.asked[0]);

    // At the separators of the notation, here a line break or a comma.
    BuildLexiconOf(0);
    // "^p" in the notation stands for a line break, so the splitter receives "\r\n,".
    Choose({RecodeTextRadio, RecodeSplitSeparatorsRadio}, platform::IDOK,
           [](platform::HWND dialog) { SetDlgItemString(dialog, RecodeSeparatorsEdit, "^p,"); });
    EXPECT_EQ(-1, RecodeByLexicon(doc));
    // Declined: nothing is split.
    prompts.answer = false;
    BuildLexiconOf(0);
    Choose({RecodeTextRadio, RecodeSplitWordsRadio}, platform::IDOK);
    EXPECT_EQ(-1, RecodeByLexicon(doc));
    // Three runs but two entries, as the declined one never reaches the splitter. The argument of
    // the way not chosen is neutral: no separators when splitting by words, and a count of 0 when
    // splitting at separators, though 3 is still remembered in the dialog's state.
    EXPECT_EQ(splits, (std::vector<Split>{{0, "", 3}, {0, "\r\n,", 0}}));
    TextAnswerSplitter() = kept;
}

// The question before a split names the variables the program's change of
// statistical unit really appends: each quoted name is a numeric question of
// the new survey, and they hold each piece's rank and its observation.
TEST_F(RecodingDialogTest, TheSplitQuestionNamesTheVariablesTheNewSurveyHolds)
{
    ASSERT_EQ(1, Make("un deux trois\r\n\r\nquatre"));
    BuildLexiconOf(0);
    AskedPrompts prompts;
    ScopedService<DocumentPrompts> installed(&prompts);
    const AnswerSplitter kept = TextAnswerSplitter();
    // This time the program's own splitter is installed, so a new survey is really made and can be
    // compared with the question asked.
    TextAnswerSplitter() = [](SurveyDocument& d, int q, const std::string& separators, int words) {
        return tools::SplitTextAnswers(d, q, separators, words);
    };
    // The new survey's name as the save dialog would give it.
    ProposedSurveyName() = Path("parties.que");
    // With asking turned off the proposed name is used without a dialog. Both settings are shared
    // and are put back right after the call.
    AskForName() = false;
    Choose({RecodeTextRadio, RecodeSplitWordsRadio}, platform::IDOK,
           [](platform::HWND dialog) { SetDlgItemString(dialog, RecodeSplitCountEdit, "2"); });
    (void)RecodeByLexicon(doc);
    TextAnswerSplitter() = kept;
    ProposedSurveyName().clear();
    AskForName() = true;
    ASSERT_EQ(1u, prompts.asked.size());
    std::vector<std::string> named;
    const std::string& asked = prompts.asked[0];
    // Collects the texts between pairs of quotes. At the end of each turn open moves to the
    // closing quote, so the next search starts behind it; otherwise that quote would be taken for
    // an opening one and " et " would count as a name.
    for (std::size_t open = asked.find('\''); open != std::string::npos; open = asked.find('\'', open + 1))
    {
        const std::size_t close = asked.find('\'', open + 1);
        // A quote without a partner ends the test here, before npos could be used as a position.
        ASSERT_NE(std::string::npos, close) << asked;
        named.push_back(asked.substr(open + 1, close - open - 1));
        open = close;
    }
    ASSERT_EQ((std::vector<std::string>{"INDICE", "ORIGINE"}), named) << asked;
    // "un deux", "trois" from the first answer, "quatre" from the second.
    ASSERT_EQ(3, doc.observationCount);
    ASSERT_EQ(Path("parties.que"), doc.surveyFileName);
    // doc now holds the new survey. target has to follow, or a read through it would still go to
    // the survey that was split.
    target = doc.surveyFileName;
    // The rank starts again with each answer: "un deux" is 1, "trois" is 2, and "quatre" is 1
    // again.
    EXPECT_EQ((std::vector<int>{1, 2, 1}), Ints(named[0].c_str()));
    // The origin counts observations from 1: two pieces from the first answer, one from the
    // second.
    EXPECT_EQ((std::vector<int>{1, 1, 2}), Ints(named[1].c_str()));
    for (const std::string& name : named)
    {
        ASSERT_GE(Find(name.c_str()), 0) << name;
        EXPECT_EQ(4, doc.Question(Find(name.c_str())).Type) << name;
    }
}

// "Recoder" of the lexicon window opens the recoding of the workshop's
// studied question in the program's survey and makes the variable chosen.
TEST_F(RecodingDialogTest, TheLexiconWindowsRecodeButtonRecodesTheStudiedQuestion)
{
    ASSERT_EQ(1, Make("chat noir chat\r\n\r\nchien gris\r\n\r\nchat gris"));
    (void)CloseSurvey(doc);
    // The window's command works on the program's survey, not on the fixture's document. That
    // document was closed just above, because the same file is opened here.
    SurveyDocument& survey = TheSurvey();
    survey.surveyFileName = target;
    OpenSurvey(survey, OpenNamed);
    ASSERT_TRUE(survey.surveyOpen);
    // No call to BuildLexiconOf is needed: creating the workshop on question 0 is enough for the
    // recoding that follows.
    ASSERT_NE(nullptr, CreateTextWorkshop(survey, 0));
    const platform::HWND pane = Workshop().lexiconPane;
    const platform::HWND button = platform::GetDlgItem(pane, RecodeCommand);
    ASSERT_NE(nullptr, button);
    char label[32] = {};
    (void)platform::GetWindowText(button, label, sizeof label);
    EXPECT_STREQ("Recoder", label);
    std::string caption;
    // Queued before the button is pressed. caption can be captured by reference because the dialog
    // opens and closes within the SendMessage below.
    Choose({RecodeMeasuresRadio, RecodeLengthRadio}, platform::IDOK, [&caption](platform::HWND dialog) {
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
    });
    (void)platform::SendMessage(pane, platform::WM_COMMAND, RecodeCommand, 0);
    // SendMessage returns once the command has been handled, dialog included. A step still pending
    // would mean that no dialog had opened.
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_EQ("Recodage d'apr\xE8s le lexique des mots", caption);
    const int created = survey.QuestionCount() - 1;
    // The survey had the single question 0, so index 1 shows that exactly one variable was added.
    ASSERT_EQ(1, created);
    EXPECT_EQ("TEXTE_R", std::string(survey.Question(created).Variable.Get()));
    std::vector<double> lengths;
    for (int i = 0; i < survey.observationCount; i++)
        lengths.push_back(GetAnswerValue(survey, created, GetAnswerField(survey, -1, i)));
    EXPECT_EQ((std::vector<double>{3, 2, 2}), lengths);
    // The window is closed before the survey it works on.
    CloseTextWorkshop();
    (void)CloseSurvey(survey);
}

// In expression mode the dialog recodes from the expression list: its own
// caption and texts, no measures, and the variables made of the expressions
// that occur in each answer.
TEST_F(RecodingDialogTest, TheExpressionModeRecodesFromTheExpressionList)
{
    ASSERT_EQ(1, Make("le petit chat dort\r\n\r\nun gros chien et un petit chat\r\n\r\nrien du tout\r\n\r\n"
                      "le petit chat et le petit chat"));
    BuildLexiconOf(0);
    Workshop().expressionMode = true;
    Expressions() = ExpressionListState{};
    // An item may carry its count, as the first does, or not. The count is not part of the
    // expression: the categories checked below read "petit chat" and "gros chien".
    Expressions().items = {"petit chat : 4", "gros chien"};
    // A destructor does the clean-up because a failed ASSERT returns from the test early; the
    // fixture resets neither the mode nor the list.
    struct Restore
    {
        ~Restore()
        {
            Workshop().expressionMode = false;
            Expressions() = ExpressionListState{};
        }
    } restore;
    const auto text = [](platform::HWND window) {
        char buffer[256] = {};
        (void)platform::GetWindowText(window, buffer, sizeof buffer);
        return std::string(buffer);
    };
    std::string caption;
    std::string closedLabel;
    // Starts as true, like mainWords, so that the false expected below has to come from the
    // dialog.
    bool measures = true;
    bool mainWords = true;
    Choose({RecodeClosedRadio, RecodeMarkedRadio}, platform::IDOK, [&](platform::HWND dialog) {
        caption = text(dialog);
        closedLabel = text(platform::GetDlgItem(dialog, RecodeMarkedRadio));
        measures = platform::IsWindowEnabled(platform::GetDlgItem(dialog, RecodeMeasuresRadio));
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, RecodeTextRadio, 0);
        // The text choices are looked at in passing. The closed radio is sent again afterwards, so
        // that the button pressed next creates the closed variable and not a text.
        mainWords = platform::IsWindowVisible(platform::GetDlgItem(dialog, RecodeMainWordsRadio));
        EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, RecodeLinkedRadio)));
        EXPECT_EQ(IsDlgItemChecked(dialog, RecodeLinkedRadio), 1) << "linking is the first text choice";
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, RecodeClosedRadio, 0);
    });
    const int closed = RecodeByLexicon(doc);
    EXPECT_EQ(caption, "Recodage \xE0 partir de la liste des expressions");
    EXPECT_EQ(closedLabel, "Ferm\xE9" "e sur les expressions cit\xE9" "es");
    EXPECT_FALSE(measures);
    EXPECT_FALSE(mainWords);
    // selected was empty before the call and now has one flag for each of the two items.
    EXPECT_EQ(Expressions().selected, (std::vector<char>{1, 1})) << "none selected: all are recoded";
    ASSERT_GE(closed, 0);
    EXPECT_EQ(std::string(doc.Question(closed).Modalites.Get()), "petit chat ; gros chien ; ");
    EXPECT_EQ(std::string(doc.Question(closed).Libelle.Get()),
              "Recodage de la variable 'TEXTE' (les modalit\xE9s sont les expressions de la liste).");
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    std::vector<std::vector<int>> codes;
    for (int i = 0; i < doc.observationCount; i++)
    {
        std::vector<int> held;
        // A code of 0 stands for no category and is skipped, so an answer without expressions
        // gives an empty list.
        for (const int c : CategoryCodes(doc, closed, i))
            if (c != 0)
                held.push_back(c);
        codes.push_back(held);
    }
    // The second answer names "gros chien" first, yet its codes follow the list's order, 1 then 2.
    // The fourth holds "petit chat" twice and gets its code once; the third holds neither
    // expression.
    EXPECT_EQ(codes, (std::vector<std::vector<int>>{{1}, {1, 2}, {}, {1}}));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(std::string::npos, messages.shown.back().find("r\xE9p\xE9titions")) << "the repeated expression is said";

    // Yes/no on the selected expression, and the linked text of every expression of the list.
    Expressions().selected = {0, 1};
    Choose({RecodeClosedRadio, RecodeYesNoRadio}, platform::IDOK);
    const int yesNo = RecodeByLexicon(doc);
    ASSERT_GE(yesNo, 0);
    // Only "gros chien" is selected now, so the second answer alone gives 1. The other answers
    // with "petit chat" give 2.
    EXPECT_EQ((std::vector<int>{2, 1, 2, 2}), Bytes(doc.Question(yesNo).Variable.Get()));
    Choose({RecodeTextRadio, RecodeLinkedRadio}, platform::IDOK);
    const int linked = RecodeByLexicon(doc);
    ASSERT_GE(linked, 0);
    // "petit chat" is linked although it is not selected: the linked text uses the whole list.
    EXPECT_EQ(ReopenedTexts(doc.Question(linked).Variable.Get()),
              (std::vector<std::string>{"le petit_chat dort", "un gros_chien et un petit_chat", "rien du tout",
                                        "le petit_chat et le petit_chat"}));
    Choose({RecodeTextRadio, RecodeReducedRadio}, platform::IDOK);
    const int reduced = RecodeByLexicon(doc);
    ASSERT_GE(reduced, 0);
    // The reduced text also ignores the selection. It keeps the expressions in the order of the
    // answer, not of the list, joins them with " / " and repeats those that recur. An answer
    // without any becomes empty.
    EXPECT_EQ(ReopenedTexts(doc.Question(reduced).Variable.Get()),
              (std::vector<std::string>{"petit chat", "gros chien / petit chat", "", "petit chat / petit chat"}));
}
