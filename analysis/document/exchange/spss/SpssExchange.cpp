/*
 * Keeps the settings shared by an SPSS exchange and gives questions variable names the file
 * accepts. A name is cleaned first, replaced by a short one built from the question's number if it
 * is taken or reserved, then numbered until it is free in the caller's SpssNameList. The same list
 * must serve a whole pass, since uniqueness is judged only against the names it holds.
 */
#include "analysis/document/exchange/spss/SpssExchange.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/system/Companions.h"
#include "core/text/String.h"
#include "platform/data/SpssFile.h"

#include <cstdio>
#include <cstring>

namespace quorin
{

namespace
{

// The bytes a name may not hold (Windows-1252).
const char SpssReservedNameBytes[] = "<>#{[|@]}=$\x80?!\xA7\\&\x85()\"'-*/+ .,;:%";

// Words the file format keeps for its own syntax.
bool IsSpssReservedWord(const std::string& name)
{
    // The comparison is case-sensitive, so names must already be in upper case, as
    // CleanSpssVariableName leaves them.
    static const char* const words[] = {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE", "LT", "NE", "NOT", "OR", "TO",
                                        "WITH"};
    for (const char* word : words)
        if (name == word)
            return true;
    return false;
}

// Question index 4 gives "V5_".
std::string SpssShortName(int question)
{
    return "V" + std::to_string(question + 1) + "_";
}

} // namespace

SpssExchangeState& TheSpssExchange()
{
    static SpssExchangeState state;
    return state;
}

// Resets the missing value to 9999, so a value chosen by the user has to be applied after this
// call.
int LoadSpssLibrary()
{
    SpssExchangeState& state = TheSpssExchange();
    platform::SpssRange range = platform::SpssValueRange();
    state.lowest = range.lowest;
    state.highest = range.highest;
    state.missingValue = 9999;
    return 1;
}

void UnloadSpssLibrary() {}

void StartSpssViewer(const std::string& file, bool written)
{
    std::string viewer;
    if (FindProgramFile("VazoVid", "exe", &viewer, false) == 1)
    {
        (void)StartProgram(viewer, {file});
        return;
    }
    // The literals are split after \xE9 because a following c or e would be read as another hex
    // digit of the escape.
    if (written)
        ShowShellMessage(0, "Le fichier SPSS a \xE9t\xE9 \xE9" "crit : #\r\nLe programme qui l'affiche (VazoVid) n'est pas "
                            "install\xE9 : ouvrez-le avec votre logiciel de statistique.",
                         {file});
    else
        ShowShellMessage(0, "Le programme qui affiche les fichiers SPSS (VazoVid) n'est pas install\xE9.", {});
}

// Compares endings: once "PAGE" is given, "AGE" counts as used, while "PAGE" is still free after
// "AGE".
bool SpssNameList::IsUsed(const std::string& name) const
{
    for (const std::string& given : names)
        if (given.size() >= name.size() && given.compare(given.size() - name.size(), name.size(), name) == 0)
            return true;
    return false;
}

// For example "2 age." becomes "2_AGE_", then "V_AGE_", and finally "V_AGE". An empty name becomes
// "V".
std::string CleanSpssVariableName(const std::string& variable, int type)
{
    std::string name;
    for (unsigned char c : variable)
    {
        unsigned char folded = UpperChar(FoldChar(c));
        // strchr also finds the terminating zero, so a zero byte is excluded explicitly.
        if (std::strchr(SpssReservedNameBytes, static_cast<char>(folded)) && folded != 0)
            folded = '_';
        // The file's names are ASCII here: a letter the folding kept (a ligature)
        // would make the file refuse the name.
        if (folded >= 0x80)
            folded = '_';
        name += static_cast<char>(folded);
    }
    // Types 2 and 3 get a suffix such as "_1" for each slot, so two characters are kept back.
    std::size_t limit = type == 2 || type == 3 ? 62 : 64;
    if (name.size() > limit)
        name.resize(limit);
    if (name.empty())
        name = "V";
    else if (name[0] < 'A' || name[0] > 'Z')
        name[0] = 'V';
    if (name.size() > 1 && (name.back() == '_' || name.back() == '.'))
        name.pop_back();
    return name;
}

// Counts every question, whether marked for transfer or not.
bool NeedsShortSpssNames(const SurveyDocument& doc)
{
    std::size_t total = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        total += std::strlen(doc.Question(q).Variable.Get());
    return total > 32000;
}

int MakeSpssVariableName(const SurveyDocument& doc, int question, std::string& name, bool shortNames,
                         SpssNameList& used)
{
    if (!IsTransferMarked(doc, question))
        return 0;
    if (shortNames)
        name = SpssShortName(question);
    else
    {
        const auto& q = doc.Question(question);
        name = CleanSpssVariableName(q.Variable.Get(), q.Type);
        if (used.IsUsed(name) || IsSpssReservedWord(name))
            name = SpssShortName(question);
    }
    // The replacement may be taken too: try suffixes until one is free.
    const std::string base = name;
    // Suffixes are added to the base, not to the last attempt: "V5_", then "V5_2", then "V5_3".
    for (int suffix = 2; used.IsUsed(name); suffix++)
        name = base + std::to_string(suffix);
    used.Add(name);
    return 1;
}

} // namespace quorin
