/*
 * Checks the functions that turn one answer into a value or a text, given a lexicon built from a
 * few short answers. Each test but the last builds the lexicon, marks words, and compares results
 * for answers passed as plain strings. The last needs no lexicon, since its words carry their
 * category as a suffix. The recoding options and the repeated-word flag live in the shared
 * Recoding() state, so the tests that use it reset it.
 */
#include "tests/analysis/text/TextFixture.h"

#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/variables/LexicalValues.h"

using namespace quorin;

TEST_F(TextFixture, LinkingTheMarkedWords)
{
    Build({"a b", "a ,b", "a, b", "c a b", "a  b", "a c b"});
    Mark("a");
    Mark("b");
    // A blank between two marked words becomes "_" and a run of blanks becomes a single one. A
    // comma stays where it is: "a, b" links through the blank after it, while "a ,b" has no blank
    // right before b and is left alone. Separators ahead of the first word are dropped, and an
    // unmarked c between a and b prevents the link.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a_b"},        {"a ,b", "a ,b"},   {"a, b", "a,_b"}, {" , a b", "a_b"},
        {"a  b", "a_b"},       {"a c b", "a c b"}, {"c a b a", "c a_b_a"},
    };
    for (const auto& [answer, linked] : cases)
        EXPECT_EQ(linked, LinkMarkedWords(lexicon, answer)) << answer;
}

TEST_F(TextFixture, TheMeasuresOfAnAnswer)
{
    Build({"chat noir chat", "chien", "chat gris"});
    Mark("chat");
    NumberListedWords(lexicon, 255);
    NavigationSettings navigation;
    const std::string answer = "chat noir chat";
    const auto value = [&](int kind, int number = 0) {
        return ComputeLexicalMeasure(lexicon, navigation, kind, number, 0, answer).number;
    };
    EXPECT_EQ(3, value(RecodeLength));
    EXPECT_EQ(2, value(RecodeRichness));
    EXPECT_EQ(2, value(RecodeOccurrences));
    // Two of the answer's three words are the marked "chat", hence 200 / 3 percent.
    EXPECT_DOUBLE_EQ(200.0 / 3, value(RecodeIntensity));
    // The mean of the words' counts in the whole lexicon: "chat" occurs 3 times in the three
    // answers and "noir" once, so (3 + 1 + 3) / 3.
    EXPECT_DOUBLE_EQ((3 + 1 + 3) / 3.0, value(RecodeBanality));
    EXPECT_EQ(2, value(RecodeWordOccurrences, 1));
    // For the main measures the number picks the measure: 11 gives the same 3 as the length, 12
    // the same 2 as the richness.
    EXPECT_EQ(3, value(RecodeMainMeasures, 11));
    EXPECT_EQ(2, value(RecodeMainMeasures, 12));

    // An answer without a lexicon word: no answer, but a length and richness of 0 for the main measures.
    for (int kind : {RecodeLength, RecodeRichness, RecodeOccurrences, RecodeIntensity, RecodeBanality})
        EXPECT_EQ(32767.0, ComputeLexicalMeasure(lexicon, navigation, kind, 0, 0, "zzz").number) << kind;
    EXPECT_EQ(0, ComputeLexicalMeasure(lexicon, navigation, RecodeMainMeasures, 11, 0, "zzz").number);
    EXPECT_EQ(32767.0, ComputeLexicalMeasure(lexicon, navigation, RecodeMainMeasures, 10, 0, "zzz").number);

    // The closed variable on the marked words: one category however often the word comes.
    Recoding() = RecodingState();
    // "chat" comes twice in the answer but yields category 1 once, and the repetition is reported
    // through the flag. The state was reset just before, so the flag can only come from this call.
    const TextComputedValue closed =
        ComputeLexicalMeasure(lexicon, navigation, RecodeMarkedCategories, 0, 0, answer);
    EXPECT_EQ((std::vector<int>{1}), closed.categories);
    EXPECT_TRUE(Recoding().repeatedWords);

    // Kind 1 is "Oui" exactly when the observation passes the filter.
    navigation.filter = AnyMarkedWord;
    // The expected code is taken from the filter itself, which ties the two functions together:
    // with "chat" marked, one text passes and the other does not.
    for (const std::string& text : {std::string("chat noir"), std::string("chien")})
        EXPECT_EQ(MatchesObservationFilter(lexicon, navigation, 0, text) ? 1 : 2,
                  ComputeLexicalMeasure(lexicon, navigation, RecodeYesNo, 0, 0, text).categories.at(0))
            << text;
}

TEST_F(TextFixture, TheModifiedTexts)
{
    Build({"Chat noir, chat ; chien", "chien"});
    Mark("chat");
    // Each word brings the separator that followed the word before it: " " for a blank, ";" a group, "/" a sentence.
    EXPECT_EQ("chat ;chat/", BuildTransformedText(lexicon, RecodeReducedText, 0, "Chat noir, chat ; chien"));
    // The lexicon text keeps unmarked words too. In the reduced text above, "noir" and "chien" are
    // gone but the separators they bring remain, which gives "chat", a blank, ";", "chat" and "/".
    EXPECT_EQ("chat noir;chat/chien", BuildTransformedText(lexicon, RecodeLexiconText, 0, "Chat noir, chat ; chien"));
    Recoding().importantWordCount = 1;
    EXPECT_EQ("Chat ", BuildMainWordsText(lexicon, "chien chat chat"));
    Recoding().importantWordCounts = true;
    Recoding().importantWordCount = 2;
    // The counts are those of the answer, not of the lexicon: "chien" occurs twice in the built
    // texts but once here. With counts on, each word takes a line of its own.
    EXPECT_EQ("Chat : 2\r\nchien : 1\r\n", BuildMainWordsText(lexicon, "chien chat chat"));
    Recoding() = RecodingState();
}

TEST_F(TextFixture, TheCategoryTextsOfACategorisedAnswer)
{
    const std::string categorised = "marcher_V le_G chemin_N, beau_A Paris_P xqzt_I vite_B";
    // Kinds 1, 2 and 3 each pick the words of one suffix (V, N, A), and kind 6 those of P and I,
    // with a blank before each word. Kind 7 keeps all the words and the comma and only removes the
    // suffixes; kind 9 also leaves out the G and B words.
    const std::pair<int, const char*> cases[] = {
        {1, " marcher"},
        {2, " chemin"},
        {3, " beau"},
        {6, " Paris xqzt"},
        {7, "marcher le chemin, beau Paris xqzt vite"},
        {9, "marcher chemin, beau Paris xqzt"},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(text, BuildCategoryText(categorised, kind)) << kind;
    EXPECT_EQ(" marcher", BuildCategoryText("marcher_V le_G", 1));
    EXPECT_EQ("marcher le", BuildCategoryText("marcher_V le_G", 7));
}
