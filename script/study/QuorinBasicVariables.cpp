/*
 * Holds the variables of a study script and the state of its run over the records. FindVariable
 * creates variables on demand; they read at currentRecord and queue their writes through
 * SetPending. Reset begins a run, and WriteBack ends each record by writing the queue to the
 * survey or keeping it as a result, then moves to the next. Kept results can later be applied to
 * their questions with ApplyResults, or used to infer a new question and fill it through
 * InferResultQuestion and StoreResults. Surveys opened by the script form a stack, whose top is
 * the current survey and statistics.
 */
#include "script/study/QuorinBasicVariables.h"

#include "core/MissingValue.h"
#include "core/io/File.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicErrors.h"
#include "script/study/QuorinBasicVariable.h"
#include "script/samples/SampleConditions.h"
#include "script/samples/ScriptSample.h"
#include "stats/Statistic.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"
#include "survey/NewQuestion.h"
#include "survey/Survey.h"

#include <algorithm>

namespace
{

bool IsSurveyName(const String& name)
{
    return name.Compare(Literal("Enquête"), false) == 0 || name.Compare("Survey", false) == 0;
}

} // namespace

// An opened survey stays here after it is closed, so opening the same path again reuses it. The
// statistics are declared last and so are destroyed before their survey.
struct QuorinBasicVariables::FileSurvey
{
    String path;
    std::unique_ptr<Survey> survey;
    std::unique_ptr<Statistics> statistics;
};

// A parsed question list, cached by its text and the survey it was parsed for; the survey is not
// owned.
struct QuorinBasicVariables::StringQuestions
{
    String text;
    const Survey* survey = nullptr;
    Questions questions;
};

// Empty when the survey is not a DBase, in which case it offers no directory for relative paths.
String SurveyFilePath(const Survey& survey)
{
    if (const auto* base = dynamic_cast<const DBase*>(&survey))
        return base->GetSource();
    return String();
}

QuorinBasicVariables::QuorinBasicVariables(Survey* survey, Statistics* statistics, const Samples* given,
                                           int missingMode, bool scalesAsNumbers)
    : survey(survey), statistics(statistics), samples(std::make_unique<Samples>()), missingMode(missingMode)
{
    if (given)
        for (Sample* s : *given)
            samples->Add(s);
    rules.scalesAsNumbers = scalesAsNumbers ? 1 : 0;
}

QuorinBasicVariables::~QuorinBasicVariables()
{
    // Variables go first, while the surveys behind their questions still exist. The loop then
    // unwinds the stack to the survey given at construction.
    RemoveAll();
    while (!surveyStack.empty())
        (void)CloseSurvey();
}

BasicVariable* QuorinBasicVariables::FindVariable(const String& name)
{
    // A name already bound is returned as it is, without a new lookup in the current survey.
    if (BasicVariable* known = BasicVariables::FindVariable(name))
        return known;
    BasicVariable* made = nullptr;
    Question* question = nullptr;
    if (survey)
    {
        question = survey->FindQuestion(name);
        if (!question)
            question = survey->FindQuestionByVariable(name);
    }
    // A question named V or like the survey object wins over these special names.
    if (question)
        made = new QuorinBasicVariable(name, question, this);
    else if (name == "V" || name == "v")
        made = new QuorinBasicVariable(name, trackedQuestion, this);
    else if (IsSurveyName(name))
        made = new QuorinBasicSurvey(name, survey, this);
    if (made && !Add(made))
    {
        delete made;
        return nullptr;
    }
    return made;
}

int QuorinBasicVariables::OpenSurvey(const String& path)
{
    // Pushed before the path is resolved, so each successful open is matched by one CloseSurvey;
    // the failure branch below undoes it.
    surveyStack.push_back(survey);
    statisticsStack.push_back(statistics);
    File full(path);
    String base = survey ? SurveyFilePath(*survey) : String();
    // For a survey opened here, the stored path takes precedence. A relative path thus starts from
    // the directory of the survey that is current at the time, not from that of the first one.
    for (const auto& entry : fileSurveys)
        if (entry->survey.get() == survey)
            base = entry->path;
    if (!base.IsEmpty())
        full = full.MakeAbsolute(File(base).GetDirectory());
    for (const auto& entry : fileSurveys)
        if (entry->path.Compare(full, true) == 0)
        {
            survey = entry->survey.get();
            statistics = entry->statistics.get();
            return BasicErrorNone;
        }
    auto entry = std::make_unique<FileSurvey>();
    entry->path = full;
    entry->survey = std::make_unique<Survey>();
    if (entry->survey->ReadQuestionnaireFile(full, 0, false) != SurveyReadResult::Read)
    {
        // Restores the previous state, so the script must not close a survey that failed to open.
        // The unfinished entry is destroyed on return and does not enter the cache.
        survey = surveyStack.back();
        statistics = statisticsStack.back();
        surveyStack.pop_back();
        statisticsStack.pop_back();
        return BasicErrorSurveyOpen;
    }
    entry->statistics = std::make_unique<Statistics>();
    survey = entry->survey.get();
    statistics = entry->statistics.get();
    fileSurveys.push_back(std::move(entry));
    return BasicErrorNone;
}

void QuorinBasicVariables::DropVariablesOf(const Survey* closed)
{
    // Goes backwards so that a removal does not shift the entries still to visit. Variables
    // without a question are kept.
    for (int i = GetCount() - 1; i >= 0; i--)
    {
        auto* bound = dynamic_cast<QuorinBasicVariable*>(GetAt(i));
        if (bound && bound->GetQuestion() && bound->GetQuestion()->GetOwner() == closed)
            RemoveVariable(bound);
    }
}

int QuorinBasicVariables::CloseSurvey()
{
    // The survey given at construction is not on the stack by itself and cannot be closed this
    // way.
    if (surveyStack.empty())
        return BasicErrorEndSurveyWithoutSurvey;
    // Must come before survey is replaced, because it needs the one being closed. Names used again
    // later are looked up afresh by FindVariable.
    DropVariablesOf(survey);
    survey = surveyStack.back();
    statistics = statisticsStack.back();
    surveyStack.pop_back();
    statisticsStack.pop_back();
    return BasicErrorNone;
}

// Returns the table's fixed samples, plus one for the expression if there is one. The list holds
// plain pointers; a sample made here belongs to ownSamples.
std::unique_ptr<Samples> QuorinBasicVariables::GetSamples(const String& expression)
{
    auto list = std::make_unique<Samples>();
    for (Sample* s : *samples)
        list->Add(s);
    if (expression.IsEmpty() || !survey)
        return list;
    // A view record set by Reset has priority over the record being run.
    int record = viewRecord != -1 ? viewRecord : currentRecord;
    Sample* sample = nullptr;
    if (statistics)
        sample = statistics->GetSample(*survey, expression, record);
    else
    {
        // Without statistics to supply the sample, ownSamples serves as a cache keyed by
        // expression and record, the record being held as the sample's mode.
        for (const auto& own : ownSamples)
            if (own->GetMode() == record && own->GetExpression().Compare(expression, true) == 0)
                sample = own.get();
        if (!sample)
        {
            ownSamples.push_back(std::make_unique<ScriptSample>(*survey, nullptr, expression, record));
            sample = ownSamples.back().get();
        }
    }
    if (sample)
        list->Add(sample);
    return list;
}

// Existing variables are dropped because V may be bound to the former tracked question. The new
// one must be set before StartRecord, which reserves its pending slot. Record -1 leaves viewRecord
// unchanged.
void QuorinBasicVariables::Reset(Question* question, int record)
{
    RemoveAll();
    trackedQuestion = question;
    results.clear();
    StartRecord(record);
    if (record != -1)
        viewRecord = record;
}

Questions QuorinBasicVariables::GetQuestions(const String& text)
{
    for (const auto& entry : stringQuestions)
        if (entry->survey == survey && entry->text.Compare(text, true) == 0)
            return entry->questions;
    auto entry = std::make_unique<StringQuestions>();
    entry->text = text;
    entry->survey = survey;
    if (survey)
        ParseQuestionList(text, *survey, entry->questions);
    // Copied before the entry is moved into the cache, after which the local pointer is null.
    Questions copy = entry->questions;
    stringQuestions.push_back(std::move(entry));
    return copy;
}

// Pending questions and values are parallel lists. The tracked question takes slot 0 even if the
// script does not assign it, which is where InferResultQuestion and StoreResults look for the
// result.
void QuorinBasicVariables::StartRecord(int record)
{
    pendingQuestions.SetCount(0);
    pendingValues.RemoveAll();
    if (trackedQuestion)
    {
        pendingQuestions.Add(trackedQuestion);
        pendingValues.Add(UnassignedMarker);
    }
    currentRecord = record;
    skipRecord = false;
}

void QuorinBasicVariables::WriteValues(int record, const Questions& questions, const Strings& values)
{
    if (!survey || !survey->IsValidRecord(record))
        return;
    for (int i = 0; i < questions.GetCount() && i < values.GetCount(); i++)
    {
        Question* question = questions[i];
        String value = values.GetAt(i);
        // A null question is the result of V for a new variable and has nowhere to be written. The
        // marker means no assignment and leaves the stored answer alone, whereas an empty text
        // clears it.
        if (!question || value == UnassignedMarker)
            continue;
        if (value.IsEmpty())
            question->ClearValue(record);
        else
            question->SetValueText(record, value, -1);
    }
}

bool QuorinBasicVariables::WriteBack(bool write)
{
    if (currentRecord >= 0)
    {
        // Values queued before the record was marked as skipped are cancelled too.
        if (skipRecord)
            for (int i = 0; i < pendingValues.GetCount(); i++)
                *pendingValues[i] = UnassignedMarker;
        if (write)
            WriteValues(currentRecord, pendingQuestions, pendingValues);
        else
        {
            // A result is kept even for a skipped record, so in a run started at record 0 the
            // position in results equals the record number, as ApplyResults and StoreResults
            // require.
            auto result = std::make_unique<Result>();
            result->questions = pendingQuestions;
            result->values = pendingValues;
            results.push_back(std::move(result));
        }
    }
    // From -1 this moves to record 0 without storing anything. With 3 records, finishing record 2
    // moves to 3 and returns false, which ends the run.
    StartRecord(currentRecord + 1);
    return survey && currentRecord < survey->GetRecordCount();
}

void QuorinBasicVariables::ApplyResults()
{
    for (int i = 0; i < static_cast<int>(results.size()); i++)
        WriteValues(i, results[i]->questions, results[i]->values);
}

// Gathers type evidence from the first value of each result; unassigned records do not count. The
// number of positions is the largest count of distinct tokens found in one value, at least 1.
void QuorinBasicVariables::InferResultQuestion(NewQuestion& made, const Question* target)
{
    made.Reset(target);
    TypeCandidates candidates;
    int answers = 1;
    for (const auto& result : results)
    {
        if (result->values.IsEmpty())
            continue;
        String value = result->values.GetAt(0);
        if (value == UnassignedMarker)
            continue;
        made.GuessTypeFromValue(value, candidates);
        answers = std::max(answers, SplitDistinctTokens(value).GetCount());
    }
    made.dateEvidence = candidates.date;
    // Numeric evidence is capped at 2: a count of 7 becomes 2, and 1 stays 1.
    made.numberEvidence = candidates.numeric >= 2 ? 2 : candidates.numeric;
    made.closedEvidence = candidates.closed;
    made.codeEvidence = candidates.code;
    made.SetPositions(answers);
    made.DecideType(target);
    if (target)
    {
        // Applied after DecideType so that an existing target keeps its own type and positions,
        // whatever the values suggest.
        made.SetType(target->GetType());
        made.SetPositions(target->GetPositions());
    }
}

void QuorinBasicVariables::StoreResults(Question& newQuestion, Question& target, const String* script)
{
    if (target.IsClosed())
    {
        // Labels new to the target are added before any value is stored. The local list grows
        // along with the target, so a label repeated in the new question is added once.
        Strings labels = target.GetModalities();
        Strings added = newQuestion.GetModalities();
        for (int i = 0; i < added.GetCount(); i++)
            if (labels.IndexOf(added.GetAt(i), false) < 0)
            {
                target.AddModality(added.GetAt(i));
                labels.AddString(added.GetAt(i));
            }
    }
    if (script)
        target.GetRecord().Basic = *script;
    // Packs two settings into one number: missing mode 2 gives 2 when scales are read as numbers
    // and 12 when they are not.
    target.GetRecord().OptionsBasic = missingMode + (rules.scalesAsNumbers ? 0 : 10);
    for (int i = 0; i < static_cast<int>(results.size()); i++)
    {
        const Result& result = *results[i];
        if (result.values.IsEmpty() || !target.GetOwner() || !target.GetOwner()->IsValidRecord(i))
            continue;
        String value = result.values.GetAt(0);
        if (value == UnassignedMarker)
            continue;
        if (value.IsEmpty())
            target.ClearValue(i);
        else
            target.SetValueText(i, value, -1);
    }
}

// A null question, one without an owner or a record out of range counts as missing, so callers
// need not check these first.
bool QuorinBasicVariables::IsMissingAt(const Question* question, int record, bool asNumber) const
{
    if (!question || question->GetOwner() == nullptr || !question->GetOwner()->IsValidRecord(record))
        return true;
    return question->IsMissing(record, asNumber);
}

// Form 2 asks for a number, form 0 follows the way the question is read, and other forms count as
// text. The missing mode then decides which value stands in.
void QuorinBasicVariables::SetMissing(const Question* question, int form, BasicVariant& out)
{
    bool numbers = form == 2 || (form == 0 && question && ReadsAsNumbers(*question));
    switch (missingMode)
    {
    case 0:
        // Mode 0 drops the record: later assignments are ignored and WriteBack cancels the earlier
        // ones. The value set here just lets the script continue.
        skipRecord = true;
        if (numbers)
            out.SetInt(0);
        else
            out.SetString("");
        return;
    case 1:
        if (numbers)
            out.SetInt(0);
        else
            out.SetString("");
        return;
    case 2:
        break;
    case 3:
        if (numbers || !question)
            out.Assign(Variant());
        else if (question->IsClosed())
        {
            out.SetString(Basic::GetKeywordName(270));
            // An alternate that is present but empty marks the answer as having no code, next to
            // the keyword shown as text.
            out.hasAlternate = true;
            out.alternate.Clear();
        }
        else if (question->GetType() == TypeText || question->GetType() == TypeCode)
            out.SetString("");
        else
            out.Assign(Variant());
        return;
    default:
        out.SetString("");
        return;
    }
    // Mode 2: the mean, or the most cited category.
    if (!question || !(question->IsClosed() || question->GetType() == TypeNumeric))
    {
        // Neither a mean nor a category exists for the other question types, so mode 2 skips the
        // record as mode 0 does.
        skipRecord = true;
        out.Assign(Variant());
        return;
    }
    Statistic* statistic = statistics ? statistics->GetStatisticX(*samples, *question, rules) : nullptr;
    if (auto* numeric = dynamic_cast<StatisticN*>(statistic))
    {
        (void)SetStatisticValue(numeric->Mean(), out);
        return;
    }
    auto* frequencies = dynamic_cast<StatisticF*>(statistic);
    int best = -1;
    double most = 0;
    for (int i = 0; frequencies && i < frequencies->GetCategoryCount(); i++)
        if (frequencies->GetCounts()[i] > most)
        {
            most = frequencies->GetCounts()[i];
            best = i;
        }
    if (best < 0)
        out.SetString("");
    else if (form == 2)
        out.SetInt(best + 1);
    else
        out.SetString(frequencies->GetLabels().GetAt(best));
}

// Returns whether the value was usable. A missing one is replaced according to the missing mode,
// and mode 0 also skips the record; a mode outside 0 to 3 leaves out as it was.
bool QuorinBasicVariables::SetStatisticValue(double value, BasicVariant& out)
{
    if (!IsMissingValue(value))
    {
        out.SetDouble(value);
        return true;
    }
    switch (missingMode)
    {
    case 0:
        skipRecord = true;
        out.SetInt(0);
        break;
    case 1:
    case 2:
        out.SetInt(0);
        break;
    case 3:
        out.Assign(Variant());
        break;
    default:
        break;
    }
    return false;
}

// One entry per question: the last assignment wins. Null is a valid key, used for V without a
// question. Both lists must grow together, since they are matched by index.
void QuorinBasicVariables::SetPending(const Question* question, const String& value)
{
    for (int i = 0; i < pendingQuestions.GetCount(); i++)
        if (pendingQuestions[i] == question)
        {
            *pendingValues[i] = value;
            return;
        }
    pendingQuestions.Add(const_cast<Question*>(question));
    pendingValues.AddString(value);
}

// Null means no entry, but the entry of the tracked question may still hold the unassigned marker,
// which callers must test for. The pointer leads into the pending list, so use it before the list
// changes.
const String* QuorinBasicVariables::FindPending(const Question* question) const
{
    for (int i = 0; i < pendingQuestions.GetCount(); i++)
        if (pendingQuestions[i] == question)
            return pendingValues[i];
    return nullptr;
}
