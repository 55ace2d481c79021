// SPSS files that other programs wrote (PSPP from the syntax below, ReadStat
// from the code below, and PSPP's own examples) go through the program's
// import, its observation listing and its counting pass, the same functions
// its commands call; every cell of the listing and every mean must equal
// what PSPP prints for the same file.
#include "tests/analysis/document/exchange/SpssReadBack.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/roads/PsppReference.h"
#include "tests/analysis/tabulation/roads/SpssRoadCompare.h"

#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/data/SpssFile.h"

#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

// Heights and salaries with fractions under formats without decimals, dates,
// times, a string longer than 255 bytes, labels holding ';' and '^', values
// outside their labels, user-missing values and ranges.
const char* const PsppWrittenFixture = R"pspp(SET DECIMAL=DOT.
DATA LIST LIST /height (F8.0) salary (DOLLAR12.0) born (EDATE10) seen (DATETIME20) usdate (ADATE10) t (TIME5)
  sat (F1.0) rank (F2.0) code (A4) score (F8.2) rng (F4.0) name (A12).
BEGIN DATA
1798.899 34355.72 12.05.2020 "12-MAY-2020 14:30:00" 05/12/2020 14:30 1 1 "A" 1.255 5 "Zoé"
1500.5 57000 01.01.1999 "01-JAN-1999 00:00:01" 12/31/1999 00:05 0 2 "B" 98 -3 "a b"
1600 . . . . . 9 3 "C" 2.5 99 ""
-12.5 0.5 29.02.2000 "29-FEB-2000 23:59:00" 02/29/2000 23:59 2 4 "" 97 7 "x^y;z"
1676.2 12 31.12.2099 "31-DEC-2099 12:00:00" 01/02/1900 12:00 4 2 "A" 99.5 0 "fin"
. . . . . . . . "" . . ""
END DATA.
STRING long (A300).
COMPUTE long = CONCAT(RPAD(name, 280, "-"), "é fin").
IF (name = "") long = "".
VARIABLE LABELS height "Taille (mm)" sat "Satisfait ; vraiment" code "Code".
VALUE LABELS sat 1 "Oui; tout à fait" 2 "Non ^ pas du tout" 3 "Sans avis" 9 "Refus"
  /rank 1 "Premier" 2 "Deuxième" 3 "Troisième"
  /code "A" "Alpha; un" "B" "Bêta ^ deux".
MISSING VALUES sat (9) /score (97 THRU 99) /rng (LOWEST THRU 0, 99).
SAVE OUTFILE=)pspp";

// Variables and labels but no cases: the import, the listing and the means must all cope with zero
// observations. The text stops at OUTFILE= because WritePsppFixture adds the file name.
const char* const PsppEmptyFixture = R"pspp(DATA LIST LIST /height (F8.0) salary (DOLLAR12.0) sat (F1.0) name (A12).
BEGIN DATA
END DATA.
VALUE LABELS sat 1 "Oui; tout à fait" 2 "Non".
SAVE OUTFILE=)pspp";

// Completes the syntax with the quoted path and a closing period, then lets PSPP write the file.
// For the name "pspp" the data go to pspp.sav and the run's own files are called pspp-write, apart
// from those of the later "reference" run.
bool WritePsppFixture(const std::string& folder, const std::string& name, const char* syntax, std::string& sav)
{
    sav = folder + "/" + name + ".sav";
    std::map<std::string, pspp_reference::Rows> tables;
    std::string log;
    bool ok = pspp_reference::RunSyntax(folder, name + "-write", std::string(syntax) + pspp_reference::Quoted(sav) + ".\n",
                                        tables, log);
    EXPECT_TRUE(ok) << log;
    // A clean run alone is not enough: the file must also be there.
    return ok && std::filesystem::exists(sav);
}

// Builds a file through ReadStat, so that the import also meets a file PSPP did not write. Its
// rows sit on the edges of what the variables declare.
bool WriteReadStatFixture(const std::string& folder, std::string& sav)
{
    sav = folder + "/readstat.sav";
    // SAT has the labelled value 8 that is also user-missing, and the rows give it 5, which has no
    // label. R has the missing range 97 to 99, and the rows hold 96.5 and 100.25 just outside it
    // and 97 and 99 on its ends. CODE gets "Z", also without a label.
    std::vector<SpssFixtureVariable> variables = {
        {.name = "HEIGHT", .label = "Taille", .format = "F8.0"},
        {.name = "SALARY", .format = "DOLLAR12.0"},
        {.name = "DAY", .format = "EDATE10"},
        {.name = "AT", .format = "TIME5"},
        {.name = "SAT", .labels = {{1, "Oui; vraiment"}, {2, "Non ^ jamais"}, {8, "NSP"}}, .missing = {8}},
        {.name = "R", .format = "F8.1", .missingRanges = {{97, 99}}},
        {.name = "LONGTEXT", .width = 400},
        {.name = "CODE", .width = 8, .textLabels = {{"X", "Ex; un"}, {"Y", "Why"}}},
    };
    std::string day = std::to_string(platform::SpssDateValue(1, 3, 2021));
    // 350 letters and 6 more bytes (a space, two accented letters of two bytes each and a t) make
    // 356 bytes, past the 255 that a single SPSS string segment holds.
    std::string longText(350, 'a');
    longText += " \xC3\xA9t\xC3\xA9";
    // The times are seconds since midnight: 3600 is 01:00, 59 does not fill a minute and 86340 is
    // 23:59, the last minute of the day.
    std::vector<std::vector<std::string>> rows = {
        {"172.6", "1234.5", day, "3600", "1", "96.5", longText, "X"},
        {"160.4", "99.99", ".", "59", "0", "97", "", "Y"},
        {".", ".", day, ".", "8", "99", "court", ""},
        {"181", "20000", ".", "86340", "5", "100.25", "b", "Z"},
    };
    return WriteSpssFixture(sav, variables, rows, "Fichier ReadStat");
}

// One file to test and where it comes from.
struct RoadFixture
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores; it also names the survey file.
    const char* name;
    int kind; // 0 PSPP syntax, 1 ReadStat, 2 a file PSPP ships
    // The syntax for kind 0, null for kind 1, and the path of the file for kind 2.
    const char* source;
};

class SpssImportRoad : public TabulationFixture, public ::testing::WithParamInterface<RoadFixture>
{
};

// Obtains the SPSS file by its kind, imports it into a new survey and compares listing and means
// with PSPP's reading of the same file. Each step relies on the one before, so the steps use
// ASSERT and stop the test, while the final comparisons use EXPECT and both report.
TEST_P(SpssImportRoad, ListingAndMeansEqualPspp)
{
    const RoadFixture& road = GetParam();
    QuietOpening quiet;
    std::string sav;
    if (road.kind == 0)
        ASSERT_TRUE(WritePsppFixture(folder, road.name, road.source, sav));
    else if (road.kind == 1)
        ASSERT_TRUE(WriteReadStatFixture(folder, sav));
    else
    {
        sav = road.source;
        ASSERT_TRUE(std::filesystem::exists(sav)) << "PSPP's examples come with the pspp package";
    }
    // The survey gets a folder of its own, apart from the SPSS file and PSPP's output.
    std::filesystem::create_directories(folder + "/survey");
    // The exchange state is shared by the whole process; resetting it keeps settings of an earlier
    // road out of this import.
    TheSpssExchange() = SpssExchangeState{};
    ASSERT_EQ(1, ImportSpssFile(doc, sav, folder + "/survey/" + road.name + ".que"));
    AttachSurvey(doc);

    std::vector<spss_road::Column> columns = spss_road::ImportColumns(doc, sav);
    spss_road::Reference reference;
    ASSERT_TRUE(spss_road::ReadReference(doc, sav, folder, columns, reference)) << reference.log;
    // The import must make one question from each variable, since ImportColumns pairs them by
    // position.
    ASSERT_EQ(static_cast<std::size_t>(doc.QuestionCount()), reference.names.size());
    // Cases missing on either side would otherwise be skipped by CompareListing, which stops at
    // the shorter list.
    ASSERT_EQ(static_cast<std::size_t>(doc.observationCount), reference.list.size());

    spss_road::Listing listing = spss_road::ListEveryQuestion(doc, folder + "/listing.txt");
    ASSERT_TRUE(listing.ok);
    int compared = 0;
    std::vector<std::string> differences = spss_road::CompareListing(doc, columns, reference, listing, compared);
    // Each question has exactly one column here, so each cell is compared once; for the file
    // without cases both sides are 0.
    EXPECT_EQ(doc.observationCount * doc.QuestionCount(), compared);
    EXPECT_TRUE(differences.empty()) << differences.size() << " cells differ, first: " << differences.front();

    std::vector<std::string> means = spss_road::CompareMeans(doc, columns, reference);
    EXPECT_TRUE(means.empty()) << means.size() << " means differ, first: " << means.front();
}

// A new file needs only a row here. The paths are those where the pspp package installs its
// examples.
const RoadFixture Roads[] = {
    {"pspp", 0, PsppWrittenFixture},
    {"empty", 0, PsppEmptyFixture},
    {"readstat", 1, nullptr},
    {"physiology", 2, "/usr/share/pspp/examples/physiology.sav"},
    {"personnel", 2, "/usr/share/pspp/examples/personnel.sav"},
    {"horticulture", 2, "/usr/share/pspp/examples/horticulture.sav"},
    {"repairs", 2, "/usr/share/pspp/examples/repairs.sav"},
    {"hotel", 2, "/usr/share/pspp/examples/hotel.sav"},
};

// Names each test after its fixture, so a failure reads as
// Files/SpssImportRoad.ListingAndMeansEqualPspp/hotel and not as an index.
INSTANTIATE_TEST_SUITE_P(Files, SpssImportRoad, ::testing::ValuesIn(Roads),
                         [](const ::testing::TestParamInfo<RoadFixture>& info) { return std::string(info.param.name); });

} // namespace
