/*
 * Checks how StatisticRules are written to and read from two text forms, the keyed lines and the
 * XML element. WriteKeyed and WriteXML each fill a buffer through a writer, passing default rules
 * as the base of comparison, and ReadKeyed puts a version line before a hand-made body and parses
 * it. The version decides how the same keys are understood, so the tests of older layouts vary it,
 * while the round trip uses a recent one.
 */
#include "study/files/StatisticRulesFiles.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// Returns the body without its version line, as UTF-8, so that a test compares it with plain
// literals. With writeAll false, what equals the default rules passed last is left out.
std::string WriteKeyed(const StatisticRules& rules, bool writeAll)
{
    String bytes;
    {
        // Both streams are destroyed at the end of this block, before bytes is read, so no output
        // can still be pending in them.
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        String version;
        stream.WriteVersion(version);
        WriteStatisticRulesKeyed(stream, nullptr, rules, writeAll, StatisticRules());
    }
    return ToStdString(Literal(KeyedBody(bytes).c_str()).ToUTF8());
}

// Returns the whole document, unlike WriteKeyed: a comparison strips it with XMLBody, and the
// round trip reads it as it is.
String WriteXML(const StatisticRules& rules, bool writeAll)
{
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        WriteStatisticRulesXML(writer, nullptr, rules, writeAll, StatisticRules());
    }
    return bytes;
}

// Reads keyed text (UTF-8 in the test, code page in the file) of a version.
StatisticRules ReadKeyed(const char* version, const char* body, bool* found = nullptr)
{
    String text = String("Version=") + version + "\r\n" + Literal(body);
    BufferInputStream input(text);
    PropertyInputStream stream(input);
    String read;
    EXPECT_TRUE(stream.ReadVersion(read));
    // ReadVersion leaves the stream on the version line, while ReadStatisticRulesKeyed expects to
    // stand on the first line of the body.
    stream.NextLine();
    StatisticRules rules;
    const bool ok = ReadStatisticRulesKeyed(stream, nullptr, rules);
    // The result is false when the line reached holds no rules for that version; the rules
    // returned are then of no interest to the caller.
    if (found)
        *found = ok;
    return rules;
}

} // namespace

TEST(StatisticRulesFiles, DefaultsWriteNoKeyedSectionAndAnEmptyElement)
{
    // The two forms differ when nothing was changed: the keyed one drops its section altogether,
    // the XML one still writes its element.
    EXPECT_EQ(WriteKeyed(StatisticRules(), false), "");
    EXPECT_EQ(XMLBody(WriteXML(StatisticRules(), false)), "<rules>\r\n</rules>\r\n");
}

TEST(StatisticRulesFiles, WriteAllSkipsZeroClassesOfScalesAndUnusedDictionary)
{
    StatisticRules rules;
    rules.textDictionary = "/d/mots.dic";
    rules.classLimits = "0;10;20";
    // The dictionary is named but textDictionaryMode is 0, and scaleClasses is 0, so neither
    // DicTexte nor FE appears even with writeAll. Setting both to 1 below brings the two lines in.
    const std::string keyed = WriteKeyed(rules, true);
    EXPECT_EQ(keyed, "Règles\r\n\tOptions=1 0 1 0 0\r\n\tON=0 0 6 3 100 4\r\n\tOT=0 0 0\r\n\tOC=0 0 0\r\n"
                     "\tOD=0 1\r\n\tIntervalles=0;10;20\r\n\tSimplifier=8 0 0 0 0 255\r\nFin\r\n");
    rules.scaleClasses = 1;
    rules.textDictionaryMode = 1;
    const std::string more = WriteKeyed(rules, true);
    EXPECT_NE(more.find("\tFE=1\r\n"), std::string::npos);
    EXPECT_NE(more.find("\tDicTexte=/d/mots.dic\r\n"), std::string::npos);
}

TEST(StatisticRulesFiles, OnlyChangedGroupsWithoutWriteAll)
{
    StatisticRules rules;
    rules.classCount = 9;
    rules.otherLabel = "Autres";
    // A line is written whole as soon as one of its numbers differs: classCount 9 brings the other
    // five numbers of ON with it at their default values.
    EXPECT_EQ(WriteKeyed(rules, false), "Règles\r\n\tON=0 0 9 3 100 4\r\n\tItem=Autres\r\nFin\r\n");
}

TEST(StatisticRulesFiles, BothFormsRoundTrip)
{
    StatisticRules rules;
    rules.ignoreMissing = 0;
    rules.answerRank = 2;
    rules.numbersInClasses = 1;
    rules.classMode = 3;
    rules.textMode = 1;
    rules.codeDictionary = "codes.txt";
    rules.useCodeDictionary = 1;
    rules.items = "1;3;2";
    rules.simplifyFlags = 6;
    rules.minPercentage = 2.5;
    rules.maxRows = 12;
    // The leading space matters: a reader that trimmed its values would lose one separator.
    rules.wordSeparators = " ,;";
    const std::string keyed = WriteKeyed(rules, true);
    // WriteKeyed dropped the version line, so one is given again here, recent enough that no
    // conversion of older files alters the values.
    StatisticRules fromKeyed = ReadKeyed("5.0.0.100", keyed.c_str());
    String xml = WriteXML(rules, true);
    BufferInputStream input(xml);
    XMLPropertyReader reader(input);
    StatisticRules fromXML;
    // Nodes are read until one is accepted as the rules. If none is, the loop ends with the input,
    // fromXML keeps its defaults and the comparisons below fail.
    while (reader.ReadNode() && !ReadStatisticRulesXML(reader, nullptr, fromXML))
    {
    }
    for (const StatisticRules* read : {&fromKeyed, &fromXML})
    {
        EXPECT_EQ(read->ignoreMissing, 0);
        EXPECT_EQ(read->answerRank, 2);
        EXPECT_EQ(read->classMode, 3);
        EXPECT_EQ(read->textMode, 1);
        EXPECT_EQ(ToStdString(read->codeDictionary), "codes.txt");
        EXPECT_EQ(read->useCodeDictionary, 1);
        EXPECT_EQ(ToStdString(read->items), "1;3;2");
        EXPECT_EQ(read->simplifyFlags, 6);
        EXPECT_EQ(read->minPercentage, 2.5);
        EXPECT_EQ(read->maxRows, 12);
        EXPECT_EQ(ToStdString(read->wordSeparators), " ,;");
    }
}

TEST(StatisticRulesFiles, OlderKeyedForms)
{
    struct Case
    {
        const char* name;
        const char* version;
        const char* body;
        int simplifyFlags, minCount, maxRows, datePeriod, classMode, classCount;
        double minPercentage;
    } cases[] = {
        {"four-number simplification", "4.5.0.0", "Règles\r\n\tSimplifier=3 5 10 255\r\nFin\r\n", 8, 5, 255, 1, 0, 6, 10},
        {"six-number simplification", "5.0.0.90", "Règles\r\n\tSimplifier=2 5 0 10 0 30\r\nFin\r\n", 2, 5, 30, 1, 0, 6, 10},
        {"old date unit", "1.3.3.9", "Règles\r\n\tDate=1 0\r\nFin\r\n", 8, 0, 255, 6, 0, 6, 0},
        {"date unit shifted", "1.4.0.0", "Règles\r\n\tDate=1 5\r\nFin\r\n", 8, 0, 255, 6, 0, 6, 0},
        {"numbers before FE and ON", "1.4.2.0", "Règles\r\n\tnumérique=1 2 7 3 100 4\r\nFin\r\n", 8, 0, 255, 1, 2, 7, 0},
        {"section of 1.3.0.15", "1.3.0.15", "Règles\r\n\tclassesN=1 5 3 100 4\r\nFin\r\n", 8, 0, 255, 1, 1, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StatisticRules rules = ReadKeyed(c.version, c.body);
        EXPECT_EQ(rules.simplifyFlags, c.simplifyFlags);
        EXPECT_EQ(rules.minCount, c.minCount);
        EXPECT_EQ(rules.maxRows, c.maxRows);
        EXPECT_EQ(rules.minPercentage, c.minPercentage);
        EXPECT_EQ(rules.datePeriod, c.datePeriod);
        EXPECT_EQ(rules.classMode, c.classMode);
        EXPECT_EQ(rules.classCount, c.classCount);
    }
}

TEST(StatisticRulesFiles, BareKeysOfVersionOnePointTwo)
{
    bool found = false;
    // In version 1.2 the keys stand alone, with no section around them.
    StatisticRules rules = ReadKeyed("1.2.0.0", "Options=0 1 5\r\n", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(rules.ignoreMissing, 0);
    EXPECT_EQ(rules.scalesAsNumbers, 1);
    EXPECT_EQ(rules.numbersInClasses, 1); // flags reduced to 0 or 1
    ReadKeyed("1.2.0.0", "Autre=1\r\n", &found);
    EXPECT_FALSE(found);
    // The same line is refused in a later version, where the keys must be inside their section.
    ReadKeyed("5.0.0.1", "Options=0 1 5\r\n", &found);
    EXPECT_FALSE(found);
}

TEST(StatisticRulesFiles, OlderFilesUseTheTextDictionaryWhenNamed)
{
    StatisticRules rules = ReadKeyed("5.0.0.1", "Règles\r\n\tDicTexte=mots.dic\r\n\tOT=0 0 0\r\nFin\r\n");
    EXPECT_EQ(rules.textDictionaryMode, 1);
    rules = ReadKeyed("5.0.0.82", "Règles\r\n\tDicTexte=mots.dic\r\n\tOT=0 0 0\r\nFin\r\n");
    EXPECT_EQ(rules.textDictionaryMode, 0);
}
