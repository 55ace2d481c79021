/*
 * Builds the new answer set and writes it through FileReplacement objects, with the open answers
 * included only if the survey has text questions. Nothing is committed after a failed write. The
 * page and open answers held in memory are dropped only after a successful commit, so later reads
 * go to the new files.
 */
#include "analysis/tools/restructure/NewAnswerSet.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"

namespace quorin::tools
{

bool WriteNewAnswerSet(SurveyDocument& doc, const std::string& records, int count, const std::string& texts)
{
    doc.answersFileName = WithExtension(doc.surveyFileName, ".rep");
    doc.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
    const int before = doc.observationCount;
    // The header is built from doc, so the new count must be in place first; the old one comes
    // back if a write or the commit fails.
    doc.observationCount = count;
    std::string header = RewrittenAnswersHeader(doc);
    const bool withTexts = doc.textQuestionCount > 0;
    StoreAnswerSetFingerprint(reinterpret_cast<unsigned char*>(header.data()), AnswerSetFingerprint(count, texts));
    FileReplacement answers;
    FileReplacement openAnswers;
    bool written = answers.Open(doc.answersFileName) && answers.Write(header.data(), header.size()) &&
                   answers.Write(records.data(), records.size());
    if (written && withTexts)
        written = openAnswers.Open(doc.openAnswersFileName) && openAnswers.Write(texts.data(), texts.size());
    if (written)
        written = withTexts ? CommitAnswerSet(doc, openAnswers, answers) : answers.Commit();
    if (!written)
    {
        doc.observationCount = before;
        return false;
    }
    doc.openAnswersUtf8 = false;
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    return true;
}

} // namespace quorin::tools
