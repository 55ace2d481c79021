/*
 * Writes the chosen questions, and the current stratum's selection if there is one, to a temporary
 * file, then runs the listing program on it and waits. The program is looked up first, so nothing
 * is written when it is not found.
 */
#include "analysis/analyses/chooser/ListingRequestRun.h"

#include "analysis/analyses/chooser/AnalysisSignature.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/util/FileUtilities.h"

#include <filesystem>
#include <fstream>

namespace quorin
{

int RunListingRequest(SurveyDocument& doc, const std::vector<int>& questions)
{
    std::string program;
    if (FindProgramFile(ListProgram, "exe", &program, false) != 1)
        return 0;
    std::vector<bool> selected;
    const bool stratum = doc.selection.currentStratum != 0;
    for (int i = 0; stratum && i < doc.observationCount; i++)
        selected.push_back(IsObservationSelected(doc, i) != 0);
    std::string request;
    if (MakeTempFileName(&request) == 0)
        return 0;
    {
        // The stream lives only in this block, so the file is closed before the program opens it.
        std::ofstream out(request, std::ios::binary | std::ios::trunc);
        out << ListingRequest(questions, stratum ? &selected : nullptr);
        if (!out)
            return 0;
    }
    const int process = StartProgram(program, {doc.surveyFileName, request});
    if (process >= 0)
        (void)WaitForProgram(process);
    // A failed removal neither throws nor changes the result, which depends only on the start.
    std::error_code ignored;
    std::filesystem::remove(request, ignored);
    return process >= 0 ? 1 : 0;
}

} // namespace quorin
