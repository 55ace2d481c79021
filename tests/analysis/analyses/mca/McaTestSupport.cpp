/*
 * Gives the analysis tests a clean start and a small computed survey. The analysis, the map owner,
 * the typology and the preferences are global, so they are reset both before and after each test.
 * A test calls ClosedSurvey or SixObservations first, sets its options, then calls Computed or
 * opens the window.
 */
#include "tests/analysis/analyses/mca/McaTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaWindow.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/tabulation/ResultTable.h"

void McaFixture::SetUp()
{
    FactorFixture::SetUp();
    // The window is closed before the state it shows is freed and replaced.
    quorin::CloseMcaWindow();
    quorin::FreeMca();
    quorin::Mca() = quorin::McaState{};
    quorin::MapOwner() = quorin::FactorMapOwner{};
    quorin::Typology() = quorin::TypologyState{};
    quorin::Prefs().nbcontribmax = 30;
    quorin::Prefs().selectcontrib = 0;
    quorin::Prefs().avecvalcontrib = 1;
}

void McaFixture::TearDown()
{
    quorin::CloseMcaWindow();
    quorin::FreeMca();
    quorin::Mca() = quorin::McaState{};
    quorin::MapOwner() = quorin::FactorMapOwner{};
    quorin::Typology() = quorin::TypologyState{};
    // Drawing the contributions table writes its own line count here, which would otherwise carry
    // over to later tests.
    quorin::Prefs().nbcontribmax = 30;
    quorin::Prefs().selectcontrib = 0;
    FactorFixture::TearDown();
}

void McaFixture::ClosedSurvey(int first, int second, const std::vector<std::vector<double>>& rows)
{
    // Indexed by the number of categories, so first and second must lie between 0 and 5: 2 picks
    // "a1 ; a2 ;".
    const std::string a[] = {"", "a1 ;", "a1 ; a2 ;", "a1 ; a2 ; a3 ;", "a1 ; a2 ; a3 ; a4 ;", "a1 ; a2 ; a3 ; a4 ; a5 ;"};
    const std::string b[] = {"", "b1 ;", "b1 ; b2 ;", "b1 ; b2 ; b3 ;", "b1 ; b2 ; b3 ; b4 ;", "b1 ; b2 ; b3 ; b4 ; b5 ;"};
    const int q1 = AddClosed("Q1", a[first].c_str(), first);
    const int q2 = AddClosed("Q2", b[second].c_str(), second);
    Open();
    for (const auto& row : rows)
        Append(row);
    quorin::RefreshSurveyState(doc);
    // On disk, so that a variable added to it can be saved.
    ASSERT_TRUE(quorin::WriteNewSurveyQuestionnaire(doc));
    // The analysis takes its questions from this list, so it must be filled before Computed().
    quorin::AcpCriteria() = {q1, q2};
}

void McaFixture::SixObservations()
{
    ClosedSurvey(2, 3, {{1, 1}, {1, 2}, {2, 3}, {2, 1}, {1, 2}, {2, 3}});
}

void McaFixture::Computed()
{
    ASSERT_EQ(quorin::PrepareMca(), 1);
    ASSERT_EQ(quorin::ComputeMca(), 1);
}

std::vector<std::string> McaFixture::Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start))
    {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // A final CR LF adds no empty line, but empty lines inside are kept: "a\r\n\r\nb\r\n" gives
    // "a", "" and "b".
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}
