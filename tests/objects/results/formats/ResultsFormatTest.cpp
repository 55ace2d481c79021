/*
 * Checks the rules that give result cells their look: finding the rule for a marker, rank, value
 * or condition, spreading a rule over neighbouring cells, and saving rules as XML or keyed text. A
 * list owns its rules and its lookups return a pointer to one of them or null, so the cases
 * compare addresses. The spreading cases fill a grid of cells and then run one pass over it. The
 * file cases write into a byte buffer and read it into another list, and the condition cases need
 * the script tables initialised first.
 */
#include "objects/results/formats/ResultsFormat.h"

#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "tests/objects/results/ResultsTestSupport.h"

#include "core/MissingValue.h"
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "script/runtime/Basic.h"

#include <gtest/gtest.h>

using namespace resultstest;

namespace
{

// Hands a new rule to the list, which owns it from then on. The pointer returned is borrowed: the
// cases use it to set fields in place and to recognise the rule when a lookup returns it.
ResultsFormat* AddRule(ResultsFormats& list, int mode)
{
    return list.Add(std::make_unique<ResultsFormat>(mode));
}

TEST(ResultsFormats, RepresentationRespectsSignificants)
{
    // Neither rule here sets significants, and with the default a marker of 1 or -1 finds nothing
    // while 2 and -2 do. Setting it to 0 in the other list lets 1 match. The sign picks the kind
    // of rule, so -2 finds nothing in a list that has just an over-represented one.
    ResultsFormats significant;
    ResultsFormat* over = AddRule(significant, FormatOverRepresented);
    ResultsFormat* under = AddRule(significant, FormatUnderRepresented);
    ResultsFormats any;
    AddRule(any, FormatOverRepresented)->significants = 0;
    struct Case
    {
        const ResultsFormats* list;
        int marker;
        const ResultsFormat* expected;
    };
    const Case cases[] = {
        {&significant, 1, nullptr}, {&significant, 2, over},    {&significant, -1, nullptr},
        {&significant, -2, under},  {&significant, 0, nullptr}, {&any, 1, any.GetAt(0)},
        {&any, -2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.marker);
        EXPECT_EQ(c.list->FindRepresentation(c.marker), c.expected);
    }
}

TEST(ResultsFormats, RanksIntervalsAndProgressions)
{
    ResultsFormats list;
    ResultsFormat* top = AddRule(list, FormatMaxValues);
    // Ranks count from 0, so two values cover ranks 0 and 1, and rank 2 is already outside.
    top->nValues = 2;
    top->nMode = 3;
    // This interval keeps both bounds unset and so takes any number, even -1e30, but not a missing
    // value.
    ResultsFormat* open = AddRule(list, FormatInterval);
    ResultsFormat* part = AddRule(list, FormatIntervalPart);
    part->inf = 10;
    part->sup = 20;
    ResultsFormat* rising = AddRule(list, FormatProgression);
    EXPECT_EQ(list.MaxValuesMode(), 3);
    // Without a rule of that kind the mode is 0 and the lookup gives null.
    EXPECT_EQ(list.MinValuesMode(), 0);
    EXPECT_EQ(list.FindMaxValues(1), top);
    EXPECT_EQ(list.FindMaxValues(2), nullptr);
    EXPECT_EQ(list.FindMinValues(0), nullptr);
    EXPECT_EQ(list.FindInterval(-1e30), open);
    EXPECT_EQ(list.FindInterval(MissingValue), nullptr);
    // The lower bound belongs to the interval: 10 matches a rule that starts at 10.
    EXPECT_EQ(list.FindIntervalPart(10), part);
    EXPECT_EQ(list.FindIntervalPart(20.5), nullptr);
    // 15 lies within the bounds of the part rule, but each kind of interval is searched for on its
    // own and no count rule was added.
    EXPECT_EQ(list.FindIntervalCount(15), nullptr);
    EXPECT_EQ(list.FindProgression(5, MissingValue), nullptr); // the first row
    // The second argument is the value before. Only a real rise matches, so 4 after 4 finds
    // nothing, nor does a value with no predecessor.
    EXPECT_EQ(list.FindProgression(5, 4), rising);
    EXPECT_EQ(list.FindProgression(4, 4), nullptr);
    EXPECT_TRUE(list.HasMode(FormatProgression));
    EXPECT_FALSE(list.HasMode(FormatCondition));
}

TEST(ResultsFormats, CopiesAreIndependent)
{
    ResultsFormats list;
    AddRule(list, FormatCondition)->condition = "c > 1";
    ResultsFormats copy;
    // The target starts with a rule of its own, so the count of 1 after the assignment shows that
    // the old content is replaced and not added to.
    AddRule(copy, FormatInterval);
    copy = list;
    ASSERT_EQ(copy.GetCount(), 1);
    // The copy holds a rule at another address, so changing or destroying one list leaves the
    // other's rules alone.
    EXPECT_NE(copy.GetAt(0), list.GetAt(0));
    EXPECT_EQ(S(copy.GetAt(0)->condition), "c > 1");
}

TEST(ResultsFormats, FixedColourRulesAreOnePerColour)
{
    // -1 stands for no colour and gets no rule. Asking for the same colour again returns the same
    // pointer, so these rules are shared between callers and must not be changed or deleted by one
    // of them.
    EXPECT_EQ(FixedColourFormat(-1), nullptr);
    ResultsFormat* red = FixedColourFormat(0x0000FF);
    ResultsFormat* blue = FixedColourFormat(0xFF0000);
    EXPECT_NE(red, blue);
    EXPECT_EQ(red->textColor, 0x0000FF);
    EXPECT_EQ(blue->textColor, 0xFF0000);
    EXPECT_EQ(red->mode, FormatModeNone);
    EXPECT_EQ(FixedColourFormat(0x0000FF), red);
}

class Spreading : public ObjectsDrawingTest
{
protected:
    // Moves a new cell into the table and keeps a borrowed pointer for the checks. The cast down
    // relies on BodyCell giving back the cell it was passed, which is a ResultsCell.
    ResultsCell* Add(Cells& table, int row, int column, const ResultsFormat* rule)
    {
        auto cell = std::make_unique<ResultsCell>(owner, rule, "x", 0, true);
        return static_cast<ResultsCell*>(table.BodyCell(std::move(cell), row, column, 1, 1));
    }
    FakeOwner owner;
};

TEST_F(Spreading, ARowRuleColoursTheRowAndItsTitleNotTheSource)
{
    ResultsFormat rule(FormatInterval);
    // ApplyCell is left out on purpose: the rule sits on the cell at row 1, column 2, but colours
    // just the others of that row.
    rule.apply = ApplyRow | ApplyRowTitle;
    rule.fillColor = 0x00FF00;
    Cells table(-1);
    ResultsCell* cells[2][3];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            cells[r][c] = Add(table, r, c, r == 1 && c == 2 ? &rule : nullptr);
    SpreadFormats(table, true, true);
    EXPECT_EQ(cells[1][0]->background, 0x00FF00);
    EXPECT_EQ(cells[1][1]->background, 0x00FF00);
    EXPECT_EQ(cells[1][2]->background, -1);
    // Since the rule does not cover its own cell, spreading also takes the rule off that cell.
    EXPECT_EQ(cells[1][2]->format, nullptr);
    EXPECT_EQ(cells[0][2]->background, -1);
    // Without row titles, bit 2 alone leaves column 0 alone.
    ResultsFormat titleOnly(FormatInterval);
    titleOnly.apply = ApplyCell | ApplyRowTitle;
    titleOnly.fillColor = 0x0000FF;
    Cells other(-1);
    ResultsCell* first = Add(other, 0, 0, nullptr);
    ResultsCell* source = Add(other, 0, 1, &titleOnly);
    SpreadFormats(other, false, false);
    EXPECT_EQ(first->background, -1);
    EXPECT_EQ(source->background, 0x0000FF);
}

TEST_F(Spreading, AColumnRuleReachesItsTitleRow)
{
    ResultsFormat rule(FormatInterval);
    // Without the bit for the whole column, the colour jumps from the source in row 2 to the title
    // in row 0, and row 1 between them keeps its 0.
    rule.apply = ApplyCell | ApplyColumnTitle;
    rule.textColor = 0x123456;
    Cells table(-1);
    ResultsCell* title = Add(table, 0, 1, nullptr);
    ResultsCell* above = Add(table, 1, 1, nullptr);
    ResultsCell* source = Add(table, 2, 1, &rule);
    SpreadFormats(table, true, true);
    EXPECT_EQ(title->colour, 0x123456);
    EXPECT_EQ(above->colour, 0);
    EXPECT_EQ(source->colour, 0x123456);
}

String ToXML(const ResultsFormats& list)
{
    // The inner scope ends the writer and then the stream under it before the bytes are returned,
    // so nothing can still be on its way into the buffer.
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        list.WriteXML(writer);
    }
    return bytes;
}

// Loads a list from XML text, offering each node to ReadXML until one is accepted, which skips the
// XML declaration. The list starts with one interval rule, so the counts checked by the callers
// also prove that loading replaces what was there.
ResultsFormats FromXML(const String& xml)
{
    BufferInputStream input(xml);
    XMLPropertyReader reader(input);
    ResultsFormats list;
    AddRule(list, FormatInterval);
    while (reader.ReadNode() && !list.ReadXML(reader))
    {
    }
    return list;
}

TEST(ResultsFormatFiles, XmlRoundTripAndAMissingMode)
{
    ResultsFormats list;
    ResultsFormat* a = AddRule(list, FormatIntervalPart);
    a->inf = 2.5;
    a->apply = 6;
    a->fillColor = 65280;
    a->fontName = "Arial Black";
    a->fontStyle = 3;
    ResultsFormat* b = AddRule(list, FormatCondition);
    // Quotes and angle brackets have a meaning in XML, so this condition comes back intact only if
    // it is escaped on writing and unescaped on reading.
    b->condition = "c > 10 Et ligne <> \"x\"";
    b->pictogram = "up.png";
    AddRule(list, FormatMinValues)->nValues = 4;
    const String xml = ToXML(list);
    // Values left at their defaults are not written. Reading must therefore put the default back,
    // as the checks on sup and fontSize show.
    EXPECT_EQ(S(xml).find("sup="), std::string::npos);
    EXPECT_EQ(S(xml).find("significants"), std::string::npos);
    const ResultsFormats read = FromXML(xml);
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetAt(0)->mode, FormatIntervalPart);
    EXPECT_EQ(read.GetAt(0)->inf, 2.5);
    EXPECT_EQ(read.GetAt(0)->sup, MissingValue);
    EXPECT_EQ(read.GetAt(0)->apply, 6);
    EXPECT_EQ(read.GetAt(0)->fillColor, 65280);
    EXPECT_EQ(S(read.GetAt(0)->fontName), "Arial Black");
    EXPECT_EQ(read.GetAt(0)->fontStyle, 3);
    EXPECT_EQ(read.GetAt(0)->fontSize, -1);
    EXPECT_EQ(S(read.GetAt(1)->condition), "c > 10 Et ligne <> \"x\"");
    EXPECT_EQ(S(read.GetAt(1)->pictogram), "up.png");
    EXPECT_EQ(read.GetAt(2)->nValues, 4);

    // An unknown element is skipped, but a format without a mode stays in the list as
    // FormatModeNone. It matches nothing, yet it keeps its place, so the interval rule is at index
    // 1.
    const ResultsFormats modeless = FromXML("<?xml version=\"1.0\"?>\r\n<formats><format fillColor=\"255\"/><other/><format mode=\"interval\"/></formats>");
    ASSERT_EQ(modeless.GetCount(), 2);
    EXPECT_EQ(modeless.GetAt(0)->mode, FormatModeNone);
    EXPECT_EQ(modeless.FindRepresentation(2), nullptr);
    EXPECT_EQ(modeless.FindInterval(1), modeless.GetAt(1));
}

// Loads a list from keyed text headed by the given version. The version must be read first, since
// it decides how modes are understood, and NextLine then moves on to the line that opens the list.
// The checks are EXPECT and not ASSERT because ASSERT can't be used in a function that returns a
// value.
ResultsFormats FromKeyed(const char* version, const char* body)
{
    String text = String("Version=") + version + "\r\n" + body;
    BufferInputStream input(text);
    PropertyInputStream stream(input);
    String read;
    EXPECT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    ResultsFormats list;
    EXPECT_TRUE(list.ReadKeyed(stream));
    return list;
}

TEST(ResultsFormatFiles, KeyedModesByFileVersion)
{
    struct Case
    {
        const char* version;
        const char* mode;
        int expected;
    };
    const Case cases[] = {
        {"5.0.0.23", "5", FormatIntervalPart}, {"5.0.0.23", "4", FormatInterval},
        {"5.0.0.23", "7", FormatCondition},    {"5.0.0.24", "IntervalCount", FormatIntervalCount},
        {"5.0.0.24", "nothing", FormatModeNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version + std::string(" ") + c.mode);
        // The first Fin closes the format, the second the list.
        const std::string body = std::string("Formats\r\nFormat\r\nMode=") + c.mode + "\r\nFin\r\nFin\r\n";
        const ResultsFormats read = FromKeyed(c.version, body.c_str());
        ASSERT_EQ(read.GetCount(), 1);
        EXPECT_EQ(read.GetAt(0)->mode, c.expected);
    }
}

TEST(ResultsFormatFiles, KeyedRoundTrip)
{
    ResultsFormats list;
    ResultsFormat* a = AddRule(list, FormatMaxValues);
    a->nValues = 3;
    a->nMode = 1;
    a->textColor = 255;
    a->fontName = "Times New Roman";
    a->fontSize = 12;
    ResultsFormat* b = AddRule(list, FormatOverRepresented);
    b->significants = 0;
    b->apply = 17;
    String bytes;
    {
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        String version;
        // The version goes out ahead of the list because the reading side below asks for it first.
        stream.WriteVersion(version);
        list.WriteKeyed(stream);
    }
    BufferInputStream input(bytes);
    PropertyInputStream stream(input);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    stream.NextLine();
    ResultsFormats read;
    ASSERT_TRUE(read.ReadKeyed(stream));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(0)->mode, FormatMaxValues);
    EXPECT_EQ(read.GetAt(0)->nValues, 3);
    EXPECT_EQ(read.GetAt(0)->nMode, 1);
    // Colours and font parts that were not set come back as -1, not as 0, which would be black.
    EXPECT_EQ(read.GetAt(0)->fillColor, -1);
    EXPECT_EQ(read.GetAt(0)->textColor, 255);
    EXPECT_EQ(S(read.GetAt(0)->fontName), "Times New Roman");
    EXPECT_EQ(read.GetAt(0)->fontSize, 12);
    EXPECT_EQ(read.GetAt(0)->fontStyle, -1);
    EXPECT_EQ(read.GetAt(1)->significants, 0);
    EXPECT_EQ(read.GetAt(1)->apply, 17);
}

class Conditions : public ::testing::Test
{
protected:
    void SetUp() override { Basic::InitializeTables(); }
};

TEST_F(Conditions, AConditionRuleMatchesWhenItsConditionHolds)
{
    ResultsFormats list;
    // This needs both a number above 10 and the row title "Femmes". 12 passes; 9 fails, and falls
    // through to the second rule, which wants the text "oui", so the result is null.
    AddRule(list, FormatCondition)->condition = "c > 10 Et ligne = \"Femmes\"";
    ResultsFormat* texts = AddRule(list, FormatCondition);
    texts->condition = "cellule = \"oui\"";
    ResultsCellVariables variables(nullptr, nullptr, nullptr, -1);
    EXPECT_EQ(list.FindConditionValue(12, 4, 0, "Femmes", 1, "B", variables), list.GetAt(0));
    EXPECT_EQ(list.FindConditionValue(9, 4, 0, "Femmes", 1, "B", variables), nullptr);
    // A missing value matches no condition rule, even with the right row title.
    EXPECT_EQ(list.FindConditionValue(MissingValue, 4, 0, "Femmes", 1, "B", variables), nullptr);
    EXPECT_EQ(list.FindConditionText("oui", 0, "Femmes", 1, "B", variables), texts);
    ResultsFormats broken;
    // An expression that stops after its operator counts as not matching; the lookup returns null
    // and raises no error.
    AddRule(broken, FormatCondition)->condition = "lignes > ";
    EXPECT_EQ(broken.FindConditionValue(12, 4, 0, "Femmes", 1, "B", variables), nullptr);
}

} // namespace
