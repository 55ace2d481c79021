/*
 * Renames the language keys in the study file that goes with a survey. RenameStudyLanguage checks
 * that the study exists and is not locked, reads it whole and has RenameLanguageKeys replace the
 * keys in memory. The file is written back only when at least one key changed.
 */
#include "analysis/design/view/HeaderLanguage.h"

#include "analysis/document/DocumentFiles.h"

#include <cctype>

namespace quorin
{

namespace
{

// Bytes from 0xC0 up count as word characters whatever the C locale says. The cast matters because
// isalnum is undefined for negative values.
bool IsWordByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return std::isalnum(b) || b == '_' || b >= 0xC0;
}

bool SameIgnoringCase(const std::string& text, std::size_t at, const std::string& code)
{
    if (at + code.size() > text.size())
        return false;
    for (std::size_t i = 0; i < code.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(code[i])))
            return false;
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The main program holds the study while its lock file counts a user besides ours.
bool StudyLocked(const std::string& surveyFile, int ownUsers)
{
    std::string lock;
    if (!ReadWholeFile(WithExtension(surveyFile, ".lck"), lock))
        return false;
    // The second byte is compared as a user count: with ownUsers 1, a value of 1 is our own and 2
    // means locked. A lock file that is shorter or cannot be read counts as no lock.
    return lock.size() >= 2 && static_cast<int>(static_cast<unsigned char>(lock[1])) > ownUsers;
}

} // namespace

// From "FR" to "EN", "TexteFr=" becomes "Texteen=", while "TexteFra" stays because a word
// character follows the code.
int RenameLanguageKeys(std::string& text, const std::string& oldCode, const std::string& newCode)
{
    static const std::string Key = "Texte";
    if (oldCode.empty())
        return 0;
    const std::string replacement = Key + Lower(newCode);
    std::string out;
    out.reserve(text.size());
    int count = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        const std::size_t end = i + Key.size() + oldCode.size();
        // compare shortens its range at the end of the text, so a tail shorter than the key simply
        // does not match.
        if (text.compare(i, Key.size(), Key) == 0 && SameIgnoringCase(text, i + Key.size(), oldCode) &&
            (i == 0 || !IsWordByte(text[i - 1])) && (end >= text.size() || !IsWordByte(text[end])))
        {
            out += replacement;
            i = end;
            count++;
            continue;
        }
        out += text[i++];
    }
    text = std::move(out);
    return count;
}

StudyRenameResult RenameStudyLanguage(const std::string& surveyFile, const std::string& oldCode,
                                      const std::string& newCode, int ownUsers)
{
    const std::string study = WithExtension(surveyFile, ".hyp");
    if (!PathExists(study))
        return StudyRenameResult::NoStudy;
    if (StudyLocked(surveyFile, ownUsers))
        return StudyRenameResult::Locked;
    std::string text;
    if (!ReadWholeFile(study, text))
        return StudyRenameResult::Failed;
    // An empty old code also gives 0 here and leaves the file unwritten.
    if (RenameLanguageKeys(text, oldCode, newCode) == 0)
        return StudyRenameResult::Renamed;
    return ReplaceFileDurably(study, text) ? StudyRenameResult::Renamed : StudyRenameResult::Failed;
}

} // namespace quorin
