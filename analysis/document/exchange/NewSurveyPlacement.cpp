#include "analysis/document/exchange/NewSurveyPlacement.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/AnswerRewrite.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/ShellMessages.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace quorin
{

bool PlaceNewSurvey(SurveyDocument& doc, FileReplacement* texts, FileReplacement& answers)
{
    // Another program's survey of that name, made while the import read.
    for (const std::string* path : {&doc.surveyFileName, &doc.answersFileName, &doc.openAnswersFileName})
        if (PathExists(*path))
        {
            ShowShellMessage(0, "Le fichier '#' existe d\xE9j\xE0.", {*path});
            return false;
        }
    doc.version = NewSurveyFileVersion(doc);
    doc.answersHeader.fill(0);
    answer_layout::FillAnswersHeader(doc.answersHeader.data(), doc.signature, doc.observationCount, doc.version);
    if (!answers.WriteAt(0, doc.answersHeader.data(), doc.answersHeader.size()))
        return false;
    // No questionnaire of that name yet: the answer files go alone, as a set.
    if (PlaceRewrittenSet(doc, texts, answers) && WriteNewSurveyQuestionnaire(doc))
    {
        answer_set::Reached(answer_set::Step::QuestionnairePlaced);
        const long long textSize = SizeOfFile(doc.openAnswersFileName);
        doc.openAnswersSize = std::max(0LL, textSize);
        return true;
    }
    // What was placed of the set: the files were not there when it began.
    std::error_code ignored;
    std::filesystem::remove(doc.answersFileName, ignored);
    if (texts)
        std::filesystem::remove(doc.openAnswersFileName, ignored);
    return false;
}

} // namespace quorin
