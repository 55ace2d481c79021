/*
 * Answers what the argument list asks for before the program starts: whether help is wanted, what
 * the help says, and whether a file is named. The functions keep no state and do not depend on one
 * another.
 */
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
    return "Usage : quorin [enquête.que | données.txt] [-stade10|-stade11|-stade2|-stade3]\n"
           "  enquête.que  l'enquête à ouvrir (un questionnaire et ses fichiers de réponses à côté)\n"
           "  données.txt  un fichier texte lu comme un questionnaire\n"
           "  -stade10, -stade11, -stade2, -stade3\n"
           "               l'étape de travail où ouvrir l'enquête (questionnaire, saisie, analyse)\n"
           "  -h, --help   affiche cette aide\n"
           "Le programme utilise l'affichage X de $DISPLAY ; sans enquête à ouvrir il montre son écran\n"
           "d'accueil, qui demande un affichage.\n";
}

bool NamesFileToOpen(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
    {
        // Anything starting with a dash counts as an option, so a file called "-x.que" is seen
        // only when given as "./-x.que".
        if (argument.empty() || argument[0] == '-')
            continue;
        std::error_code error;
        // Folders do not count, and a path that cannot be examined gives false instead of
        // throwing.
        if (std::filesystem::is_regular_file(argument, error))
            return true;
    }
    return false;
}

} // namespace quorin
