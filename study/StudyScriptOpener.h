#pragma once

#include "script/study/ScriptDocuments.h"

namespace platform
{
class DocumentTemplate;
}

// The open-document operation of script files: a study, a questionnaire or a
// data file opened through the study template (OpenStudyDocument). The
// application installs one on its template as Service<ScriptDocumentOpener>.
class StudyScriptOpener : public ScriptDocumentOpener
{
public:
    explicit StudyScriptOpener(platform::DocumentTemplate& documents) : documents(documents) {}
    bool OpenDocumentFile(const String& path) override;

private:
    platform::DocumentTemplate& documents; // the application's
};
