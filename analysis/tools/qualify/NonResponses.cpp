/*
 * Fills the missing answers of target questions from another observation, or from means, and can
 * write the neighbours found as new variables. FindNeighbours chooses a source for each
 * observation by the current method, comparing witness questions when it searches;
 * FillFromNeighbours then copies the fields and, after the records, the open texts. The distances
 * read Moments(), which ComputeMoments must fill first for the same witness list.
 * AppendNeighbourVariables leaves the search in Run(), where ComputeNeighbourValues finds it
 * during the commit.
 */
#include "analysis/tools/qualify/NonResponses.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/tools/combine/CombineTools.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/replace/OpenTextReplace.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorin::tools
{

namespace
{

constexpr double Missing = 32767.0;

// Type 5 is closed here and also has a numeric value in ComputeMoments, so such a witness feeds
// both the moments and the category counts.
bool IsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

struct WitnessMoments
{
    // Indexed by position in the witness list, not by question index, so the distances must be
    // given the same list in the same order.
    std::vector<double> mean;
    std::vector<double> deviation;
    std::vector<int> categoryCounts; // closed witnesses, by witness * 256 + category
    int selected = 0;
};

// Computed once per search; the distance reads them.
WitnessMoments& Moments()
{
    static WitnessMoments moments;
    return moments;
}

// Kept between the search and the written variables (kind 38).
struct NeighbourRun
{
    // A copy, so the computation does not depend on the caller's object during the commit.
    NeighbourSearch search;
    int distanceVariable = -1;
    int neighbourVariable = -1;
};

NeighbourRun& Run()
{
    static NeighbourRun run;
    return run;
}

// With -1 in place of a question the pointer is to the whole record, so callers add fieldOffset
// themselves.
const unsigned char* RecordOf(SurveyDocument& doc, int i) { return GetAnswerField(doc, -1, i); }

void ComputeMoments(SurveyDocument& doc, const std::vector<int>& witnesses)
{
    WitnessMoments& m = Moments();
    // Results of an earlier search, perhaps with other witnesses, are dropped first.
    m = WitnessMoments{};
    m.mean.assign(witnesses.size(), 0);
    m.deviation.assign(witnesses.size(), 0);
    m.categoryCounts.assign(witnesses.size() * 256, 0);
    std::vector<int> n(witnesses.size(), 0);
    std::vector<double> squares(witnesses.size(), 0);
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        m.selected++;
        const unsigned char* record = RecordOf(doc, i);
        for (std::size_t k = 0; k < witnesses.size(); k++)
        {
            const QuestionRecord& q = doc.Question(witnesses[k]);
            if (q.Type == 4 || q.Type == 5)
            {
                const double v = GetAnswerValue(doc, witnesses[k], record);
                // A missing value counts neither in the sums nor in n, so each witness has its own
                // number of values.
                if (v != Missing)
                {
                    m.mean[k] += v;
                    squares[k] += v * v;
                    n[k]++;
                }
            }
            // Each non-zero slot counts for its category. For the witness at position 2, category
            // 5 is counted at 2 * 256 + 5 = 517.
            if (IsClosed(q.Type))
                for (int s = 0; s < q.fieldWidth; s++)
                    if (record[q.fieldOffset + s] != 0)
                        m.categoryCounts[k * 256 + record[q.fieldOffset + s]]++;
        }
    }
    for (std::size_t k = 0; k < witnesses.size(); k++)
    {
        // A witness without any value keeps mean 0 and deviation 0.
        if (n[k] == 0)
            continue;
        m.mean[k] /= n[k];
        // The sample variance, divided by n - 1. For 2, 4 and 6 the squares sum to 56 and the mean
        // is 4, so (56 - 3 * 16) / 2 = 4 and the deviation is 2.
        const double variance = n[k] > 1 ? (squares[k] - n[k] * m.mean[k] * m.mean[k]) / (n[k] - 1) : 0;
        // Rounding can bring the variance of equal values slightly below 0, which sqrt must not
        // receive.
        m.deviation[k] = variance > 0 ? std::sqrt(variance) : 0;
    }
}

bool Chose(const QuestionRecord& q, const unsigned char* record, int category)
{
    for (int s = 0; s < q.fieldWidth; s++)
        if (record[q.fieldOffset + s] == category)
            return true;
    return false;
}

bool SameCategories(const QuestionRecord& q, const unsigned char* a, const unsigned char* b)
{
    // Compared as sets: slots 1, 3, 0 equal slots 3, 1, 1. Starting at 1 leaves the empty slots
    // out.
    for (int c = 1; c <= 255; c++)
        if (Chose(q, a, c) != Chose(q, b, c))
            return false;
    return true;
}

// The sum of squared differences, without the square root, which would not change which
// observation is nearest. The value in best must therefore be a squared distance too.
double EuclideanDistance(SurveyDocument& doc, const std::vector<int>& witnesses, const unsigned char* a,
                         const unsigned char* b, double best)
{
    const WitnessMoments& m = Moments();
    const bool standardise = NonResponses().standardise;
    double sum = 0;
    for (std::size_t k = 0; k < witnesses.size(); k++)
    {
        double x = GetAnswerValue(doc, witnesses[k], a);
        double y = GetAnswerValue(doc, witnesses[k], b);
        if (standardise)
        {
            // A witness that does not vary cannot be reduced: it tells nothing apart.
            if (m.deviation[k] == 0)
                continue;
            // With mean 4 and deviation 2, the values 6 and 2 become 1 and -1 and add 4 to the
            // sum, so witnesses on different scales weigh alike.
            x = (x - m.mean[k]) / m.deviation[k];
            y = (y - m.mean[k]) / m.deviation[k];
        }
        sum += (x - y) * (x - y);
        // The terms are never negative, so a sum already past best cannot come back under it and
        // the remaining witnesses need not be read.
        if (sum > best)
            return RefusedDistance;
    }
    return sum;
}

// Takes observation numbers instead of records, since FormatAnswer and the record reader both need
// them.
double DifferingWitnesses(SurveyDocument& doc, const std::vector<int>& witnesses, int i, int j, double best)
{
    const unsigned char* a = RecordOf(doc, i);
    // Observation i's record is copied before j's is fetched, so the comparison does not rely on
    // the first pointer staying valid.
    const std::vector<unsigned char> first(a, a + doc.recordSize);
    const unsigned char* b = RecordOf(doc, j);
    double differ = 0;
    for (int w : witnesses)
    {
        const QuestionRecord& q = doc.Question(w);
        // Stays true for a type that none of the branches below compares, so such a witness adds
        // nothing.
        bool same = true;
        if (IsClosed(q.Type))
            same = SameCategories(q, first.data(), b);
        else if (q.Type == 4 || q.Type == 8)
            same = GetAnswerValue(doc, w, first.data()) == GetAnswerValue(doc, w, b);
        else if (q.Type == 6 || q.Type == 7)
            same = SameFoldedText(FormatAnswer(doc, w, i, first.data(), 256), FormatAnswer(doc, w, j, b, 256));
        differ += same ? 0 : 1;
        // The count only grows. With best at 2, a third difference is refused at once, while a
        // count of 2 is returned and then loses to the earlier observation in FindNeighbours.
        if (differ > best)
            return RefusedDistance;
    }
    return differ;
}

double ChiSquareDistance(SurveyDocument& doc, const std::vector<int>& witnesses, const unsigned char* a,
                         const unsigned char* b, double best)
{
    const WitnessMoments& m = Moments();
    double sum = 0;
    int considered = 0;
    for (std::size_t k = 0; k < witnesses.size(); k++)
    {
        const QuestionRecord& q = doc.Question(witnesses[k]);
        // Only closed witnesses have category counts; the others take no part in this distance.
        if (!IsClosed(q.Type))
            continue;
        // The counts have 256 places per witness, so a category above 255 must not be looked up.
        for (int c = 1; c <= q.NbModalites && c <= 255; c++)
        {
            considered++;
            const int count = m.categoryCounts[k * 256 + static_cast<std::size_t>(c)];
            // A category nobody chose cannot tell two observations apart.
            if (count != 0 && Chose(q, a, c) != Chose(q, b, c))
                sum += m.selected / count;
            if (sum / considered > best)
                return RefusedDistance;
        }
    }
    // Without a category to compare the distance is 0, which also avoids dividing by zero.
    return considered > 0 ? sum / considered : 0;
}

bool Answers(SurveyDocument& doc, int q, int i, const unsigned char* record)
{
    return IsQuestionAnswered(doc, q, i, record) != 0;
}

// The spare record of the mean method: each target's mean or mode over the selected observations.
std::vector<unsigned char> MeanRecord(SurveyDocument& doc, const std::vector<int>& targets)
{
    // Laid out like a record of the answers file, so FillFromNeighbours can copy from it as from
    // any neighbour. Targets neither numeric nor closed keep zero bytes.
    std::vector<unsigned char> spare(static_cast<std::size_t>(doc.recordSize), 0);
    for (int q : targets)
    {
        const QuestionRecord& question = doc.Question(q);
        unsigned char* field = spare.data() + question.fieldOffset;
        if (question.Type == 4)
        {
            double sum = 0;
            int n = 0;
            for (int i = 0; i < doc.observationCount; i++)
            {
                // An observation outside the selection is read as missing, so it enters neither
                // the sum nor n.
                const double v = IsObservationSelected(doc, i) ? GetAnswerValue(doc, q, RecordOf(doc, i)) : Missing;
                if (v != Missing)
                {
                    sum += v;
                    n++;
                }
            }
            const double mean = n > 0 ? sum / n : Missing;
            // Kinds 1 and 2 store whole numbers, so a mean of 7.6 is stored as 7. When no
            // observation has a value, the missing value itself is stored.
            answer_layout::StoreNumericField(field, question.TypeNombre,
                                             question.TypeNombre <= 2 && mean != Missing ? std::trunc(mean) : mean);
        }
        else if (IsClosed(question.Type))
        {
            std::vector<int> counts(256, 0);
            for (int i = 0; i < doc.observationCount; i++)
                if (IsObservationSelected(doc, i))
                    counts[RecordOf(doc, i)[question.fieldOffset]]++;
            // The most frequent category; the first of equal ones.
            int mode = 0;
            // Starts at 1, so an empty field is never the mode, however frequent. With 5 answers
            // each for categories 2 and 4 the mode is 2; with no answer at all it stays 0.
            for (int c = 1; c < 256; c++)
                if (counts[static_cast<std::size_t>(c)] > (mode == 0 ? 0 : counts[static_cast<std::size_t>(mode)]))
                    mode = c;
            field[0] = static_cast<unsigned char>(mode);
        }
    }
    return spare;
}

// Called by the commit for both variables in turn; the pipeline's current question tells which of
// the two values is wanted.
void ComputeNeighbourValues(SurveyDocument&, const unsigned char*)
{
    const NeighbourRun& run = Run();
    const int i = Pipeline().currentObservation;
    if (i < 0 || static_cast<std::size_t>(i) >= run.search.neighbour.size())
        return;
    const std::size_t at = static_cast<std::size_t>(i);
    // A searched observation whose neighbour is at index 4 gets 5, and 0 if none was found. A
    // complete one that served three times gets -3, and its distance is 0.
    const bool searched = run.search.searched[at] != 0;
    if (Pipeline().currentQuestion == run.distanceVariable)
        SetCurrentNumber(searched ? run.search.distance[at] : 0.0);
    else if (Pipeline().currentQuestion == run.neighbourVariable)
        // A complete observation tells how often it served, as a negative number that reads as no observation.
        SetCurrentNumber(searched ? run.search.neighbour[at] + 1 : -run.search.uses[at]);
}

bool AddNumericQuestion(SurveyDocument& doc, const char* name, int numberKind)
{
    // Starts from a fresh question, so that nothing remains from the template's last use.
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Variable.Set(name);
    t.Libelle.Set(name);
    // The survey may already have a variable of this name, for instance from an earlier run.
    MakeQuestionNameUnique(doc, t);
    t.Type = 4;
    t.TypeNombre = numberKind;
    if (AppendQuestion(doc) != 1)
        return false;
    // The mark makes the commit compute the question just appended; without it the new field would
    // not be filled.
    PendingMark(doc, doc.QuestionCount() - 1) |= MarkAdded;
    return true;
}

// The place of each text question among the observation's texts, -1 for the others.
std::vector<int> TextPlaces(const SurveyDocument& doc)
{
    // For questions of types 1, 6, 4, 6 the result is -1, 0, -1, 1.
    std::vector<int> places(static_cast<std::size_t>(doc.QuestionCount()), -1);
    for (int q = 0, k = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6)
            places[static_cast<std::size_t>(q)] = k++;
    return places;
}

// The text targets' missing answers taken from the neighbour's texts (the
// previous observation's, already filled when it was missing too), each
// changed observation written as the entry writes it, then the open answers
// compacted. The number of texts filled, -1 when the files could not be written.
int FillTextsFromNeighbours(SurveyDocument& doc, const std::vector<int>& textTargets, const NeighbourSearch& search)
{
    const std::vector<int> places = TextPlaces(doc);
    std::vector<std::vector<std::string>> kept(static_cast<std::size_t>(doc.observationCount));
    // Tells which entries of kept are filled; an observation is read from the files only when
    // first needed.
    std::vector<char> read(static_cast<std::size_t>(doc.observationCount), 0);
    // Null when the observation cannot be read. The pointer stays valid for the whole run, since
    // kept is never resized.
    auto textsOf = [&](int j) -> const std::vector<std::string>* {
        const std::size_t at = static_cast<std::size_t>(j);
        if (read[at] == 0)
        {
            if (!ReadObservation(doc, j))
                return nullptr;
            kept[at] = SplitOpenTextParts(doc, doc.currentTexts).texts;
            read[at] = 1;
        }
        return &kept[at];
    };
    int filled = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const int neighbour = search.neighbour[static_cast<std::size_t>(i)];
        // The mean method's neighbour is the spare record, numbered observationCount, which has no
        // texts, so that method fills no text here.
        if (neighbour < 0 || neighbour >= doc.observationCount || IsObservationSelected(doc, i) == 0)
            continue;
        // Fetched before observation i is read, because ReadObservation replaces doc.currentTexts.
        const std::vector<std::string>* from = textsOf(neighbour);
        if (from == nullptr || !ReadObservation(doc, i))
            continue;
        OpenTextParts parts = SplitOpenTextParts(doc, doc.currentTexts);
        int changed = 0;
        for (int q : textTargets)
        {
            const std::size_t k = static_cast<std::size_t>(places[static_cast<std::size_t>(q)]);
            // Both lists must have the place, the observation's own text must be missing and the
            // neighbour's given; a given text is never overwritten.
            if (k >= parts.texts.size() || k >= from->size() || IsGivenTextAnswer(parts.texts[k]) ||
                !IsGivenTextAnswer((*from)[k]))
                continue;
            parts.texts[k] = (*from)[k];
            changed++;
        }
        // The filled texts are kept, not the ones read, so a following observation with a missing
        // text can take the same answer on.
        kept[static_cast<std::size_t>(i)] = parts.texts;
        read[static_cast<std::size_t>(i)] = 1;
        if (changed == 0)
            continue;
        doc.currentTexts = JoinOpenTextParts(parts);
        // Raised only around the write and lowered on either outcome, so that a later write does
        // not take these texts as changed.
        doc.currentTextsChanged = true;
        const bool written = WriteObservation(doc, i);
        doc.currentTextsChanged = false;
        if (!written)
            return -1;
        filled += changed;
    }
    // Compacted only when something was written; a failed compaction counts as a failure.
    return filled == 0 || CompactAnswers(doc) ? filled : -1;
}

} // namespace

NonResponseSettings& NonResponses()
{
    static NonResponseSettings settings;
    return settings;
}

unsigned WitnessTypeMask(int witnessKind)
{
    switch (witnessKind)
    {
    case 0: return 0x17;
    case 1: return 0x18;
    case 2: return 0x1F;
    default: return 0xFF;
    }
}

// Kind 3 counts differing witnesses, kind 1 is the numeric distance and any other kind compares
// categories. For kind 1 with standardising, and for the categories, ComputeMoments must have run
// on these witnesses. Beyond best the result may be RefusedDistance.
double WitnessDistance(SurveyDocument& doc, const std::vector<int>& witnesses, int i, int j, double best)
{
    const int kind = NonResponses().witnessKind;
    if (kind == 3)
        return DifferingWitnesses(doc, witnesses, i, j, best);
    const unsigned char* a = RecordOf(doc, i);
    const std::vector<unsigned char> first(a, a + doc.recordSize);
    const unsigned char* b = RecordOf(doc, j);
    if (kind == 1)
        return EuclideanDistance(doc, witnesses, first.data(), b, best);
    return ChiSquareDistance(doc, witnesses, first.data(), b, best);
}

// Method 0 points every observation at the spare record and method 1 at the one before; any other
// method searches among the complete selected observations for the nearest.
NeighbourSearch FindNeighbours(SurveyDocument& doc, const std::vector<int>& targets, const std::vector<int>& witnesses)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    const std::size_t n = static_cast<std::size_t>(std::max(0, doc.observationCount));
    NeighbourSearch s;
    s.neighbour.assign(n, -1);
    s.distance.assign(n, 0.0);
    // One place more than there are observations, so the spare record's index n can be looked up
    // too, as NeighbourLine does.
    s.uses.assign(n + 1, 0);
    s.searched.assign(n, 0);
    const int method = NonResponses().method;
    if (method == 0 || method == 1)
    {
        // With 100 observations, method 0 gives 100 for each. Method 1 gives -1 for observation 0,
        // which has nothing before it and stays unfilled.
        for (std::size_t i = 0; i < n; i++)
            s.neighbour[i] = method == 0 ? static_cast<int>(n) : static_cast<int>(i) - 1;
        return s;
    }
    // Must come before the loop below, whose distances read the moments.
    ComputeMoments(doc, witnesses);
    std::vector<char> complete(n, 0);
    for (std::size_t i = 0; i < n; i++)
    {
        const unsigned char* record = RecordOf(doc, static_cast<int>(i));
        // Only an observation that answers all targets can be a neighbour, so one source serves
        // for every target. An empty target list makes all observations complete and nothing is
        // searched.
        complete[i] = std::all_of(targets.begin(), targets.end(),
                                  [&](int q) { return Answers(doc, q, static_cast<int>(i), record); });
    }
    OpenWaitDialog(0, static_cast<int>(n));
    SetWaitText(FrenchText("Recherche des voisins..."));
    for (std::size_t i = 0; i < n; i++)
    {
        (void)StepWaitDialog(static_cast<int>(i), static_cast<int>(n));
        if (complete[i] || IsObservationSelected(doc, static_cast<int>(i)) == 0)
            continue;
        s.searched[i] = 1;
        double best = NoNeighbourDistance;
        int found = -1;
        // Stops at distance 0, which no other observation can improve on.
        for (std::size_t j = 0; j < n && best > 0; j++)
        {
            if (!complete[j] || IsObservationSelected(doc, static_cast<int>(j)) == 0)
                continue;
            const double d = WitnessDistance(doc, witnesses, static_cast<int>(i), static_cast<int>(j), best);
            // The strict comparison keeps the first of equally near observations.
            if (d == RefusedDistance || !(d < best))
                continue;
            best = d;
            found = static_cast<int>(j);
        }
        // With no candidate found the neighbour is -1 and the distance stays NoNeighbourDistance.
        s.neighbour[i] = found;
        s.distance[i] = best;
        if (found >= 0)
            s.uses[static_cast<std::size_t>(found)]++;
    }
    CloseWaitDialog();
    return s;
}

// Observations are shown from 1: index 0 with neighbour 4, used twice, gives 1, 5 and (2). Without
// a neighbour the line shows 0 (0).
std::string NeighbourLine(const NeighbourSearch& search, int i)
{
    const std::size_t at = static_cast<std::size_t>(i);
    const int neighbour = search.neighbour[at];
    const int uses = neighbour >= 0 ? search.uses[static_cast<std::size_t>(neighbour)] : 0;
    char line[96];
    std::snprintf(line, sizeof line, "%5d \t %5d (%d) \t %5.2f", i + 1, neighbour + 1, uses, search.distance[at]);
    return line;
}

// Works on the whole answers file in memory and replaces it at the end; then come the texts.
// Returns the number of answers filled, or -1 on failure. The search must come from the same
// observations, since its indexes are used as record numbers.
int FillFromNeighbours(SurveyDocument& doc, const std::vector<int>& targets, const NeighbourSearch& search)
{
    std::string bytes;
    if (!ReadWholeFile(doc.answersFileName, bytes))
        return -1;
    // Noted before the spare record is appended, so that the file is written back with the length
    // it had.
    const std::size_t length = bytes.size();
    const std::size_t size = static_cast<std::size_t>(doc.recordSize);
    const std::size_t header = static_cast<std::size_t>(GetAnswersHeaderSize());
    // The spare record directly follows the last one, at index observationCount, so the address
    // formula for a neighbour reaches it too. With 100 records of 20 bytes it begins 2000 bytes
    // after the header.
    const std::size_t spare = header + size * static_cast<std::size_t>(doc.observationCount);
    // A file too short for its records is refused before any offset into it is used.
    if (bytes.size() < spare)
        return -1;
    bytes.resize(spare + size, '\0');
    if (NonResponses().method == 0)
    {
        const std::vector<unsigned char> means = MeanRecord(doc, targets);
        std::memcpy(bytes.data() + spare, means.data(), size);
    }
    DropAnswerPage(doc);
    int filled = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const int neighbour = search.neighbour[static_cast<std::size_t>(i)];
        if (neighbour < 0 || IsObservationSelected(doc, i) == 0)
            continue;
        auto* record = reinterpret_cast<unsigned char*>(bytes.data() + header + size * static_cast<std::size_t>(i));
        // Read from the buffer being changed, so the previous-observation method carries answers
        // on: if only observation 1 answered, 2 takes its value and 3 then takes it from 2.
        const auto* from = reinterpret_cast<const unsigned char*>(bytes.data() + header + size * static_cast<std::size_t>(neighbour));
        for (int q : targets)
        {
            const QuestionRecord& question = doc.Question(q);
            // A text answer lies in the open answers, not in the record.
            if (question.Type == 6 || Answers(doc, q, i, record))
                continue;
            std::memcpy(record + question.fieldOffset, from + question.fieldOffset, static_cast<std::size_t>(question.fieldWidth));
            // Counted only if the field now reads as answered, since the neighbour's own field may
            // be empty.
            filled += Answers(doc, q, i, record) ? 1 : 0;
        }
    }
    FileReplacement out;
    // The optional check can still refuse the replacement; Commit comes last, so any failure
    // before it leaves the old file in place.
    const bool written = out.Open(doc.answersFileName) && out.Write(bytes.data(), length) &&
                         (!doc.replacementCheck || doc.replacementCheck()) && out.Commit();
    // A page read before the replacement would still show the answers as missing.
    DropAnswerPage(doc);
    if (!written)
        return -1;
    // A text answer lies in the open answers: filled there, after the records.
    std::vector<int> textTargets;
    for (int q : targets)
        if (doc.Question(q).Type == 6)
            textTargets.push_back(q);
    if (textTargets.empty())
        return filled;
    // Runs after the commit of the records because it reads and writes observations through the
    // document, which must see the filled file.
    const int texts = FillTextsFromNeighbours(doc, textTargets, search);
    return texts < 0 ? -1 : filled + texts;
}

// Needs RegisterNeighbourKind to have been called, as an unregistered kind computes nothing.
// Returns the index of the first variable added, or -1.
int AppendNeighbourVariables(SurveyDocument& doc, const NeighbourSearch& search)
{
    NeighbourRun& run = Run();
    run = NeighbourRun{};
    run.search = search;
    // Marks left by another tool would otherwise be committed along with these two variables.
    ClearPendingMarks(doc);
    // Taken before the questions are appended, so it describes the file as it is on disk.
    SnapshotAnswerLayout(doc);
    const int first = doc.QuestionCount();
    if (AddNumericQuestion(doc, "DISTANCE", GetDefaultNumericFormat() == 3 ? 3 : 4))
        run.distanceVariable = doc.QuestionCount() - 1;
    if (AddNumericQuestion(doc, "VOISIN", 2))
        run.neighbourVariable = doc.QuestionCount() - 1;
    // One variable is enough to go on; the index of the other stays -1 and matches no question.
    if (doc.QuestionCount() == first)
        return -1;
    Pipeline().combinationKind = NeighbourValuesKind;
    const bool applied = ApplyVariableChanges(doc, ComputeWait);
    // Releases the copied search once the commit has used it, whether or not it succeeded.
    run = NeighbourRun{};
    return applied ? first : -1;
}

void RegisterNeighbourKind() { RegisterKindComputation(NeighbourValuesKind, ComputeNeighbourValues); }

// Counts, for each question, the selected observations that do not answer it; the result is
// indexed by question.
std::vector<int> NonResponseCounts(SurveyDocument& doc)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    std::vector<int> counts(static_cast<std::size_t>(doc.QuestionCount()), 0);
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        const unsigned char* field = RecordOf(doc, i);
        // Copied once per observation, so the record stays at hand while all questions are tested
        // on it.
        const std::vector<unsigned char> record(field, field + doc.recordSize);
        for (int q = 0; q < doc.QuestionCount(); q++)
            counts[static_cast<std::size_t>(q)] += Answers(doc, q, i, record.data()) ? 0 : 1;
    }
    return counts;
}

// Question indexes in table order, from the selection flag; a different flag from the pending
// marks of a commit.
std::vector<int> MarkedQuestions(const SurveyDocument& doc)
{
    std::vector<int> marked;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.runtime[static_cast<std::size_t>(q)].selected != 0)
            marked.push_back(q);
    return marked;
}

} // namespace quorin::tools
