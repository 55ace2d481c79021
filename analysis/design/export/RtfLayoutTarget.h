#pragma once

#include "analysis/design/export/LayoutTarget.h"
#include "analysis/shell/transfer/RtfWriter.h"

#include <functional>
#include <string>

// The program's layout target: it carries out the questionnaire macros
// itself, building an RTF document (the nine styles, column sections, one
// paragraph per label, category list or instruction, a table per question
// group, the box markers drawn as boxes) saved as "<questionnaire>.rtf"
// beside the survey and opened with the desktop's opener. The macros' texts
// stay in the target: the desktop's clipboard is never touched.
namespace quorin
{

class RtfLayoutTarget : public QuestionnaireLayoutTarget
{
public:
    bool Begin(const SurveyDocument& doc) override;
    void CopyText(const std::string& text) override { clipboard = text; }
    void Execute(const std::string& framedMacro) override;
    void Flush() override {}
    bool IsLinkBroken() override { return broken; }
    int End() override;

    const RtfDocument& Document() const { return document; }
    const std::string& Path() const { return path; }

private:
    void Run(const std::string& name, const std::string& arguments);
    void DefineStyle(const std::string& arguments);
    void AddCategories(int columns);
    void AddGroupTable();

    RtfDocument document;
    std::string clipboard;
    std::string path;
    bool begun = false;
    bool broken = false;
};

// "<questionnaire without extension>.rtf".
std::string QuestionnaireLayoutPath(const std::string& questionnairePath);

} // namespace quorin
