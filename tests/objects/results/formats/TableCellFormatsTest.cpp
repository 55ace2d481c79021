/*
 * Checks the conditional formats of data cells: their HTML attributes, the choice of a format by
 * question, record and condition, and their two file forms. Conditions are evaluated through a
 * variables object tied to a small survey of three records. A list knows whether it was read from
 * a request. In such a list a condition must be a plain expression to match, whereas a list read
 * from a study may also call functions.
 */
#include "objects/results/formats/TableCellFormats.h"

#include "objects/results/RequestConditions.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "tests/support/SurveyAnswers.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "script/runtime/Basic.h"
#include "survey/QuestionTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Copies by length and not up to the first null character, so the comparison covers the whole
// text.
std::string S(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

TEST(CellFormatAttributes, WritesEachSetPart)
{
    struct Case
    {
        TableCellFormat format;
        const char* attributes;
    };
    // The fields are variables, condition, fill, text colour, font name, size and style, with -1
    // for a part not set, while 0 is black. The style adds up bits: 1 bold, 2 italic, 4 underline,
    // 8 line-through. With 4 and 8 together just the underline is written. Red is the low byte, so
    // 65280 gives #00FF00 and 255 gives #FF0000. A font name with spaces is quoted, and characters
    // special to HTML are escaped.
    const Case cases[] = {
        {{"", "", 65280, -1, "", 9, 2 | 8}, " style=\"font-size:9pt;font-style:italic;text-decoration:line-through\" bgcolor=\"#00FF00\""},
        {{"", "", -1, 255, "Times New Roman", -1, 1 | 4 | 8}, " style=\"font-family:'Times New Roman';font-weight:bold;text-decoration:underline;color:#FF0000\""},
        {{"", "", -1, -1, "Arial", -1, -1}, " style=\"font-family:Arial\""},
        {{"", "", 0, -1, "", -1, -1}, " bgcolor=\"#000000\""},
        {{"", "", -1, -1, "", -1, -1}, ""},
        {{"", "", -1, -1, "A\"><b", -1, -1}, " style=\"font-family:A&quot;&gt;&lt;b\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(S(CellFormatAttributes(c.format)), c.attributes);
    }
}

TEST(RequestConditions, OnlyPlainExpressionsPass)
{
    Basic::InitializeTables();
    struct Case
    {
        const char* condition;
        bool safe;
    };
    // Comparisons, arithmetic, Et, Ou, Non, Mod, grouping parentheses and bracketed names pass. A
    // parenthesis or a dot after a name is refused, whether the name is a function or a question,
    // and so are a comma, a statement such as Si, and a colon or line feed that would begin a
    // second statement.
    const Case cases[] = {
        {"c > 30", true},
        {"(c + 1) * 2 >= 10 Et [Age du chef] <> \"x\"", true},
        {"Non c = 3 Ou c Mod 2 = 1", true},
        {"Abs(c) > 30", false},
        {"Age(1) > 3", false},
        {"Age.Moyenne > 3", false},
        {"c > 1 : x = 2", false},
        {"c > 1\nx = 2", false},
        {"Si c > 1 Alors x = 1", false},
        {"c, 2", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(IsSafeRequestCondition(String(c.condition)), c.safe);
    }
}

class DataCellFormats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Basic::InitializeTables();
        // The record count comes first because each question below receives one number for each of
        // the three records.
        survey.SetRecordCount(3);
        age = studytest::AddQuestion(survey, TypeNumeric, "Age");
        studytest::SetNumbers(*age, {20, 40, 60});
        other = studytest::AddQuestion(survey, TypeNumeric, "Poids");
        studytest::SetNumbers(*other, {70, 80, 90});
    }

    // Loads formats from XML text, as a request or as a study's list. Nodes are offered to the
    // reader until one is accepted; if none is, the list stays empty. The request reader takes no
    // element name, and only it marks the list as coming from a request.
    TableCellFormats Read(const std::string& xml, bool request)
    {
        String source = String(xml.c_str());
        BufferInputStream input(source);
        XMLPropertyReader reader(input);
        TableCellFormats formats;
        while (reader.ReadNode() &&
               !(request ? formats.ReadRequestXML(reader) : formats.ReadXML(reader, "spreadsheetformats")))
        {
        }
        return formats;
    }

    Survey survey;
    Question* age = nullptr;
    Question* other = nullptr;
};

TEST_F(DataCellFormats, TheFirstMatchingFormatOfTheQuestionApplies)
{
    TableCellFormats formats;
    // Order matters, as the first format that fits wins. Records count from 0: age 20 meets
    // neither condition, 40 only the second, and 60 both, so it gets the first. Weight 90 is also
    // above 50, but the first format is limited to Age, so the second applies.
    formats.Add({"Age", "c > 50", 255, -1, "", -1, -1});
    formats.Add({"", "c > 30", 65280, -1, "", -1, -1});
    ResultsCellVariables variables(&survey, nullptr, nullptr, 0);
    EXPECT_EQ(formats.FindCellFormat(*age, 0, variables), nullptr);
    EXPECT_EQ(formats.FindCellFormat(*age, 1, variables), &formats.GetAt(1));
    EXPECT_EQ(formats.FindCellFormat(*age, 2, variables), &formats.GetAt(0));
    EXPECT_EQ(formats.FindCellFormat(*other, 2, variables), &formats.GetAt(1));
    ResultCell cell;
    cell.question = age;
    cell.record = 2;
    cell.variables = &variables;
    String style;
    // FindStyle makes the same choice from a cell and writes the attributes of the chosen format.
    // It returns false when no format fits, as for record 0 below.
    ASSERT_TRUE(formats.FindStyle(cell, 0, 0, style));
    EXPECT_EQ(S(style), " bgcolor=\"#FF0000\"");
    cell.record = 0;
    EXPECT_FALSE(formats.FindStyle(cell, 0, 0, style));
}

TEST_F(DataCellFormats, ARequestConditionThatCallsAFunctionNeverMatches)
{
    const std::string formats = "<format condition=\"Abs(c) &gt; 30\" fillColor=\"255\"/>";
    const TableCellFormats study =
        Read("<?xml version=\"1.0\"?>\r\n<spreadsheetformats>" + formats + "</spreadsheetformats>", false);
    const TableCellFormats request = Read("<?xml version=\"1.0\"?>\r\n<formats>" + formats + "</formats>", true);
    ASSERT_EQ(study.GetCount(), 1);
    // The refused condition is still loaded and counted; it is at matching time that it has no
    // effect.
    ASSERT_EQ(request.GetCount(), 1);
    EXPECT_FALSE(study.IsFromRequest());
    EXPECT_TRUE(request.IsFromRequest());
    ResultsCellVariables variables(&survey, nullptr, nullptr, 0);
    // Record 1 holds 40, so Abs(c) > 30 is true there. The null below thus comes from the origin
    // of the list and not from the value.
    EXPECT_NE(study.FindCellFormat(*age, 1, variables), nullptr);
    EXPECT_EQ(request.FindCellFormat(*age, 1, variables), nullptr);
    const TableCellFormats plain =
        Read("<?xml version=\"1.0\"?>\r\n<formats><format condition=\"c &gt; 30\" fillColor=\"255\"/></formats>", true);
    // A plain condition in a request does match, so requests are not refused as a whole.
    EXPECT_NE(plain.FindCellFormat(*age, 1, variables), nullptr);
}

TEST_F(DataCellFormats, BothFileFormsRoundTrip)
{
    TableCellFormats formats;
    formats.Add({"Age;Poids", "c > 1", 255, 0, "Arial", 10, 1});
    formats.Add({"", "c = 2", -1, -1, "", -1, -1});
    String xml;
    {
        BufferOutputStream output(xml);
        XMLPropertyWriter writer(output, false);
        formats.WriteXML(writer, "spreadsheetformats");
    }
    // Parts that are not set are left out of the XML and must read back as -1, which the last
    // check confirms.
    EXPECT_EQ(S(xml).find("fontSize=\"-1\""), std::string::npos);
    String keyed;
    {
        BufferOutputStream output(keyed);
        PropertyOutputStream stream(output);
        String version;
        stream.WriteVersion(version);
        formats.WriteKeyed(stream);
    }
    BufferInputStream input(keyed);
    PropertyInputStream stream(input);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    stream.NextLine();
    TableCellFormats fromKeyed;
    ASSERT_TRUE(fromKeyed.ReadKeyed(stream));
    const TableCellFormats fromXML = Read(S(xml), false);
    // A braced list needs one element type. The cast adds const to the first pointer to match the
    // second, which points to a const list.
    for (const TableCellFormats* read : {static_cast<const TableCellFormats*>(&fromKeyed), &fromXML})
    {
        ASSERT_EQ(read->GetCount(), 2);
        const TableCellFormat& a = read->GetAt(0);
        EXPECT_EQ(S(a.variables), "Age;Poids");
        EXPECT_EQ(S(a.condition), "c > 1");
        EXPECT_EQ(a.fillColor, 255);
        EXPECT_EQ(a.textColor, 0);
        EXPECT_EQ(S(a.fontName), "Arial");
        EXPECT_EQ(a.fontSize, 10);
        EXPECT_EQ(a.fontStyle, 1);
        const TableCellFormat& b = read->GetAt(1);
        EXPECT_TRUE(b.variables.IsEmpty());
        EXPECT_EQ(b.fillColor, -1);
        EXPECT_EQ(b.fontSize, -1);
    }
}

} // namespace
