/*
 * Compares a text's word counts with those of a reference dictionary, and checks how dictionary
 * files are normalised, merged and written from a lexicon. The comparison tests hand word lists as
 * strings to CompareWordLists, then look at the result's numbers or at its formatted lines. The
 * file tests write into a folder of their own and read the outcome back. The z statistic is also
 * computed by a separate Rscript process, so that test fails where R cannot be run. The decimal
 * sign is shared program state, which the fixture sets before each test and puts back after it.
 */
#include "analysis/text/reference/ReferenceDictionary.h"

#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/EnglishPaperTable.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include "platform/win/MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

class ReferenceDictionaryTest : public TextFixture
{
protected:
    // The folder is emptied first, so that no dictionary left by an earlier run can be read as
    // this run's output. The decimal comma is turned off because the expected strings, such as
    // "+3.16", are written with a point.
    void SetUp() override
    {
        TextFixture::SetUp();
        folder = testsupport::PerTestOutput("reference");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        InitSignificanceThresholds();
        Display().decimalComma = false;
    }
    void TearDown() override { Display().decimalComma = true; }
    // Binary mode keeps each "\r\n" and each lone "\n" exactly as the test wrote it. The stream is
    // a temporary, closed at the end of its statement, so the file is complete before its path is
    // returned.
    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // An incomplete read is recorded as a failure with EXPECT, since ASSERT cannot be used in a
    // function that returns a value. The caller then compares whatever bytes were read.
    static std::string Read(const std::string& path)
    {
        std::string bytes;
        EXPECT_EQ(ReadDictionaryFile(path, bytes), DictionaryRead::Complete);
        return bytes;
    }
    // The statistic |p1 - p2| / sqrt(p1(1-p1)/n1 + p2(1-p2)/n2) and its two-sided risk in percent, by R.
    std::vector<double> ByR(const std::vector<std::array<double, 4>>& rows) const
    {
        // Each row is {p1, p2, n1, n2}. The rows are turned into four comma-separated lists, one
        // for each R vector, so a single R process computes them all. std::to_string writes six
        // decimals: 0.005 goes out as 0.005000, and a finer proportion would be rounded.
        std::string p1, p2, n1, n2;
        for (const auto& r : rows)
        {
            p1 += (p1.empty() ? "" : ",") + std::to_string(r[0]);
            p2 += (p2.empty() ? "" : ",") + std::to_string(r[1]);
            n1 += (n1.empty() ? "" : ",") + std::to_string(r[2]);
            n2 += (n2.empty() ? "" : ",") + std::to_string(r[3]);
        }
        const std::string out = (folder / "r.txt").string();
        // R negates z when p2 exceeds p1, the same sign rule as the program's indicator. rbind
        // followed by c interleaves the results, so two rows come back as z1, risk1, z2, risk2.
        // The format %.17g has enough digits to read the same double again. The script stands in
        // single quotes for the shell, so it can hold none itself.
        const std::string call = "Rscript -e 'p1 <- c(" + p1 + "); p2 <- c(" + p2 + "); n1 <- c(" + n1 +
                                 "); n2 <- c(" + n2 +
                                 "); z <- abs(p1 - p2) / sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2); "
                                 "z <- ifelse(p2 > p1, -z, z); risk <- 100 * 2 * (1 - pnorm(abs(z))); "
                                 "cat(sprintf(\"%.17g\", c(rbind(z, risk))), file = \"" + out + "\")'";
        std::vector<double> values;
        // A failed command returns an empty vector, which the caller catches by asserting the size
        // before it indexes.
        if (std::system(call.c_str()) != 0)
            return values;
        std::ifstream in(out);
        for (double v = 0.0; in >> v;)
            values.push_back(v);
        return values;
    }
    std::filesystem::path folder;
};

// Two words over a text of 100 occurrences and a reference of 1,000.
constexpr const char* TextList = "chat\t10\r\nchien\t1\r\nautre\t89";
// Each line uses another separator, a colon, an equals sign or a space, and TextList uses tabs, so
// the comparison also has to parse all four. The counts add up to 5 + 20 + 975 = 1,000.
constexpr const char* ReferenceList = "chat:5\r\nchien=20\r\nautre 975";

} // namespace

TEST_F(ReferenceDictionaryTest, IndicatorsMatchRWithoutTheCommonWordBases)
{
    ComparisonOptions options;
    // With no bit set, the bases are the totals of the whole lists, 100 and 1,000, rather than
    // those of the common words.
    options.bits = 0;
    options.indicator = 0;
    ComparisonResult ratio = CompareWordLists(TextList, ReferenceList, options);
    ASSERT_EQ(ratio.words.size(), 3u);
    EXPECT_EQ(ratio.base1, 100.0);
    EXPECT_EQ(ratio.base2, 1000.0);
    // The words are in alphabetical order, so index 1 is "chat" and index 2 "chien". For "chat",
    // 10/100 over 5/1,000 gives 20. For "chien", 1/100 over 20/1,000 gives 0.5, and the minus sign
    // marks a word rarer in the text than in the reference.
    EXPECT_DOUBLE_EQ(ratio.words[1].indicator, 20.0) << ratio.words[1].word;
    EXPECT_DOUBLE_EQ(ratio.words[2].indicator, -0.5) << ratio.words[2].word;

    options.indicator = 2;
    const ComparisonResult z = CompareWordLists(TextList, ReferenceList, options);
    // The same two words given as proportions and sizes: "chat" is 0.1 against 0.005, "chien" 0.01
    // against 0.02.
    const std::vector<double> r = ByR({{0.1, 0.005, 100, 1000}, {0.01, 0.02, 100, 1000}});
    ASSERT_EQ(r.size(), 4u) << "Rscript";
    EXPECT_NEAR(z.words[1].indicator, r[0], 1e-9);
    // For "chat", 0.095 / sqrt(0.1 * 0.9 / 100 + 0.005 * 0.995 / 1000) is about 3.158. The literal
    // pins the value independently of the R run.
    EXPECT_NEAR(z.words[1].indicator, 3.157950, 1e-6);
    EXPECT_NEAR(TwoSidedRisk(z.words[1].indicator), r[1], 1e-4) << "the normal distribution's approximation";
    EXPECT_NEAR(z.words[2].indicator, r[2], 1e-9);
    EXPECT_NEAR(z.words[2].indicator, -0.918243, 1e-6);
    EXPECT_NEAR(TwoSidedRisk(z.words[2].indicator), r[3], 1e-4);
    // The first 23 characters are two spaces, the word padded to 18, two more spaces and the tab:
    // 2 + 18 + 2 + 1.
    EXPECT_EQ(FormatComparisonLine(z, 1, options).substr(0, 23), "  chat" + std::string(14, ' ') + "  \t");
    // 3.157950 is rounded to 3.16, and its risk of about 0.16 % is printed as 0.2%.
    EXPECT_NE(FormatComparisonLine(z, 1, options).find("+3.16 (p=  0.2%)"), std::string::npos)
        << FormatComparisonLine(z, 1, options);
}

TEST_F(ReferenceDictionaryTest, TheThresholdKeepsOnlyTheSignificantWords)
{
    ComparisonOptions options;
    options.bits = KeepSignificantWords;
    options.indicator = 2;
    const ComparisonResult z = CompareWordLists(TextList, ReferenceList, options);
    std::vector<std::string> kept;
    // The kept list holds indexes into words, in the order of the listing, which is not
    // alphabetical here: "chat" at about +3.16 comes before "autre" at about -2.68. "chien", at
    // -0.92, falls short of the threshold.
    for (int k : z.kept)
        kept.push_back(z.words[static_cast<std::size_t>(k)].word);
    EXPECT_EQ(kept, (std::vector<std::string>{"chat", "autre"})) << "chien's risk is 36 %";
}

TEST_F(ReferenceDictionaryTest, WordsAbsentFromOneSideAreCountedAndListedOnRequest)
{
    ComparisonOptions options;
    // Only the words missing from the reference are asked for. "rare", missing from the text, is
    // therefore counted in referenceOnly but not kept, which leaves "seul" and the common word
    // "chat".
    options.bits = ListTextOnlyWords;
    const ComparisonResult r = CompareWordLists("chat\t10\r\nseul\t3", "chat\t5\r\nrare\t4", options);
    EXPECT_EQ(r.textOnly, 1);
    EXPECT_EQ(r.referenceOnly, 1);
    ASSERT_EQ(r.kept.size(), 2u);
    EXPECT_EQ(r.words[static_cast<std::size_t>(r.kept[0])].word, "seul") << "absent words come first";
    // An absent word has no reference frequency to compare with, so its indicator holds this
    // marker instead of a computed value.
    EXPECT_EQ(r.words[static_cast<std::size_t>(r.kept[0])].indicator, AbsentFromReference);
    const std::string listing = FormatComparisonListing(r, options);
    // The literal is cut after \xE9 because a hexadecimal escape takes every hexadecimal digit
    // that follows: without the cut, the "f" of "férence" would be read as part of the number.
    EXPECT_NE(listing.find("1 Mots du texte ne sont pas dans le dictionnaire de r\xE9" "f\xE9rence.\r\n\r\n  seul"),
              std::string::npos)
        << listing;
}

// The listing's explanations are printed texts: in the
// paper language; the screen texts (the lists' titles) stay the screen's.
TEST_F(ReferenceDictionaryTest, ThePrintedTextsOfTheListingAreInThePaperLanguage)
{
    const EnglishPaperTable english(
        folder.string(),
        {{FrenchText("Les mots de fréquence inférieure à # sont ignorés."), "Words below # are ignored."},
         {FrenchText("Seuls les # premiers mots sont cités."), "Only the first # words are listed."},
         {FrenchText("Les # mots communs représentent # occ.(#%) du corpus et # occ.(#%) du dictionnaire"),
          "The # common words make # occ.(#%) of the corpus and # occ.(#%) of the dictionary"},
         {FrenchText(" L'indicateur est le rapport des fréquences."), " The indicator is the ratio of frequencies."},
         {FrenchText(" Le calcul n'est effectué que sur les mots communs."), " Computed on the common words only."}});
    ComparisonOptions options;
    // Each bit brings one of the explanations into the listing. The limits below fill their #
    // signs, and a minimum frequency of 1 still leaves both words in: the 13 occurrences expected
    // are 10 of "chat" and 3 of "chien".
    options.bits = IgnoreRareTextWords | LimitComparedWords | CommonWordsBases;
    options.minTextFrequency = 1;
    options.listLimit = 1;
    const ComparisonResult r = CompareWordLists("chat\t10\r\nchien\t3", "chat\t5\r\nchien\t4", options);
    const std::string listing = FormatComparisonListing(r, options);
    for (const char* text : {"Words below 1 are ignored.\r\n", "Only the first 1 words are listed.\r\n",
                             "The 2 common words make 13 occ.(", " The indicator is the ratio of frequencies.",
                             " Computed on the common words only.\r\n"})
        EXPECT_NE(listing.find(text), std::string::npos) << text << "\n" << listing;
    EXPECT_NE(listing.find(FrenchText("Mots sur-représentés et sous-représentés dans le texte :")), std::string::npos);
}

TEST_F(ReferenceDictionaryTest, WithoutACommonWordTheProportionsShowADash)
{
    ComparisonOptions options;
    // The two lists share no word, so with the common words as bases both totals are 0 and a
    // proportion would be 0/0. The result flags this, and the formatter prints a dash in place of
    // the "nan" such a division gives.
    options.bits = CommonWordsBases | KeepSignificantWords | ListReferenceOnlyWords;
    const ComparisonResult r = CompareWordLists("chat\t10", "chien\t5", options);
    EXPECT_TRUE(r.proportionsUndefined);
    EXPECT_EQ(r.base1, 0.0);
    // "chat" exists only in the text, whose absent words were not asked for. The one entry kept is
    // "chien", listed from the reference.
    ASSERT_EQ(r.kept.size(), 1u) << "only the listed absent word";
    EXPECT_EQ(FormatComparisonLine(r, r.kept[0], options).find("(-)") != std::string::npos, true);
    EXPECT_EQ(FormatComparisonListing(r, options).find("nan"), std::string::npos);
}

TEST_F(ReferenceDictionaryTest, FilesAreNormalisedAndMergedAddingSharedCounts)
{
    // Normalising turns the three separators into a tab, drops the empty line, makes the lone "\n"
    // a "\r\n", sorts the words and leaves no line end after the last one.
    EXPECT_EQ(NormalizeDictionaryText("maison:14\r\n\r\nabri 3\nchat=2"), "abri\t3\r\nchat\t2\r\nmaison\t14");
    // "chat" is in both files, so its counts are added, 2 + 5 = 7, while the other words keep
    // theirs. The line starting with an apostrophe does not reach the merged file.
    const std::string a = Write("a.dic", "maison:14\r\nchat 2\r\n' commentaire\r\n");
    const std::string b = Write("b.dic", "chat\t5\r\nzebre\t1\r\n");
    const std::string out = (folder / "m.dic").string();
    ASSERT_TRUE(MergeDictionaryFiles(a, b, out));
    EXPECT_EQ(Read(out), "chat\t7\r\nmaison\t14\r\nzebre\t1");
}

TEST_F(ReferenceDictionaryTest, TheLexiconIsWrittenAndAddedToTheReference)
{
    Build({"chat chat chien"});
    const std::string reference = Write("ref.dic", "chat:5\r\nzebre:1");
    // Adding merges the lexicon's counts, "chat" 2 and "chien" 1, into the file: "chat" becomes 5
    // + 2 = 7 and "zebre" stays.
    ASSERT_TRUE(AddLexiconToReferenceDictionary(lexicon, reference));
    EXPECT_EQ(Read(reference), "chat\t7\r\nchien\t1\r\nzebre\t1");
    // Writing replaces the file instead. "chat" is back at the lexicon's own 2, and "zebre", which
    // the lexicon does not have, is gone.
    ASSERT_TRUE(WriteLexiconToReferenceDictionary(lexicon, reference));
    EXPECT_EQ(Read(reference), "chat\t2\r\nchien\t1");
    Mark("chien");
    EXPECT_EQ(LexiconAsDictionaryText(lexicon, ComparedMarkedWordsOnly), "chien\t1");
}

TEST_F(ReferenceDictionaryTest, LargeUnionsKeepEveryWord)
{
    std::string text;
    std::string reference;
    // The two lists together have 34,000 lines, more than a signed 16-bit number can count
    // (32,767). Since they hold the same words, the union must come to exactly 17,000, all of them
    // common.
    for (int i = 0; i < 17000; i++)
    {
        text += "m" + std::to_string(i) + "\t2\r\n";
        reference += "m" + std::to_string(i) + "\t3\r\n";
    }
    ComparisonOptions options;
    options.bits = 0;
    const ComparisonResult r = CompareWordLists(text, reference, options);
    EXPECT_EQ(r.words.size(), 17000u);
    EXPECT_EQ(r.common, 17000);
}
