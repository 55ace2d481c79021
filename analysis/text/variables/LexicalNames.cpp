/*
 * Builds the names and French labels of variables derived from a text question.
 * BuildLexicalVariableName joins a base taken from the question with the suffix KindOf finds,
 * fills '#' with a word count or a dictionary's bare name, and passes the result through
 * MakeValidVariableName. The label keeps the question's name unshortened.
 */
#include "analysis/text/variables/LexicalNames.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace quorin
{

namespace
{

struct NameKind
{
    const char* suffix;
    const char* label; // null: the suffix itself
};

// The kind is the index into the table, so the rows must stay in the order of LexicalNameKind; a
// kind outside 1 to 21 gets the empty row 0. Literals are split after some \xE9 because a
// following hex letter such as 'e' would be read as part of the escape.
const NameKind& KindOf(int kind)
{
    static const NameKind kinds[] = {
        {"", ""},
        {"_VERBES", "Tous les verbes"},
        {"_NOMS", "Tous les substantifs"},
        {"_ADJECTIFS", "Tous les adjectifs"},
        {"_ADVERBES", "Tous les adverbes"},
        {"_GRAMMATICAUX", "Tous les mots grammaticaux"},
        {"_INCONNUS", "Tous les mots inconnus et les noms propres"},
        {"_L", "Texte lemmatis\xE9 (chaque mot est remplac\xE9 par son entr\xE9" "e dans le dictionnaire)"},
        {"_LC", "Texte lemmatis\xE9 et cat\xE9goris\xE9"},
        {"_LR", "Texte lemmatis\xE9 et r\xE9" "duit (les segments r\xE9p\xE9t\xE9s sont reli\xE9s)"},
        {"_BANALITE", "Banalit\xE9 de la r\xE9ponse"},
        {"_LONGUEUR", "Longueur de la r\xE9ponse"},
        {"_RICHESSE", "Richesse (nombre de mots diff\xE9rents) de la r\xE9ponse"},
        {"_#VERBES", "Les # principaux verbes"},
        {"_#NOMS", "Les # principaux substantifs"},
        {"_#ADJECTIFS", "Les # principaux adjectifs"},
        {"_#MOTS", "Les # principaux mots"},
        {"_#SEGMENTS", "Les # principaux mots et segments r\xE9p\xE9t\xE9s"},
        {"_#_N", nullptr},
        {"_#_I", nullptr},
        {"_#", nullptr},
        {"_dicos", nullptr},
    };
    return kinds[kind >= 1 && kind <= 21 ? kind : 0];
}

// The search resumes after the inserted text, so a '#' within a dictionary's name is not replaced
// again and the loop ends.
std::string Replace(std::string text, const std::string& by)
{
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + by.size()))
        text.replace(at, 1, by);
    return text;
}

std::string BareName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

int MainWordCount()
{
    // atoi gives 0 for text that is no number, so such a setting, zero and negative counts all
    // fall back to 50.
    const int n = std::atoi(ReadIniString("PARAMETRES", "nbmotautolex", "50", QuorinIni()).c_str());
    return n > 0 ? n : 50;
}

void BuildLexicalVariableName(const SurveyDocument& doc, int question, int nameKind, const std::string& dictionary,
                              std::string* name, std::string* label)
{
    // An index outside the questions gives an empty name, hence an empty base and a variable named
    // by its suffix alone.
    const std::string variable = question >= 0 && question < doc.QuestionCount() ? doc.Question(question).Variable.Get() : "";
    std::string base;
    if (variable.size() < 20)
        std::copy_if(variable.begin(), variable.end(), std::back_inserter(base), [](char c) { return c != '_'; });
    else
        base = "V" + std::to_string(question + 1);
    const NameKind& kind = KindOf(nameKind);
    // With "Q_5", kind 13 and a count of 50, the name is "Q5_50VERBES" and the label "Q_5 : Les 50
    // principaux verbes".
    const std::string by = nameKind >= 13 && nameKind <= 17 ? std::to_string(MainWordCount()) : BareName(dictionary);
    const std::string suffix = Replace(kind.suffix, by);
    if (name != nullptr)
        *name = MakeValidVariableName((base + suffix).substr(0, 40));
    if (label != nullptr)
        *label = variable + " : " + (kind.label == nullptr ? suffix : Replace(kind.label, by));
}

std::string MakeValidVariableName(const std::string& name)
{
    std::string valid;
    for (char c : name)
    {
        const auto u = static_cast<unsigned char>(c);
        // u <= ' ' also drops the null character and control codes. '_' and bytes from 0x80 up,
        // such as accented letters, are kept.
        if (c == '#' || u <= ' ' || std::strchr(" \t\r\n,;:/\\'\"()[]{}<>=+*&|!?.-", c) != nullptr)
            continue;
        valid += c;
    }
    // A name may not begin with a digit: "5A" becomes "V5A". The added letter can make 41
    // characters, so the length is cut after this step.
    if (!valid.empty() && std::isdigit(static_cast<unsigned char>(valid[0])))
        valid = "V" + valid;
    return valid.substr(0, 40);
}

} // namespace quorin
