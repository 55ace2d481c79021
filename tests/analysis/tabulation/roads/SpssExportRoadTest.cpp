// The other way: the sample survey written as an SPSS file by the program's
// export (the function its command calls) and read by PSPP. PSPP's LIST and
// DESCRIPTIVES must equal the program's listing and means of the survey, and
// its dictionary must measure numbers on a scale, order the scale
// questions' categories, and show dates with four-digit years.
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/roads/PsppReference.h"
#include "tests/analysis/tabulation/roads/SpssRoadCompare.h"

#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssExport.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

using namespace quorin;

namespace
{

class SpssExportRoad : public TabulationFixture
{
};

// Gives the position of a title in the header row. A title that is absent gives the header's size,
// which the ASSERT_LT checks in the test catch before the position is used.
std::size_t ColumnOf(const pspp_reference::Rows& table, const std::string& title)
{
    if (table.empty())
        return 0;
    auto found = std::find(table.front().begin(), table.front().end(), title);
    return static_cast<std::size_t>(found - table.front().begin());
}

// Exports the survey, then compares three things against PSPP's reading of that one file: the
// listing cell by cell, the means, and the dictionary. The comparisons need the columns first,
// since these tie each variable of the file to its question.
TEST_F(SpssExportRoad, PsppReadsTheSampleAsTheProgramHoldsIt)
{
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_GT(doc.observationCount, 0);
    AttachSurvey(doc);
    // Marked before the export, because the comparison below expects a column for each question.
    MarkEveryQuestion(doc, true);
    ASSERT_EQ(1, LoadSpssLibrary());
    const std::string sav = folder + "/enquete.sav";
    ASSERT_EQ(1, ExportSpssFile(doc, sav));
    UnloadSpssLibrary();

    std::vector<spss_road::Column> columns = spss_road::ExportColumns(doc, sav);
    spss_road::Reference reference;
    ASSERT_TRUE(spss_road::ReadReference(doc, sav, folder, columns, reference)) << reference.log;
    // CompareListing stops at the shorter of its two lists, so a lost case has to be caught here.
    ASSERT_EQ(static_cast<std::size_t>(doc.observationCount), reference.list.size());
    spss_road::Listing listing = spss_road::ListEveryQuestion(doc, folder + "/listing.txt");
    ASSERT_TRUE(listing.ok);
    int compared = 0;
    std::vector<std::string> differences = spss_road::CompareListing(doc, columns, reference, listing, compared);
    // One comparison for each question in each case, however many variables a question fills. A
    // question that got no column would lower this count without showing up as a difference.
    EXPECT_EQ(doc.observationCount * doc.QuestionCount(), compared);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(differences.empty()) << differences.size() << " cells differ, first: " << differences.front();
    // Guards against a means comparison that passes because there was nothing to compare.
    ASSERT_FALSE(reference.descriptives.empty()) << "the sample holds numeric questions";
    std::vector<std::string> means = spss_road::CompareMeans(doc, columns, reference);
    EXPECT_TRUE(means.empty()) << means.size() << " means differ, first: " << means.front();

    // The dictionary as PSPP reads it.
    std::map<std::string, pspp_reference::Rows> tables;
    std::string log;
    ASSERT_TRUE(pspp_reference::RunSyntax(folder, "dictionary",
                                          "GET FILE=" + pspp_reference::Quoted(sav) + ".\nDISPLAY DICTIONARY.\n", tables,
                                          log))
        << log;
    const pspp_reference::Rows& variables = tables["Variables"];
    // One header row and one row for each variable, hence variables[i + 1] for column i below.
    ASSERT_EQ(columns.size() + 1, variables.size());
    std::size_t measure = ColumnOf(variables, "Measurement Level");
    std::size_t format = ColumnOf(variables, "Print Format");
    ASSERT_LT(measure, variables.front().size());
    ASSERT_LT(format, variables.front().size());
    bool sawDate = false;
    for (std::size_t i = 0; i < columns.size(); i++)
    {
        const std::vector<std::string>& row = variables[i + 1];
        ASSERT_GT(row.size(), std::max(measure, format));
        const QuestionRecord& q = doc.Question(columns[i].question);
        SCOPED_TRACE(columns[i].name);
        EXPECT_EQ(columns[i].name, row[0]);
        // Types 4 and 8 are expected on a scale, type 5 as ordered categories, and the remaining
        // types as nominal.
        const char* expected = q.Type == 4 || q.Type == 8 ? "Scale" : q.Type == 5 ? "Ordinal" : "Nominal";
        EXPECT_EQ(expected, row[measure]);
        // Type 8 also covers times, whose print format does not start with EDATE. EDATE10 has room
        // for dd.mm.yyyy, while a shorter width would cut the year to two digits.
        if (q.Type == 8 && row[format].rfind("EDATE", 0) == 0)
        {
            sawDate = true;
            EXPECT_EQ("EDATE10", row[format]);
        }
    }
    // Without a date in the sample the format check above would never have run.
    EXPECT_TRUE(sawDate) << "the sample holds a date question";
}

} // namespace
