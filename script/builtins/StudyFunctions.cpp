/*
 * Computes sums, means, extremes, counts and quiz scores over the questions a script names, and
 * registers these functions with the interpreter. The functions that depend on the current record
 * go through Begin, then gather values with CollectValues or loop over the questions themselves,
 * and write their answer into result; errors travel back as the return value. They share the
 * interpreter's current table, which must be a QuorinBasicVariables, and its currentRecord, which
 * is zero-based and negative when there is none. QuizMax and the record counts skip Begin because
 * they do not look at the current record.
 */
#include "script/builtins/StudyFunctions.h"

#include "script/runtime/Basic.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariant.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/language/ScriptTexts.h"
#include "stats/hooks/Sample.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

QuorinBasicVariables* CurrentStudyTable()
{
    // The cast gives null when the current table is of another kind, which the callers turn into
    // BasicErrorAccessDenied.
    return dynamic_cast<QuorinBasicVariables*>(Basic::GetCurrentTable());
}

bool IsNumericKind(const Question& q)
{
    return q.IsClosed() || q.GetType() == TypeNumeric;
}

// Multiple and ordered questions sum their codes (0 when none), so they always count.
bool IsAnswered(const Question& q, int record)
{
    // Because this comes before the missing test, an unanswered multiple question still adds a 0
    // to the values: with a numeric answer of 4 beside it, Mean gives (4 + 0) / 2 = 2, not 4.
    if (q.IsClosed() && q.HasSeveralPositions())
        return true;
    // The bounds are tested first, so IsMissing is not asked about a record outside the question's
    // data.
    return record >= 0 && record < q.GetRecordCount() && !q.IsMissing(record, true);
}

// The values of the answered questions of numeric kinds of the list.
int CollectValues(QuorinBasicVariables& table, const BasicVariant& list, std::vector<double>& values)
{
    // Mean and StandardDeviation rely on this test, since they tell Begin not to check the
    // argument.
    if (list.GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    Questions questions = table.GetQuestions(list.ToString());
    // Questions of other kinds and unanswered ones are skipped without an error, so values may
    // stay empty and each caller has to handle that. Values are appended, so the caller passes an
    // empty vector.
    for (Question* q : questions)
        if (IsNumericKind(*q) && IsAnswered(*q, table.currentRecord))
            values.push_back(q->GetNumericValue(table.currentRecord, -1));
    return BasicErrorNone;
}

// The common start: the study table, a text argument (unless skipped) and a
// current record. Answers -1 to go on, else the error (0: result set to 0).
int Begin(BasicVariant* result, BasicVariant* const* arguments, QuorinBasicVariables*& table, bool checkFirst = true)
{
    table = CurrentStudyTable();
    if (!table)
        return BasicErrorAccessDenied;
    // This runs before the record test, so a wrong argument type is an error even without a
    // current record. With checkFirst false, the same call gives 0 instead.
    if (checkFirst && arguments[0]->GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    if (table->currentRecord < 0)
    {
        // No current record is a success with the answer 0. BasicErrorNone is 0, so callers must
        // test start >= 0 and not just for a nonzero value, or they would go on with a negative
        // record.
        result->SetInt(0);
        return BasicErrorNone;
    }
    return -1;
}

int Sum(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = nullptr;
    int start = Begin(result, arguments, table);
    if (start >= 0)
        return start;
    std::vector<double> values;
    if (int error = CollectValues(*table, *arguments[0], values))
        return error;
    // When nothing was answered the result is a default Variant, which keeps that case apart from
    // answers that add up to 0.
    if (values.empty())
        result->Assign(Variant());
    else
    {
        double total = 0;
        for (double v : values)
            total += v;
        result->SetDouble(total);
    }
    return BasicErrorNone;
}

int Mean(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = nullptr;
    // The list's type is checked once a record is current (by CollectValues).
    int start = Begin(result, arguments, table, false);
    if (start >= 0)
        return start;
    std::vector<double> values;
    if (int error = CollectValues(*table, *arguments[0], values))
        return error;
    if (values.empty())
    {
        result->Assign(Variant());
        return BasicErrorNone;
    }
    double total = 0;
    for (double v : values)
        total += v;
    result->SetDouble(total / static_cast<double>(values.size()));
    return BasicErrorNone;
}

int StandardDeviation(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = nullptr;
    // The list's type is checked once a record is current (by CollectValues).
    int start = Begin(result, arguments, table, false);
    if (start >= 0)
        return start;
    std::vector<double> values;
    if (int error = CollectValues(*table, *arguments[0], values))
        return error;
    double n = static_cast<double>(values.size());
    // Fewer than two values have no sample deviation: the division by n - 1 below would be by zero
    // for one value.
    if (values.size() < 2)
    {
        result->Assign(Variant());
        return BasicErrorNone;
    }
    double s = 0;
    double q = 0;
    for (double v : values)
    {
        s += v;
        q += v * v;
    }
    // Sample variance from the running sums, in one pass. For 2, 4 and 6, s is 12 and q is 56, so
    // (56 - 144 / 3) / 2 = 4 and the deviation is 2.
    double variance = (q - s * s / n) / (n - 1);
    // Rounding can leave a variance just below zero when the values are nearly equal; it is raised
    // to 0 because sqrt of a negative number gives NaN.
    result->SetDouble(std::sqrt(variance < 0 ? 0 : variance));
    return BasicErrorNone;
}

int Extreme(BasicVariant* result, BasicVariant* const* arguments, bool largest)
{
    QuorinBasicVariables* table = nullptr;
    int start = Begin(result, arguments, table);
    if (start >= 0)
        return start;
    std::vector<double> values;
    if (int error = CollectValues(*table, *arguments[0], values))
        return error;
    // The empty case must be handled first, since max_element and min_element then return end(),
    // which must not be dereferenced.
    if (values.empty())
        result->Assign(Variant());
    else
        result->SetDouble(largest ? *std::max_element(values.begin(), values.end())
                                  : *std::min_element(values.begin(), values.end()));
    return BasicErrorNone;
}

int Minimum(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Extreme(result, arguments, false);
}

int Maximum(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Extreme(result, arguments, true);
}

int CountValues(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = nullptr;
    int start = Begin(result, arguments, table);
    if (start >= 0)
        return start;
    int count = 0;
    int record = table->currentRecord;
    for (Question* q : table->GetQuestions(arguments[0]->ToString()))
    {
        // Begin has already returned for a negative record, so only the upper bound is tested.
        // Unlike IsAnswered, this also skips multiple questions that are missing.
        if (record >= q->GetRecordCount() || q->IsMissing(record, true))
            continue;
        // A question with several positions counts once per code given, any other once, whatever
        // its kind. A multiple question with codes 2 and 5 plus one answered text question make 3.
        count += q->IsClosed() && q->HasSeveralPositions() ? q->GetAnswerCodes(record).GetCount() : 1;
    }
    result->SetInt(count);
    return BasicErrorNone;
}

int CountRecords(QuorinBasicVariables& table, const String& profile, BasicVariant* result)
{
    // The survey is dereferenced below, so a table without one answers 0 here.
    if (!table.survey)
    {
        result->SetInt(0);
        return BasicErrorNone;
    }
    std::unique_ptr<Samples> samples = table.GetSamples(profile);
    result->SetInt(samples->CountRecords(*table.survey));
    return BasicErrorNone;
}

int NumberOfRecords(Basic&, BasicVariant* result, BasicVariant* const*, int)
{
    QuorinBasicVariables* table = CurrentStudyTable();
    if (!table)
        return BasicErrorAccessDenied;
    return CountRecords(*table, String(), result);
}

int NumberOfRecordsOfProfile(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = CurrentStudyTable();
    if (!table)
        return BasicErrorAccessDenied;
    if (arguments[0]->GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    return CountRecords(*table, arguments[0]->ToString(), result);
}

int CurrentRecord(Basic&, BasicVariant* result, BasicVariant* const*, int)
{
    QuorinBasicVariables* table = CurrentStudyTable();
    if (!table)
        return BasicErrorAccessDenied;
    // Scripts number records from 1, so record 0 is shown as 1, and a currentRecord of -1 comes
    // out as 0.
    result->SetInt(table->currentRecord + 1);
    return BasicErrorNone;
}

// A score of 32767 means none.
double ScoreOf(const Question& q, int code)
{
    // Ponderations is indexed by the code itself, so slot 0 is not read and a size of 4 covers
    // codes 1 to 3. Codes outside that range have no score.
    if (code < 1 || code >= static_cast<int>(q.GetRecord().Ponderations.size()))
        return MissingNumber;
    return q.GetRecord().Ponderations[code];
}

double QuizOfQuestion(const Question& q, int record)
{
    // A missing value scores 0, so that the MissingNumber marker does not get into the total.
    if (!q.HasSeveralPositions())
        return q.GetNumericValue(record, -1) == MissingNumber ? 0 : q.GetNumericValue(record, -1);
    if (!q.GetRecord().weightsPresent)
        return 0;
    Array<int> cited = q.GetAnswerCodes(record);
    double total = 0;
    for (int code = 1; code <= q.GetModalityCount(); code++)
    {
        double score = ScoreOf(q, code);
        if (score == MissingNumber)
            continue;
        bool isCited = cited.IndexOf(code) >= 0;
        // All or nothing: every code with a nonzero score must be cited and no code scored 0 may
        // be. With scores 2, 0 and 3, citing codes 1 and 3 gives 5, while citing only 1, or all
        // three, gives 0. Codes without a score were skipped above and do not matter.
        if (isCited != (score != 0))
            return 0;
        if (isCited)
            total += score;
    }
    return total;
}

int Quiz(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = nullptr;
    int start = Begin(result, arguments, table);
    if (start >= 0)
        return start;
    double total = 0;
    int record = table->currentRecord;
    for (Question* q : table->GetQuestions(arguments[0]->ToString()))
        if (q->IsClosed() && IsAnswered(*q, record))
            total += QuizOfQuestion(*q, record);
    result->SetDouble(total);
    return BasicErrorNone;
}

int QuizMax(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    QuorinBasicVariables* table = CurrentStudyTable();
    if (!table)
        return BasicErrorAccessDenied;
    if (arguments[0]->GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    double total = 0;
    for (Question* q : table->GetQuestions(arguments[0]->ToString()))
    {
        if (!q->IsClosed())
            continue;
        int answers = q->GetPositions();
        if (!q->GetRecord().weightsPresent)
        {
            // Without weights the codes themselves act as scores, so the highest code is counted
            // once per position: 5 modalities and 2 positions give 10.
            total += static_cast<double>(q->GetModalityCount()) * answers;
            continue;
        }
        std::vector<double> scores;
        for (int code = 1; code <= q->GetModalityCount(); code++)
            if (ScoreOf(*q, code) != MissingNumber)
                scores.push_back(ScoreOf(*q, code));
        // Descending order puts the best scores first, so the loop can take one per position: 1, 4
        // and 2 with two positions give 4 + 2 = 6. Its second bound covers questions with fewer
        // scores than positions.
        std::sort(scores.begin(), scores.end(), [](double a, double b) { return a > b; });
        for (int i = 0; i < answers && i < static_cast<int>(scores.size()); i++)
            total += scores[i];
    }
    result->SetDouble(total);
    return BasicErrorNone;
}

struct StudyFunction
{
    int index;
    const char* french;
    const char* english;
    BasicCallback callback;
    // The callbacks ignore their count parameter and read arguments[0] directly, so this must be 1
    // for those that use it.
    int arguments;
};

// Entries 63 and 64 share their names and differ in argument count, each with its own callback.
// Entry 70 runs Sum under a second name and carries only the two names, without call form or
// description.
const StudyFunction Functions[] = {
    {59, "Moyenne;Mean;Moyenne(liste);Renvoie la moyenne d'une 'liste' de questions (fermées ou numériques) "
         "séparées par des points virgules.",
     "Mean;Moyenne;Mean(list);Returns the mean of a 'list' of questions (closed or numeric) separated by "
     "semicolons.",
     Mean, 1},
    {60, "Minimum;Minimum;Minimum(liste);Renvoie la valeur minimale d'une 'liste' de questions.",
     "Minimum;Minimum;Minimum(list);Returns the smallest value of a 'list' of questions.", Minimum, 1},
    {61, "Maximum;Maximum;Maximum(liste);Renvoie la valeur maximale d'une 'liste' de questions.",
     "Maximum;Maximum;Maximum(list);Returns the largest value of a 'list' of questions.", Maximum, 1},
    {62, "NbValeurs;NbResponses;NbValeurs(liste);Renvoie le nombre de réponses effectives d'une 'liste' de "
         "questions séparées par des points virgules.",
     "NbResponses;NbValeurs;NbResponses(list);Returns the number of answers given to a 'list' of questions "
     "separated by semicolons.",
     CountValues, 1},
    {63, "NombreObservations;NumberOfObservations;NombreObservations([profil]);Renvoie le nombre "
         "d'observations du profil ou de l'échantillon total.",
     "NumberOfObservations;NombreObservations;NumberOfObservations([profile]);Returns the number of "
     "observations of the profile or of the whole sample.",
     NumberOfRecords, 0},
    {64, "NombreObservations;NumberOfObservations;NombreObservations([profil]);Renvoie le nombre "
         "d'observations du profil ou de l'échantillon total.",
     "NumberOfObservations;NombreObservations;NumberOfObservations([profile]);Returns the number of "
     "observations of the profile or of the whole sample.",
     NumberOfRecordsOfProfile, 1},
    {65, "Observation;Observation;Observation();Renvoie le numéro de l'observation courante.",
     "Observation;Observation;Observation();Returns the number of the current observation.", CurrentRecord, 0},
    {66, "Quiz;Quiz;Quiz(liste);Renvoie le quiz d'une 'liste' de questions fermées séparées par des points "
         "virgules.",
     "Quiz;Quiz;Quiz(list);Returns the quiz score of a 'list' of closed questions separated by semicolons.",
     Quiz, 1},
    {67, "QuizMax;QuizMax;QuizMax(liste);Renvoie le quiz maximum possible d'une 'liste' de questions fermées "
         "séparées par des points virgules.",
     "QuizMax;QuizMax;QuizMax(list);Returns the highest possible quiz score of a 'list' of closed questions "
     "separated by semicolons.",
     QuizMax, 1},
    {68, "EcartType;StDev;EcartType(liste);Renvoie l'écart type d'une 'liste' de questions.",
     "StDev;EcartType;StDev(list);Returns the standard deviation of a 'list' of questions.", StandardDeviation, 1},
    {69, "Somme;Sum;Somme(liste);Renvoie la somme d'une 'liste' de questions.",
     "Sum;Somme;Sum(list);Returns the sum of a 'list' of questions.", Sum, 1},
    {70, "Score;Score", "Score;Score", Sum, 1},
};

} // namespace

void RegisterStudyFunctions()
{
    // The language is read once, here, so it has to be set before this call for the names and help
    // texts to follow it.
    bool english = GetScriptTextLanguage() == ScriptTextLanguage::English;
    for (const StudyFunction& f : Functions)
        Basic::RegisterFunction(f.index, Literal(english ? f.english : f.french), f.callback, f.arguments, false);
}
