/*
 * Runs the jobs that work on a whole survey or on the program folder, and checks what they return
 * and what they leave on disk. The survey tests build a small survey in `doc` with AddQuestion and
 * Open, append observations as raw field bytes, and call PrepareObservations before a job or a
 * check reads answers. Dialogs run on a headless display, where a queued step plays the user, and
 * message boxes go to a log that the tests count. Where the files matter, they are read again,
 * often into a second document, so that a result held in memory only does not pass. State shared
 * by the whole process, such as SpecificFunctions().questionnairePath, is put back by the test
 * that sets it.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/exchange/CustomerJobs.h"
#include "analysis/document/exchange/SplitJob.h"
#include "analysis/document/exchange/VariableChanges.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/support/StaticColour.h"

#include <filesystem>
#include <fstream>
#include <set>

using namespace quorin;

namespace
{

// Answers in place of a user. Both file choosers report that nothing was chosen, so no job here
// can get a path from them, each question is answered with 1, and the stage stays 20 whatever
// SwitchToStage is given.
class CustomerSavingServices : public SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return 1; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return 20; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "test"; }
};

// Base of the survey tests. SetUp puts the services, the display, the controls and the message box
// log in place before a test builds its survey; the helpers then add questions and observations to
// the inherited `doc`.
class CustomerJobsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // The service is registered by pointer to a member of this fixture, so it must be
        // withdrawn while the fixture still exists. TearDown does so before the base class ends.
        installedSaving = std::make_unique<ScopedService<SurveyOpeningServices>>(&saving);
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        // Tests compare the log's size with exact counts, so a message left by an earlier test
        // would make them fail.
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        // The echo setting belongs to the whole process. SetUp turned it off, and it is turned on
        // again for the tests that follow.
        platform::SetMessageBoxEcho(true);
        installedSaving.reset();
        DocumentFixture::TearDown();
    }
    // The cast is unchecked: it holds only while the display installed by SetUp is the current
    // one.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The label goes into the question in memory once AddQuestion has made it; nothing is written
    // to disk here. A failed ASSERT leaves this helper only, and the calling test goes on.
    void Named(int type, const char* name, const char* label = "")
    {
        AddQuestion({.type = type, .numberKind = 1, .name = name});
        ASSERT_FALSE(doc.questions.empty());
        doc.questions.back()->Libelle.Set(label);
    }
    // 87 16-bit numeric questions; the rows give the items whose input is 1.
    void SelectionSurvey(const std::vector<std::set<int>>& rows, int questions = SelectionQuestionsNeeded)
    {
        for (int q = 0; q < questions; q++)
            AddQuestion({.type = 4, .numberKind = 1, .name = "Q"});
        Open();
        for (const std::set<int>& ones : rows)
        {
            // Field offsets count from the start of the record, but the buffer leaves out the
            // record's first 16 bytes. Both its size and each offset are therefore reduced by 16.
            // Zeros stand for every item not named in the row.
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            // The items start at question 16, so item 3 is question 19 and item 34, the last, is
            // question 50.
            for (int k : ones)
                answer_layout::StoreInt16(fields.data() + doc.Question(16 + k).fieldOffset - 16, 1);
            AppendObservation(fields);
        }
        PrepareObservations(doc);
    }
    // The outputs follow the 35 inputs: item 10 is read from question 26 and its result stands in
    // question 61. GetAnswerField takes the question first and the observation second, the reverse
    // of this helper's order.
    int Output(int i, int k) { return answer_layout::LoadInt16(GetAnswerField(doc, 51 + k, i)); }
    // Question 86 is the last of the 87 and holds how many items the job took for the observation.
    int Count(int i) { return answer_layout::LoadInt16(GetAnswerField(doc, 86, i)); }

    // Declared before the guard that points to it: members are destroyed in reverse order, so the
    // guard goes first even if TearDown did not release it.
    CustomerSavingServices saving;
    std::unique_ptr<ScopedService<SurveyOpeningServices>> installedSaving;
};

} // namespace

TEST_F(CustomerJobsTest, TheAttributeListingShowsTheSixFlagsAndTheName)
{
    Named(4, "AGE");
    Named(4, "ALL");
    ASSERT_FALSE(doc.questions.empty());
    // The lowest bit, 1, has no column in the listing: AGE has it set, yet only VAR and SDEF are
    // marked. ALL has the six listed flags without it.
    doc.questions[0]->Attributs = TemplateVariableBit | TemplateDefaultBit | 1;
    doc.questions[1]->Attributs = TemplateLabelBit | TemplateCategoriesBit | TemplateVariableBit | TemplateRemoveBit |
                                  TemplateDefaultBit | TemplateOptionalBit;
    EXPECT_EQ("LIB\tMOD\tVAR\tSUP\tSDEF\tMOP\tVAR\r\n"
              "-\t-\tx\t-\tx\t-\tAGE\r\n"
              "x\tx\tx\tx\tx\tx\tALL\r\n",
              BuildTemplateAttributeText(doc));
}

// The customer code counts wherever it stands in a label and in capitals or small letters, and one
// label out of four is enough. Without it the adjustment returns false and touches nothing.
TEST_F(CustomerJobsTest, TheAdjustmentNeedsTheCustomerCodeInALabel)
{
    Named(1, "country", "Pays");
    Named(1, "business unit", "Unit\xE9");
    Named(4, "Number business trips", "Voyages");
    Named(4, "other", "Autre");
    // The label and remove flags are there to be cleared by the adjustment, while the lowest bit
    // must survive it.
    for (auto& q : doc.questions)
        q->Attributs = TemplateLabelBit | TemplateRemoveBit | 1;
    doc.questionnaire.GroupesActifs = 1;
    EXPECT_FALSE(AdjustTemplateAttributes(doc));
    EXPECT_EQ(TemplateLabelBit | TemplateRemoveBit | 1, doc.Question(3).Attributs);
    EXPECT_EQ(1, doc.questionnaire.GroupesActifs);

    for (const char* label : {"Enqu\xEAte VELMO", "pour velmo"})
    {
        SCOPED_TRACE(label);
        doc.questions[3]->Libelle.Set(label);
        // The pass before has set this to 0, so it is set to 1 again; otherwise the second label
        // would pass on a leftover value.
        doc.questionnaire.GroupesActifs = 1;
        ASSERT_TRUE(AdjustTemplateAttributes(doc));
        EXPECT_EQ(0, doc.questionnaire.GroupesActifs);
        // The whole mask is compared, which also proves that the label and remove flags are gone.
        // The optional flag depends on the question: "country" and "business unit" get it, "other"
        // does not. The second label starts from flags already adjusted and must give the same
        // result.
        EXPECT_EQ(TemplateVariableBit | TemplateDefaultBit | TemplateOptionalBit | 1, doc.Question(0).Attributs);
        EXPECT_EQ(TemplateVariableBit | TemplateDefaultBit | TemplateOptionalBit | 1, doc.Question(1).Attributs);
        EXPECT_EQ(TemplateVariableBit | TemplateDefaultBit | 1, doc.Question(3).Attributs);
        // Style is optional, so its presence is checked before it is read. The question "other"
        // gets none, although it is the one whose label holds the code.
        ASSERT_TRUE(doc.Question(0).Style.has_value());
        EXPECT_NE(std::string::npos, std::string(doc.Question(0).Style->GetText()).find("<f>3 0 0 1"));
        ASSERT_TRUE(doc.Question(2).Style.has_value());
        EXPECT_NE(std::string::npos, std::string(doc.Question(2).Style->GetText()).find("<f>0 0 6 1"));
        EXPECT_FALSE(doc.Question(3).Style.has_value());
    }
}

TEST_F(CustomerJobsTest, TheTemplateDialogSavesAndRefreshesEvenWithoutTheCode)
{
    Named(4, "AGE", "Age");
    Open();
    // The survey needs a questionnaire file before the label changes, so that the file holds the
    // old label and the later search can tell whether the button saved.
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    doc.surveyOpen = true;
    ASSERT_FALSE(doc.questions.empty());
    doc.questions[0]->Attributs = TemplateLabelBit;
    // A change held in memory only: the adjustment's save writes it.
    doc.questions[0]->Libelle.Set("Age en 2024");
    ASSERT_EQ(std::string::npos, ReadFile(doc.surveyFileName).find("Age en 2024"));
    // No list can have -1 rows, so a step that did not run shows up as a failure.
    int rowsAfter = -1;
    std::vector<platform::ColorRef> colours;
    // The step is queued before the dialog opens because RunTemplatePreparation returns only once
    // the dialog is closed. The step presses the button, reads the list while its window still
    // exists, and then closes the dialog with IDCANCEL. The captured variables outlive the call.
    Screen().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        // The adjust button's text is in the panel text colour; the list keeps its own.
        for (int id : {TemplateAdjustButton, TemplateAttributeList})
            colours.push_back(StaticTextColour(d, platform::GetDlgItem(d, id)));
        (void)platform::SendMessage(d, platform::WM_COMMAND, TemplateAdjustButton, 0);
        rowsAfter = static_cast<int>(platform::SendDlgItemMessage(d, TemplateAttributeList, platform::LVM_GETITEMCOUNT, 0, 0));
        (void)platform::SendMessage(d, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(1, RunTemplatePreparation(doc));
    EXPECT_EQ(1, rowsAfter);
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), StaticColourUntouched}));
    EXPECT_NE(std::string::npos, ReadFile(doc.surveyFileName).find("Age en 2024")); // saved
    // The label "Age en 2024" has no customer code, so the adjustment leaves the flags alone; the
    // save and the refreshed list do not depend on it.
    EXPECT_EQ(TemplateLabelBit, doc.Question(0).Attributs);    // unchanged
}

TEST_F(CustomerJobsTest, ItemSelectionTakesAFrequentItemOnlyWhenTheDrawGivesOne)
{
    // Items 3 and 4 are forced; item 10 is frequent (800 ones, so drawn for);
    // item 11 is given by the first observation only.
    std::vector<std::set<int>> rows(800, std::set<int>{3, 4, 10});
    // Observation 0 now has four ones, 3, 4, 10 and 11, but ends with three outputs. Items 3 and 4
    // are sure of their places, so 10 and 11 compete for the third.
    rows[0].insert(11);
    SelectionSurvey(rows);
    // The upper bound tells the draws apart. SelectionItemCount - 1 belongs to the shuffle and
    // gets 0; another bound belongs to the decision on a frequent item and gets `drawn`. With 1
    // item 10 is taken, with 0 it is passed over and item 11 takes the place.
    for (int drawn : {1, 0})
    {
        SCOPED_TRACE(drawn);
        // Swaps of a position with itself keep the order 0 to 34.
        auto draw = [drawn](int, int high) { return high == SelectionItemCount - 1 ? 0 : drawn; };
        // Both rounds run on the same answers, so the second must also replace the outputs of the
        // first: item 10 goes from 1 to 0 and item 11 from 0 to 1.
        ASSERT_EQ(1, RunItemSelectionJob(doc, draw));
        EXPECT_EQ(1, Output(0, 3));
        EXPECT_EQ(1, Output(0, 4));
        EXPECT_EQ(drawn == 1 ? 1 : 0, Output(0, 10));
        EXPECT_EQ(drawn == 1 ? 0 : 1, Output(0, 11));
        EXPECT_EQ(3, Count(0));
        // Without another candidate the frequent item is taken all the same.
        EXPECT_EQ(1, Output(1, 10));
        // Observation 1 has just the three ones 3, 4 and 10, so its count is 3 whatever the draw
        // says.
        EXPECT_EQ(3, Count(1));
    }
}

TEST_F(CustomerJobsTest, ItemSelectionRefusesASurveyOfAnotherLayout)
{
    // 80 questions are fewer than the 87 the job needs. The refusal must come before anything is
    // written, hence the comparison of the whole answers file, and it must give exactly one
    // message.
    SelectionSurvey({{3}}, 80);
    const std::string before = ReadFile(doc.answersFileName);
    EXPECT_EQ(0, RunItemSelectionJob(doc));
    EXPECT_EQ(before, ReadFile(doc.answersFileName));
    EXPECT_EQ(1u, platform::GetMessageBoxLog().size());
}

TEST_F(CustomerJobsTest, ItemSelectionRefusesATextAmongTheItems)
{
    // The number of questions is right, so only the type can cause the refusal: question 40 is
    // item 24, inside the range 16 to 50, and type 6 is a text.
    for (int q = 0; q < SelectionQuestionsNeeded; q++)
        AddQuestion({.type = q == 40 ? 6 : 4, .numberKind = 1, .name = "Q"});
    Open();
    EXPECT_EQ(0, RunItemSelectionJob(doc));
    EXPECT_EQ(1u, platform::GetMessageBoxLog().size());
}

TEST(ShuffleItemOrder, KeepsEveryItemOnce)
{
    // The array starts as zeros, so the shuffle has to fill in the items itself before it mixes
    // them.
    std::array<int, SelectionItemCount> order{};
    int calls = 0;
    ShuffleItemOrder(order, [&calls](int low, int high) {
        EXPECT_EQ(0, low);
        EXPECT_EQ(SelectionItemCount - 1, high);
        // With 35 items this gives 0, 7, 14, 21, 28 and then 0 again. Repeated draws, and draws of
        // the same position, must not lose or double an item.
        return (calls++ * 7) % SelectionItemCount;
    });
    EXPECT_EQ(200, calls);
    std::array<int, SelectionItemCount> sorted = order;
    // Sorted, a complete order reads 0 to 34. A doubled item would push out another one and break
    // the sequence.
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < SelectionItemCount; k++)
        EXPECT_EQ(k, sorted[static_cast<std::size_t>(k)]);
}

TEST(ProgramFilesListing, WhichFilesAreListed)
{
    struct Case
    {
        const char* name;
        bool includeAll;
        bool listed;
    };
    // Files ending in .ini and .que depend on includeAll, while .log, .db and .ilk stay out even
    // when it is true. "a.QUE" and "x.DB" show that the case of the ending does not matter. A name
    // without an ending is listed.
    const Case cases[] = {
        {"quorin.ini", true, true},  {"quorin.ini", false, false}, {"a.QUE", false, false},
        {"a.que", true, true},       {"trace.log", true, false},   {"x.DB", true, false},
        {"x.ilk", true, false},      {"mydebug.txt", true, false}, {"Debug.txt", false, true},
        {"readme", false, true},     {"styles.hys", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.listed, IsListedFile(c.name, c.includeAll)) << c.name << " " << c.includeAll;
}

TEST_F(CustomerJobsTest, TheListingWalksSubFoldersWithoutFollowingLinks)
{
    namespace fs = std::filesystem;
    const fs::path program = fs::path(folder) / "program";
    const fs::path outside = fs::path(folder) / "outside";
    fs::create_directories(program / "sub");
    fs::create_directories(program / ".hidden");
    fs::create_directories(outside);
    // Each file stands for one rule: the first two are listed only with includeAll, c.log, x.db
    // and debugger.txt are left out by name, h.txt by its folder, and e.txt can be reached only
    // through the link.
    for (const fs::path& file : {program / "a.ini", program / "b.que", program / "c.log", program / "x.db",
                                 program / "debugger.txt", program / "sub" / "d.txt", program / ".hidden" / "h.txt",
                                 outside / "e.txt"})
        WriteFile(file.string(), "x");
    fs::create_directory_symlink(outside, program / "link");
    const std::string all = BuildProgramFilesListing(program.string(), true);
    for (const char* shown : {"\ta.ini\r\n", "\tb.que\r\n", "\tsub/d.txt\r\n"})
        EXPECT_NE(std::string::npos, all.find(shown)) << shown;
    // The listing gives paths relative to the program folder, such as "sub/d.txt", so the folder's
    // own path must not appear in it.
    const std::string programPath = program.string();
    for (const char* hidden : {"c.log", "x.db", "debugger", "h.txt", "e.txt", programPath.c_str()})
        EXPECT_EQ(std::string::npos, all.find(hidden)) << hidden;
    const std::string some = BuildProgramFilesListing(program.string(), false);
    EXPECT_EQ(std::string::npos, some.find("a.ini"));
    EXPECT_NE(std::string::npos, some.find("sub/d.txt"));
    // "date\tpath\r\n", the date as yyyy-mm-dd hh:mm.
    ASSERT_GE(some.size(), 17u);
    // The date and time take 16 characters, positions 0 to 15: the first dash comes after the four
    // digits of the year, at 4, and the tab at 16. The size is checked first because these
    // positions are read directly.
    EXPECT_EQ('-', some[4]);
    EXPECT_EQ('\t', some[16]);
}

TEST_F(CustomerJobsTest, TheMacroJobDoesNothingWithoutTheMergeProgram)
{
    Named(4, "AGE");
    Open();
    doc.surveyOpen = true;
    WriteFile(Path(CustomerJobs.studyFile), "study");
    // The callback captures this test and would outlive it. Until it is cleared, only EXPECT
    // checks are used, because a failed ASSERT would leave the test before the clearing.
    SpecificFunctions().questionnairePath = [this] { return doc.surveyFileName; };
    WriteFile(Path("specifique.ini"), "[QUORIN]\r\nmessage=Continuer ?\r\nmacro1=m1.txt\r\n");
    // The job returns 0 before it touches the study: no copy is made, the study file keeps its
    // content and the survey stays open.
    EXPECT_EQ(0, RunRepeatedMacroJob(doc));
    SpecificFunctions().questionnairePath = nullptr;
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_FALSE(std::filesystem::exists(Path(CustomerJobs.studyCopy)));
    EXPECT_EQ("study", ReadFile(Path(CustomerJobs.studyFile)));
}

namespace
{

// A questionnaire "s.que" on disk with one question, opened from its file.
void SaveLanguageSurvey(SurveyDocument& doc, const std::string& path)
{
    doc.questionnaire.Langue.Set("FR");
    doc.questionnaire.Titre.Set("Titre");
    // Opening the stream empties whatever is at `path`, so this has to come before SaveSurvey;
    // afterwards it could wipe the questionnaire just saved.
    std::ofstream(path, std::ios::binary).flush();
    ASSERT_EQ(1, SaveSurvey(doc));
    (void)WriteAnswersHeader(doc);
    // OpenSurvey is given no path and takes the name from the document, so the name is set first.
    doc.surveyFileName = path;
    OpenSurvey(doc, OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
}

} // namespace

TEST_F(CustomerJobsTest, ThePerLanguageJobWithoutTranslationsMakesOneCopy)
{
    // The label carries the customer code. Without it the adjustment would refuse, and the
    // template flags checked at the end would be missing.
    Named(4, "AGE", "Age velmo");
    Open();
    SaveLanguageSurvey(doc, Path("s.que"));
    // Kept as a copy because the job opens other surveys in the same document and has to come back
    // to this one.
    const std::string original = doc.surveyFileName;
    const std::vector<LanguageTemplateCopy> copies = MakeLanguageTemplateCopies(doc);
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ("FR", copies[0].code);
    // The survey's name and the language code, joined by an underscore, name both the folder and
    // the file in it: "s" and FR give s_FR/s_FR.que.
    EXPECT_EQ(Path("serveur/etudes/modeles/s_FR/s_FR.que"), copies[0].path);
    EXPECT_TRUE(std::filesystem::is_regular_file(copies[0].path));

    platform::ClearMessageBoxLog();
    // The result counts the copies prepared. Without translations that is the survey's own
    // language alone.
    EXPECT_EQ(1, PrepareLanguageTemplates(doc));
    // The survey of the start is open again, and the job says it is done.
    EXPECT_EQ(original, doc.surveyFileName);
    EXPECT_TRUE(doc.surveyOpen);
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    EXPECT_EQ("Copie effectu\xE9" "e", platform::GetMessageBoxLog().back().text);
    // The settings are shared by the whole program, so a job that left them frozen would affect
    // everything after it.
    EXPECT_FALSE(CurrentSettings().frozen);
    // The copy was prepared as a template.
    ASSERT_TRUE(OpenSurveyFile(doc, copies[0].path, OpenNamed));
    EXPECT_EQ(0, doc.questionnaire.GetLanguageCount());
    EXPECT_EQ(TemplateVariableBit | TemplateDefaultBit, doc.Question(0).Attributs & (TemplateVariableBit | TemplateDefaultBit));
}

TEST_F(CustomerJobsTest, ThePerLanguageJobGivesEachCopyItsOwnLanguageOnly)
{
    Named(4, "AGE", "Age velmo");
    Open();
    AddSurveyLanguages(doc, "EN");
    ASSERT_FALSE(doc.questions[0]->Traductions.empty());
    // The English label holds the customer code as well, so both copies can be adjusted and the
    // job returns 2.
    doc.questions[0]->Traductions[0].texts[SlotLabel] = String("Age in English velmo");
    doc.surveyFileName = Path("s-2024.que");
    SaveLanguageSurvey(doc, doc.surveyFileName);
    // The name is cut at its first dash.
    const std::vector<LanguageTemplateCopy> copies = MakeLanguageTemplateCopies(doc);
    ASSERT_EQ(2u, copies.size());
    EXPECT_EQ(Path("serveur/etudes/modeles/s_FR/s_FR.que"), copies[0].path);
    EXPECT_EQ(Path("serveur/etudes/modeles/s_EN/s_EN.que"), copies[1].path);
    ASSERT_EQ(2, PrepareLanguageTemplates(doc));
    EXPECT_EQ(Path("s-2024.que"), doc.surveyFileName);
    EXPECT_EQ(1, doc.questionnaire.GetLanguageCount()); // the original keeps its translation

    struct Case
    {
        std::size_t copy;
        const char* label;
        const char* language;
    };
    // Opening a copy replaces the survey in `doc`, so the rows are independent. In the English
    // copy the translated label has become the question's main label and EN the main language, and
    // no translation is left in either copy.
    for (const Case& c : {Case{0, "Age velmo", "FR"}, Case{1, "Age in English velmo", "EN"}})
    {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(OpenSurveyFile(doc, copies[c.copy].path, OpenNamed));
        EXPECT_EQ(c.label, std::string(doc.Question(0).Libelle.Get()));
        EXPECT_EQ(c.language, std::string(doc.questionnaire.Langue.Get()));
        EXPECT_EQ(0, doc.questionnaire.GetLanguageCount());
        EXPECT_TRUE(doc.Question(0).Traductions.empty());
    }
}

TEST_F(CustomerJobsTest, ThePerLanguageJobCopiesAnOtherScriptLanguageWithItsTexts)
{
    Named(4, "AGE", "Age");
    Open();
    SaveLanguageSurvey(doc, Path("s.que"));
    // The list has blanks around its separators and ends with an empty entry, which must not
    // produce a copy. Only AR has its text file, so the copies are FR and AR.
    Languages().otherScriptLanguages = "AR ; JA ; ";
    WriteFile(Path("sAR.txt"), "textes");
    const std::vector<LanguageTemplateCopy> copies = MakeLanguageTemplateCopies(doc);
    // The language list is shared, so it is cleared straight after the call, before an ASSERT
    // could end the test.
    Languages().otherScriptLanguages.clear();
    ASSERT_EQ(2u, copies.size());
    EXPECT_EQ(Path("serveur/etudes/modeles/s_AR/s_AR.que"), copies[1].path);
    EXPECT_EQ("EN", copies[1].code); // no JA copy: its text file is missing
    // The text file sAR.txt goes along with the copy and takes its name, s_AR.txt.
    EXPECT_EQ("textes", ReadFile(Path("serveur/etudes/modeles/s_AR/s_AR.txt")));
    // Without an English version the copy stays as it was copied.
    EXPECT_FALSE(PrepareLanguageTemplateCopy(doc, copies[1]));
}

TEST_F(CustomerJobsTest, OpeningAnotherSurveyReleasesTheLockOfTheOpenOne)
{
    Named(4, "AGE", "Age");
    Open();
    SaveLanguageSurvey(doc, Path("s.que"));
    std::filesystem::copy_file(Path("s.que"), Path("t.que"));
    // The lock is a .lck file beside the questionnaire, named after it. It exists while the survey
    // is open, and opening another survey in the same document has to remove it.
    ASSERT_TRUE(std::filesystem::exists(Path("s.lck")));
    ASSERT_TRUE(OpenSurveyFile(doc, Path("t.que"), OpenNamed));
    EXPECT_FALSE(std::filesystem::exists(Path("s.lck")));
    // And the first survey opens again without being taken for another user's.
    EXPECT_TRUE(OpenSurveyFile(doc, Path("s.que"), OpenNamed));
    EXPECT_FALSE(std::filesystem::exists(Path("t.lck")));
}

namespace
{

// A survey of a closed question "G" (categories a, b, c) and a number, with
// the categories of its observations in order.
class SplitJobTest : public CustomerJobsTest
{
protected:
    // Observation i gets the category given for it and the number 10 + i. The number identifies
    // the observation after a split: {1, 2, 1} gives 10, 11 and 12, and the copy for category 1
    // must hold 10 and 12.
    void SplitSurvey(const std::vector<int>& categories)
    {
        AddQuestion({.type = 1, .name = "G", .categories = "a;b/c;d", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
        Open();
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
        doc.surveyOpen = true;
        for (std::size_t i = 0; i < categories.size(); i++)
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            // The closed question is stored as one byte holding the category's number, counted
            // from 1; 0 belongs to none of the three.
            fields[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = static_cast<unsigned char>(categories[i]);
            answer_layout::StoreInt16(fields.data() + doc.Question(1).fieldOffset - 16, static_cast<int>(10 + i));
            AppendObservation(fields);
        }
        PrepareObservations(doc);
    }
};

} // namespace

TEST_F(SplitJobTest, TheSettingsAreCheckedInOrderUpToTheQuestion)
{
    SplitSurvey({});
    SpecificFunctions().questionnairePath = [this] { return doc.surveyFileName; };
    WriteFile(Path("specifique.ini"), "[QUORIN]\r\nname=G\r\nparam1=0\r\n");
    struct Case
    {
        const char* file; // made before the check
        int code;
    };
    // The rows build on each other: files made for one row stay for the next, so each file moves
    // the result on to the next thing missing. Changing their order would change the codes.
    const Case cases[] = {
        {nullptr, 1},
        {"mit.que", 2},
        {"selbst/selbst.que", 3}, // in a folder of its name
        {"vor.que", 4},
        {SplitJob.macros[0], 5},
        {SplitJob.macros[1], 0},
    };
    for (const Case& c : cases)
    {
        if (c.file != nullptr)
        {
            // The parent folder is made for "selbst/selbst.que"; for files straight in the
            // survey's folder it already exists, which create_directories accepts.
            std::filesystem::create_directories(std::filesystem::path(Path(c.file)).parent_path());
            WriteFile(Path(c.file), "x");
        }
        SCOPED_TRACE(c.code);
        SplitJobSettings settings;
        EXPECT_EQ(c.code, ReadSplitJobSettings(doc, &settings));
        if (c.code == 0)
        {
            EXPECT_EQ(0, settings.question);
            EXPECT_EQ(0, settings.recalculate);
            EXPECT_EQ(Path("selbst/selbst.que"), settings.surveys[1]);
        }
    }
    // All files are present by now, so only the question's name can fail. That gives 6, the last
    // check.
    WriteFile(Path("specifique.ini"), "[QUORIN]\r\nname=nothing\r\n");
    SplitJobSettings settings;
    EXPECT_EQ(6, ReadSplitJobSettings(doc, &settings));
    SpecificFunctions().questionnairePath = nullptr;
}

TEST_F(SplitJobTest, EachCategoryGetsACopyWithItsObservationsOnly)
{
    // The numbers run from 10 to 14. The fifth observation has category 0 and must appear in none
    // of the three copies.
    SplitSurvey({1, 2, 1, 3, 0});
    const std::string answersBefore = ReadFile(doc.answersFileName);
    EXPECT_EQ("a_b_c_d", SplitFolderLabel("a<b:c?d"));
    struct Case
    {
        int category;
        const char* folder;
        std::vector<int> numbers; // N of the observations kept
    };
    const Case cases[] = {
        {1, "s-a", {10, 12}},
        {2, "s-b_c", {11}}, // "b/c" cannot name a folder as it is
        {3, "s-d", {13}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder);
        // The result is the number of observations written to the copy.
        ASSERT_EQ(static_cast<int>(c.numbers.size()), SplitSurveyByCategory(doc, 0, c.category, 0));
        const std::string copy = Path(std::string(c.folder) + "/" + c.folder + ".que");
        ASSERT_TRUE(std::filesystem::exists(copy));
        // The copy is read into a document of its own, because `doc` must still hold the open
        // survey for the checks after the loop. The file names are set after LoadSurvey, and the
        // answers are checked before they are prepared.
        SurveyDocument reread;
        ASSERT_EQ(1, LoadSurvey(reread, copy));
        reread.surveyFileName = copy;
        reread.answersFileName = WithExtension(copy, ".rep");
        RefreshSurveyState(reread);
        ASSERT_EQ(1, CheckAnswersFile(reread, 127));
        PrepareObservations(reread);
        ASSERT_EQ(static_cast<int>(c.numbers.size()), reread.observationCount);
        for (int i = 0; i < reread.observationCount; i++)
        {
            EXPECT_EQ(c.category, GetAnswerField(reread, 0, i)[0]);
            EXPECT_EQ(c.numbers[static_cast<std::size_t>(i)], answer_layout::LoadInt16(GetAnswerField(reread, 1, i)));
        }
    }
    // The open survey is left as it was.
    EXPECT_EQ(answersBefore, ReadFile(doc.answersFileName));
    EXPECT_EQ(5, doc.observationCount);
    // Both calls are refused with -1: the first differs from a split that worked only in its last
    // argument, and in the second question 7 is beyond the survey's two.
    EXPECT_EQ(-1, SplitSurveyByCategory(doc, 0, 1, 1));
    EXPECT_EQ(-1, SplitSurveyByCategory(doc, 7, 1, 0));
}

TEST_F(SplitJobTest, TheJobStopsBeforeAnyFileWithoutTheMergeProgram)
{
    SplitSurvey({1, 2});
    const std::string answersBefore = ReadFile(doc.answersFileName);
    SpecificFunctions().questionnairePath = [this] { return doc.surveyFileName; };
    WriteFile(Path("specifique.ini"), "[QUORIN]\r\nFonction=Decoupage\r\nname=G\r\n");
    // The result is true although the job stops with a message, so it does not tell whether a
    // split was made. The missing job folder and the unchanged answers do.
    EXPECT_TRUE(RunCustomerJob(doc, SplitJob.keyword));
    SpecificFunctions().questionnairePath = nullptr;
    EXPECT_EQ(1u, platform::GetMessageBoxLog().size());
    EXPECT_FALSE(std::filesystem::exists(Path(SplitJob.jobFolder)));
    EXPECT_EQ(answersBefore, ReadFile(doc.answersFileName));
    EXPECT_TRUE(doc.surveyOpen);
}

namespace
{

// Records the views the jobs close.
class ClosedViews : public SurveyViews
{
public:
    // Each view counts as open, so a job that asks before closing still calls CloseView and is
    // recorded.
    bool IsViewOpen(ViewKind) override { return true; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind kind) override { closed.push_back(kind); }
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }

    std::vector<ViewKind> closed;
};

} // namespace

// The template dialog and the split job work on the survey's questions: the
// questionnaire view that lists them closes first.
TEST_F(SplitJobTest, TheTemplateDialogAndTheSplitJobCloseTheQuestionnaireViewFirst)
{
    SplitSurvey({1, 2});
    ClosedViews views;
    // Declared after `views`, so it is released first and the service does not point to a
    // destroyed object.
    ScopedService<SurveyViews> installed{&views};
    // Closes the dialog as soon as it runs; only the closing of the view matters here.
    Screen().QueueStep([] { (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0); });
    (void)RunTemplatePreparation(doc);
    ASSERT_EQ(1u, views.closed.size());
    EXPECT_EQ(ViewKind::Questionnaire, views.closed[0]);
    SpecificFunctions().questionnairePath = [this] { return doc.surveyFileName; };
    WriteFile(Path("specifique.ini"), "[QUORIN]\r\nFonction=Decoupage\r\nname=G\r\n");
    EXPECT_TRUE(RunCustomerJob(doc, SplitJob.keyword));
    SpecificFunctions().questionnairePath = nullptr;
    // The list is not emptied between the two jobs, so the second job adds entry 1. It closes the
    // view even in this setting, where it stops for lack of the merge program.
    ASSERT_EQ(2u, views.closed.size());
    EXPECT_EQ(ViewKind::Questionnaire, views.closed[1]);
}

namespace
{

// G (closed), T1 (text), N (16-bit number), T2 (text), X (16-bit number),
// three observations: G = i + 1, N = 10 + i, X = 20 + i, texts "a<i>|b<i>*".
class VariableChangesTest : public CustomerJobsTest
{
protected:
    void ChangesSurvey()
    {
        AddQuestion({.type = 1, .name = "G", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
        AddQuestion({.type = 6, .name = "T2"});
        AddQuestion({.type = 4, .numberKind = 1, .name = "X"});
        Open();
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
        doc.surveyOpen = true;
        for (int i = 0; i < 3; i++)
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = static_cast<unsigned char>(i + 1);
            answer_layout::StoreInt16(fields.data() + doc.Question(2).fieldOffset - 16, 10 + i);
            answer_layout::StoreInt16(fields.data() + doc.Question(4).fieldOffset - 16, 20 + i);
            const std::string n = std::to_string(i);
            AppendObservation(fields, "a" + n + "|b" + n + "*");
        }
        PrepareObservations(doc);
    }
    // The survey as the files on disk give it.
    void Reread(SurveyDocument& reread)
    {
        // The names are set after loading, and the text file's name is derived from the survey's,
        // because `doc` may have dropped its own after the last text question was deleted.
        ASSERT_EQ(1, LoadSurvey(reread, doc.surveyFileName));
        reread.surveyFileName = doc.surveyFileName;
        reread.answersFileName = doc.answersFileName;
        reread.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
        RefreshSurveyState(reread);
        ASSERT_EQ(1, CheckAnswersFile(reread, 127));
        PrepareObservations(reread);
    }
    static std::vector<std::string> Names(const SurveyDocument& survey)
    {
        std::vector<std::string> names;
        for (int q = 0; q < survey.QuestionCount(); q++)
            names.emplace_back(survey.Question(q).Variable.Get());
        return names;
    }
};

} // namespace

TEST_F(VariableChangesTest, DeletedQuestionsLeaveTheQuestionnaireAndBothAnswerFiles)
{
    ChangesSurvey();
    // One mark for each question, by position: N and T2 go, a number and a text, so both answer
    // files have to be rewritten.
    const std::vector<int> marks = {0, 0, VariableDeleted, VariableDeleted, 0};
    ASSERT_TRUE(ApplyVariableChanges(doc, marks, ReformatWait));
    const std::vector<std::string> kept = {"G", "T1", "X"};
    EXPECT_EQ(kept, Names(doc));
    // Each observation's texts are separated by | and end with *. Without T2, "a0|b0*" becomes
    // "a0*".
    EXPECT_EQ("a0*a1*a2*", ReadFile(doc.openAnswersFileName));
    SurveyDocument reread;
    Reread(reread);
    EXPECT_EQ(kept, Names(reread));
    ASSERT_EQ(3, reread.observationCount);
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i + 1, GetAnswerField(reread, 0, i)[0]);
        // X was question 4 and is question 2 now that two questions before it are gone; its values
        // 20 to 22 must have moved with it.
        EXPECT_EQ(20 + i, answer_layout::LoadInt16(GetAnswerField(reread, 2, i)));
        EXPECT_EQ(2, GetOpenAnswerText(reread, 1, i));
        // GetOpenAnswerText leaves the text in the document's openAnswers, so it is compared right
        // after the call.
        EXPECT_EQ("a" + std::to_string(i), reread.openAnswers.current);
    }
}

TEST_F(VariableChangesTest, TheLastTextQuestionDeletedTakesTheOpenAnswersFileWithIt)
{
    ChangesSurvey();
    // Copied before the call, since the document's own file name is empty afterwards.
    const std::string texts = doc.openAnswersFileName;
    ASSERT_TRUE(ApplyVariableChanges(doc, {0, VariableDeleted, 0, VariableDeleted, 0}, ReformatWait));
    EXPECT_FALSE(std::filesystem::exists(texts));
    EXPECT_TRUE(doc.openAnswersFileName.empty());
    SurveyDocument reread;
    Reread(reread);
    EXPECT_EQ((std::vector<std::string>{"G", "N", "X"}), Names(reread));
    // Observation 1 holds N = 10 + 1 and X = 20 + 1, now at questions 1 and 2.
    EXPECT_EQ(11, answer_layout::LoadInt16(GetAnswerField(reread, 1, 1)));
    EXPECT_EQ(21, answer_layout::LoadInt16(GetAnswerField(reread, 2, 1)));
}

TEST_F(VariableChangesTest, RefusedOrFailedChangesLeaveSurveyAndFiles)
{
    ChangesSurvey();
    const std::string questionnaire = ReadFile(doc.surveyFileName);
    struct Case
    {
        const char* what;
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"an added mark is not committed here", {0, 0, 2, 0, 0}},
        {"a list not of the survey's size", {0, VariableDeleted}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ApplyVariableChanges(doc, c.marks, ReformatWait));
        EXPECT_EQ(5, doc.QuestionCount());
    }
    // An answers file that cannot be read: the questions are put back.
    const int recordSize = doc.recordSize;
    // With the answers file gone, the marks are valid and the failure comes from the files
    // instead. The questions, their order and the record size must then be as before, since the
    // field offsets go with that size.
    std::filesystem::remove(doc.answersFileName);
    EXPECT_FALSE(ApplyVariableChanges(doc, {0, 0, VariableDeleted, 0, 0}, ReformatWait));
    EXPECT_EQ((std::vector<std::string>{"G", "T1", "N", "T2", "X"}), Names(doc));
    EXPECT_EQ(recordSize, doc.recordSize);
    EXPECT_EQ("a0|b0*a1|b1*a2|b2*", ReadFile(doc.openAnswersFileName));
    // The questionnaire on disk must not run ahead of the answers: a change that fails leaves its
    // text exactly as it was.
    EXPECT_EQ(questionnaire, ReadFile(doc.surveyFileName));
}

TEST_F(VariableChangesTest, TheSplitJobDeletesTheQuestionsItsMacrosAdded)
{
    ChangesSurvey();
    // The number is the first question to delete, and all after it go too. 5 equals the question
    // count, so nothing is deleted and the call still succeeds; 3 removes T2 and X.
    ASSERT_TRUE(DeleteQuestionsFrom(doc, 5)); // nothing added: nothing changes
    EXPECT_EQ(5, doc.QuestionCount());
    ASSERT_TRUE(DeleteQuestionsFrom(doc, 3));
    SurveyDocument reread;
    Reread(reread);
    EXPECT_EQ((std::vector<std::string>{"G", "T1", "N"}), Names(reread));
    // Observation 2 has N = 10 + 2, still at question 2 because only later questions were deleted.
    EXPECT_EQ(12, answer_layout::LoadInt16(GetAnswerField(reread, 2, 2)));
    EXPECT_EQ("a0*a1*a2*", ReadFile(doc.openAnswersFileName));
}

TEST_F(VariableChangesTest, WithoutObservationsNothingIsRemovedUntilTheCallerRemovesIt)
{
    AddQuestion({.type = 1, .name = "G", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
    Open();
    const std::vector<int> marks = {0, VariableDeleted};
    // Without observations the call succeeds but leaves the questions in place. A true result
    // therefore does not mean that they are gone; RemoveDeletedVariables takes them out with the
    // same marks.
    ASSERT_TRUE(ApplyVariableChanges(doc, marks, ReformatWait));
    EXPECT_EQ(2, doc.QuestionCount());
    // Cleared so that the flag checked at the end can only come from the removal.
    doc.modified = false;
    RemoveDeletedVariables(doc, marks);
    EXPECT_EQ((std::vector<std::string>{"G"}), Names(doc));
    EXPECT_TRUE(doc.modified);
}
