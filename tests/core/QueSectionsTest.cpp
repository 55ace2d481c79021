/*
 * Checks WithAnalysisSections, which puts freshly written Analyses and TrisCroisés sections into
 * an existing file image and leaves the other bytes alone. The expected images are joined from the
 * untouched pieces and the output of the two section writers, so each comparison covers position,
 * order and content at once.
 */
#include "core/que/QueCodec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{

std::string Image(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A Type 2 entry with one variable on each side: CrossEntry(0, 1) sets row 0 against column 1.
AnalysisRecord CrossEntry(int row, int column)
{
    AnalysisRecord a;
    a.Type = 2;
    a.NbVariables1 = 1;
    a.Variables1 = {row};
    a.NbVariables2 = 1;
    a.Variables2 = {column};
    return a;
}

} // namespace

// The history's sections are written into a file image where they belong;
// every byte outside them (identifiers, version, odd spacing) stays.
TEST(QueSections, TheHistorySectionsReplaceOrJoinTheFileKeepingEveryOtherByte)
{
    // Written out by hand, not by the codec, so that a full read and rewrite of the file would
    // show up as changed bytes.
    const std::string questions = "Version=5000\r\nQuestions\r\n\tQuestion\r\n\t\tId=0\r\n\t\tModalit\xE9s=A ; B\r\n"
                                  "\tFin\r\nFin\r\n";
    const std::string options = "Options\r\nFin\r\n";
    CrossTableRecord pair;
    pair.Variable1 = 0;
    pair.Variable2 = 1;
    const std::string entry = WriteAnalysesSectionBytes({CrossEntry(0, 1)});
    const std::string cross = WriteCrossTablesSectionBytes({pair});
    // The expected images below use the section writers themselves, so their opening lines are
    // first checked against literals.
    ASSERT_EQ(entry.rfind("Analyses\r\n\tAnalyse\r\n\t\tType=2\r\n", 0), 0u) << entry;
    ASSERT_EQ(cross.rfind("TrisCrois\xE9s\r\n\tTriCrois\xE9\r\n", 0), 0u) << cross;
    // Type=1 here against Type=2 in the new entry shows whether the old section is really gone.
    const std::string old = Image({"Analyses", "\tAnalyse", "\t\tType=1", "\tFin", "Fin"});
    struct Case
    {
        const char* name;
        std::string file;
        bool withPair;
        std::string expected;
    };
    // The new sections go before Options, analyses first and pairs second, or to the end if there
    // is no Options. An old section is removed, not added to. In the last case the final "Fin"
    // must stay without a line end.
    const Case cases[] = {
        {"none before Options", questions + options, false, questions + entry + options},
        {"an old one replaced", questions + old + options, false, questions + entry + options},
        {"both, in the writer's order", questions + options, true, questions + entry + cross + options},
        {"the pair list replaced", questions + cross + options, true, questions + entry + cross + options},
        {"at the end of a file without Options", questions, false, questions + entry},
        {"a last line without its end", questions + "Options\r\nFin", false, questions + entry + "Options\r\nFin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<CrossTableRecord> pairs = c.withPair ? std::vector<CrossTableRecord>{pair}
                                                               : std::vector<CrossTableRecord>{};
        EXPECT_EQ(WithAnalysisSections(c.file, {CrossEntry(0, 1)}, pairs), c.expected);
    }
    // An empty history removes its section; an image of another form is refused.
    EXPECT_EQ(WithAnalysisSections(questions + old + options, {}, {}), questions + options);
    // The first line has no Version key, and an empty string is how the refusal is reported.
    EXPECT_EQ(WithAnalysisSections("3000\r\n", {CrossEntry(0, 1)}, {}), "");
}

// A section's nested "Fin" lines do not end it: only the outer one does.
TEST(QueSections, AnInnerFinDoesNotEndTheOuterSection)
{
    const std::string head = "Version=5100\r\n";
    // If the first indented end were taken for the section's, the second Analyse and the real end
    // would be left behind in front of Options.
    const std::string file = head + Image({"Analyses", "\tAnalyse", "\t\tType=1", "\tFin", "\tAnalyse", "\tFin", "Fin",
                                           "Options", "Fin"});
    const std::string written = WithAnalysisSections(file, {CrossEntry(2, 3)}, {});
    EXPECT_EQ(written, head + WriteAnalysesSectionBytes({CrossEntry(2, 3)}) + "Options\r\nFin\r\n");
}
