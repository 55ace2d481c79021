/*
 * Decides which observations navigation may show, and deletes observations in two stages.
 * FindNextObservation walks the document and stops at the first one that passes the restrictions
 * of TheNavigation() and, on request, the text analysis. For a deletion, MarkDeletions fills
 * doc.deletedFlags from the request, DeleteObservations asks the user, and ApplyDeletions compacts
 * or removes the answers. NavigationShows reads the same flags, so marks that are not carried out
 * have to be cleared.
 */
#include "analysis/document/entry/viewer/ObservationNavigation.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Random.h"
#include "analysis/shell/util/TextEditing.h"
#include "core/Service.h"

#include <algorithm>
#include <filesystem>

namespace quorin
{

NavigationState& TheNavigation()
{
    static NavigationState state;
    return state;
}

// The restrictions add up: an observation must satisfy each one that is switched on.
bool NavigationShows(const SurveyDocument& doc, int i)
{
    const NavigationState& n = TheNavigation();
    if (n.restrictToProfile && !IsObservationInFilter(doc, i))
        return false;
    if (n.restrictToStratum && !IsObservationSelected(doc, i))
        return false;
    if (n.restrictToMarks && !GetEntryMark(doc, i))
        return false;
    std::size_t k = static_cast<std::size_t>(i);
    // The flags may be empty or shorter than the survey; an observation beyond their end counts as
    // not deleted.
    return k >= doc.deletedFlags.size() || doc.deletedFlags[k] == 0;
}

namespace
{

// The text analysis's test; the record and texts held for the caller are
// put back, whatever was read to decide.
bool NavigationPassesTexts(SurveyDocument& doc, int i)
{
    // Optional on purpose: without the text analysis there is no test to pass.
    ObservationTextFilter* filter = Service<ObservationTextFilter>::Find();
    if (filter == nullptr)
        return true;
    const std::vector<unsigned char> record = doc.currentRecord;
    const std::string texts = doc.currentTexts;
    bool passes = ReadObservation(doc, i);
    // An observation that answers this question is rejected. A negative or out-of-range index
    // switches the rule off.
    const int excluded = filter->ExcludedQuestion();
    if (passes && excluded >= 0 && excluded < doc.QuestionCount() &&
        IsQuestionAnswered(doc, excluded, i, doc.currentRecord.data()))
        passes = false;
    // The filter is asked only about an observation that was read and not already rejected.
    passes = passes && filter->AcceptsObservation(doc, i);
    doc.currentRecord = record;
    doc.currentTexts = texts;
    return passes;
}

bool NavigationKeeps(SurveyDocument& doc, int i, int flags)
{
    // The flag tests come first because the text test has to read the observation.
    return NavigationShows(doc, i) && ((flags & NavigateByTextAnalysis) == 0 || NavigationPassesTexts(doc, i));
}

} // namespace

int FindNextObservation(SurveyDocument& doc, int from, int flags, int direction)
{
    // A start of -1 lets a forward search begin at the first observation, and a start equal to the
    // count lets a backward one begin at the last.
    from = std::clamp(from, -1, doc.observationCount);
    int count = doc.observationCount;
    if (direction == NavigateBackward)
    {
        for (int i = from - 1; i >= 0; i--)
            if (NavigationKeeps(doc, i, flags))
                return i;
    }
    else
    {
        for (int i = from + 1; i < count; i++)
            if (NavigationKeeps(doc, i, flags))
                return i;
        // The second pass ends on the start itself: with five observations and a start of 2 the
        // order is 3, 4, 0, 1, 2. The test against count matters when the start was clamped to
        // count.
        if (direction == NavigateForwardWrapping)
            for (int i = 0; i <= from && i < count; i++)
                if (NavigationKeeps(doc, i, flags))
                    return i;
    }
    // Nothing qualifies: the caller gets back its own start, clamped, which may be -1 or the count
    // and so is not always a valid index.
    PlayAlertSound(0);
    return from;
}

namespace
{

// The flags must already cover index i; MarkDeletions sizes them before any marking.
void DeletionMark(SurveyDocument& doc, int i)
{
    doc.deletedFlags[static_cast<std::size_t>(i)] = 1;
}

// Lines as CR LF, whatever the file used.
std::string DeletionNormalisedLines(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); i++)
    {
        char c = text[i];
        // CR LF, a lone CR and a lone LF each give one line break. Skipping the LF of a pair keeps
        // it from being counted as a second one.
        if (c == '\r')
        {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        }
        else if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

// Removes spaces only, not tabs; a text made of spaces becomes empty.
std::string DeletionTrimmed(const std::string& text)
{
    std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

int MarkByValues(SurveyDocument& doc, int q, const std::string& file)
{
    if (q < 0 || q >= doc.QuestionCount())
        return 0;
    // Whole lines: a line "12" deletes the answers 12, never 120.
    std::string searched = "\r\n" + DeletionNormalisedLines(file) + "\r\n";
    int marked = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        std::string answer = DeletionTrimmed(FormatAnswer(doc, q, i, nullptr, 20));
        // The breaks put around the file's text let its first and last lines match like the
        // others. Only the answer is trimmed, so a line of the file must hold the value without
        // spaces around it.
        std::string line = "\r\n" + answer + "\r\n";
        if (FindTextFolded(searched.c_str(), line.c_str()))
        {
            DeletionMark(doc, i);
            marked++;
        }
    }
    return marked;
}

} // namespace

// Marks up to count observations for deletion among those with an entry mark and no deletion flag,
// and returns how many it found, which is fewer when the eligible ones run out.
int DrawRandomSample(SurveyDocument& doc, int count)
{
    // The smallest of the three sizes keeps each index inside both arrays; a total of 0 skips the
    // loop and with it the modulo by zero.
    const int total = std::min(doc.observationCount, static_cast<int>(std::min(doc.entryMarks.size(), doc.deletedFlags.size())));
    int drawn = 0;
    for (int k = 0; k < count && total > 0; k++)
    {
        // Two draws of the generator, so that every observation of a large survey can be the start.
        const long long start = ((static_cast<long long>(RandomNumber()) << 15) | RandomNumber()) % total;
        int found = -1;
        // Walks on from the random start to the first eligible observation, going round the end:
        // with 10 observations and a start of 8 it tries 8, 9, 0, 1 and so on.
        for (int step = 0; step < total && found < 0; step++)
        {
            const auto i = static_cast<std::size_t>((start + step) % total);
            if (doc.entryMarks[i] && !doc.deletedFlags[i])
                found = static_cast<int>(i);
        }
        if (found < 0)
            break; // no eligible observation is left undrawn
        // The mark also makes the observation ineligible, so it cannot be drawn twice.
        DeletionMark(doc, found);
        drawn++;
    }
    return drawn;
}

// Only sets flags and the count; the answers stay untouched until ApplyDeletions.
int MarkDeletions(SurveyDocument& doc, const DeletionRequest& r)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // Marks from an earlier request are wiped here, whereas the resize of entryMarks keeps the
    // existing entry marks and adds zeros.
    doc.deletedFlags.assign(static_cast<std::size_t>(doc.observationCount), 0);
    doc.entryMarks.resize(static_cast<std::size_t>(doc.observationCount), 0);
    int marked = 0;
    switch (r.mode)
    {
    case DeleteAll:
        for (int i = 0; i < doc.observationCount; i++, marked++)
            DeletionMark(doc, i);
        break;
    case DeleteRange: {
        // The request counts from 1: 3 to 5 marks indexes 2 to 4. Bounds outside the survey are
        // cut to it, and a reversed range marks nothing.
        int from = std::max(r.from - 1, 0);
        int to = std::min(r.to - 1, doc.observationCount - 1);
        for (int i = from; i <= to; i++, marked++)
            DeletionMark(doc, i);
        break;
    }
    case DeleteOutsideStratum:
        for (int i = 0; i < doc.observationCount; i++)
            if (!IsObservationSelected(doc, i))
                DeletionMark(doc, i), marked++;
        break;
    case DeleteProfile:
        // Without a profile nothing is marked. The loop also stops at the end of flags, so an
        // observation without a result is kept.
        if (doc.selection.activeFilter)
        {
            std::vector<std::int32_t> flags;
            EvaluateFilter(doc, *doc.selection.activeFilter, flags);
            for (int i = 0; i < doc.observationCount && i < static_cast<int>(flags.size()); i++)
                if (flags[static_cast<std::size_t>(i)])
                    DeletionMark(doc, i), marked++;
        }
        break;
    case DeleteRandom:
        // Makes every observation eligible for the draw; the entry marks held before are
        // overwritten.
        std::fill(doc.entryMarks.begin(), doc.entryMarks.end(), 1);
        marked = DrawRandomSample(doc, r.count);
        break;
    case DeleteValues: marked = MarkByValues(doc, r.question, r.valuesText); break;
    default: break;
    }
    doc.deletedCount = marked;
    return marked;
}

// Returns 0 when nothing matched, when the user refuses, and when ApplyDeletions fails.
int DeleteObservations(SurveyDocument& doc, const DeletionRequest& request)
{
    int marked = MarkDeletions(doc, request);
    if (marked == 0)
    {
        doc.deletedFlags.assign(doc.deletedFlags.size(), 0);
        return 0;
    }
    // The question is built in the shared message buffer: the arguments must be set before
    // FillPlaceholders, and the text finished before ConfirmYesNo.
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(marked);
    MessageArguments()[1] = std::to_string(doc.observationCount);
    MessageBuffer() = EntryScreenText(308);
    FillPlaceholders(MessageBuffer());
    if (!ConfirmYesNo(0))
    {
        // Refused: marks left in place would make NavigationShows go on hiding observations that
        // still exist.
        doc.deletedFlags.assign(doc.deletedFlags.size(), 0);
        doc.deletedCount = 0;
        return 0;
    }
    return ApplyDeletions(doc) ? marked : 0;
}

void ClearAllAnswers(SurveyDocument& doc)
{
    // A file that cannot be removed does not stop the clearing. The names are emptied only
    // afterwards, since the removal needs them.
    std::error_code ignored;
    if (!doc.answersFileName.empty())
        std::filesystem::remove(doc.answersFileName, ignored);
    if (!doc.openAnswersFileName.empty())
        std::filesystem::remove(doc.openAnswersFileName, ignored);
    doc.answersFileName.clear();
    doc.openAnswersFileName.clear();
    doc.observationCount = 0;
    doc.selection.selectedCount = 0;
    doc.selection.currentStratum = 0;
    doc.openAnswersSize = 0;
    doc.deletedCount = 0;
    ReleaseObservationArrays(doc);
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
}

bool ApplyDeletions(SurveyDocument& doc)
{
    // Counted from the flags themselves, so the result does not depend on deletedCount being up to
    // date.
    int marked = 0;
    for (std::int32_t flag : doc.deletedFlags)
        marked += flag != 0;
    doc.deletedCount = marked;
    bool done = true;
    // When no observation would remain, the files are removed instead of compacted.
    if (doc.observationCount == 0 || marked == doc.observationCount)
        ClearAllAnswers(doc);
    else if (marked > 0)
        done = CompactAnswers(doc);
    // Done whatever the outcome, since counts made before the deletion may no longer match the
    // observations.
    doc.selection.countsValid = false;
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->ClearEngineCounts();
    return done;
}

// Gives three items always enabled, eight always disabled, and ten that depend on there being at
// least one observation.
std::map<int, bool> EntryStageMenuStates(const SurveyDocument& doc)
{
    std::map<int, bool> items;
    for (int id : {19, 17, 15})
        items[id] = true;
    for (int id : {18, 102, 11, 13, 161, 16, 14, 12})
        items[id] = false;
    bool any = doc.observationCount > 0;
    for (int id : {7, 8, 496, 493, 48, 4, 488, 498, 500, 499})
        items[id] = any;
    return items;
}

} // namespace quorin
