/*
 * Runs the multiple correspondence analysis on one shared McaState. PrepareMca picks the closed
 * questions, lists their entries and allocates the Burt table; ComputeMca then scans the
 * observations to fill that table, drops the empty entries and extracts the factors. A second
 * scan, made at each extraction, gives the observations their coordinates. RecomputeMcaFactors
 * starts again from the reduced table without counting anew, and FreeMca releases what the
 * preparation made.
 */
#include "analysis/analyses/mca/McaData.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/mca/McaTexts.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// At least one slot, so that each question has a non-response entry.
int McSlots(const SurveyDocument& doc, int q) { return std::max(1, static_cast<int>(doc.Question(q).MaxReponses)); }
int McCategories(const SurveyDocument& doc, int q)
{
    return std::clamp(static_cast<int>(doc.Question(q).NbModalites), 0, 255);
}

// Must count exactly what BuildMcaEntries creates, since it decides whether the list is built at
// all. The sum is a long long, wide enough to be compared with the limit before anything is
// allocated.
long long McEntryCountOf(const SurveyDocument& doc, const std::vector<int>& questions)
{
    long long n = 0;
    for (int q : questions)
        n += McSlots(doc, q) + McCategories(doc, q);
    return n;
}

void McShowComputationError(int error)
{
    if (error == AcpNotConverged)
        (void)ShowMessage(MessageNotConverged, 1);
    else
        (void)ShowMessage(MessageNoValidObservation, 1);
}

} // namespace

// Keeps a chunk to about McaMaximumEntries cells whatever the size. With a maximum of 8000, 3001
// entries give 2 rows per chunk and 1501 chunks, the last holding a single row.
int McaRowsPerChunk(int n) { return std::max(1, McaMaximumEntries / std::max(1, n)); }

int McaChunkCount(int n) { return n <= 0 ? 0 : (n + McaRowsPerChunk(n) - 1) / McaRowsPerChunk(n); }

// Clears first, so a refused count leaves an empty table and not the previous one.
bool McaBurtTable::Allocate(int count)
{
    Clear();
    if (count <= 0 || count > McaMaximumEntries)
        return false;
    n = count;
    rowsPerChunk = McaRowsPerChunk(n);
    // As many chunks as the rows need: no empty chunk when n divides evenly.
    const int chunkCount = McaChunkCount(n);
    chunks.resize(static_cast<std::size_t>(chunkCount));
    for (int c = 0; c < chunkCount; c++)
    {
        // The last chunk holds only the rows left.
        const int rows = std::min(rowsPerChunk, n - c * rowsPerChunk);
        chunks[static_cast<std::size_t>(c)].assign(static_cast<std::size_t>(std::max(0, rows)) * static_cast<std::size_t>(n), 0.0);
    }
    return true;
}

void McaBurtTable::Clear()
{
    chunks.clear();
    n = 0;
    // Row divides by this value, so it goes back to 1 and not to 0.
    rowsPerChunk = 1;
}

// With 2 rows per chunk, row 5 is the second row of chunk 2. Cells are contiguous within a row,
// but the pointer must not be carried on into the next row, which may lie in another chunk.
// Allocate, Clear and Compact make it invalid.
double* McaBurtTable::Row(int i)
{
    return chunks[static_cast<std::size_t>(i / rowsPerChunk)].data() +
           static_cast<std::size_t>(i % rowsPerChunk) * static_cast<std::size_t>(n);
}

const double* McaBurtTable::Row(int i) const
{
    return chunks[static_cast<std::size_t>(i / rowsPerChunk)].data() +
           static_cast<std::size_t>(i % rowsPerChunk) * static_cast<std::size_t>(n);
}

// The kept indexes stay in ascending order, so a cell of the upper triangle lands in the upper
// triangle again: keeping 0 and 2 of three entries moves [0][2] to [0][1]. Both tables exist
// during the copy. When nothing is kept, Allocate refuses a size of 0 and the table ends empty.
void McaBurtTable::Compact(const std::vector<bool>& kept)
{
    std::vector<int> index;
    for (int i = 0; i < n && i < static_cast<int>(kept.size()); i++)
        if (kept[static_cast<std::size_t>(i)])
            index.push_back(i);
    McaBurtTable compacted;
    if (!compacted.Allocate(static_cast<int>(index.size())))
    {
        Clear();
        return;
    }
    for (std::size_t a = 0; a < index.size(); a++)
        for (std::size_t b = 0; b < index.size(); b++)
            compacted.At(static_cast<int>(a), static_cast<int>(b)) = At(index[a], index[b]);
    *this = std::move(compacted);
}

// The counting fills the diagonal and the upper triangle only; the mirror is made here, in a
// separate copy, so the chunks stay as they are for a later extraction.
std::vector<double> McaBurtTable::Symmetric() const
{
    std::vector<double> m(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++)
        {
            const double v = At(i, j);
            m[static_cast<std::size_t>(i) * n + j] = v;
            m[static_cast<std::size_t>(j) * n + i] = v;
        }
    return m;
}

McaState& Mca()
{
    static McaState state;
    return state;
}

// The order is a contract with McaPresentEntries, which computes positions instead of searching:
// for each question its non-response slots, then its categories. A question with 2 slots and 3
// categories takes positions 0 and 1 for the slots and 2 to 4 for categories 1 to 3.
std::vector<McaEntry> BuildMcaEntries(const SurveyDocument& doc, const std::vector<int>& questions)
{
    std::vector<McaEntry> entries;
    for (int q : questions)
    {
        for (int t = 0; t < McSlots(doc, q); t++)
        {
            McaEntry e;
            e.question = q;
            e.code = McaNonResponseCode + t;
            e.nonResponse = true;
            entries.push_back(e);
        }
        for (int c = 1; c <= McCategories(doc, q); c++)
        {
            McaEntry e;
            e.question = q;
            e.code = c;
            entries.push_back(e);
        }
    }
    return entries;
}

bool McaEntryInRecord(const SurveyDocument& doc, const McaEntry& e, const unsigned char* record)
{
    const QuestionRecord& question = doc.Question(e.question);
    // A non-response entry looks at its own slot only, while a category may stand in any slot of
    // the question.
    if (e.nonResponse)
        return record[question.fieldOffset + (e.code - McaNonResponseCode)] == 0;
    for (int t = 0; t < McSlots(doc, e.question); t++)
        if (record[question.fieldOffset + t] == e.code)
            return true;
    return false;
}

// Gives positions in the full list of BuildMcaEntries, before empty entries are removed. After a
// first question with 2 slots and 3 categories the base is 5, so category 2 of a next question
// with one slot is at 5 + 1 + 2 - 1 = 7. A code above the number of categories adds nothing.
void McaPresentEntries(const SurveyDocument& doc, const McaState& s, const unsigned char* record,
                       std::vector<int>& present)
{
    present.clear();
    int base = 0;
    bool several = false;
    for (int q : s.questions)
    {
        const int slots = McSlots(doc, q);
        const int categories = McCategories(doc, q);
        const unsigned char* field = record + doc.Question(q).fieldOffset;
        for (int t = 0; t < slots; t++)
        {
            const int c = field[t];
            if (c == 0)
                present.push_back(base + t);
            else if (c <= categories)
                present.push_back(base + slots + c - 1);
        }
        several = several || slots > 1;
        base += slots + categories;
    }
    // Several slots of one question come in any order and may repeat.
    if (several)
    {
        std::sort(present.begin(), present.end());
        present.erase(std::unique(present.begin(), present.end()), present.end());
    }
}

std::string McaTooManyEntriesText()
{
    return FrenchText("Trop de modalités pour l'analyse (8000 au maximum).");
}

// Releases the former analysis before it builds the new one. The entry limit is tested before the
// list and the table are made, and prepared is set only after the steps that can refuse, so
// ComputeMca does nothing after a refusal.
int PrepareMca()
{
    SurveyDocument& doc = EngineSurvey();
    McaState& s = Mca();
    FreeMca();
    s.questions.clear();
    for (int q : AcpCriteria())
        if (IsValidQuestionIndex(doc, q) && IsClosedQuestion(doc, q))
            s.questions.push_back(q);
    if (McEntryCountOf(doc, s.questions) > McaMaximumEntries)
    {
        MessageBuffer() = McaTooManyEntriesText();
        (void)ShowMessage(0, 1);
        s.questions.clear();
        return 0;
    }
    s.slots = 0;
    for (int q : s.questions)
        s.slots += McSlots(doc, q);
    s.entries = BuildMcaEntries(doc, s.questions);
    s.preparedEntries = static_cast<int>(s.entries.size());
    s.removedEntries = 0;
    s.removedCategories = 0;
    if (!s.burt.Allocate(s.preparedEntries))
    {
        (void)ShowMessage(MessageOutOfMemory, 1);
        FreeMca();
        return 0;
    }
    AllocObservationArrays(ArrayTexts | ArrayFactorMaps, doc.observationCount);
    (void)NewResultTable(McaResultKind);
    MapBlock& b = NewMapBlock(McaResultKind, doc.observationCount);
    b.horizontalAxis = 0;
    b.verticalAxis = 1;
    // Correspondence analysis has one trivial axis, so three entries leave two factors at most.
    b.factorCount = s.preparedEntries == 3 ? 2 : 3;
    if ((b.observationDisplay & (ColourByQuestion | LabelByQuestion)) && (b.colourQuestion >= 0 || b.labelQuestion >= 0))
        (void)ComputeAcpCodes();
    ResetTypology();
    // Only the display flag is cleared; the observations are still counted and get their
    // coordinates.
    if (SelectedObservationCount() > AcpShownObservationLimit)
        b.displayFlags &= ~ShowObservations;
    s.notesText.clear();
    s.commentText.clear();
    s.prepared = true;
    s.active = true;
    return 1;
}

// Works on the full entry list, so it must run before RemoveEmptyMcaEntries shortens it. The
// excluded mark set here is read again by the coordinate pass.
void AccumulateMcaObservation(int i, const unsigned char* record)
{
    SurveyDocument& doc = EngineSurvey();
    McaState& s = Mca();
    ObservationArrays& a = Observations();
    if (i < 0 || i >= a.count)
        return;
    a.excluded[static_cast<std::size_t>(i)] = 0;
    if (!IsObservationSelected(doc, i))
        return;
    // The old list says which marks to take back, so this must come before it is emptied.
    for (int e : s.present)
        s.entries[static_cast<std::size_t>(e)].present = false;
    s.present.clear();
    // Without the non-response option, one question with an empty first slot shuts the whole
    // observation out of the table.
    if (s.nonResponseOption == 0)
        for (int q : s.questions)
            if (record[doc.Question(q).fieldOffset] == 0)
            {
                a.excluded[static_cast<std::size_t>(i)] = 1;
                return;
            }
    McaPresentEntries(doc, s, record, s.present);
    for (std::size_t x = 0; x < s.present.size(); x++)
    {
        s.entries[static_cast<std::size_t>(s.present[x])].present = true;
        double* row = s.burt.Row(s.present[x]);
        // Starting at x counts each pair once and the entry with itself: positions 1, 4, 6 add to
        // [1][1], [1][4], [1][6], [4][4], [4][6] and [6][6]. The diagonal thus holds the number of
        // observations having the entry.
        for (std::size_t y = x; y < s.present.size(); y++)
            row[s.present[y]] += 1.0;
    }
}

// Shortens the table and the entry list together, so that one index still means the same entry in
// both. keptIndex leads from an old position to the new one, -1 for a removed entry: of four
// entries with the second empty it holds 0, -1, 1, 2.
void RemoveEmptyMcaEntries()
{
    McaState& s = Mca();
    const int n = s.burt.Size();
    std::vector<bool> kept(static_cast<std::size_t>(n), false);
    std::vector<McaEntry> left;
    s.keptIndex.assign(static_cast<std::size_t>(n), -1);
    s.removedEntries = 0;
    s.removedCategories = 0;
    for (int i = 0; i < n && i < static_cast<int>(s.entries.size()); i++)
    {
        McaEntry& e = s.entries[static_cast<std::size_t>(i)];
        // The counts grow by exactly 1.0, so the test against zero is exact. The second condition
        // matters for questions with several slots: a later slot may be empty although the first
        // is answered, and such observations are counted.
        e.kept = s.burt.At(i, i) != 0.0 && !(e.nonResponse && s.nonResponseOption == 0);
        kept[static_cast<std::size_t>(i)] = e.kept;
        if (e.kept)
        {
            s.keptIndex[static_cast<std::size_t>(i)] = static_cast<int>(left.size());
            left.push_back(e);
        }
        else
        {
            s.removedEntries++;
            if (!e.nonResponse)
                s.removedCategories++;
        }
    }
    s.burt.Compact(kept);
    s.entries = std::move(left);
}

// The entries can be removed only once the scan is complete, as a zero on the diagonal means
// nothing before. A scan that returns 0 ends the computation with the full list still in place.
int ComputeMca()
{
    SurveyDocument& doc = EngineSurvey();
    McaState& s = Mca();
    MapBlock* b = CurrentMapBlock();
    if (!s.prepared || b == nullptr)
        return 0;
    if (ScanObservations(doc, McaPassBurt, [](unsigned char* record, int i) { AccumulateMcaObservation(i, record); }) == 0)
        return 0;
    RemoveEmptyMcaEntries();
    return ExtractMcaFactors(doc, s, *b);
}

// Needs a former ComputeMca, whose reduced table and entries it uses again. The extraction may
// bring the number asked for down to what was found, so the comparison reads it back from the
// block.
int RecomputeMcaFactors(int factorCount)
{
    McaState& s = Mca();
    MapBlock* b = CurrentMapBlock();
    if (!s.prepared || b == nullptr || s.entries.empty())
        return 0;
    const int before = b->factorCount;
    b->factorCount = factorCount;
    if (ExtractMcaFactors(EngineSurvey(), s, *b) == 0)
        return 0;
    // More factors: the map is fitted again to the coordinates.
    if (b->factorCount > before)
        b->pointScale = 0;
    return 1;
}

int ExtractMcaFactors(SurveyDocument& doc, McaState& s, MapBlock& block)
{
    MapBlock* b = &block;
    ShowWaitCursor();
    const int n = static_cast<int>(s.entries.size());
    s.factors = ComputeMcaFactors(s.burt.Symmetric(), n, static_cast<int>(s.questions.size()), std::max(1, s.slots),
                                  b->factorCount);
    RestoreCursor();
    if (s.factors.error != AcpNoError)
    {
        McShowComputationError(s.factors.error);
        return 0;
    }
    for (int i = 0; i < n; i++)
    {
        McaEntry& e = s.entries[static_cast<std::size_t>(i)];
        e.count = s.burt.At(i, i);
        e.rootCount = std::sqrt(e.count);
        // The kept entries have a count of at least 1, so nothing divides by zero: 4 slots and a
        // count of 25 give 1 / 10 = 0.1.
        e.mass = 1.0 / std::sqrt(std::max(1, s.slots) * e.count);
        for (int k = 0; k < MapFactors; k++)
        {
            // Factors beyond those computed are set to 0, so no value of an earlier, larger
            // extraction remains.
            e.coordinates[static_cast<std::size_t>(k)] = k < s.factors.factors ? s.factors.Coordinate(k, i) : 0.0;
            e.contributions[static_cast<std::size_t>(k)] = k < s.factors.factors ? s.factors.Contribution(k, i) : 0.0;
        }
    }
    for (int k = 0; k < s.factors.factors; k++)
        b->Factor(k, FactorShareEntry) = s.factors.shares[static_cast<std::size_t>(k)];
    // The axes follow the factors found: with 2 factors an axis at 2 comes down to 1, and with a
    // single factor both axes are 0.
    b->factorCount = std::max(1, std::min(static_cast<int>(b->factorCount), s.factors.factors));
    b->horizontalAxis = std::min(b->horizontalAxis, b->factorCount - 1);
    b->verticalAxis = std::min(b->verticalAxis, std::max(0, b->factorCount - 1));
    (void)ScanObservations(doc, McaPassCoordinates,
                           [](unsigned char* record, int i) { ComputeMcaObservationCoordinates(i, record); });
    // Comes after the scan, which has just renewed the coordinates and distances.
    MarkFarObservations();
    // The result's titles.
    UpdateMcaTexts();
    return 1;
}

// Sums the coordinates of the observation's kept entries, then divides by the root of the
// eigenvalue times the slots. A sum of 1.0 with eigenvalue 0.25 and 4 slots gives 1.0 / (0.5 * 4)
// = 0.5, which adds 0.25 to the squared distance. An unselected or excluded observation returns
// before anything is written.
void ComputeMcaObservationCoordinates(int i, const unsigned char* record)
{
    const SurveyDocument& doc = EngineSurvey();
    McaState& s = Mca();
    ObservationArrays& a = Observations();
    if (i < 0 || i >= a.count || !IsObservationSelected(doc, i) || a.excluded[static_cast<std::size_t>(i)])
        return;
    auto& f = a.coordinates[static_cast<std::size_t>(i)];
    f.fill(0.0);
    McaPresentEntries(doc, s, record, s.present);
    for (int e : s.present)
    {
        // The positions belong to the full list while s.entries is now the reduced one. A removed
        // entry adds nothing, yet the divisor still counts all slots.
        const int k = e < static_cast<int>(s.keptIndex.size()) ? s.keptIndex[static_cast<std::size_t>(e)] : -1;
        if (k < 0)
            continue;
        const McaEntry& entry = s.entries[static_cast<std::size_t>(k)];
        for (int factor = 0; factor < s.factors.factors && factor < MapFactors; factor++)
            f[static_cast<std::size_t>(factor)] += entry.coordinates[static_cast<std::size_t>(factor)];
    }
    double d2 = 0.0;
    for (int k = 0; k < s.factors.factors && k < MapFactors; k++)
    {
        const double root = std::sqrt(s.factors.eigenvalues[static_cast<std::size_t>(k)]) * std::max(1, s.slots);
        // An eigenvalue of zero gives the coordinate 0 instead of a division by zero.
        f[static_cast<std::size_t>(k)] = root > 0.0 ? f[static_cast<std::size_t>(k)] / root : 0.0;
        d2 += f[static_cast<std::size_t>(k)] * f[static_cast<std::size_t>(k)];
    }
    // The squared distance over the computed factors: what the projection threshold compares.
    a.distances[static_cast<std::size_t>(i)] = d2;
}

// The display options are saved before the block that holds them is freed, and the result table
// goes only when it belongs to this analysis. The prepared test keeps a call without a prepared
// analysis away from a map block made by another one. The questions stay; PrepareMca clears them
// itself.
void FreeMca()
{
    McaState& s = Mca();
    if (s.prepared && CurrentMapBlock() != nullptr)
    {
        SaveMapKindOptions(*CurrentMapBlock(), McaResultKind);
        FreeMapBlock();
        if (CurrentResult() != nullptr && CurrentResult()->Kind == McaResultKind)
            FreeResultTable();
    }
    s.burt.Clear();
    s.entries.clear();
    s.keptIndex.clear();
    s.present.clear();
    s.factors = McaFactors{};
    s.prepared = false;
    FreeObservationArrays();
    FreeTypology();
}

} // namespace quorin
