/*
 * Registers one object for four services of the opening and another for the shell messages, each
 * by its own address, so both must live as long as those services are used.
 */
#include "analysis/document/opening/BatchRun.h"

#include "core/Service.h"

#include <cstdio>

namespace quorin
{

void BatchRun::Install()
{
    Service<SurveyOpeningServices>::Install(this);
    Service<DocumentPrompts>::Install(this);
    Service<SurveyPasswordDialogs>::Install(this);
    Service<SurveyViews>::Install(this);
}

void BatchMessages::Install()
{
    Service<ShellMessages>::Install(this);
}

void BatchMessages::ShowMessage(const ShellMessage& message)
{
    // The arguments are filled in first, so the conversion covers them too.
    const std::string text = FillPlaceholders(message.frenchText, message.arguments);
    std::fprintf(stderr, "%s\n", (convert ? convert(text) : text).c_str());
}

} // namespace quorin
