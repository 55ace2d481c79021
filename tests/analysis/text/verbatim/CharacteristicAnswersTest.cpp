/*
 * Drives the characteristic answers of the text workshop through a headless display and compares
 * the listings, saved variables, flags and clipboard texts with results worked out by hand. The
 * fixture saves a small survey, closes it and opens it again as the program's own, with the
 * workshop in its table view. The dialogs are modal, so a test first queues what to do in the
 * coming ones, in the order they open, and then makes the call that opens them. Survey, workshop,
 * options and lexical table are program-wide state, which is why SetUp puts them in a known
 * condition before a test reads them.
 */
#include "tests/analysis/text/corpus/CorpusTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/CharacteristicAnswers.h"
#include "analysis/text/verbatim/FullSelection.h"
#include "analysis/text/verbatim/LexicalResultFile.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimListing.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/verbatim/VerbatimWindow.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Question indexes, fixed by the order of the AddQuestion calls in SetUp: AVIS is added first,
// SEXE second. A variable made by recoding then lands at index 2.
constexpr int Avis = 0, Sexe = 1;

// AVIS crossed with SEXE (1 "H", 2 "F"): o1 H "chat chien", o2 H "chat",
// o3 F "chien chien", o4 F "oiseau", opened as the program's survey with the
// workshop on AVIS in its lexical table view.
class CharacteristicAnswersTest : public CorpusFixture
{
protected:
    // The order matters: display before controls, options before the workshop, and the survey
    // saved and closed as doc before TheSurvey() opens it from disk. The tests thus work on what
    // was really written.
    void SetUp() override
    {
        CorpusFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        // Headless() casts whatever display is installed, so this can come no earlier than the
        // SetDisplay call above it.
        Headless().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        RegisterQuorinBundle();
        Words().wordSeparators = "\\ \" ' - = + & # % ^ @ ~ ` ";
        CurrentLexicalTable().selectionAsked = true; // the choice of words is another test's
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? ! : ; ";
        Display().decimalComma = false;
        Verbatim() = VerbatimSettings{};
        SimilarAnswerRules() = SimilarityRules{};
        LexicalTableOptions() = LexicalTableSettings{};
        LexicalResultOptions() = LexicalResultSettings{};
        // Set after the options are reset, since the assignment just above would otherwise wipe
        // it. It makes SEXE the variable that AVIS is crossed with, hence the H and F columns and
        // headings the tests expect.
        LexicalResultOptions().contextVariable = Sexe;
        FreeLexicalTable(CurrentLexicalTable());
        AddQuestion({.type = 6, .name = "AVIS"});
        AddQuestion({.type = 1, .name = "SEXE", .categories = "H ; F ;", .categoryCount = 2});
        Open();
        const std::pair<const char*, int> answers[] = {{"chat chien", 1}, {"chat", 1}, {"chien chien", 2}, {"oiseau", 2}};
        for (const auto& [text, sexe] : answers)
        {
            // The buffer leaves out the first 16 bytes of the record, while fieldOffset counts
            // from the record's start. The same 16 therefore comes off the offset when the SEXE
            // code is stored, or the byte would land 16 places too far.
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(Sexe).fieldOffset - 16)] = static_cast<unsigned char>(sexe);
            AppendObservation(fields, std::string(text) + "*");
        }
        doc.questionnaire.Langue.Set("FR");
        WriteFile(doc.surveyFileName, "");
        ASSERT_EQ(SaveSurvey(doc), 1);
        (void)CloseSurvey(doc);
        TheSurvey().surveyFileName = Path("s.que");
        OpenSurvey(TheSurvey(), OpenNamed);
        ASSERT_TRUE(TheSurvey().surveyOpen);
        ASSERT_NE(CreateTextWorkshop(TheSurvey(), Avis), nullptr);
        ShowWorkshopView(LexicalTableView);
        ASSERT_EQ(Workshop().view, LexicalTableView);
    }
    // The workshop is closed before the survey it works on. The view, the verbatim settings and
    // the message box echo are put back because they outlive the fixture.
    void TearDown() override
    {
        CloseTextWorkshop();
        Workshop().view = ObservationsView;
        if (TheSurvey().surveyOpen)
            (void)CloseSurvey(TheSurvey());
        Verbatim() = VerbatimSettings{};
        FreeLexicalTable(CurrentLexicalTable());
        platform::SetMessageBoxEcho(true);
        CorpusFixture::TearDown();
    }
    // The cast is unchecked and relies on SetUp having installed a HeadlessDisplay.
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The next modal dialog: act on it, then press the button.
    void Answer(std::function<void(HWND)> act, int button)
    {
        // The step runs after Answer has returned, so act and button are captured by value. The
        // lambdas passed in mostly hold references to a test's locals, so their dialog must open
        // before those locals go out of scope. The button is posted, not sent: the dialog handles
        // it from its message loop once the step is over.
        Headless().QueueStep([act, button] {
            const HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 100000);
        return text;
    }
    static bool Visible(HWND dialog, int id) { return platform::IsWindowVisible(platform::GetDlgItem(dialog, id)) != 0; }
    // The workshop's button, as a click sends it.
    void PressCharacteristicAnswers()
    {
        (void)platform::SendMessage(Workshop().lexiconPane, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(CharacteristicAnswersCommand), 0);
    }
    // The values of a numeric question read back from the saved files.
    std::vector<double> SavedValues(const std::string& name)
    {
        // The program holds the survey: opened beside it, read only.
        prompts.openAnyway = true;
        // A second document with its own record buffer, so reading the values back does not move
        // the program's current observation.
        SurveyDocument reopened;
        reopened.surveyFileName = Path("s.que");
        OpenSurvey(reopened, OpenNamed);
        EXPECT_TRUE(reopened.surveyOpen);
        std::vector<double> values;
        const int q = FindQuestionByName(reopened, name);
        EXPECT_GE(q, 0) << name;
        // EXPECT_GE does not stop the function, so the loop tests q as well: an unknown name gives
        // an empty vector instead of a read at index -1.
        for (int i = 0; q >= 0 && i < reopened.observationCount; i++)
        {
            // GetAnswerValue decodes currentRecord, which holds observation i only after this
            // read.
            EXPECT_TRUE(ReadObservation(reopened, i));
            values.push_back(GetAnswerValue(reopened, q, reopened.currentRecord.data()));
        }
        (void)CloseSurvey(reopened);
        return values;
    }
};

} // namespace

// The scores by hand: chat is exclusive to H (320, counted 3.0), chien has
// (1/3)/(3/6) = 0.667 in H and (2/3)/(3/6) = 1.333 in F, oiseau is exclusive
// to F. s(o1) = 3 + 0.667, s(o2) = 3, s(o3) = 2 x 1.333, s(o4) = 3.
TEST_F(CharacteristicAnswersTest, TheButtonListsTheMostSpecificAnswersOfEachCategoryAndRecodesTheirRanks)
{
    int verbatimFlags = 0;
    std::string caption;
    std::string shown;
    // Both start at the opposite of what is expected, so a step that did not run makes the checks
    // fail.
    bool recodeShown = false, countShown = true;
    Answer(
        [&](HWND dialog) {
            char text[128] = "";
            (void)platform::GetWindowText(dialog, text, sizeof text);
            caption = text;
            // Read while the dialog is open, because the command puts the full selection's flags
            // back before it returns; the end of the test checks that.
            verbatimFlags = Verbatim().flags;
            (void)CheckDlgItem(dialog, 18, 1); // the scores
        },
        platform::IDOK);
    Answer(
        [&](HWND dialog) {
            shown = Text(dialog, VerbatimText);
            recodeShown = Visible(dialog, VerbatimRecode);
            countShown = Visible(dialog, VerbatimCount);
        },
        VerbatimRecode);
    // Returns once both queued dialogs have been answered, so the values captured by the steps can
    // be read from here on.
    PressCharacteristicAnswers();
    EXPECT_EQ(caption, FrenchText("Sélection des réponses caractéristiques"));
    EXPECT_EQ(verbatimFlags, 0x14A42) << "texts, order, limit, grouping, cut to pieces, no header";
    // Within a category the answers go down by score, not in survey order: in F, o4 with 3.0 comes
    // before o3 with 2 x 1.333 = 2.667, printed as 2.7. In H, o1 has 3.667, printed as 3.7.
    EXPECT_EQ(shown, FrenchText("'AVIS' x 'SEXE' : Réponses caractéristiques\r\n\r\n"
                                "\r\n\r\nSEXE = H :\r\n\r\n"
                                "s=3.7 \tchat chien\r\n"
                                "s=3.0 \tchat\r\n"
                                "\r\n\r\nSEXE = F :\r\n\r\n"
                                "s=3.0 \toiseau\r\n"
                                "s=2.7 \tchien chien\r\n"
                                "\r\n\r\n(4 réponses citées)"));
    EXPECT_TRUE(recodeShown);
    EXPECT_FALSE(countShown) << "the recoding takes the count's place";
    // "&Recoder": the ranks within each category, saved with the survey.
    SurveyDocument& survey = TheSurvey();
    // The two questions of SetUp and the one made by recoding.
    ASSERT_EQ(survey.QuestionCount(), 3);
    const QuestionRecord& made = survey.Question(2);
    EXPECT_EQ(std::string(made.Variable.Get()), FrenchText("Réponses caractéristiques"));
    EXPECT_EQ(std::string(made.Libelle.Get()), FrenchText("Réponses caractéristiques"));
    EXPECT_EQ(made.Type, 4);
    EXPECT_EQ(made.TypeNombre, 2);
    // In observation order: o1 and o2 are first and second in H, o3 is second in F behind o4,
    // which is first. Ranks start again at 1 in each category.
    EXPECT_EQ(SavedValues(made.Variable.Get()), (std::vector<double>{1, 2, 2, 1}));
    // The full selection's flags are back.
    EXPECT_EQ(Verbatim().flags, 0x501E);
    EXPECT_EQ(Verbatim().confirmedFlags, 0x501E);
    EXPECT_FALSE(Verbatim().characteristicAnswers);
}

// Runs the command twice on the same survey, with the limit at one answer per category and then
// without a limit, and reads the recoded variable back from disk each time.
TEST_F(CharacteristicAnswersTest, TheLimitDecidesWhichObservationsAreNotListed)
{
    struct Case
    {
        bool limit;
        const char* count;
        std::vector<double> values;
    };
    // With a limit of 1, o1 (3.7) leads H and o4 (3.0) leads F, so they keep rank 1 and the
    // unlisted o2 and o3 get 32767. Without a limit the four answers are listed and the expected
    // value is 1 throughout, not a rank.
    const Case cases[] = {{true, "1", {1, 32767, 32767, 1}}, {false, "", {1, 1, 1, 1}}};
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        Answer(
            [&](HWND dialog) {
                (void)CheckDlgItem(dialog, 42, c.limit ? 1 : 0);
                // Control 43 holds the number that goes with the tick box 42; it is emptied when
                // the limit is off.
                SetDlgItemString(dialog, 43, c.count);
            },
            platform::IDOK);
        Answer(nullptr, VerbatimRecode);
        ASSERT_EQ(RunCharacteristicAnswers(TheSurvey()), 1);
        made++;
        // The made variables follow the two original questions: the first run gives index 2, the
        // second index 3.
        const QuestionRecord& q = TheSurvey().Question(1 + made);
        // The second variable takes the next free name.
        EXPECT_EQ(std::string(q.Variable.Get()),
                  FrenchText("Réponses caractéristiques") + (made == 1 ? "" : std::to_string(made - 1)));
        EXPECT_EQ(SavedValues(q.Variable.Get()), c.values);
    }
}

// The command changes the word marks and the flags while it works. One word is marked and the
// flags are altered beforehand, so that the test can tell a real restoration from a plain reset.
TEST_F(CharacteristicAnswersTest, CancelOrCloseLeavesTheSurveyTheMarksAndTheFlags)
{
    TextLexicon& lexicon = Workshop().lexicon;
    const int oiseau = lexicon.FindWord("oiseau");
    ASSERT_GE(oiseau, 0);
    lexicon.SetMarked(oiseau, true);
    Verbatim().flags = Verbatim().confirmedFlags = 0x501E | ShowObservationNumber;
    const int shownWords = ShownWordCount(CurrentLexicalTable());
    // Cancelled selection: nothing written.
    Answer(nullptr, platform::IDCANCEL);
    // A result of 0 means the selection was cancelled. Closing the listing window later still
    // gives 1, as the second run shows, even though no variable is made.
    EXPECT_EQ(RunCharacteristicAnswers(TheSurvey()), 0);
    // Closed window: listed, no variable.
    Answer(nullptr, platform::IDOK);
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(RunCharacteristicAnswers(TheSurvey()), 1);
    // Checked after both runs, so it covers the cancelled selection as well as the window closed
    // without recoding.
    EXPECT_EQ(TheSurvey().QuestionCount(), 2);
    EXPECT_EQ(Verbatim().flags, 0x501E | ShowObservationNumber);
    EXPECT_EQ(Verbatim().confirmedFlags, 0x501E | ShowObservationNumber);
    EXPECT_EQ(Verbatim().groupingVariable, Sexe);
    EXPECT_EQ(lexicon.markedCount, 1) << "each category marked its own words meanwhile";
    EXPECT_TRUE(lexicon.words[static_cast<std::size_t>(oiseau)].marked);
    EXPECT_EQ(ShownWordCount(CurrentLexicalTable()), shownWords);
}

// One button serves several views: it is hidden over the observations, and in the context summary
// it stays visible but is disabled and bears another label.
TEST_F(CharacteristicAnswersTest, TheButtonBelongsToTheTableViewsInWordMode)
{
    const HWND pane = Workshop().lexiconPane;
    const HWND button = platform::GetDlgItem(pane, CharacteristicAnswersCommand);
    ASSERT_NE(button, nullptr);
    struct Case
    {
        int view;
        bool shown;
        bool enabled;
        const char* label;
    };
    const Case cases[] = {{LexicalTableView, true, true, "Réponses caractéristiques"},
                          {SpecificWordsView, true, true, "Réponses caractéristiques"},
                          {ContextSummaryView, true, false, "Tableau récapitulatif"},
                          {ObservationsView, false, true, "Réponses caractéristiques"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.view);
        ShowWorkshopView(c.view);
        EXPECT_EQ(platform::IsWindowVisible(button) != 0, c.shown);
        // The enabled state is compared only for a visible button, so the value in the
        // observations row is not tested. The label is compared in the hidden case too.
        if (c.shown)
        {
            EXPECT_EQ(platform::IsWindowEnabled(button) != 0, c.enabled);
        }
        char label[64] = "";
        (void)platform::GetWindowText(button, label, sizeof label);
        EXPECT_EQ(std::string(label), FrenchText(c.label));
    }
}

TEST_F(CharacteristicAnswersTest, TheCopyOfATableOrTheIndexTakesWhatTheViewShowsWithItsTitle)
{
    CopyVerbatimToClipboard();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    // The clipboard holds the text in UTF-8.
    EXPECT_EQ(copied.rfind("'AVIS' x 'SEXE' : Tableau lexical crois\xC3\xA9\r\n\r\nMOTS / CAT\tH\tF\tTOTAL\r\n", 0), 0u)
        << copied;
    EXPECT_NE(copied.find("\r\nchien\t   1\t   2\t3\r\n"), std::string::npos) << copied;
    // Guards the substr below: on a shorter text, size() - 5 would wrap round to a huge position
    // and substr would throw.
    ASSERT_GE(copied.size(), 5u);
    EXPECT_EQ(copied.substr(copied.size() - 5), "\r\n \r\n");
    ShowWorkshopView(IndexView);
    CopyVerbatimToClipboard();
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_EQ(copied.rfind("'AVIS' : Index\r\n\r\n", 0), 0u) << copied;
    EXPECT_NE(copied.find("chien"), std::string::npos) << copied;
    // Over the observations the copy is the cited words and the answer shown.
    ShowWorkshopView(ObservationsView);
    // Zero-based, so this is o3, whose answer "chien chien" must close the copied text.
    Workshop().currentObservation = 2;
    CopyVerbatimToClipboard();
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_EQ(copied.rfind("Liste des 3 mots du lexique \r\n", 0), 0u) << copied;
    ASSERT_GE(copied.size(), 20u);
    // The tail is 20 characters: 9 of line ends and a space, then the 11 of "chien chien".
    EXPECT_EQ(copied.substr(copied.size() - 20), "\r\n \r\n\r\n\r\nchien chien") << copied;
}

// Under a stratum the table's text names it below the title; so does the listing's title.
TEST_F(CharacteristicAnswersTest, TheResultTextsNameTheCurrentStratum)
{
    const std::string table = WorkshopViewResultText("AVIS", "Hommes");
    EXPECT_EQ(table.rfind(FrenchText("'AVIS' x 'SEXE' : Tableau lexical croisé\r\n\r\nStrate : 'Hommes'\r\nMOTS / CAT\t"), 0),
              0u)
        << table;
    EXPECT_EQ(WorkshopViewResultText("AVIS", "").find("Strate"), std::string::npos);
    // The stratum name is set on the source by hand, so the title can be tested without defining a
    // stratum in the survey. The settings are local as well and leave Verbatim() alone.
    VerbatimSource source = DocumentVerbatimSource(TheSurvey(), Avis, -1);
    source.stratumName = "Hommes";
    VerbatimSettings settings;
    settings.flags = ListCitedElements;
    const std::string listing = VerbatimResultText(Workshop().lexicon, settings, SimilarityRules{}, source, nullptr);
    EXPECT_EQ(listing.rfind("Textes extraits de 'AVIS' (pour la strate Hommes)\r\n\r\nListe des ", 0), 0u) << listing;
}

// The listing can be edited in the window: "Transférer..." takes it as edited.
TEST_F(CharacteristicAnswersTest, TheTransferTakesTheListingAsEdited)
{
    std::string copied;
    Answer(nullptr, platform::IDOK);
    // The text is replaced by program and then flagged as modified, as typing would do. The step
    // for the transfer dialog is queued inside this one, just before the command that opens it;
    // SendMessage returns when that dialog is done, and only then is the window's own IDCANCEL
    // posted.
    Answer(
        [&](HWND window)
        {
            (void)platform::SetDlgItemText(window, VerbatimText, "chat, revu\r\nchien");
            (void)SetEditModified(window, VerbatimText, true);
            Answer(nullptr, TransferClipboard);
            (void)platform::SendMessage(window, platform::WM_COMMAND, VerbatimTransfer, 0);
        },
        platform::IDCANCEL);
    EXPECT_EQ(RunVerbatim(TransferAsk), 1);
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_EQ(copied, "chat, revu\r\nchien");
}
