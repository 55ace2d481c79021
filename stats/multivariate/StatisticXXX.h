#pragma once

#include "core/containers/Array.h"
#include "core/text/Strings.h"
#include "stats/multivariate/Matrix.h"
#include "stats/Statistic.h"
#include "stats/StatisticRules.h"
#include "stats/multivariate/Vector.h"
#include "survey/Question.h"

#include <memory>
#include <vector>

// The base of the factor analyses over several questions: the questions and
// their rules, the record loop, and the result tables that cards and factor
// maps read. An analysis that stopped says why in its message; readers test
// the message first.
class StatisticXXX : public Statistic
{
public:
    StatisticXXX(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                 const ArrayList<StatisticRules>& rules);
    StatisticXXX(const StatisticXXX& other);

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    bool UsesFile(const String& file) const override;
    void Compute() override;
    // "Axe n (p%)", or "Axe n" when the axis has no share of the inertia.
    virtual void AxisText(String& out, int axis) const;
    // The name of the question of that index.
    virtual void ElementText(String& out, int index) const;

    double GetInertiaPercentage(int axis) const;
    // Squared cosine x^2 / sum over the axes, contribution 100 x^2 / eigenvalue
    // (callers weight the contributions by the element's mass share).
    void SquaredCosinesAndContributions(const Matrix& coordinates, Matrix& cosines, Matrix& contributions) const;
    // Standardised principal components of the data (individuals x variables);
    // false, with the message set, when a variable is constant or the
    // decomposition fails.
    bool PrincipalComponents(const Matrix& data, Matrix& scores);

    int GetQuestionCount() const { return static_cast<int>(questions.size()); }
    const Question* GetQuestion(int i) const { return questions[static_cast<size_t>(i)]; }
    const StatisticRules& GetRules(int i) const { return rules[static_cast<size_t>(i)]; }
    const String& GetMessage() const { return message; }
    const Vector& GetEigenvalues() const { return eigenvalues; }
    const Matrix& GetEigenvectors() const { return eigenvectors; }
    const Strings& GetElementLabels() const { return elementLabels; }
    const Array<int>& GetElementQuestions() const { return elementQuestions; }
    const Array<int>& GetElementCategories() const { return elementCategories; }
    const Vector& GetElementMasses() const { return elementMasses; }
    const Matrix& GetElementCoordinates() const { return elementCoordinates; }
    const Matrix& GetElementCosines() const { return elementCosines; }
    const Matrix& GetElementContributions() const { return elementContributions; }
    const Vector& GetVariableMeans() const { return variableMeans; }
    const Matrix& GetVariableCoordinates() const { return variableCoordinates; }
    const Matrix& GetVariableContributions() const { return variableContributions; }
    const Matrix& GetCorrelations() const { return correlations; }

protected:
    // Calls count(record) for every record that passes the samples and the
    // filters of the questions counted only where the questionnaire reaches.
    template <class Count>
    void ForEachRecord(Count count)
    {
        std::vector<std::unique_ptr<RecordFilter>> filters;
        Samples none;
        for (size_t i = 0; i < questions.size(); i++)
            filters.push_back(
                std::make_unique<RecordFilter>(i == 0 ? samples : none, questions[i], rules[i]));
        int n = GetRecordCount();
        for (int r = 0; r < n; r++)
        {
            bool accepted = true;
            for (const auto& f : filters)
                accepted = accepted && f->Accepts(r);
            if (accepted)
                count(r);
        }
    }
    int GetRecordCount() const;
    // Keeps the leading eigenvalues above 0.0001; false (message set) when
    // fewer than two remain.
    bool KeepAxes();
    // Removes element k from the element lists.
    void RemoveElement(int k);

    std::vector<const Question*> questions; // not owned
    std::vector<StatisticRules> rules;
    int copied = 0;
    Vector eigenvalues;
    Matrix eigenvectors;
    Strings elementLabels;
    Array<int> elementQuestions;
    Array<int> elementCategories;
    Vector elementMasses;
    Matrix elementCoordinates;
    Matrix elementCosines;
    Matrix elementContributions;
    Vector variableMeans;
    Matrix variableCoordinates;
    Matrix variableExtra;
    Matrix variableContributions;
    Matrix correlations;
    String message;
};

// What each kind of factor analysis takes beyond its questions and rules.
struct FactorAnalysisOptions
{
    bool multiple = false;    // records as individuals of a correspondence analysis
    int columnQuestions = 1;  // correspondence analysis of cross tables
    int valueType = 0;        // principal components of categories
    const Question* labelQuestion = nullptr;
    const Question* codeQuestion = nullptr;
    const Question* supplementaryQuestion = nullptr;
};

// The kind of factor analysis for the questions: correspondence analyses
// without numeric question (multiple over the records when asked), else
// principal components.
int SelectFactorAnalysis(const Questions& questions, const ArrayList<StatisticRules>& rules, bool multiple);
