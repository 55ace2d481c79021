// The members of question variables and of the survey object.
#include "script/study/QuorinBasicVariable.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/io/File.h"
#include "core/time/DateTime.h"
#include "script/builtins/BasicDates.h"
#include "script/language/BasicErrors.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/runtime/ScriptLock.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFd.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/Statistics.h"
#include "stats/hooks/MediaFiles.h"
#include "stats/hooks/Sample.h"
#include "survey/Survey.h"
#include "survey/hooks/LanguageCodes.h"

#include <algorithm>
#include <mutex>

namespace
{

enum MemberIndex
{
    MemberLabel, MemberModalities, MemberText, MemberNumber, MemberRecord, MemberIsNull, MemberPossibleAnswers, MemberQuizAnswer, MemberEffectiveAnswers, MemberCatCode,
    MemberMinimum, MemberMaximum, MemberMean, MemberStDev, MemberMedian, MemberSum, MemberMode, MemberValues, MemberNbValues, MemberMeanCount, MemberResponseRate,
    MemberFrequency, MemberPercentage, MemberPercentile, MemberMeanRank, MemberRank, MemberCorrelation
};

const char* const QuestionMemberRecords[] = {
    "Libellé;Label;Variable.Libellé;Renvoie la description de 'Variable'.",
    "Modalités;Modalities;Variable.Modalités;Renvoie les modalités de 'Variable'.",
    "Chaîne;String;Variable.Chaîne;Renvoie la réponse de 'Variable' sous forme de chaîne.",
    "Nombre;Number;Variable.Nombre;Renvoie la réponse de 'Variable' sous forme de nombre.",
    "Observation;Record;Variable.Observation;Renvoie la réponse de 'Variable' pour l'observation courante de la vue.",
    "EstNonRéponse;IsNull;Variable.EstNonRéponse;Vérifie si la réponse de 'Variable' est une non-réponse.",
    "NbRéponsesPossibles;NbPossibleResponses;Var.NbRéponsesPossibles;Renvoie le nombre de réponses possibles de 'Variable'.",
    "RéponseQuiz;QuizResponse;Variable.RéponseQuiz;Renvoie la ou les bonnes réponses possibles au quiz de 'Variable'.",
    "NbRéponsesEffectives;NbEffectiveResponses;Var.NbRéponsesEffectives;Renvoie le nombre de réponses effectives de 'Variable'.",
    "CatCode;CatCode;Variable.CatCode(catégorie[, masque]);Renvoie le nom de la 'catégorie' du code de 'Variable' après l'application éventuelle d'un 'masque'.",
    "Minimum;Min;Variable.Minimum;Renvoie la valeur minimale des réponses de 'Variable'.",
    "Maximum;Max;Variable.Maximum;Renvoie la valeur maximale des réponses de 'Variable'.",
    "Moyenne;Mean;Variable.Moyenne;Renvoie la moyenne des valeurs des réponses de 'Variable'.",
    "EcartType;StDev;Variable.EcartType;Renvoie l'écart type des valeurs des réponses de 'Variable'.",
    "Médiane;Median;Variable.Médiane;Renvoie la valeur médiane des réponses de 'Variable'.",
    "Somme;Sum;Variable.Somme;Renvoie la somme des valeurs des réponses de 'Variable'.",
    "Mode;Mode;Variable.Mode;Renvoie le numéro de la modalité de 'Variable' citée le plus grand nombre de fois.",
    "Valeurs;Values;Variable.Valeurs;Renvoie les valeurs différentes prises par 'Variable'.",
    "NbValeurs;NbValues;Variable.NbValeurs;Renvoie le nombre de valeurs différentes prises par 'Variable'.",
    "EffectifMoyen;MeanFreq;Variable.EffectifMoyen;Renvoie l'effectif moyen de 'Variable'.",
    "TauxRéponse;ResponseRate;Variable.TauxRéponse;Renvoie le taux de réponse de 'Variable'.",
    "Effectif;Frequency;Variable.Effectif(modalité);Renvoie l'effectif de la 'modalité' de 'Variable'.",
    "Pourcentage;Percentage;Variable.Pourcentage(modalité);Renvoie le pourcentage de la 'modalité' de 'Variable'.",
    "Percentile;Percentile;Variable.Percentile(n);Renvoie le percentile à la 'n' de 'Variable'.",
    "RangMoyen;MeanRank;Variable.RangMoyen(modalité);Renvoie le rang moyen de la 'modalité' de 'Variable'.",
    "Rang;Rank;Variable.Rang(ordre);Renvoie le rang de l'observation selon 'Variable' et 'ordre'.",
    "Corrélation;Correlation;Variable1.Corrélation(variable2);Renvoie le coefficient de corrélation de 'Variable1' avec 'variable2'.",
};

const char* const SurveyMemberRecords[] = {
    "Nom;Name;Enquête.Nom;Renvoie le nom de l'enquête.",
    "Titre;Title;Enquête.Titre;Renvoie le titre de l'enquête.",
    "Langue;Language;Enquête.Langue;Renvoie la langue de l'enquête.",
};

// Each table holds two names per member (French, English), built once under
// the script lock and never changed afterwards.
Strings* questionMembers = nullptr;
Strings* surveyMembers = nullptr;

Strings* BuildTable(const char* const* records, int count)
{
    auto* table = new Strings();
    for (int i = 0; i < count; i++)
    {
        StringTokens fields(Literal(records[i]).GetText(), ';');
        table->AddString(fields.GetAt(0));
        table->AddString(fields.GetAt(1));
    }
    return table;
}

int FindMember(const Strings& table, const String& name)
{
    for (int i = 0; i < table.GetCount(); i++)
        if (table.GetAt(i).Compare(name, false) == 0)
            return i / 2;
    return -1;
}

// Category members count numbers in classes, codes through their dictionary, and
// drop nothing, so a category keeps its number whatever the card's settings.
StatisticRules CategoryRules(const StatisticRules& given)
{
    StatisticRules rules = given;
    rules.numbersInClasses = 1;
    rules.useCodeDictionary = 1;
    rules.simplifyFlags = 0;
    return rules;
}

String JoinLabels(const Strings& labels)
{
    return JoinStrings(labels);
}

} // namespace

void InitializeMemberTables()
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    if (!questionMembers)
        questionMembers = BuildTable(QuestionMemberRecords, static_cast<int>(std::size(QuestionMemberRecords)));
    if (!surveyMembers)
        surveyMembers = BuildTable(SurveyMemberRecords, static_cast<int>(std::size(SurveyMemberRecords)));
}

String GetMemberName(int index)
{
    InitializeMemberTables();
    return index >= 0 && index * 2 < questionMembers->GetCount() ? questionMembers->GetAt(index * 2) : String();
}

const Strings& QuorinBasicVariable::GetMembers() const
{
    InitializeMemberTables();
    return *questionMembers;
}

const Strings& QuorinBasicSurvey::GetMembers() const
{
    InitializeMemberTables();
    return *surveyMembers;
}

int QuorinBasicSurvey::GetMember(const String& member, BasicVariant& out)
{
    if (!survey)
        return BasicErrorAccessDenied;
    switch (FindMember(GetMembers(), member))
    {
    case 0:
        out.SetString(File(SurveyFilePath(*survey)).GetNameWithoutExtension());
        return BasicErrorNone;
    case 1:
        out.SetString(survey->GetTitle());
        return BasicErrorNone;
    case 2:
    {
        // Optional: without settings the questionnaire's own language (empty).
        const LanguageCodes* codes = Service<LanguageCodes>::Find();
        out.SetString(codes ? codes->GetLanguageCode(0) : String());
        return BasicErrorNone;
    }
    default:
        return BasicErrorNoSuchMember;
    }
}

int QuorinBasicVariable::GetMember(const String& member, BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    int index = FindMember(GetMembers(), member);
    if (index < 0)
        return BasicErrorNoSuchMember;
    if (index <= MemberCatCode)
        return AnswerMember(index, out);
    if (index <= MemberResponseRate)
        return StatisticMember(index, String(), out);
    if (index == MemberFrequency)
    {
        auto samples = table->GetSamples(String());
        Statistic* statistic =
            table->statistics ? table->statistics->GetStatisticX(*samples, *question, table->rules) : nullptr;
        if (auto* f = dynamic_cast<StatisticF*>(statistic))
        {
            double total = 0;
            for (int i = 0; i < f->GetCounts().GetCount(); i++)
                total += f->GetCounts()[i];
            (void)table->SetStatisticValue(total, out);
            return BasicErrorNone;
        }
        if (auto* n = dynamic_cast<StatisticN*>(statistic))
        {
            (void)table->SetStatisticValue(n->TotalWeight(), out);
            return BasicErrorNone;
        }
        return BasicErrorNoSuchMember;
    }
    if (index == MemberRank)
        return this->Rank(0, out);
    return BasicErrorNoSuchMember;
}

int QuorinBasicVariable::GetMemberNumber(const String& member, int n, BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    switch (FindMember(GetMembers(), member))
    {
    case MemberCatCode:
        return CatCode(n, String(), out);
    case MemberMode:
        return CategoryByNumber(MemberMode, n, String(), out);
    case MemberFrequency:
        return CategoryByNumber(MemberFrequency, n, String(), out);
    case MemberPercentage:
        return CategoryByNumber(MemberPercentage, n, String(), out);
    case MemberMeanRank:
        return CategoryByNumber(MemberMeanRank, n, String(), out);
    case MemberPercentile:
    {
        auto samples = table->GetSamples(String());
        StatisticN* numeric =
            table->statistics ? table->statistics->GetStatisticN(*samples, *question, table->rules) : nullptr;
        if (!numeric)
            return BasicErrorNoSuchMember;
        (void)table->SetStatisticValue(numeric->Percentile(n), out);
        return BasicErrorNone;
    }
    case MemberRank:
        return this->Rank(n, out);
    default:
        return BasicErrorNoSuchMember;
    }
}

int QuorinBasicVariable::GetMemberText(const String& member, const String& t, BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    int index = FindMember(GetMembers(), member);
    if (index >= MemberMinimum && index <= MemberResponseRate)
        return StatisticMember(index, t, out);
    if (index == MemberFrequency || index == MemberPercentage || index == MemberMeanRank)
        return CategoryByText(index, t, nullptr, out);
    if (index == MemberCorrelation)
        return this->Correlation(t, out);
    return BasicErrorNoSuchMember;
}

int QuorinBasicVariable::GetMemberNumberText(const String& member, int n, const String& p, BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    int index = FindMember(GetMembers(), member);
    if (index == MemberCatCode)
        return CatCode(n, p, out);
    if (index == MemberMode || index == MemberFrequency || index == MemberPercentage)
        return CategoryByNumber(index, n, p, out);
    return BasicErrorNoSuchMember;
}

int QuorinBasicVariable::GetMemberTextText(const String& member, const String& t, const String& p,
                                           BasicVariant& out)
{
    int error = 0;
    if (!Guarded(error))
        return error;
    int index = FindMember(GetMembers(), member);
    if (index == MemberMode || index == MemberFrequency || index == MemberPercentage)
        return CategoryByText(index, t, &p, out);
    return BasicErrorNoSuchMember;
}

int QuorinBasicVariable::AnswerMember(int index, BasicVariant& out)
{
    const Question& q = *question;
    int record = table->currentRecord;
    switch (index)
    {
    case MemberLabel:
        out.SetString(q.GetLabel());
        return BasicErrorNone;
    case MemberModalities:
        out.SetString(JoinLabels(q.GetModalities()));
        return BasicErrorNone;
    case MemberText:
        if (!table->ReadsAsNumbers(q))
            return ReadAt(record, out);
        if (record < 0)
            out.SetString("...");
        else if (table->IsMissingAt(&q, record, true))
            table->SetMissing(&q, 1, out);
        else
            out.SetString(q.GetValueText(record, -1).ToSingleLine());
        return BasicErrorNone;
    case MemberNumber:
        if (record < 0)
            out.SetInt(0);
        else if (table->IsMissingAt(&q, record, true))
            table->SetMissing(&q, 2, out);
        else
            out.SetDouble(q.GetNumericValue(record, -1));
        return BasicErrorNone;
    case MemberRecord:
        return ReadAt(table->viewRecord, out);
    case MemberIsNull:
        out.SetInt(record < 0 ? 0 : (table->IsMissingAt(&q, record, false) ? 1 : 0));
        return BasicErrorNone;
    case MemberPossibleAnswers:
        out.SetInt(q.GetPositions());
        return BasicErrorNone;
    case MemberQuizAnswer:
    {
        Strings labels = q.GetModalities();
        Strings right;
        Array<int> scored = q.GetScoredModalities();
        for (int i = 0; i < scored.GetCount(); i++)
            if (scored[i] >= 1 && scored[i] <= labels.GetCount())
                right.AddString(labels.GetAt(scored[i] - 1));
        out.SetString(JoinStrings(right));
        return BasicErrorNone;
    }
    case MemberEffectiveAnswers:
        if (record < 0 || table->IsMissingAt(&q, record, false))
            out.SetInt(0);
        else if (!q.HasSeveralPositions())
            out.SetInt(1);
        else
            out.SetInt(q.GetAnswerCodes(record).GetCount());
        return BasicErrorNone;
    default:
        return BasicErrorNoSuchMember;
    }
}

int QuorinBasicVariable::StatisticMember(int index, const String& profile, BasicVariant& out)
{
    if (!table->statistics)
        return BasicErrorNoSuchMember;
    auto samples = table->GetSamples(profile);
    Statistic* statistic = table->statistics->GetStatisticX(*samples, *question, table->rules);
    auto* f = dynamic_cast<StatisticF*>(statistic);
    auto* n = dynamic_cast<StatisticN*>(statistic);
    auto numeric = [&](double value) {
        if (!n)
            return static_cast<int>(BasicErrorNoSuchMember);
        (void)table->SetStatisticValue(value, out);
        return static_cast<int>(BasicErrorNone);
    };
    auto* dates = dynamic_cast<StatisticFd*>(statistic);
    if (dates && (index == MemberMinimum || index == MemberMaximum))
        return DateBound(*dates, index == MemberMaximum, out);
    switch (index)
    {
    case MemberMinimum:
        return numeric(n ? n->Minimum() : 0);
    case MemberMaximum:
        return numeric(n ? n->Maximum() : 0);
    case MemberMean:
        return numeric(n ? n->Mean() : 0);
    case MemberStDev:
        return numeric(n ? n->StandardDeviation() : 0);
    case MemberMedian:
        return numeric(n ? n->Percentile(50) : 0);
    case MemberSum:
        return numeric(n ? n->WeightedSum() : 0);
    case MemberMode:
        if (f)
        {
            double count = 0;
            int best = -1;
            for (int i = 0; i < f->GetCounts().GetCount(); i++)
                if (f->GetCounts()[i] > count)
                {
                    count = f->GetCounts()[i];
                    best = i;
                }
            out.SetString(best < 0 ? String() : f->GetLabels().GetAt(best));
            return BasicErrorNone;
        }
        if (n)
        {
            double weight = 0;
            (void)table->SetStatisticValue(n->Mode(weight), out);
            return BasicErrorNone;
        }
        return BasicErrorNoSuchMember;
    case MemberValues:
    {
        Strings list;
        if (f)
            for (int i = 0; i < f->GetCounts().GetCount(); i++)
            {
                if (f->GetCounts()[i] != 0)
                    list.AddString(f->GetLabels().GetAt(i));
            }
        else if (n)
            for (int i = 0; i < n->GetValues().GetCount(); i++)
                list.AddString(Variant(n->GetValues()[i]).ToString());
        out.SetString(JoinStrings(list));
        return BasicErrorNone;
    }
    case MemberNbValues:
        out.SetInt(statistic ? static_cast<StatisticX*>(statistic)->GetDistinctCount() : 0);
        return BasicErrorNone;
    case MemberMeanCount:
    {
        if (!f)
            return BasicErrorNoSuchMember;
        double total = 0;
        int categories = f->GetCounts().GetCount();
        for (int i = 0; i < categories; i++)
            total += f->GetCounts()[i];
        (void)table->SetStatisticValue(categories ? total / categories : MissingValue, out);
        return BasicErrorNone;
    }
    case MemberResponseRate:
        if (!statistic)
            return BasicErrorNoSuchMember;
        (void)table->SetStatisticValue(100.0 - static_cast<StatisticX*>(statistic)->GetMissingPercentage(), out);
        return BasicErrorNone;
    default:
        return BasicErrorNoSuchMember;
    }
}

int QuorinBasicVariable::DateBound(const StatisticFd& dates, bool latest, BasicVariant& out)
{
    const double day = latest ? dates.GetLastDate() : dates.GetFirstDate();
    if (IsMissingValue(day))
    {
        (void)table->SetStatisticValue(day, out);
        return BasicErrorNone;
    }
    out.SetString(DateTime(day).Format(question->GetRecord().Format.Get()));
    return BasicErrorNone;
}

int QuorinBasicVariable::CategoryByNumber(int index, int n, const String& profile, BasicVariant& out)
{
    if (!table->statistics)
        return BasicErrorNoSuchMember;
    auto samples = table->GetSamples(profile);
    StatisticRules rules = CategoryRules(table->rules);
    StatisticF* f = table->statistics->GetStatisticF(*samples, *question, rules);
    if (!f)
        return BasicErrorNoSuchMember;
    int categories = f->GetCategoryCount();
    if (n < 1 || n > categories)
    {
        String text = Variant(n).ToString();
        if (f->GetLabels().IndexOf(text, true) < 0)
            return BasicErrorRankOutOfRange;
        return CategoryByText(index, text, profile.IsEmpty() ? nullptr : &profile, out);
    }
    const Vector& counts = f->GetCounts();
    switch (index)
    {
    case MemberMode:
    {
        // Categories by decreasing count, equal counts in category order.
        Array<int> order;
        for (int i = 0; i < categories; i++)
            order.Add(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
        int chosen = order[n - 1];
        out.SetString(counts[chosen] == 0 ? String() : f->GetLabels().GetAt(chosen));
        return BasicErrorNone;
    }
    case MemberFrequency:
        (void)table->SetStatisticValue(counts[n - 1], out);
        return BasicErrorNone;
    case MemberPercentage:
    {
        double base = f->GetTotal(1);
        (void)table->SetStatisticValue(base == 0 ? MissingValue : counts[n - 1] * 100.0 / base, out);
        return BasicErrorNone;
    }
    case MemberMeanRank:
    {
        if (!question->HasSeveralPositions())
            return BasicErrorNoSuchMember;
        double ranks = 0;
        double weight = 0;
        Survey* survey = question->GetOwner();
        for (int r = 0; survey && r < survey->GetRecordCount(); r++)
        {
            if (!samples->Accepts(r))
                continue;
            for (int p = 0; p < question->GetPositions(); p++)
                if (question->GetClosedAnswer(r, p) == n)
                {
                    ranks += p + 1;
                    weight += 1;
                    break;
                }
        }
        (void)table->SetStatisticValue(weight == 0 ? MissingValue : ranks / weight, out);
        return BasicErrorNone;
    }
    default:
        return BasicErrorNoSuchMember;
    }
}

int QuorinBasicVariable::CategoryByText(int index, const String& t, const String* profile, BasicVariant& out)
{
    if (t.FindChar(';') >= 0)
    {
        Strings parts;
        SplitSemicolonList(t, parts);
        double total = 0;
        for (int i = 0; i < parts.GetCount(); i++)
        {
            BasicVariant part;
            int error = CategoryByText(index, parts.GetAt(i), profile, part);
            if (error)
                return error;
            total += part.ToDouble();
        }
        out.SetDouble(total);
        return BasicErrorNone;
    }
    if (!table->statistics)
        return BasicErrorNoSuchMember;
    String p = profile ? *profile : String();
    auto samples = table->GetSamples(p);
    StatisticRules rules = CategoryRules(table->rules);
    StatisticF* f = table->statistics->GetStatisticF(*samples, *question, rules);
    if (!f)
        return BasicErrorNoSuchMember;
    int found = f->GetLabels().IndexOf(t, false);
    int n = found >= 0 ? found + 1 : Variant(t).ToInt();
    if (n < 1 || n > f->GetCategoryCount())
        return BasicErrorRankOutOfRange;
    return CategoryByNumber(index, n, p, out);
}

int QuorinBasicVariable::CatCode(int category, const String& mask, BasicVariant& out)
{
    if (question->GetType() != TypeCode)
        return BasicErrorNoSuchMember;
    int record = table->currentRecord;
    if (record < 0 || table->IsMissingAt(question, record, false))
    {
        out.SetString("");
        return BasicErrorNone;
    }
    Array<int> pairs;
    ParseNumberList(mask, pairs, 1, 0x7FFFFFFF);
    std::uint32_t bits = 0;
    for (int i = 0; i + 1 < pairs.GetCount(); i += 2)
        for (long long position = pairs[i]; position <= pairs[i + 1] && position - pairs[i] < 32; position++)
            bits |= std::uint32_t(1) << ((position - 1) % 32);
    String code = question->GetValueText(record, -1);
    if (bits != 0)
    {
        String kept;
        for (int i = 0; i < code.GetLength() && i < 32; i++)
            if (bits & (std::uint32_t(1) << i))
                kept.AppendChar(code[i]);
        code = kept;
    }
    String result = code;
    const MediaFileLookup* lookup = Service<MediaFileLookup>::Find();
    String file = question->GetRecord().FichierCodes.ToString();
    if (lookup && !file.IsEmpty() && table->statistics)
    {
        String folder = question->GetOwner() ? File(SurveyFilePath(*question->GetOwner())).GetDirectory() : String();
        String path = lookup->FindMediaFile(file, folder);
        if (!path.IsEmpty())
            if (Dictionary* dictionary = table->statistics->GetDictionaries().Get(File(path), false))
            {
                String name;
                if (category >= 1 && dictionary->GetToken(code, category - 1, name))
                    result = name;
            }
    }
    out.SetString(result);
    return BasicErrorNone;
}

int QuorinBasicVariable::Rank(int order, BasicVariant& out)
{
    Survey* survey = question->GetOwner();
    int record = table->currentRecord;
    if (!survey || !survey->IsValidRecord(record))
    {
        out.SetInt(0);
        return BasicErrorNone;
    }
    Array<int> list;
    for (int r = 0; r < survey->GetRecordCount(); r++)
        list.Add(r);
    bool ascending = order >= 0;
    question->SortRecords(list, ascending, -1, nullptr);
    int place = list.IndexOf(record);
    if (place < 0)
    {
        out.SetInt(0);
        return BasicErrorNone;
    }
    // Records whose values are equal share the smallest rank.
    auto same = [&](int other) {
        return question->GetNumericValue(other, -1) == question->GetNumericValue(record, -1) &&
               question->GetValueText(other, -1) == question->GetValueText(record, -1);
    };
    while (place > 0 && same(list[place - 1]))
        place--;
    out.SetInt(place + 1);
    return BasicErrorNone;
}

int QuorinBasicVariable::Correlation(const String& other, BasicVariant& out)
{
    Questions list = table->GetQuestions(other);
    if (list.GetCount() != 1 || list[0] == question || !table->statistics)
        return BasicErrorNoSuchMember;
    auto samples = table->GetSamples(String());
    StatisticXX* pair =
        table->statistics->GetStatisticXX(*samples, *question, *list[0], table->rules, table->rules);
    if (auto* ff = dynamic_cast<StatisticFF*>(pair))
        (void)table->SetStatisticValue(ff->ChiSquare(), out);
    else if (auto* fn = dynamic_cast<StatisticFN*>(pair))
    {
        double test = 0;
        double f = 0;
        fn->GetAnalysisOfVariance(test, f);
        (void)table->SetStatisticValue(f, out);
    }
    else if (auto* nn = dynamic_cast<StatisticNN*>(pair))
        (void)table->SetStatisticValue(nn->GetCorrelation(), out);
    else
        return BasicErrorNoSuchMember;
    return BasicErrorNone;
}
