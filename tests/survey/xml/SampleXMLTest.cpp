/*
 * Checks that filter records survive the trip through the sample element, one at a time and as the
 * survey's list of samples. Write gives the text of one record, and Read takes it back in two
 * steps: ReadSampleXML collects the element, then ConvertSample resolves the question names
 * against a survey and fills the record. The expected texts include tabs and CRLF line ends, so a
 * change in the writer's layout breaks these tests as well. Several cases feed hand-written XML to
 * fix what happens to unknown questions, odd links and excess conditions.
 */
#include "survey/xml/SampleXML.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A survey with one question of each kind the samples distinguish.
struct SampleSurvey
{
    // The tests refer to these questions by index, so the order matters: Sexe 0, Region 1, Age 2,
    // Naissance 3, Avis 4.
    SampleSurvey()
    {
        surveytest::AddQuestion(survey, TypeClosed, "Sexe", "Homme ; Femme");
        surveytest::AddQuestion(survey, TypeClosed, "Region", "Nord ; Sud ; Est");
        surveytest::AddQuestion(survey, TypeNumeric, "Age");
        surveytest::AddQuestion(survey, TypeDate, "Naissance");
        surveytest::AddQuestion(survey, TypeText, "Avis");
    }
    Survey survey;
};

// link is -1 for a condition without one, 0 for ET, 1 for OU and 2 for SAUF. Compris 1 means the
// test must hold and 2 that it must not. A bound of 32767 is an unset one for a number.
FilterCondition Condition(int question, int link)
{
    FilterCondition condition;
    condition.Variable = question;
    condition.Operateur = link;
    condition.Compris = 1;
    condition.BorneInf = condition.BorneSup = 32767;
    return condition;
}

// The document body written for the record, without the declaration line.
std::string Write(const Survey& survey, const FilterRecord& record, const String* name)
{
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        WriteSampleXML(writer, survey, record, "sample", name);
    }
    std::string all = ToStdString(bytes);
    // The 4 skips the two characters that close the declaration and the CRLF after them, so the
    // result begins with the element itself.
    return all.substr(all.find("?>\r\n") + 4);
}

FilterRecord Read(const Survey& survey, const std::string& xml)
{
    String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    // One step is enough here because the texts given to this function start directly with their
    // element.
    EXPECT_TRUE(reader.ReadNode());
    XMLSample sample;
    ReadSampleXML(reader, sample);
    FilterRecord record;
    ConvertSample(survey, sample, record);
    return record;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// One selected category is written as EGAL with its index, or as NON EGAL when Compris is 2.
// Several, or none, give PARMI with one flag per index. Region has three categories and so four
// flags, from 0 to 3: selecting 0 and 2 gives 1;0;1;0.
TEST(SampleXMLTest, ClosedConditionsChooseTheirOperator)
{
    SampleSurvey s;
    struct Case
    {
        std::vector<int> flags; // set indexes of Region (3 categories: indexes 0..3)
        int compris;
        std::string written;
    } cases[] = {
        {{2}, 1, "<o>EGAL</o>\r\n\t\t<op>2</op>"},
        {{0, 2}, 1, "<o>PARMI</o>\r\n\t\t<op>1;0;1;0</op>"},
        {{}, 1, "<o>PARMI</o>\r\n\t\t<op>0;0;0;0</op>"},
        {{1}, 2, "<o>NON EGAL</o>\r\n\t\t<op>1</op>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        FilterRecord record;
        FilterCondition condition = Condition(1, -1);
        condition.Compris = c.compris;
        for (int f : c.flags)
            condition.Modalites[f] = 1;
        record.conditions.push_back(condition);
        std::string xml = Write(s.survey, record, nullptr);
        // A first condition has no link attribute, so the opening tag is matched up to its closing
        // bracket.
        EXPECT_TRUE(Contains(xml, "<exp>\r\n\t\t<v>Region</v>\r\n\t\t" + c.written)) << xml;
        FilterRecord read = Read(s.survey, xml);
        ASSERT_EQ(read.conditions.size(), 1u);
        const FilterCondition& back = read.conditions[0];
        EXPECT_EQ(back.Variable, 1);
        EXPECT_EQ(back.Operateur, -1);
        EXPECT_EQ(back.Compris, c.compris);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(back.Modalites[i], condition.Modalites[i]) << i;
    }
}

TEST(SampleXMLTest, NumericAndDateBounds)
{
    SampleSurvey s;
    FilterRecord record;
    FilterCondition age = Condition(2, -1);
    // Only the lower bound is set, so "[5" is written and no upper element. Reading then gives the
    // missing upper bound its unset value, 32767.
    age.BorneInf = 5;
    record.conditions.push_back(age);
    FilterCondition born = Condition(3, 0);
    // For a date the unset bound is 0, not 32767, so neither bound is written and both come back
    // as 0.
    born.BorneInf = born.BorneSup = 0;
    record.conditions.push_back(born);
    FilterCondition list = Condition(2, 1);
    // Numerique 1 selects by the list in Parmi instead of by the bounds.
    list.Numerique = 1;
    list.Parmi.Set("1;2;3");
    record.conditions.push_back(list);
    FilterCondition none = Condition(2, 2);
    // Numerique 2 is written as EGAL with the operand 0, and the reader turns that pair back into
    // 2 rather than into a value to compare.
    none.Numerique = 2;
    record.conditions.push_back(none);

    std::string xml = Write(s.survey, record, nullptr);
    EXPECT_TRUE(Contains(xml, "<v>Age</v>\r\n\t\t<o>ENTRE</o>\r\n\t\t<lower>[5</lower>\r\n\t</exp>")) << xml;
    EXPECT_TRUE(Contains(xml, "<exp link=\"ET\">\r\n\t\t<v>Naissance</v>\r\n\t\t<o>ENTRE</o>\r\n\t</exp>")) << xml;
    EXPECT_TRUE(Contains(xml, "<exp link=\"OU\">\r\n\t\t<v>Age</v>\r\n\t\t<o>PARMI</o>\r\n\t\t<op>1;2;3</op>"));
    EXPECT_TRUE(Contains(xml, "<exp link=\"SAUF\">\r\n\t\t<v>Age</v>\r\n\t\t<o>EGAL</o>\r\n\t\t<op>0</op>"));

    FilterRecord read = Read(s.survey, xml);
    ASSERT_EQ(read.conditions.size(), 4u);
    EXPECT_EQ(read.conditions[0].BorneInf, 5);
    EXPECT_EQ(read.conditions[0].BorneSup, 32767);
    EXPECT_EQ(read.conditions[0].Compris, -1); // numeric questions take no "test holds"
    EXPECT_EQ(read.conditions[1].Operateur, 0);
    EXPECT_EQ(read.conditions[1].BorneInf, 0);
    EXPECT_EQ(read.conditions[1].BorneSup, 0);
    EXPECT_EQ(read.conditions[1].Compris, 1);
    EXPECT_EQ(read.conditions[2].Numerique, 1);
    EXPECT_EQ(ToStdString(read.conditions[2].Parmi.ToString()), "1;2;3");
    EXPECT_EQ(read.conditions[3].Operateur, 2);
    EXPECT_EQ(read.conditions[3].Numerique, 2);
}

// Covers what the other conditions do not use: the sample's name, the script expression, lists of
// words, and a condition whose question does not exist.
TEST(SampleXMLTest, TextConditionsNameAndExpression)
{
    SampleSurvey s;
    FilterRecord record;
    // XML does not allow the sequence ]]> to stand as such in text, so the expression comes back
    // whole only if the writer splits or escapes it.
    record.Basic = String("Age > 3 ]]> x");
    FilterCondition words = Condition(4, -1);
    words.Parmi.Set("bon;bien");
    words.Rang = 1;
    record.conditions.push_back(words);
    FilterCondition empty = Condition(4, 0);
    // An empty text is a valid operand: it gives NON EGAL with an empty op element, and the
    // condition is kept.
    empty.Compris = 2;
    record.conditions.push_back(empty);
    FilterCondition unknown = Condition(17, 1); // no such question: not written
    record.conditions.push_back(unknown);
    String name = Literal("Jeunes gens");

    std::string xml = Write(s.survey, record, &name);
    EXPECT_EQ(xml.rfind("<sample>\r\n\t<name>Jeunes gens</name>\r\n", 0), 0u) << xml;
    EXPECT_TRUE(Contains(xml, "<o>PARMI</o>\r\n\t\t<op>bon;bien</op>\r\n\t\t<wword>1</wword>"));
    EXPECT_TRUE(Contains(xml, "<o>NON EGAL</o>\r\n\t\t<op/>"));
    // The condition on question 17 is the only one with this link, so its absence shows that the
    // condition was left out.
    EXPECT_FALSE(Contains(xml, "link=\"OU\""));

    FilterRecord read = Read(s.survey, xml);
    EXPECT_EQ(ToStdString(read.Nom.ToString()), "Jeunes gens");
    ASSERT_TRUE(read.Basic.has_value());
    EXPECT_EQ(ToStdString(*read.Basic), "Age > 3 ]]> x");
    ASSERT_EQ(read.conditions.size(), 2u);
    EXPECT_EQ(ToStdString(read.conditions[0].Parmi.ToString()), "bon;bien");
    EXPECT_EQ(read.conditions[0].Rang, 1);
    EXPECT_EQ(read.conditions[1].Compris, 2);
    // Without a wword element the field gets 32767, its unset value.
    EXPECT_EQ(read.conditions[1].Rang, 32767);
}

TEST(SampleXMLTest, LinksOfConditionsWithoutOne)
{
    SampleSurvey s;
    // Four conditions go in and three come out, as the one on an unknown question is dropped with
    // its link. Question names match whatever their case: "sexe" finds Sexe. The root is named
    // condition here, so the reader does not insist on sample, and the unknown child in the last
    // condition is ignored.
    FilterRecord read = Read(s.survey,
                             "<condition><exp><v>Sexe</v><o>EGAL</o><op>1</op></exp>"
                             "<exp link=\"OU\"><v>inconnue</v><o>EGAL</o></exp>"
                             "<exp link=\"et\"><v>sexe</v><o>EGAL</o><op>999</op></exp>"
                             "<exp link=\"SAUF\"><v>Region</v><o>PARMI</o><op>0;1</op><other>x</other></exp>"
                             "</condition>");
    ASSERT_EQ(read.conditions.size(), 3u);
    EXPECT_EQ(read.conditions[0].Operateur, -1);
    EXPECT_EQ(read.conditions[0].Modalites[1], 1);
    // The link "et" in small letters matches none of the known words and gives -2, which stays
    // distinct from the -1 of a missing link.
    EXPECT_EQ(read.conditions[1].Operateur, -2); // link words compare exactly
    EXPECT_EQ(read.conditions[1].Variable, 0);
    for (int flag : read.conditions[1].Modalites)
        EXPECT_EQ(flag, 0); // an index beyond the flag table sets nothing
    EXPECT_EQ(read.conditions[2].Operateur, 2);
    // The operand of PARMI is a list of flags, not of indexes: "0;1" clears index 0 and sets index
    // 1.
    EXPECT_EQ(read.conditions[2].Modalites[1], 1);
}

// Of the 120 valid conditions only the first MaxFilterConditions are kept; the rest are dropped
// without an error.
TEST(SampleXMLTest, AtMostAHundredConditions)
{
    SampleSurvey s;
    std::string xml = "<sample>";
    for (int i = 0; i < 120; i++)
        xml += "<exp link=\"ET\"><v>Age</v><o>EGAL</o><op>0</op></exp>";
    xml += "</sample>";
    EXPECT_EQ(Read(s.survey, xml).conditions.size(), static_cast<size_t>(MaxFilterConditions));
}

// The current attribute counts samples from 1: 2 activates the second, 0 none, and 3, past the end
// of the list, none either.
TEST(SampleXMLTest, SamplesListAndCurrent)
{
    struct Case
    {
        int current;
        std::vector<int> active;
    } cases[] = {{0, {0, 0}}, {2, {0, 1}}, {3, {0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current);
        SampleSurvey s;
        std::string xml = "<samples current=\"" + std::to_string(c.current) +
                          "\"><sample><name>A</name></sample><sample><name>B</name>"
                          "<exp><v>Sexe</v><o>EGAL</o><op>2</op></exp></sample></samples>";
        String source = String::FromBytes(xml.data(), static_cast<int>(xml.size()));
        BufferInputStream input(source);
        XMLPropertyReader reader(input);
        ASSERT_TRUE(reader.ReadNode());
        ReadSamplesXML(reader, s.survey);
        const std::vector<FilterRecord>& samples = s.survey.GetHeader().samples;
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_EQ(ToStdString(samples[0].Nom.ToString()), "A");
        // A sample with a name and no condition is still kept, so the positions counted by current
        // stay right.
        EXPECT_TRUE(samples[0].conditions.empty());
        EXPECT_EQ(samples[1].conditions.size(), 1u);
        EXPECT_EQ(samples[0].Active, c.active[0]);
        EXPECT_EQ(samples[1].Active, c.active[1]);
    }
}

TEST(SampleXMLTest, SamplesListRoundTrip)
{
    SampleSurvey s;
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        WriteSamplesXML(writer, s.survey);
    }
    EXPECT_EQ(ToStdString(bytes).find("samples"), std::string::npos); // an empty list writes nothing

    FilterRecord first;
    first.Nom.Set("Hommes");
    FilterCondition men = Condition(0, -1);
    men.Modalites[1] = 1;
    first.conditions.push_back(men);
    FilterRecord second;
    second.Nom.Set("Tous");
    // The active flag is not written with the sample itself; it becomes its position in the list,
    // 2, in the current attribute.
    second.Active = 1;
    s.survey.GetHeader().samples = {first, second};
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        WriteSamplesXML(writer, s.survey);
    }
    EXPECT_TRUE(Contains(ToStdString(bytes), "<samples current=\"2\">")) << ToStdString(bytes);

    // A second survey with the same questions, since the names in the text are resolved against
    // the survey that is read into.
    SampleSurvey other;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    // This text comes straight from the writer with its declaration, which must be consumed before
    // the next node can be the samples element.
    ASSERT_NE(reader.ReadDeclaration(), 0);
    ASSERT_TRUE(reader.ReadNode());
    ReadSamplesXML(reader, other.survey);
    const std::vector<FilterRecord>& samples = other.survey.GetHeader().samples;
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(ToStdString(samples[0].Nom.ToString()), "Hommes");
    ASSERT_EQ(samples[0].conditions.size(), 1u);
    EXPECT_EQ(samples[0].conditions[0].Modalites[1], 1);
    EXPECT_EQ(samples[0].Active, 0);
    EXPECT_EQ(samples[1].Active, 1);
}
