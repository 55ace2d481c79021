/*
 * Drives the lexicon marking, grouping, deletion, expression and comparison features, partly by
 * direct calls and partly through their modal dialogs on a headless display. A dialog test opens a
 * workshop over in-memory answers, queues what the user would do with Answer, and only then calls
 * the function that opens the dialog, which returns once the queued steps have closed it. Results
 * are read from state shared across the program, such as Marking(), Expressions(), Words() and
 * Workshop(). The fixtures reset much of that state between tests, and tests that change the rest
 * put it back themselves.
 */
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/PassProgress.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/reference/ReferenceDictionary.h"
#include "analysis/text/workshop/TextEditDialogs.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/workshop/GroupEditor.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/LexiconOptionDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/StaticColour.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Says yes to both questions, so a prompt raised through the service needs no queued answer.
class YesPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char*) override { return true; }
};

class LexiconMarkingTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        // The marking settings are global, so a source, mode or history chosen by one test would
        // carry over into the next.
        Marking() = MarkingSettings{};
    }
    // Walks the listed part of the display order, so deleted words and the members behind a group
    // head do not appear. The result is sorted, which frees the expectations from the current sort
    // order.
    std::vector<std::string> MarkedWords() const
    {
        std::vector<std::string> marked;
        for (int i = 0; i < lexicon.listedCount; i++)
        {
            const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
            if (lexicon.words[static_cast<std::size_t>(n)].marked)
                marked.push_back(lexicon.DisplayText(n));
        }
        std::sort(marked.begin(), marked.end());
        return marked;
    }
};

class LexiconDialogsTest : public LexiconMarkingTest
{
protected:
    void SetUp() override
    {
        LexiconMarkingTest::SetUp();
        // The headless display comes before the control registration and before any window is
        // created; Headless() relies on this exact type for its cast.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Headless().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Service<DocumentPrompts>::Install(&prompts);
        folder = testsupport::PerTestOutput("lexicondialogs");
        // A workshop takes up a lexicon saved earlier for the same survey, so leftovers from a
        // previous run would change the starting point.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Expressions() = ExpressionListState{};
    }
    void TearDown() override
    {
        // The workshop is closed while the prompts are still installed, in case closing asks a
        // question.
        CloseTextWorkshop();
        // The lexicon's options last for the run: the next workshop starts from the defaults.
        Workshop().lexicon.options = LexiconOptions{};
        Service<DocumentPrompts>::Install(nullptr);
        platform::SetMessageBoxEcho(true);
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues one step for the dialog that will be active when the step runs, so it must be called
    // before the dialog is opened. Several calls are used up in order, one for each dialog in a
    // chain. The button is posted rather than sent, so the dialog handles it after the step has
    // returned. With button 0 nothing is posted and act has to close the dialog itself. Whatever
    // act captures by reference must outlive the dialog.
    void Answer(std::function<void(HWND)> act, int button)
    {
        Headless().QueueStep([act, button] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            if (button != 0)
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static void Check(HWND dialog, int id, bool on)
    {
        (void)CheckDlgItem(dialog, id, on ? 1 : 0);
    }
    WorkshopSource Source(const std::vector<std::string>& texts)
    {
        // The reader below goes through this member, so the texts stay available for as long as
        // the workshop reads them; a later call to Source replaces them.
        answers = texts;
        WorkshopSource s;
        s.observationCount = static_cast<int>(answers.size());
        s.read = [this](int i, std::string& text) {
            text = answers[static_cast<std::size_t>(i)];
            return true;
        };
        s.questionnairePath = (folder / "enquete.que").string();
        s.surveyPath = s.questionnairePath;
        s.variable = "AVIS";
        return s;
    }
    // Gives each listed entry with its occurrences, as in "#marc 4", where a group head carries
    // the total of its members. Sorted, like MarkedWords.
    std::vector<std::string> Listed() const
    {
        const TextLexicon& l = Workshop().lexicon;
        std::vector<std::string> rows;
        for (int i = 0; i < l.listedCount; i++)
        {
            const int n = l.displayOrder[static_cast<std::size_t>(i)];
            rows.push_back(l.DisplayText(n) + " " + std::to_string(l.words[static_cast<std::size_t>(n)].occurrences));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    YesPrompts prompts;
    std::filesystem::path folder;
    std::vector<std::string> answers;
};

} // namespace

TEST_F(LexiconMarkingTest, AFrequencyRangeLeavesOutItsUpperBound)
{
    Build({"a b b c c c d d d d e e e e e"});
    struct Case
    {
        int minimum, maximum;
        std::vector<std::string> marked;
    };
    // The letters a to e occur 1 to 5 times. A range of 2 to 5 leaves out e, which occurs exactly
    // 5 times, and a maximum of 0 means no upper limit.
    const Case cases[] = {
        {2, 5, {"b", "c", "d"}},
        {0, 0, {"a", "b", "c", "d", "e"}},
        {4, 0, {"d", "e"}},
        {0, 2, {"a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum));
        lexicon.ClearMarks();
        Marking().markSource = MarkFrequencyRange;
        Marking().minFrequency = c.minimum;
        Marking().maxFrequency = c.maximum;
        ApplyMarking(lexicon);
        EXPECT_EQ(MarkedWords(), c.marked);
    }
}

TEST_F(LexiconMarkingTest, TypedWordsMatchByTheirKind)
{
    Build({"chant chanter enchanter chat"});
    struct Case
    {
        const char* typed;
        int kind;
        int mode;
        std::vector<std::string> marked;
        int kindAfter;
    };
    const Case cases[] = {
        {"chant", MatchWholeWord, MarkReplace, {"chant"}, MatchWholeWord},
        {"chant", MatchWordStart, MarkReplace, {"chant", "chanter"}, MatchWordStart},
        {"chant", MatchWordPart, MarkReplace, {"chant", "chanter", "enchanter"}, MatchWordPart},
        {"chant*", MatchWordStart, MarkReplace, {"chant", "chanter"}, MatchPatternKind},
        // Refining keeps only the words already marked that match every piece.
        {"ter chan", MatchWordPart, MarkRefine, {"chanter"}, MatchWordPart},
    };
    // The marks are not cleared between cases, and the last case depends on that. It refines the
    // chant and chanter left by the case before: chant has no "ter", and enchanter matches both
    // pieces but was not marked.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Marking().markSource = MarkTypedWords;
        Marking().markPatterns = c.typed;
        Marking().matchKind = c.kind;
        Marking().markMode = c.mode;
        ApplyMarking(lexicon);
        EXPECT_EQ(MarkedWords(), c.marked);
        // A star in the typed text changes the kind to pattern matching, and the change is written
        // back to the settings.
        EXPECT_EQ(Marking().matchKind, c.kindAfter);
    }
}

TEST_F(LexiconMarkingTest, AHashMarksEveryGroupHead)
{
    Build({"chat chats chien chiens oiseau"});
    Mark("chat");
    Mark("chats");
    lexicon.GroupMarkedWords("#chat");
    Mark("chien");
    Mark("chiens");
    lexicon.GroupMarkedWords("#chien");
    // Clears what the grouping may have left marked, so the marks counted below come from the "#"
    // alone. As a whole word "#" equals none of the labels, yet it picks out both heads and leaves
    // oiseau.
    lexicon.ClearMarks();
    Marking().markSource = MarkTypedWords;
    Marking().markPatterns = "#";
    Marking().matchKind = MatchWholeWord;
    ApplyMarking(lexicon);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"#chat", "#chien"}));
    EXPECT_EQ(lexicon.markedCount, 2);
}

TEST_F(LexiconMarkingTest, TheMostFrequentWordsAreMarkedAndTheOrderKept)
{
    Build({"a b b c c c"});
    lexicon.options.sortOrder = AlphabeticalOrder;
    lexicon.options.sortDescending = false;
    // Sorted alphabetically first, so that a leads the list. By decreasing frequency c would lead,
    // which is how the check below notices an order that was not put back.
    lexicon.Sort(1);
    MarkByFrequency(lexicon, 2, 0);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(lexicon.DisplayText(lexicon.displayOrder[0]), "a") << "the alphabetical order comes back";
    EXPECT_EQ(Marking().markMode, MarkComplete);
}

TEST_F(LexiconMarkingTest, LengthsAreKeptWithinTheirBounds)
{
    struct Case
    {
        int typed, truncation, minimum;
    };
    // Truncation is held between 1 and 9, while the minimum word length has a floor of 1 and lets
    // 12 through.
    const Case cases[] = {{12, 9, 12}, {0, 1, 1}, {5, 5, 5}, {-3, 1, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClampTruncation(c.typed), c.truncation) << c.typed;
        EXPECT_EQ(ClampMinWordLength(c.typed), c.minimum) << c.typed;
    }
}

TEST_F(LexiconDialogsTest, TheMarkingDialogStoresATruncationOfTwelveAsNine)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chant chanter chat"}), false), nullptr);
    Answer([](HWND dialog) {
        Check(dialog, 21, true);
        Check(dialog, 24, true);
        Check(dialog, 23, false);
        SetDlgItemString(dialog, 7, "chant*");
        // The truncation field belongs to another marking source and is hidden for typed words,
        // but its value is still read on OK and brought down from 12 to 9.
        SetDlgItemNumber(dialog, 11, 12);
    }, platform::IDOK);
    ASSERT_TRUE(EditMarking());
    EXPECT_EQ(Marking().truncateLength, 9);
    EXPECT_EQ(Marking().matchKind, MatchPatternKind);
    EXPECT_EQ(Workshop().lexicon.markedCount, 2);
    // Each text in the history is followed by a tab, the last one included.
    EXPECT_EQ(Marking().history, "chant*\t");
}

TEST_F(LexiconDialogsTest, GroupsDeletionsAndExpressionsSurviveTheWorkshopClosing)
{
    const std::vector<std::string> texts = {"marc marche marcher", "mare marelle le", "le marc"};
    ASSERT_NE(CreateTextWorkshop(Source(texts), false), nullptr);
    // "Regrouper": automatic grouping by a root of 4 characters.
    Answer([](HWND dialog) {
        for (int radio : {3, 4, 5, 7})
            Check(dialog, radio, false);
        Check(dialog, 6, true);
    }, platform::IDOK);
    // Second dialog of the chain: the length of the common root. With 4 letters, marc, marche and
    // marcher fall together, and so do mare and marelle.
    Answer([](HWND dialog) {
        Check(dialog, 3, true);
        SetDlgItemNumber(dialog, 5, 4);
    }, platform::IDOK);
    std::string editorLines;
    // The line is read while the editor is open, as its list is gone once the dialog closes. The
    // command is sent, not posted, so the three dialogs have finished by the time editorLines is
    // checked.
    Answer([&](HWND dialog) {
        std::string line;
        GetListItemText(dialog, 5, 0, &line);
        editorLines = line;
    }, platform::IDOK); // the group editor shows the groups made
    (void)platform::SendMessage(Workshop().lexiconPane, platform::WM_COMMAND, GroupCommand, 0);
    EXPECT_EQ(editorLines.substr(0, 4), "marc");
    TextLexicon& l = Workshop().lexicon;
    l.SetMarked(l.FindWord("le"), true);
    l.DeleteMarkedWords();
    ASSERT_TRUE(AddExpression("marc marche"));
    // Marc occurs twice and marche and marcher once each, which makes 4; mare and marelle make 2.
    // Le is missing because it was deleted.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"#marc 4", "#mare 2"}));
    CloseTextWorkshop();

    ASSERT_NE(CreateTextWorkshop(Source(texts), false), nullptr) << "the saved lexicon is taken up again";
    EXPECT_EQ(Listed(), (std::vector<std::string>{"#marc 4", "#mare 2"}));
    EXPECT_EQ(Expressions().items, (std::vector<std::string>{"marc marche"}));
    // The phrase appears in the first answer only; the marc of the third answer is not followed by
    // marche.
    EXPECT_EQ(CountExpression("marc marche", CountOnly), 1);
}

TEST_F(LexiconDialogsTest, AGroupNameWithoutAWordCharacterKeepsTheDialogOpen)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat chien"}), false), nullptr);
    TextLexicon& l = Workshop().lexicon;
    l.SetMarked(l.FindWord("chat"), true);
    l.SetMarked(l.FindWord("chien"), true);
    bool stillOpen = false;
    // OK is sent first, so the refusal has already taken place when IsWindow is asked. The valid
    // name then lets the posted OK close the dialog. The flag starts false, so a step that never
    // ran fails the test.
    Answer([&](HWND dialog) {
        SetDlgItemString(dialog, 13, "...");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        stillOpen = platform::IsWindow(dialog);
        SetDlgItemString(dialog, 13, "animaux");
    }, platform::IDOK);
    ASSERT_TRUE(GroupLexiconWords());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"#animaux 2"}));
}

TEST_F(LexiconDialogsTest, TheSeparatorsAreRestoredAndTheLexiconRebuilt)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat-noir, chien"}), false), nullptr);
    // The separators are global and outlive the workshop, so they are kept here and put back at
    // the end.
    const WordSettings saved = Words();
    EXPECT_EQ(Workshop().lexicon.WordCount(), 3);
    // The hyphen is no longer a separator; then "Restaurer" brings it back before OK.
    Answer([](HWND dialog) {
        // Leaves the space as the one separator typed in. The field is then flagged as modified,
        // as typing by hand would do.
        SetDlgItemString(dialog, 12, " ");
        (void)SetEditModified(dialog, 12, true);
    }, platform::IDOK);
    ASSERT_TRUE(SeparatorsDialog());
    EXPECT_EQ(Workshop().lexicon.WordCount(), 2) << "chat-noir is one word";
    Answer([](HWND dialog) { (void)platform::SendMessage(dialog, platform::WM_COMMAND, 3, 0); }, platform::IDOK);
    ASSERT_TRUE(SeparatorsDialog());
    EXPECT_EQ(Words().wordSeparators, saved.wordSeparators);
    EXPECT_TRUE(Words().wholeWords);
    EXPECT_EQ(Workshop().lexicon.WordCount(), 3);
    Words() = saved;
}

TEST_F(LexiconDialogsTest, AnEmptyGroupNameKeepsItsDialogOpen)
{
    bool stillOpen = false;
    // Same sequence as for the grouping dialog: a sent OK that must be refused, then a name that
    // the posted OK accepts.
    Answer([&](HWND dialog) {
        SetDlgItemString(dialog, 3, "");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        stillOpen = platform::IsWindow(dialog);
        SetDlgItemString(dialog, 3, "animaux");
    }, platform::IDOK);
    ASSERT_TRUE(AskGroupName("initial"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(TextEditing().groupNameBuffer, "animaux");
    // With no action to run, the step just presses Cancel, and AskGroupName reports it as false.
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_FALSE(AskGroupName("x"));
}

TEST_F(LexiconDialogsTest, TheNameDialogAsksTheQuestionOfItsCaller)
{
    struct Case
    {
        const char* caption;
        const char* shown;
    };
    // A null caption gives the dialog its default title; a caller's caption replaces it.
    for (const Case& c : {Case{nullptr, "Donner un nom au regroupement"},
                          Case{"Ajouter au regroupement le(s) mot(s)", "Ajouter au regroupement le(s) mot(s)"}})
    {
        char caption[256] = {};
        Answer([&](HWND dialog) {
            (void)platform::GetWindowText(dialog, caption, sizeof caption);
            SetDlgItemString(dialog, 3, "chat");
        }, platform::IDOK);
        ASSERT_TRUE(AskGroupName("", c.caption));
        EXPECT_STREQ(caption, c.shown);
    }
}

TEST_F(LexiconDialogsTest, TheComparisonRunsFromItsOptionsToItsResults)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat chat chat chien"}), false), nullptr);
    const std::string reference = (folder / "ref.dic").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the comparison reads it. The two lines use different separators, a colon and a space,
    // and together add up to 100.
    std::ofstream(reference, std::ios::binary) << "chat:10\r\nchien 90\r\n";
    const std::string saved = DictionaryName(ReferenceDictionary);
    DictionaryName(ReferenceDictionary) = reference;
    Display().decimalComma = true;
    std::string listing;
    // First dialog, the options: the boxes are switched off one by one, so the result does not
    // depend on their defaults. The next queued step reads the results dialog.
    Answer([](HWND dialog) {
        for (int id : {101, 102, 103, 107, 108})
            Check(dialog, id, false);
        (void)SetComboSelection(dialog, 201, 0);
    }, platform::IDOK);
    Answer([&](HWND dialog) {
        (void)GetDlgItemString(dialog, 5, &listing, 8000);
    }, platform::IDOK);
    EXPECT_TRUE(CompareWithReferenceDialog());
    EXPECT_EQ(ReferenceComparison().bits & (IgnoreRareTextWords | CommonWordsBases), 0);
    EXPECT_NE(listing.find("chat"), std::string::npos) << listing;
    // Chat makes up 3 of the 4 words in the text, 0.75, against 10 of 100 in the reference, 0.1.
    EXPECT_NE(listing.find("+7,50"), std::string::npos) << "0.75 / 0.1 with the decimal comma" << listing;
    // The dictionary name and the comparison options are global, so both are put back for the
    // tests that follow.
    DictionaryName(ReferenceDictionary) = saved;
    ReferenceComparison() = ComparisonOptions{};
}

TEST_F(LexiconMarkingTest, RemovingMembersHandsOrBreaksTheGroup)
{
    Build({"chant chanta chanter chat"});
    Mark("chant");
    Mark("chanta");
    Mark("chanter");
    lexicon.GroupMarkedWords("#chan");
    const int head = Word("chant");
    ASSERT_GE(head, 0);
    const int chant = lexicon.FindWord("chant");
    // The head removed: the next member heads the group with its label.
    int form = -1;
    (void)lexicon.FindWord("chanta", &form);
    const int next = RemoveGroupMember(lexicon, chant);
    EXPECT_EQ(next, form);
    EXPECT_EQ(lexicon.words[static_cast<std::size_t>(next)].groupLabel, "#chan");
    EXPECT_FALSE(lexicon.words[static_cast<std::size_t>(chant)].isGroup);
    // A group of two is broken up by a removal.
    int last = -1;
    (void)lexicon.FindWord("chanter", &last);
    // Chanta and chanter are what is left of the group. Taking one away leaves a single word, so
    // the group is dissolved, and -1 says that there is no head any more.
    EXPECT_EQ(RemoveGroupMember(lexicon, last), -1);
    EXPECT_FALSE(lexicon.words[static_cast<std::size_t>(next)].isGroup);
    // The list is brought up to date after the direct edits; the four words then stand alone and
    // are listed again.
    RefreshAfterGrouping(lexicon);
    EXPECT_EQ(lexicon.listedCount, 4);
    // A member's line in the editor has to lead back to the same word index.
    EXPECT_EQ(WordOfMemberLine(GroupMemberLine(lexicon, last, false)), last);
}

TEST_F(LexiconDialogsTest, AddingToAGroupAsksForTheWordsToAdd)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chant chanter chat"}), false), nullptr);
    TextLexicon& l = Workshop().lexicon;
    l.SetMarked(l.FindWord("chant"), true);
    l.SetMarked(l.FindWord("chanter"), true);
    l.GroupMarkedWords("#chan");
    char caption[256] = {};
    HWND editor = nullptr;
    // "Ajouter..." in the editor, then the words typed in the question, then "Fermer".
    Answer([&](HWND dialog) {
        editor = dialog;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 9, 0);
    }, 0);
    // The active window is now the question. Its OK is posted before the editor's, so the question
    // is answered first and the editor closes after it. Both steps pass button 0 because they post
    // their own commands.
    Answer([&](HWND ask) {
        (void)platform::GetWindowText(ask, caption, sizeof caption);
        SetDlgItemString(ask, 3, "chat");
        (void)platform::PostMessage(ask, platform::WM_COMMAND, platform::IDOK, 0);
        (void)platform::PostMessage(editor, platform::WM_COMMAND, platform::IDOK, 0);
    }, 0);
    EXPECT_TRUE(EditGroups());
    EXPECT_STREQ(caption, "Ajouter au regroupement le(s) mot(s)");
    EXPECT_EQ(l.Root(l.FindWord("chat")), l.Root(l.FindWord("chant"))) << "the word joined the group";
}

TEST_F(LexiconDialogsTest, DeletedWordsCanBeRestored)
{
    ASSERT_NE(CreateTextWorkshop(Source({"le chat et le chien"}), false), nullptr);
    TextLexicon& l = Workshop().lexicon;
    l.SetMarked(l.FindWord("le"), true);
    l.SetMarked(l.FindWord("et"), true);
    Answer(nullptr, platform::IDOK);
    ASSERT_TRUE(AskDeleteLexiconWords());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"chat 1", "chien 1"}));
    // Nothing is marked any more, so the second visit switches from deleting to restoring and
    // picks the first of the two deleted words. Three words are then listed.
    Answer([](HWND dialog) {
        Check(dialog, 3, false);
        Check(dialog, 4, true);
        (void)SelectListItems(dialog, 5, 0, true);
    }, platform::IDOK);
    ASSERT_TRUE(AskDeleteLexiconWords());
    EXPECT_EQ(Listed().size(), 3u);
    EXPECT_EQ(l.markedCount, 1) << "the restored word is marked";
}

TEST_F(LexiconDialogsTest, TheLexiconsOrderValuesAndConstructionAreChosen)
{
    ASSERT_NE(CreateTextWorkshop(Source({"b a a 1x c c c", "a"}), false), nullptr);
    TextLexicon& l = Workshop().lexicon;
    // Each radio button is set explicitly, so that exactly one of the four is on.
    Answer([](HWND dialog) {
        for (int radio = 6; radio <= 9; radio++)
            Check(dialog, radio, radio == 8);
    }, platform::IDOK);
    ASSERT_TRUE(ChooseSortOrder());
    EXPECT_EQ(l.options.sortOrder, AlphabeticalOrder);

    Answer([](HWND dialog) { Check(dialog, 4, true); }, platform::IDOK);
    ASSERT_TRUE(ChooseDisplayedValues());
    EXPECT_TRUE(l.options.countObservations);
    int form = -1;
    (void)l.FindWord("a", &form);
    // Occurrences would give 3, two in the first answer and one in the second; counted by
    // observation, it is 2.
    EXPECT_EQ(l.words[static_cast<std::size_t>(form)].observationCount, 2) << "a is in both answers";

    // A minimum length of 0 is stored as 1; the words with a digit go.
    Answer([](HWND dialog) {
        Check(dialog, 23, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 23, 0);
        SetDlgItemNumber(dialog, 10, 0);
        Check(dialog, 6, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 6, 0);
    }, platform::IDOK);
    ASSERT_TRUE(EditConstructionOptions(false));
    EXPECT_EQ(l.options.minWordLength, 1);
    EXPECT_TRUE(l.options.ignoreWordsWithDigits);
    EXPECT_LT(l.FindWord("1x"), 0);
}

TEST_F(LexiconDialogsTest, ExpressionsAreCountedSortedAndMerged)
{
    ASSERT_NE(CreateTextWorkshop(Source({"pomme de terre et pommes de terre", "une patate"}), false), nullptr);
    ASSERT_TRUE(AddExpression("pomme de terre"));
    // Entered with a count of 9 that is wrong for these answers; the full recount must replace it
    // with 1.
    ASSERT_TRUE(AddExpression("patate : 9"));
    ASSERT_TRUE(AddExpression("pommes de terre"));
    Answer([](HWND dialog) { Check(dialog, 3, true); }, platform::IDOK);
    ASSERT_TRUE(CountExpressionsDialog());
    EXPECT_EQ(Expressions().items,
              (std::vector<std::string>{"pomme de terre : 1", "patate : 1", "pommes de terre : 1"}))
        << "\"Tout recompter\" counts again";
    Answer([](HWND dialog) { Check(dialog, 4, true); Check(dialog, 3, false); }, platform::IDOK);
    ASSERT_TRUE(SortExpressionsDialog());
    // The three counts are equal at 1, so patate comes first by its text.
    EXPECT_EQ(Expressions().items[0], "patate : 1");

    // One flag for each item in the sorted order: patate at 0 is left out, and the two forms of
    // pomme de terre are chosen.
    Expressions().selected = {0, 1, 1};
    std::string variants;
    Answer(nullptr, platform::IDOK);
    ASSERT_TRUE(ExpressionVariantsDialog(1, variants));
    EXPECT_EQ(variants, "pomme de terre=pommes de terre");
}

namespace
{

// Records the wait dialog calls for checking afterwards. The open field goes up on Open and down
// on Close, so 0 means that the calls were balanced.
class RecordedProgress : public PassProgress
{
public:
    void Open(const std::string& caption, bool stoppable) override
    {
        opened.push_back(caption);
        open += 1;
        offeredStop = offeredStop || stoppable;
    }
    bool Step(int done, int total) override
    {
        steps.emplace_back(done, total);
        // Asks for a stop at one given step. The default of -1 can never match, since the count is
        // at least 1 here.
        return static_cast<int>(steps.size()) == stopAtStep;
    }
    void Close() override { open -= 1; }
    std::vector<std::pair<int, int>> steps;
    int stopAtStep = -1;
    std::vector<std::string> opened;
    int open = 0;
    bool offeredStop = false;
};

} // namespace

// Only listed words whose flags share a bit with the mask end up marked;
// earlier marks go.
TEST_F(LexiconMarkingTest, MarkingByFlagsKeepsOnlyTheFlaggedListedWords)
{
    Build({"le chat et le chien dort"});
    struct Case
    {
        int mask;
        std::vector<std::string> marked;
    };
    // The mask is tested bit by bit. Le has flags 6, so masks 4 and 2 both reach it; chat has bit
    // 4 alone and chien bit 2 alone. Mask 1 matches nothing and must still clear the marks.
    const Case cases[] = {{4, {"chat", "le"}}, {2, {"chien", "le"}}, {6, {"chat", "chien", "le"}}, {1, {}}};
    lexicon.words[static_cast<std::size_t>(lexicon.FindWord("le"))].answerFlags = 6;
    lexicon.words[static_cast<std::size_t>(lexicon.FindWord("chat"))].answerFlags = 4;
    lexicon.words[static_cast<std::size_t>(lexicon.FindWord("chien"))].answerFlags = 2;
    for (const Case& c : cases)
    {
        // Dort has no flag set by this test, so marking it before each call shows that an earlier
        // mark does not survive.
        lexicon.SetMarked(lexicon.FindWord("dort"), true);
        EXPECT_EQ(MarkWordsByFlags(lexicon, c.mask), static_cast<int>(c.marked.size())) << c.mask;
        EXPECT_EQ(MarkedWords(), c.marked) << c.mask;
    }
    // A deleted word is not listed, whatever its flags.
    lexicon.ClearMarks();
    lexicon.SetMarked(lexicon.FindWord("chat"), true);
    lexicon.DeleteMarkedWords();
    EXPECT_EQ(MarkWordsByFlags(lexicon, 4), 1);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"le"}));
}

// Ten expressions or more to count show the wait dialog, 100 steps each,
// and Escape stops after the expression being counted; fewer count silently.
TEST_F(LexiconDialogsTest, CountingTenExpressionsOrMoreShowsTheWaitDialogThatStopsThem)
{
    ASSERT_NE(CreateTextWorkshop(Source({"un deux trois quatre cinq six sept huit neuf dix onze douze"}), false), nullptr);
    RecordedProgress progress;
    progress.stopAtStep = 3;
    // Installed after the workshop has been created, so the captions recorded here do not include
    // the one shown while the lexicon is built.
    Service<PassProgress>::Install(&progress);
    const std::vector<std::string> words = {"un", "deux", "trois", "quatre", "cinq", "six",
                                            "sept", "huit", "neuf", "dix", "onze", "douze"};
    for (std::size_t k = 0; k < 9; k++)
        ASSERT_TRUE(AddExpression(words[k]));
    Answer(nullptr, platform::IDOK);
    ASSERT_TRUE(CountExpressionsDialog());
    EXPECT_TRUE(progress.opened.empty()) << "nine expressions are counted without the dialog";
    EXPECT_EQ(Expressions().items[8], "neuf : 1");
    // The items and their selection flags go together, so both are emptied before the twelve
    // expressions are added.
    Expressions().items.clear();
    Expressions().selected.clear();
    for (const std::string& word : words)
        ASSERT_TRUE(AddExpression(word));
    Answer(nullptr, platform::IDOK);
    ASSERT_TRUE(CountExpressionsDialog());
    Service<PassProgress>::Install(nullptr);
    EXPECT_EQ(progress.opened, (std::vector<std::string>{"Calcul en cours"}));
    EXPECT_TRUE(progress.offeredStop);
    EXPECT_EQ(progress.open, 0);
    // Twelve expressions at 100 steps each give the total of 1200. The third report, at 300,
    // returns true and ends the count, so trois has its figure while quatre is still as it was
    // typed.
    EXPECT_EQ(progress.steps, (std::vector<std::pair<int, int>>{{100, 1200}, {200, 1200}, {300, 1200}}));
    EXPECT_EQ(Expressions().items[2], "trois : 1");
    EXPECT_EQ(Expressions().items[3], "quatre") << "stopped after the third";
}

// The automatic grouping and the taking up of a saved lexicon run under the
// program's wait dialog, without a stop, closed afterwards.
TEST_F(LexiconDialogsTest, GroupingAndReopeningShowTheWaitDialog)
{
    RecordedProgress progress;
    // Installed before the workshop is created this time, because the caption of the lexicon's
    // construction is part of what is checked.
    Service<PassProgress>::Install(&progress);
    const std::vector<std::string> texts = {"marc marche marcher", "mare marelle"};
    ASSERT_NE(CreateTextWorkshop(Source(texts), false), nullptr);
    EXPECT_EQ(progress.opened, (std::vector<std::string>{"Construction du lexique..."}));
    Answer([](HWND dialog) {
        Check(dialog, 3, true);
        SetDlgItemNumber(dialog, 5, 4);
    }, platform::IDOK);
    ASSERT_EQ(AutomaticGrouping(), 2) << "#marc, #mare";
    CloseTextWorkshop();
    ASSERT_NE(CreateTextWorkshop(Source(texts), false), nullptr);
    Service<PassProgress>::Install(nullptr);
    // Four passes in order: the first build, the grouping, the build on reopening, and then the
    // saved groups being formed again.
    EXPECT_EQ(progress.opened, (std::vector<std::string>{"Construction du lexique...", "Constitution des groupes...",
                                                         "Construction du lexique...", "Reconstitution des groupes..."}));
    EXPECT_EQ(progress.open, 0);
    EXPECT_FALSE(progress.offeredStop);
}

TEST_F(LexiconDialogsTest, VisitingTheToolWordDictionariesRebuildsTheLexicon)
{
    ASSERT_NE(CreateTextWorkshop(Source({"le chat et le chien"}), false), nullptr);
    TextLexicon& l = Workshop().lexicon;
    // A flag only a build clears shows whether the lexicon was rebuilt.
    l.lexiconChanged = true;
    HWND construction = nullptr;
    // Button 9 opens the dictionaries on top of the construction dialog, whose handle is kept. The
    // second step cancels that visit, and the third presses OK on the kept handle instead of
    // relying on the active window. The lexicon is rebuilt although nothing was changed.
    Answer([&construction](HWND dialog) { construction = dialog; }, 9);
    Answer(nullptr, platform::IDCANCEL);
    Headless().QueueStep([&construction] {
        (void)platform::PostMessage(construction, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_TRUE(EditConstructionOptions(false));
    EXPECT_FALSE(l.lexiconChanged);
}

TEST_F(LexiconDialogsTest, TheTypedTextsAreKeptInAlphabeticalOrder)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat chien"}), false), nullptr);
    // The existing entries are deliberately out of order, so the whole history has to be sorted,
    // not just the new text inserted.
    Marking().history = "zebre\tchien\t";
    Answer([](HWND dialog) {
        Check(dialog, 21, true);
        SetDlgItemString(dialog, 7, "chat");
    }, platform::IDOK);
    ASSERT_TRUE(EditMarking());
    EXPECT_EQ(Marking().history, "chat\tchien\tzebre\t");
}

TEST_F(LexiconDialogsTest, TheMarkingDialogShowsOnlyTheControlsOfTheChosenSource)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat chien"}), false), nullptr);
    struct Case
    {
        int source;
        std::vector<int> shown;
    };
    // The controls are checked in this order, so the expected lists below must follow it too.
    // Controls 23, 24, 25, 32 and 8 are shared by sources 21 and 22.
    const std::vector<int> sourceControls = {7, 30, 23, 24, 25, 32, 8, 16, 31, 17, 29, 33, 10, 15, 26, 28, 9, 11, 34};
    const Case cases[] = {
        {21, {7, 30, 23, 24, 25, 32, 8}},
        {20, {16, 31, 17}},
        {27, {29, 33}},
        {22, {23, 24, 25, 32, 8, 10, 15, 26, 28, 9, 11, 34}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        std::vector<int> shown;
        // The command for the chosen source is sent, so the dialog has updated its controls before
        // their visibility is read.
        Answer([&](HWND dialog) {
            for (int radio : {20, 21, 22, 27})
                Check(dialog, radio, radio == c.source);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(c.source), 0);
            for (int id : sourceControls)
                if (platform::IsWindowVisible(platform::GetDlgItem(dialog, id)))
                    shown.push_back(id);
        }, platform::IDCANCEL);
        EXPECT_FALSE(EditMarking());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(LexiconDialogsTest, TheIllustrationLegendIsDrawnInTheColoursOfTheWordStates)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat chien"}), false), nullptr);
    std::vector<platform::ColorRef> colours;
    // The colours are asked for while the dialog exists: the five legend entries first, then the
    // check box, in the same order as the expected list.
    Answer([&colours](HWND dialog) {
        for (int id = 101; id <= 105; id++)
            colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, id)));
        colours.push_back(StaticTextColour(dialog, platform::GetDlgItem(dialog, 3)));
    }, platform::IDCANCEL);
    EXPECT_FALSE(ChooseIllustration());
    // Actif, Marqué, Regroupé, Supprimé, Ignoré; the check box keeps its colours.
    const std::vector<platform::ColorRef> expected = {GetPaletteColor(-5), GetPaletteColor(-1), GetPaletteColor(-8),
                                                      GetPaletteColor(-9), GetPaletteColor(-12), StaticColourUntouched};
    EXPECT_EQ(colours, expected);
}

TEST_F(LexiconDialogsTest, TheLexiconListIsHiddenWhileTheGroupingDialogIsOpen)
{
    ASSERT_NE(CreateTextWorkshop(Source({"chat chien"}), false), nullptr);
    const HWND list = platform::GetDlgItem(Workshop().lexiconPane, LexiconListId);
    ASSERT_TRUE(platform::IsWindowVisible(list));
    // Starts as true, so the test fails if the queued step never runs. Cancelling has to bring the
    // list back as well.
    bool shownDuring = true;
    Answer([&](HWND) { shownDuring = platform::IsWindowVisible(list); }, platform::IDCANCEL);
    EXPECT_FALSE(GroupLexiconWords());
    EXPECT_FALSE(shownDuring);
    EXPECT_TRUE(platform::IsWindowVisible(list));
}
