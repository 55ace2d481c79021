/*
 * Checks the question library: listing and filtering its entries, describing them, inserting them
 * into a survey, and adding survey questions to the library file. Most tests build a library in
 * memory through the fixture's Entry and act on the fixture's document; one also goes through a
 * file and reads it back. Message boxes are answered from a queue and kept in a log, so an answer
 * must be queued before the call that asks, and refusals are checked by their text.
 */
#include "analysis/design/library/LibraryDialog.h"
#include "analysis/design/library/QuestionLibrary.h"

#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

class QuestionLibraryTest : public DesignFixture
{
protected:
    // The message box log and the settings are shared between tests. The log is therefore emptied
    // here, and the library path is kept so that TearDown can put it back.
    void SetUp() override
    {
        DesignFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        savedLibrary = CurrentSettings().libraryFile;
    }
    void TearDown() override
    {
        CurrentSettings().libraryFile = savedLibrary;
        DesignFixture::TearDown();
    }
    // Adds a question to the library and returns it for further changes. Type 1 gets two
    // categories and a single answer, so it is complete as a closed question; other types keep the
    // defaults.
    QuestionRecord& Entry(QuestionLibrary& library, const char* name, const char* label, int type = 1,
                          const char* theme = "", const char* subTheme = "")
    {
        QuestionRecord* r = library.description.AddOwnedQuestion();
        SetQuestionRecordDefaults(*r);
        r->Variable.Set(name);
        r->Libelle.Set(label);
        r->Type = type;
        r->Theme.Set(theme);
        r->SousTheme.Set(subTheme);
        if (type == 1)
        {
            r->Modalites.Set("Oui;Non");
            r->NbModalites = 2;
            r->MaxReponses = 1;
        }
        // The inserted list runs parallel to the questions, one mark for each entry. Adding a
        // question without its mark would leave the two out of step.
        library.inserted.push_back(0);
        return *r;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::GetMessageBoxLog())
            texts.push_back(box.text);
        return texts;
    }

    std::string savedLibrary;
};

TEST_F(QuestionLibraryTest, TrailingDigitsAreTakenOffTheName)
{
    const struct
    {
        const char* name;
        const char* left;
        // Only digits at the very end count, so "Q1A" stays whole. A name made of digits alone is
        // left empty, and a number too large for an int stops at 2147483647. No number gives 0.
        int number;
    } cases[] = {{"Q12", "Q", 12}, {"2012", "", 2012}, {"AGE", "AGE", 0}, {"Q1A", "Q1A", 0}, {"", "", 0},
                 {"X99999999999", "X", 2147483647}};
    for (const auto& c : cases)
    {
        // The function shortens the string it is given, hence a copy for each case.
        std::string name = c.name;
        EXPECT_EQ(StripTrailingNumber(name), c.number) << c.name;
        EXPECT_EQ(name, c.left) << c.name;
    }
}

TEST_F(QuestionLibraryTest, InsertedEntriesTakeTheirNameWithoutNumberThenAUniqueOne)
{
    AddNumbered(1); // Q0
    QuestionLibrary library;
    Entry(library, "Q12", "Premi\xE8re");
    // The formula names Q0, which also exists in this survey. Taken over, it would look valid
    // while pointing to an unrelated question.
    Entry(library, "2012", "Ann\xE9" "e").Basic = String("Q0 + 1");
    ASSERT_EQ(InsertFromLibrary(doc, library.Entry(0)), 1);
    ASSERT_EQ(InsertFromLibrary(doc, library.Entry(1)), 1);
    ASSERT_EQ(doc.QuestionCount(), 3);
    const std::string first = doc.Question(1).Variable.Get();
    const std::string second = doc.Question(2).Variable.Get();
    EXPECT_TRUE(first.starts_with("Q")) << first;
    EXPECT_NE(first, "Q12");
    // "Q12" is first reduced to "Q", then completed so as to differ from the names in use, among
    // them Q0.
    EXPECT_NE(first, "Q0");
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, "2012");
    EXPECT_NE(second, first);
    // The entry's formula names questions of another questionnaire: not taken.
    EXPECT_FALSE(HasText(doc.Question(2).Basic));
    EXPECT_STREQ(doc.Question(2).Libelle.Get(), "Ann\xE9" "e");
    // The view's rows follow.
    ASSERT_EQ(Designer().rows.size(), 3u);
    EXPECT_EQ(Designer().rows[2].index, 2);
}

TEST_F(QuestionLibraryTest, AnInsertionGoesBeforeTheSelectedQuestionAndKeepsItSelected)
{
    AddNumbered(3);
    // Q1 is at index 1. The first insertion puts N there and moves Q1 to 2, and the second puts M
    // at 2 and moves Q1 to 3. The selection moves along with Q1, which is why the entries end up
    // in the order they were inserted.
    Select({1});
    QuestionLibrary library;
    Entry(library, "N", "Nouvelle");
    Entry(library, "M", "Autre");
    ASSERT_EQ(InsertFromLibrary(doc, library.Entry(0)), 1);
    ASSERT_EQ(InsertFromLibrary(doc, library.Entry(1)), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Q0", "N", "M", "Q1", "Q2"}));
    EXPECT_EQ(GetSelectedRowIndex(1), 3);
}

TEST_F(QuestionLibraryTest, HiddenEntriesAreNeverListedWhateverTheFilters)
{
    QuestionLibrary library;
    Entry(library, "A", "X", 1, "Sant\xE9");
    Entry(library, "B", "x", 1, "Sant\xE9");
    Entry(library, "C", "", 1, "Sant\xE9");
    Entry(library, "D", "Xavier", 1, "Sant\xE9");
    Entry(library, "E", "Revenu", 4, "Budget", "Foyer");
    // The numbers are indexes into the library, not positions in the list. Entries labelled "X",
    // "x" or nothing are hidden, while "Xavier" shows that the whole label must match, not its
    // first letter.
    EXPECT_EQ(ListedEntries(library), (std::vector<int>{3, 4}));
    library.filters.byTheme = true;
    library.filters.theme = "Sant\xE9";
    EXPECT_EQ(ListedEntries(library), (std::vector<int>{3}));
    library.filters.theme = "Budget";
    // Filters add up: an entry has to pass each one that is switched on. The theme set before
    // stays in force here.
    library.filters.byType = true;
    library.filters.type = 4;
    EXPECT_EQ(ListedEntries(library), (std::vector<int>{4}));
    library.filters.bySubTheme = true;
    library.filters.subTheme = "Autre";
    EXPECT_TRUE(ListedEntries(library).empty());
    // A hidden entry brings no theme of its own.
    Entry(library, "F", "X", 1, "Cach\xE9");
    // The filters above are still on, yet both themes are given, so this list ignores them. Themes
    // come in entry order and once each; "Santé" owes its place to the one visible entry that
    // carries it.
    EXPECT_EQ(LibraryThemes(library), (std::vector<std::string>{"Sant\xE9", "Budget"}));
}

TEST_F(QuestionLibraryTest, TheSameEntryTwiceAsksAndNoInsertsNothing)
{
    AddNumbered(1);
    QuestionLibrary library;
    Entry(library, "N", "Nouvelle");
    // Insertion works on the current entry, so one has to be chosen first.
    library.current = 0;
    ASSERT_EQ(InsertCurrentEntry(doc, library), 1);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
    // The first insertion left its mark on the entry, so the next one asks. A No returns 0 and
    // leaves the survey at two questions; the Yes further down adds the same entry again and
    // brings it to three.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(InsertCurrentEntry(doc, library), 0);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text,
              FrenchText("Cette question a déjà été insérée dans le questionnaire. Voulez-vous l'insérer à nouveau ?"));
    EXPECT_EQ(doc.QuestionCount(), 2);
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_EQ(InsertCurrentEntry(doc, library), 1);
    EXPECT_EQ(doc.QuestionCount(), 3);
}

TEST_F(QuestionLibraryTest, InsertionIsRefusedWithAnswersOrAtTheQuestionLimit)
{
    AddNumbered(1);
    QuestionLibrary library;
    Entry(library, "N", "Nouvelle");
    library.current = 0;
    // Any recorded answers block the insertion. The count goes back to 0 afterwards so that the
    // second refusal can only come from the question limit.
    doc.observationCount = 3;
    EXPECT_EQ(InsertCurrentEntry(doc, library), 0);
    doc.observationCount = 0;
    while (doc.QuestionCount() < MaxSurveyQuestions)
        AddQuestion({.type = 4, .name = "V"});
    EXPECT_EQ(InsertCurrentEntry(doc, library), 0);
    EXPECT_EQ(doc.QuestionCount(), MaxSurveyQuestions);
    // The full list is compared: one message for each refusal, in order, and no other box.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  FrenchText("Des réponses ont déjà été saisies. Cette modification est impossible à ce stade. Effectuer un recodage."),
                  FrenchText("Le nombre maximum de questions est atteint.")}));
}

TEST_F(QuestionLibraryTest, AQuestionAddedToTheLibraryIsFoundAgainOnceReopened)
{
    AddNumbered(2);
    doc.Question(1).Libelle.Set("Revenu du foyer");
    doc.Question(1).Basic = String("Q0 * 2");
    // The first library ends with this block, so what is checked below can only come from the
    // file. AddQuestionToLibrary saves by itself: no write follows it here.
    const std::string path = Path("questions.bib");
    {
        QuestionLibrary library;
        Entry(library, "A", "Avant", 1, "Budget");
        library.description.filePath = path.c_str();
        ASSERT_TRUE(WriteLibraryFile(library));
        ASSERT_TRUE(AddQuestionToLibrary(library, doc, 1, "Un th\xE8me un peu trop long", "Foyer"));
    }
    QuestionLibrary reopened;
    // Reading returns a code in which 0 means success, unlike the writing functions, whose result
    // is used as true or false.
    ASSERT_EQ(ReadLibraryFile(reopened, path), 0);
    ASSERT_EQ(reopened.EntryCount(), 2);
    const QuestionRecord& added = reopened.Entry(1);
    EXPECT_STREQ(added.Libelle.Get(), "Revenu du foyer");
    // The name goes into the library with its number. Digits are taken off only on the way out, at
    // insertion or in the description.
    EXPECT_STREQ(added.Variable.Get(), "Q1");
    // A theme is cut to 19 characters, which leaves "Un thème un peu tro".
    EXPECT_EQ(std::string(added.Theme.Get()), std::string("Un th\xE8me un peu trop long").substr(0, 19));
    EXPECT_STREQ(added.SousTheme.Get(), "Foyer");
    EXPECT_FALSE(HasText(added.Basic));
    EXPECT_STREQ(reopened.Entry(0).Libelle.Get(), "Avant");
}

TEST_F(QuestionLibraryTest, ALibraryThatCannotBeWrittenKeepsItsEntries)
{
    AddNumbered(1);
    QuestionLibrary library;
    Entry(library, "A", "Avant");
    library.description.filePath = Path("absent/questions.bib").c_str();
    EXPECT_FALSE(AddQuestionToLibrary(library, doc, 0, "", ""));
    // The failed write takes the new entry back out, from the questions and from the insertion
    // marks alike, so the two lists still match.
    EXPECT_EQ(library.EntryCount(), 1);
    EXPECT_EQ(library.inserted.size(), 1u);
}

TEST_F(QuestionLibraryTest, EachTypeIsDescribedWithItsOwnText)
{
    QuestionLibrary library;
    Entry(library, "SEXE1", "Sexe");
    QuestionRecord& age = Entry(library, "AGE", "\xC2ge", 4);
    age.MinNombre = 18;
    age.MaxNombre = 99;
    age.TypeNombre = 2;
    Entry(library, "AVIS", "Avis", 6);
    EXPECT_EQ(DescribeLibraryQuestion(library, 0), FrenchText("SEXE (Fermée unique)\r\n\r\n'Sexe'\r\n2 modalités : Oui ; Non"));
    // The label is joined on outside FrenchText because it is already in the one-byte form given
    // to the entry above.
    EXPECT_EQ(DescribeLibraryQuestion(library, 1),
              FrenchText("AGE (Ouverte numérique)\r\n\r\n'") + "\xC2ge" +
                  FrenchText("'\r\nMinimum : 18     Maximum : 99\r\nNombre entier"));
    EXPECT_EQ(DescribeLibraryQuestion(library, 2), FrenchText("AVIS (Ouverte texte)\r\n\r\n'Avis'"));
    // The library holds entries 0 to 2, so index 3 is out of range and gives an empty text instead
    // of failing.
    EXPECT_EQ(DescribeLibraryQuestion(library, 3), "");
}

} // namespace
