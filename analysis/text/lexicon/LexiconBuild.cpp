/*
 * Fills a lexicon, or refreshes its counts, by pulling the answers one at a time through a reader
 * callback, so neither loop depends on where the text comes from. For a survey document,
 * BuildDocumentLexicon prepares the observations if needed, then passes a reader bound to the
 * lexicon's studied question. Both loops reuse one string and clear it before each read.
 */
#include "analysis/text/lexicon/LexiconBuild.h"

#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "core/Service.h"

namespace quorin
{

bool BuildLexicon(TextLexicon& lexicon, int observationCount, const SelectedAnswerReader& read)
{
    lexicon.Reset();
    // The program's wait dialog when it installed one; it is not stoppable, so
    // that the lexicon is always whole.
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress != nullptr)
        progress->Open("Construction du lexique...", false);
    std::string text;
    for (int i = 0; i < observationCount; i++)
    {
        text.clear();
        const bool selected = read(i, text);
        if (progress != nullptr)
            (void)progress->Step(i, observationCount);
        if (!selected)
            continue;
        lexicon.answerTextBytes += static_cast<long long>(text.size());
        // A selected answer for which the scan gives false counts as empty; an unselected
        // observation was skipped above and adds neither bytes nor an empty answer.
        if (!lexicon.ScanAnswerWords(text.data(), static_cast<long long>(text.size())))
            lexicon.emptyAnswerCount++;
    }
    if (progress != nullptr)
        progress->Close();
    lexicon.listedCount = lexicon.WordCount();
    lexicon.lexiconChanged = false;
    return true;
}

// Calls ZeroCounts where BuildLexicon calls Reset; without it the new pass would add to the old
// counts.
void RecountLexicon(TextLexicon& lexicon, int observationCount, const SelectedAnswerReader& read)
{
    lexicon.ZeroCounts();
    std::string text;
    for (int i = 0; i < observationCount; i++)
    {
        text.clear();
        if (read(i, text))
            lexicon.RecountAnswerWords(text.data(), static_cast<long long>(text.size()));
    }
}

SelectedAnswerReader DocumentAnswerReader(SurveyDocument& doc, int question)
{
    // The document is captured by reference, so it must outlive the reader.
    return [&doc, question](int observation, std::string& text)
    {
        if (!IsObservationSelected(doc, observation))
            return false;
        const long long length = GetOpenAnswerText(doc, question, observation);
        // With no text the string stays as the caller cleared it, and the observation still counts
        // as selected.
        if (length > 0)
            text.assign(doc.openAnswers.current, 0, static_cast<std::size_t>(length));
        return true;
    };
}

bool BuildDocumentLexicon(TextLexicon& lexicon, SurveyDocument& doc)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    return BuildLexicon(lexicon, doc.observationCount, DocumentAnswerReader(doc, lexicon.studiedQuestion));
}

} // namespace quorin
