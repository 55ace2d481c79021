/*
 * Connects the questionnaire exports to their callers: InstallQuestionnaireExport sets two
 * callbacks on the designer's neighbours and registers a text copy service. The callbacks look up
 * TheSurvey() when they run, so they act on the survey current at that moment.
 */
#include "analysis/design/export/ExportInstall.h"

#include "analysis/design/commands/StageCommands.h"
#include "analysis/design/export/QuestionnaireLayout.h"
#include "analysis/design/export/QuestionnaireText.h"
#include "analysis/design/export/RtfLayoutTarget.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/TextExchanges.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

class DesignerTextCopy : public QuestionnaireTextCopy
{
public:
    int WriteQuestionnaireAsText(SurveyDocument& doc) override { return ExportQuestionnaireText(doc); }
};

} // namespace

void InstallQuestionnaireExport()
{
    DesignerNeighbours& n = Designer().neighbours;
    n.writeQuestionnaireText = [](const std::string& path) { return WriteQuestionnaireText(TheSurvey(), path); };
    n.includeQuestionnaireInReport = [] {
        RtfLayoutTarget target;
        (void)WriteQuestionnaireToWordProcessor(TheSurvey(), target);
    };
    // Static, so that the object whose address is passed to Install outlives this call.
    static DesignerTextCopy copy;
    Service<QuestionnaireTextCopy>::Install(&copy);
}

} // namespace quorin
