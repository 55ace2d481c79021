#pragma once

#include "core/text/Strings.h"
#include "script/runtime/BasicVariable.h"
#include "stats/StatisticRules.h"
#include "survey/Question.h"

#include <memory>
#include <vector>

class Sample;
class NewQuestion;
class Samples;
class Statistics;
class Survey;

// The pending value of a question that the run has not assigned.
inline constexpr char UnassignedMarker[] = "\x07";

// The variable table of one computation against a survey: question names read
// the answers of the current record, V stands for the tracked question,
// Enquête for the survey, and assignments are kept as pending values until
// WriteBack ends the record.
class QuorinBasicVariables : public BasicVariables
{
public:
    // The pending values of one record as they stood when it ended.
    struct Result
    {
        Questions questions; // borrowed
        Strings values;
    };

    QuorinBasicVariables(Survey* survey, Statistics* statistics, const Samples* samples, int missingMode,
                         bool scalesAsNumbers);
    ~QuorinBasicVariables() override;

    [[nodiscard]] int OpenSurvey(const String& path) override;
    [[nodiscard]] int CloseSurvey() override;
    BasicVariable* FindVariable(const String& name) override;
    // A new list (the caller deletes the list, not its samples): the table's
    // samples followed by the cached sample of the expression when it is not empty.
    virtual std::unique_ptr<Samples> GetSamples(const String& expression);

    // Drops every variable and stored result, tracks the question (may be
    // null) and starts the record (-1: none; another also becomes the view record).
    virtual void Reset(Question* question, int record);
    // The questions of a list such as "Q1-Q3;[Age]", parsed once per text and survey.
    Questions GetQuestions(const String& text);

    // Ends the current record (writing its values, or keeping them as a
    // result) and starts the next one: true when it exists.
    bool WriteBack(bool write);
    // Writes each stored result into its record.
    void ApplyResults();
    // Decides the new question's type, categories and format from the first
    // value of every result, starting from the target's categories; with a
    // target, the new question takes the target's type.
    void InferResultQuestion(NewQuestion& newQuestion, const Question* target);
    // Copies the results into the target (and its script, when given).
    void StoreResults(Question& newQuestion, Question& target, const String* script);

    // Used by the bound variables.
    bool IsMissingAt(const Question* question, int record, bool asNumber) const;
    // The substitute of a missing answer; form 0 natural, 1 text, 2 number.
    void SetMissing(const Question* question, int form, BasicVariant& out);
    // A computed statistic value: false (and the substitute) for the missing value.
    bool SetStatisticValue(double value, BasicVariant& out);
    bool ReadsAsNumbers(const Question& question) const { return rules.IsNumeric(question); }
    void SetPending(const Question* question, const String& value);
    // The pending text of the question, null when it has none.
    const String* FindPending(const Question* question) const;

    Survey* survey;
    Statistics* statistics;
    // Borrowed samples in force.
    std::unique_ptr<Samples> samples;
    int missingMode;
    int currentRecord = -1;
    int viewRecord = -1;
    bool anyQuestionWritable = false;
    Question* trackedQuestion = nullptr;
    bool skipRecord = false;
    Questions pendingQuestions; // borrowed; a null entry for V without question
    Strings pendingValues;
    StatisticRules rules;
    std::vector<std::unique_ptr<Result>> results;

private:
    struct FileSurvey;
    struct StringQuestions;

    void StartRecord(int record);
    void WriteValues(int record, const Questions& questions, const Strings& values);
    void DropVariablesOf(const Survey* closed);

    std::vector<Survey*> surveyStack;
    std::vector<Statistics*> statisticsStack;
    std::vector<std::unique_ptr<FileSurvey>> fileSurveys;
    std::vector<std::unique_ptr<StringQuestions>> stringQuestions;
    // Profile samples of a table that has no statistics cache to keep them.
    std::vector<std::unique_ptr<Sample>> ownSamples;
};

// The file path of a survey that knows it (a study's database), else empty.
String SurveyFilePath(const Survey& survey);
