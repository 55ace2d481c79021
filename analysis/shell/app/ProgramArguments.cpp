#include "analysis/shell/app/ProgramArguments.h"

#include <filesystem>

namespace quorin
{

bool AsksForUsage(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h")
            return true;
    return false;
}

std::string UsageText()
{
    return "Usage: quorin [survey.que | data.txt] [-stade10|-stade11|-stade2|-stade3]\n"
           "  survey.que  the survey to open (a questionnaire with its answer files beside it)\n"
           "  data.txt    a text file read as a questionnaire\n"
           "  -stade10, -stade11, -stade2, -stade3\n"
           "              the work stage to open the survey in (questionnaire, entry, analysis)\n"
           "  --help      this text\n"
           "The program uses the X display of $DISPLAY; without a survey to open it shows its start screen,\n"
           "which needs a display.\n";
}

bool NamesFileToOpen(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
    {
        if (argument.empty() || argument[0] == '-')
            continue;
        std::error_code error;
        if (std::filesystem::is_regular_file(argument, error))
            return true;
    }
    return false;
}

} // namespace quorin
