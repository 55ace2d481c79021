/*
 * Turns small texts into surveys and checks the questions, records and open answers that result. A
 * test sets the fixture's import settings, then Make writes the text files and runs the import,
 * returning 1 when the survey is made and 0 when it is not. The survey is then read back through
 * helpers for its question names, texts and numeric fields. A second import in one test takes
 * another name, since an existing survey is not overwritten. The chunk marks, titles, part sizes
 * and list files are also tested directly, without an import.
 */
#include "tests/analysis/text/corpus/CorpusTestSupport.h"
#include "tests/analysis/EnglishPaperTable.h"

#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/corpus/CorpusGeneration.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Numbers the words from 1 so that a cut can be located: 3 and "a" give "a1 a2 a3", and a count of
// 0 gives an empty text.
std::string CorpusWordList(int count, const char* word = "mot")
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += (i > 0 ? " " : "") + std::string(word) + std::to_string(i + 1);
    return text;
}

// Counts a word where a run of other characters than a blank begins, so "a  b" gives 2. Only the
// blank separates: a tab or a line break counts as part of a word.
int CorpusWordCount(const std::string& text)
{
    int words = 0;
    bool in = false;
    for (char c : text)
    {
        const bool letter = c != ' ';
        words += letter && !in ? 1 : 0;
        in = letter;
    }
    return words;
}

} // namespace

class CorpusImportTest : public CorpusFixture
{
};

TEST_F(CorpusImportTest, LevelsModeNumbersEachLevelAndWritesTheOpenAnswers)
{
    settings.cutMode = CutByLevels;
    settings.levelSeparators = {"$", "\xA7", ""};
    settings.levelCount = 2;
    settings.numberingOn = true;
    ASSERT_EQ(1, Make("x $ y \xA7 z"));
    EXPECT_EQ((std::vector<std::string>{"TEXTE", "CPT_NIVEAU1", "CPT_NIVEAU2", "NUMERO"}), Names());
    EXPECT_EQ(6, doc.Question(0).Type);
    EXPECT_EQ(38, doc.recordSize);
    EXPECT_EQ(3, doc.observationCount);
    // '$' raises the first level and starts the second again at 1, and \xA7 raises the second: x
    // is 1.1, y is 2.1 and z is 2.2. NUMERO runs on through the levels.
    EXPECT_EQ((std::vector<int>{1, 2, 2}), Ints("CPT_NIVEAU1"));
    EXPECT_EQ((std::vector<int>{1, 1, 2}), Ints("CPT_NIVEAU2"));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Ints("NUMERO"));
    // The open answers in the form the opening checks them in.
    EXPECT_EQ("x*y*z*", OpenAnswers());
    EXPECT_EQ(2, doc.questionnaire.TypeEnquete);
    EXPECT_EQ("Textes provenant du fichier texte.txt", std::string(doc.questionnaire.Titre.Get()));

    // The survey opens as any other and its lexicon holds the texts' words.
    SurveyDocument reopened;
    // Opened in a document of its own, so that the check reads the files written and not what the
    // import left in memory.
    reopened.surveyFileName = target;
    OpenSurvey(reopened, OpenNamed);
    ASSERT_TRUE(reopened.surveyOpen);
    EXPECT_EQ(3, reopened.observationCount);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(messages.shown.empty()) << "no repair of the open answers: " << messages.shown.front();
    TextLexicon lexicon;
    ASSERT_TRUE(BuildLexicon(lexicon, reopened.observationCount, DocumentAnswerReader(reopened, 0)));
    for (const char* word : {"x", "y", "z"})
        EXPECT_GE(lexicon.FindWord(word), 0) << word;
    (void)CloseSurvey(reopened);
}

// The survey's title and the names of the questions it makes are printed
// texts: in the paper language.
TEST_F(CorpusImportTest, TheTitleAndTheFixedNamesAreInThePaperLanguage)
{
    // Set up before the import, because the names and the title are translated while the survey is
    // made. A single # takes the number and ## the file names.
    const EnglishPaperTable english(Path("paper"), {{"TEXTE", "TEXT"},
                                                    {"CPT_NIVEAU#", "LEVEL#"},
                                                    {"NUMERO", "NUMBER"},
                                                    {"PARTIE", "PART"},
                                                    {FrenchText("Partie n° # ;"), "Part # ;"},
                                                    {"Textes provenant du fichier ##", "Texts from the file ##"}});
    settings.cutMode = CutByLevels;
    settings.levelSeparators = {"$", "\xA7", ""};
    settings.levelCount = 2;
    settings.numberingOn = true;
    settings.partIndicator = true;
    settings.partCount = 2;
    ASSERT_EQ(1, Make("x $ y \xA7 z"));
    EXPECT_EQ((std::vector<std::string>{"TEXT", "LEVEL1", "LEVEL2", "NUMBER", "PART"}), Names());
    EXPECT_EQ("Part 1 ; Part 2 ;", std::string(doc.Question(4).Modalites.Get()));
    EXPECT_EQ("Texts from the file texte.txt", std::string(doc.questionnaire.Titre.Get()));
}

TEST_F(CorpusImportTest, ThreeLevelsCountFromTheirOwnStart)
{
    settings.cutMode = CutByLevels;
    settings.levelCount = 3;
    settings.numberingOn = true;
    settings.numberObservations = false;
    ASSERT_EQ(1, Make("a \xA7 b $ c \xA4 d"));
    // Numbering is on, so the levels are counted, but numberObservations is off and no NUMERO
    // question is made.
    EXPECT_EQ((std::vector<std::string>{"TEXTE", "CPT_NIVEAU1", "CPT_NIVEAU2", "CPT_NIVEAU3"}), Names());
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), Ints("CPT_NIVEAU1"));
    // A higher level starts the lower ones again: \xA7 takes b to 2, then '$' brings c back to 1.
    // In the third level only \xA4 raises the count, for d.
    EXPECT_EQ((std::vector<int>{1, 2, 1, 1}), Ints("CPT_NIVEAU2"));
    EXPECT_EQ((std::vector<int>{1, 1, 1, 2}), Ints("CPT_NIVEAU3"));
}

TEST_F(CorpusImportTest, ParagraphsEndAtLineBreaksAndEmptyLinesMakeNone)
{
    settings.cutMode = CutByParagraph;
    ASSERT_EQ(1, Make("un  \r\n\r\ndeux\r\n\r\n\r\n   \r\ntrois | quatre*\tcinq"));
    // '|', '*' and the tab each become a blank. In the open answers '|' separates the questions
    // and '*' ends an observation, so neither may stay in a text.
    EXPECT_EQ((std::vector<std::string>{"un", "deux", "trois   quatre  cinq"}), Texts());
    EXPECT_EQ((std::vector<std::string>{"TEXTE"}), Names());
}

TEST_F(CorpusImportTest, SentencesKeepInitialsAndChunksCloseAtTheSentenceEnd)
{
    settings.cutMode = CutBySentence;
    settings.levelSeparators[0] = ". ? ! \r\n";
    ASSERT_EQ(1, Make("Il a vu M. Dupont. Il part ! Vraiment"));
    // The full stop after the initial "M" does not end a sentence, and the mark that ends a
    // sentence is left out of its text.
    EXPECT_EQ((std::vector<std::string>{"Il a vu M. Dupont", "Il part", "Vraiment"}), Texts());

    // With a limit of 20 words: a 22-word sentence stays whole, a 30-word one
    // is cut after word 20 and its end joins what follows.
    settings.limitChunkWords = true;
    settings.maxWordsPerChunk = 20;
    // The cut after a20 moves two words on, to the end of the sentence. For the b words the end is
    // ten words away, so the cut stays after b20.
    ASSERT_EQ(1, Make({{"long.txt", CorpusWordList(22, "a") + ". " + CorpusWordList(30, "b") + ". fin."}}, "chunks"));
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(22, CorpusWordCount(texts[0]));
    EXPECT_EQ(20, CorpusWordCount(texts[1]));
    EXPECT_EQ(0u, texts[1].find("b1 "));
    // '#' shows where a moved cut stood first; it must not reach the survey.
    EXPECT_EQ(std::string::npos, texts[0].find('#'));
    EXPECT_EQ("b21 b22 b23 b24 b25 b26 b27 b28 b29 b30. fin", texts[2]);
}

TEST_F(CorpusImportTest, ChunkMarksFollowTheWordLimit)
{
    settings.maxWordsPerChunk = 5;
    struct Case
    {
        const char* text;
        const char* marked;
    };
    // '$' marks a cut, and '#' the place a cut was moved from. In the third case the sentence ends
    // seven words after the first cut, which stays after e; the second cut, after j, moves two
    // words on to follow l. The text's end gets a '$' too, even when the text is empty.
    const Case cases[] = {
        // The cut after word 5 moves to the sentence's end, one word later.
        {"a b c d e f. g", "a b c d e #f. $g$"},
        // Sentences shorter than the limit stay joined to what follows.
        {"a b. c d e f g", "a b. c d e $f g$"},
        // A sentence too long for one move keeps its first cut.
        {"a b c d e f g h i j k l. m", "a b c d e $f g h i j #k l. $m$"},
        {"a b c d e.  ", "a b c d e.  $"},
        {"", "$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.marked, MarkTextChunks(c.text, settings)) << c.text;
}

TEST_F(CorpusImportTest, ABlockWithoutSeparatorIsCutAndSaidOnce)
{
    settings.cutMode = CutByCharacters;
    settings.levelSeparators[0] = "$";
    std::string text;
    // 10000 times "mot " makes 40000 characters without the '$' separator. The first block takes
    // 32000 and the second the other 8000, and each loses its final blank.
    while (text.size() < 40000)
        text += "mot ";
    ASSERT_EQ(1, Make(text));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Un fragment d\xE9passe la limite des 32000 caract\xE8res. Un s\xE9parateur a \xE9t\xE9 automatiquement "
              "ajout\xE9.",
              messages.shown[0]);
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(31999u, texts[0].size()); // the block less its final blank
    EXPECT_EQ(8000u - 1, texts[1].size());
}

TEST_F(CorpusImportTest, JalonsSetTheirCategoryClearTheMarkAndRestartTheCounter)
{
    settings.cutMode = CutBySentence;
    settings.levelSeparators[0] = ".";
    settings.annotationsOn = true;
    settings.jalonCounter = true;
    // Both flags are set by hand, as no dialog has scanned the text for the kinds it holds.
    for (int kind : {MarkKind, JalonKind})
        settings.kindTicked[KindSlot(kind)] = settings.kindMet[KindSlot(kind)] = true;
    ASSERT_EQ(1, Make("[M=avant] zero. [J=R\xE9union du 24/6] un. deux. trois. [X=1] quatre. [J=Suite] cinq."));
    EXPECT_EQ((std::vector<std::string>{"TEXTE", "MARQUE", "JALON", "JALON_CPT"}), Names());
    EXPECT_EQ("R\xE9union du 24/6 ; Suite ;", std::string(doc.Question(Find("JALON")).Modalites.Get()));
    // 0 is no category: "zero" comes before the first jalon. [X=1] is of no known kind, so it
    // leaves the jalon and its counter alone and does not show in the text of "quatre".
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 1, 2}), Bytes("JALON"));
    EXPECT_EQ((std::vector<int>{1, 1, 2, 3, 4, 1}), Ints("JALON_CPT"));
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0}), Bytes("MARQUE")) << "a jalon clears the mark";
    EXPECT_EQ((std::vector<std::string>{"zero", "un", "deux", "trois", "quatre", "cinq"}), Texts());
}

TEST_F(CorpusImportTest, MarksOfBothFormsAreOneCategoryAndStayOneCategory)
{
    settings.cutMode = CutByParagraph;
    settings.annotationsOn = true;
    settings.kindTicked[KindSlot(MarkKind)] = settings.kindMet[KindSlot(MarkKind)] = true;
    settings.reusePreviousMark = false;
    ASSERT_EQ(1, Make("<M=a> un\r\n[M=a]deux\r\ntrois\r\n[M=a;b] quatre\r\n[sans egal] cinq\r\n[m = a = z] six"));
    // ';' separates the categories of a question, so the mark "a;b" is stored as "a,b" and stays
    // one category. A mark without '=' is taken whole, and "m = a = z" gives "a", which already
    // exists.
    EXPECT_EQ("a ; a,b ; sans egal ;", std::string(doc.Question(1).Modalites.Get()));
    EXPECT_EQ(3, doc.Question(1).NbModalites);
    // "trois" has no mark of its own and gets 0, because the previous mark is not reused.
    EXPECT_EQ((std::vector<int>{1, 1, 0, 2, 3, 1}), Bytes("MARQUE"));
    // With the mark kept, it holds until the next one.
    settings.reusePreviousMark = true;
    settings.keepAnnotationsInText = true;
    ASSERT_EQ(1, Make({{"garde.txt", "[M=a] un\r\ndeux\r\n<M=b>trois"}}, "garde"));
    EXPECT_EQ((std::vector<int>{1, 1, 2}), Bytes("MARQUE"));
    // A mark kept in the text is written as its value in square brackets, whichever form it had in
    // the file.
    EXPECT_EQ((std::vector<std::string>{"[a]un", "deux", "[b]trois"}), Texts());
}

TEST_F(CorpusImportTest, TextAnnotationsGoToTheirOwnTexts)
{
    settings.cutMode = CutByParagraph;
    settings.annotationsOn = true;
    for (int kind : {MarkTextKind, JalonTextKind, MarkCodeKind})
        settings.kindTicked[KindSlot(kind)] = settings.kindMet[KindSlot(kind)] = true;
    ASSERT_EQ(1, Make("[JT=partie un][MT=note|1][MT=note 2][MC=C12] texte\r\nsuite"));
    EXPECT_EQ((std::vector<std::string>{"TEXTE", "MARQUETEXTE", "CODE", "JALONTEXTE"}), Names());
    // The code is a field of the record, not an open answer, which is why the line below has three
    // parts for four questions.
    EXPECT_EQ(7, doc.Question(2).Type);
    // The '|' inside the first note becomes a blank, and the second note joins it on a new line.
    // The next observation starts without a note, while the jalon's text is carried on to it.
    EXPECT_EQ("texte|note 1\r\nnote 2|partie un*suite||partie un*", OpenAnswers());
    const std::vector<std::string> records = Records();
    ASSERT_EQ(2u, records.size());
    // This is the second record: the code given before "texte" still holds for "suite".
    EXPECT_EQ("C12", records[1].substr(static_cast<std::size_t>(doc.Question(2).fieldOffset), 3));
}

TEST_F(CorpusImportTest, AnnotationModeOpensAnObservationAtEachAnnotation)
{
    settings.cutMode = CutByAnnotation;
    settings.annotationsOn = true;
    settings.kindTicked[KindSlot(MarkKind)] = settings.kindMet[KindSlot(MarkKind)] = true;
    ASSERT_EQ(1, Make("[A] un $ deux [B] trois"));
    // A '$' of the text itself becomes '_', since '$' is the mark of a cut.
    EXPECT_EQ((std::vector<std::string>{"un _ deux", "trois"}), Texts());
    EXPECT_EQ((std::vector<int>{1, 2}), Bytes("MARQUE"));
}

TEST_F(CorpusImportTest, SeveralFilesNameTheSurveyAndTheirDocument)
{
    settings.cutMode = CutByParagraph;
    settings.numberingOn = true;
    settings.numberObservations = false;
    settings.partIndicator = true;
    settings.partCount = 3;
    ASSERT_EQ(1, Make({{"a.txt", "1\r\n2\r\n3"}, {"b.txt", "4\r\n5"}, {"c.txt", "6\r\n7"}}));
    EXPECT_EQ("Textes provenant des 3 fichiers a.txt, b.txt, c.txt", std::string(doc.questionnaire.Titre.Get()));
    EXPECT_EQ((std::vector<std::string>{"TEXTE", "PARTIE", "DOCUMENT"}), Names());
    EXPECT_EQ("Partie n\xB0 1 ; Partie n\xB0 2 ; Partie n\xB0 3 ;", std::string(doc.Question(1).Modalites.Get()));
    // The parts are cut over all seven observations and not file by file, as 2, 2 and 3: the last
    // line of a.txt shares part 2 with the first of b.txt.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 3, 3, 3}), Bytes("PARTIE"));
    EXPECT_EQ((std::vector<int>{1, 1, 1, 2, 2, 3, 3}), Bytes("DOCUMENT"));
    EXPECT_EQ("a ; b ; c ;", std::string(doc.Question(2).Modalites.Get()));
}

TEST(CorpusSurveyShape, TitlesPartsAndTheDocumentQuestion)
{
    std::vector<CorpusFile> nine;
    for (char c = 'a'; c < 'a' + 9; c++)
        nine.push_back(MakeCorpusFile(std::string("/d/") + c + ".txt"));
    // Up to seven names are listed. With nine files "..." follows the seventh; with exactly seven,
    // below, nothing does.
    EXPECT_EQ("Textes provenant des 9 fichiers a.txt, b.txt, c.txt, d.txt, e.txt, f.txt, g.txt, ...",
              CorpusSurveyTitle(nine));
    std::vector<CorpusFile> seven(nine.begin(), nine.begin() + 7);
    EXPECT_EQ("Textes provenant des 7 fichiers a.txt, b.txt, c.txt, d.txt, e.txt, f.txt, g.txt", CorpusSurveyTitle(seven));
    std::vector<CorpusFile> longNames(3, MakeCorpusFile("/d/" + std::string(90, 'n') + ".txt"));
    const std::string cut = CorpusSurveyTitle(longNames);
    // Three names of 94 characters do not fit in 255, so the title is cut and its last three
    // characters, from position 252, are the dots.
    EXPECT_EQ(255u, cut.size());
    EXPECT_EQ("...", cut.substr(252));

    // Each part gets the whole quotient and the last one also takes the remainder: 7 in 3 gives 2,
    // 2 and 2 + 1. With fewer observations than parts the quotient is 0, and the last part holds
    // them all.
    EXPECT_EQ((std::vector<int>{2, 2, 3}), CorpusPartSizes(7, 3));
    EXPECT_EQ((std::vector<int>{0, 0, 2}), CorpusPartSizes(2, 3));
    EXPECT_EQ((std::vector<int>{5}), CorpusPartSizes(5, 0)) << "a count below 1 is one part";
    // However many parts are asked for, no more than 255 are made.
    EXPECT_EQ(255u, CorpusPartSizes(300, 1000).size());

    CorpusImportSettings settings;
    // The two sides of a limit: up to 254 files the document is a category, and from 255 on the
    // question takes type 7, the type of the CODE question above.
    for (std::size_t count : {254u, 255u})
    {
        SurveyDocument doc;
        std::vector<CorpusFile> files(count, MakeCorpusFile("/d/f.txt"));
        const CorpusLayout layout = AppendCorpusQuestions(doc, settings, files);
        ASSERT_GE(layout.document, 0);
        EXPECT_EQ(count >= 255 ? 7 : 1, doc.Question(layout.document).Type) << count;
    }
}

TEST_F(CorpusImportTest, ListFilesStopAtTheFirstMissingFile)
{
    WriteFile(Path("a.txt"), "un");
    WriteFile(Path("c.txt"), "trois");
    // FIC02 names a file that was not written. Reading ends there, so c.txt is left out although
    // it exists.
    WriteFile(Path("liste.ini"), "[FICHIERS]\nFIC01=a.txt\nFIC02=b.txt\nFIC03=c.txt\n");
    const std::vector<CorpusFile> listed = ReadCorpusListFile(Path("liste.ini"));
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(Path("a.txt"), listed[0].path);
    EXPECT_EQ("a.txt", listed[0].displayName);
    // The name decides, whatever its case; no file was written under this spelling.
    EXPECT_TRUE(IsCorpusListFile(Path("LISTE.INI")));
    EXPECT_FALSE(IsCorpusListFile(Path("a.txt")));

    WriteFile(Path("vide.ini"), "[FICHIERS]\nFIC01=absent.txt\n");
    EXPECT_TRUE(ReadCorpusListFile(Path("vide.ini")).empty());
    // A list that gives no file makes the import return 0 before it leaves a questionnaire or an
    // answer file behind.
    EXPECT_EQ(0, ImportTextCorpus(doc, Path("vide.ini"), Path("vide.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("vide.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("vide.rep")));
}

TEST_F(CorpusImportTest, AnExistingSurveyIsNotOverwritten)
{
    // The content is no survey: a file of that name is enough to refuse the import, which then
    // writes no answer file beside it.
    WriteFile(Path("corpus.que"), "pris");
    EXPECT_EQ(0, Make("un texte"));
    EXPECT_EQ("pris", ReadFile(Path("corpus.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("corpus.rep")));
}
