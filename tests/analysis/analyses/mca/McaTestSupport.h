#pragma once

#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include "tests/analysis/analyses/numeric/ClassesSurveyFixture.h"

#include <string>
#include <vector>

// The factor fixture with closed questions and the multiple correspondence
// analysis freed around each test.
class McaFixture : public FactorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Two single-answer questions of the given categories, one row per
    // observation (0 an unanswered question), the questions chosen.
    void ClosedSurvey(int firstCategories, int secondCategories, const std::vector<std::vector<double>>& rows);
    // Q1 = 1,1,2,2,1,2 and Q2 = 1,2,3,1,2,3, every observation answering.
    void SixObservations();
    // Prepared and computed.
    void Computed();
    // The lines of a text ended by CR LF.
    static std::vector<std::string> Lines(const std::string& text);

    // Saving the survey after a new variable asks nothing.
    ClassesQuietOpening opening;
};
