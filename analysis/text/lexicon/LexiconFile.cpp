/*
 * Saves the edits made to a lexicon (deleted words, groups, expressions) as a line-based text
 * file, and replays them on a lexicon. The first character of a line tells its kind: a quote for a
 * remark, a dollar for the header, a hash for a group to apply, a parenthesis for a deletion;
 * other non-empty lines are expressions. Replaying goes line by line through ApplyLexiconEditLine,
 * which changes the words, and ReapplyLexiconEditLines then redoes the totals and the display
 * order once. The header is read apart, to compare the file's variable with another and to recover
 * the construction options.
 */
#include "analysis/text/lexicon/LexiconFile.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace quorin
{

namespace
{

// The leading quote makes IsExpressionLine skip this title when the file is read back.
const char* const FileTitle = "' Dictionnaire de mots et de regroupements\r\n";

// A dollar separates the header's fields, so one left in a variable name would shift the fields
// after it.
std::string UnderscoredName(std::string name)
{
    for (char& c : name)
        if (c == ' ' || c == '$')
            c = '_';
    return name;
}

// The hyphen is in the set, so a hyphenated word is looked up as it stands and then also tried as
// a pattern.
bool HasPatternChar(const std::string& text)
{
    return text.find_first_of("*-?[]") != std::string::npos;
}

// Opened in binary, so a CR before the line feed is removed by hand. A file that can't be opened
// gives no lines and sets ok to false.
std::vector<std::string> ReadLines(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Gives the index of the form itself, through FindWord's second argument, and drops the returned
// root: an edit on a grouped word must reach that word and not its group head.
int FindListedWord(const TextLexicon& lexicon, const std::string& text)
{
    int form = -1;
    lexicon.FindWord(text.c_str(), &form);
    return form;
}

// The words that a deletion or group member names: the word itself, or every
// plain word whose display text matches the pattern.
std::vector<int> NamedWords(const TextLexicon& lexicon, const std::string& text)
{
    std::vector<int> found;
    const int n = FindListedWord(lexicon, text);
    if (n >= 0)
        found.push_back(n);
    if (!HasPatternChar(text))
        return found;
    for (int i = 0; i < lexicon.WordCount(); i++)
    {
        const LexiconWord& w = lexicon.words[static_cast<std::size_t>(i)];
        // The exact match is already in the list, hence the test on i. That match is added even
        // when deleted or a group, so callers check its state themselves.
        if (i != n && !w.deleted && !w.isGroup &&
            MatchPattern(lexicon.DisplayText(i).c_str(), text.c_str(), !lexicon.options.caseSensitive))
            found.push_back(i);
    }
    return found;
}

// The text before the first separator is the label, and the first usable member becomes the head
// that the others point to. With "#fruit=apple=pear=apple", apple becomes the head labelled
// "#fruit", pear gets apple as its groupHead, and the second apple is skipped.
bool ApplyGroupLine(TextLexicon& lexicon, const std::string& line, bool mark)
{
    std::size_t end = line.find_first_of("=\t");
    if (end == std::string::npos)
        return false;
    const std::string label = line.substr(0, end);
    int head = -1;
    bool changed = false;
    while (end != std::string::npos)
    {
        const std::size_t start = end + 1;
        end = line.find_first_of("=\t", start);
        const std::string member = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (int n : NamedWords(lexicon, member))
        {
            LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
            // Skips words that are deleted, already head a group or already belong to one, so a
            // word never moves from one group to another here.
            if (w.deleted || w.isGroup || w.groupHead != n || n == head)
                continue;
            if (head < 0)
            {
                head = n;
                w.isGroup = true;
                w.groupLabel = label;
                if (mark)
                    lexicon.SetMarked(n, true);
            }
            else
                w.groupHead = head;
            changed = true;
        }
    }
    return changed;
}

bool IsExpressionLine(const std::string& line)
{
    if (line.empty() || line[0] == '\'' || line[0] == '$' || line[0] == '#')
        return false;
    return !(line.size() >= 2 && line.front() == '(' && line.back() == ')');
}

} // namespace

// Characters that Windows refuses in file names become underscores: "Q1: why?" gives "Q1_
// why_.dic". The test on 0 is needed because strchr also finds the terminating NUL.
std::string LexiconFileName(const std::string& variable)
{
    std::string name = variable;
    for (char& c : name)
        if (std::strchr("/\\\"<>?*:", c) != nullptr && c != 0)
            c = '_';
    return name + ".dic";
}

// The file sits in the questionnaire's folder, or in the current one when the path has no slash of
// either kind.
std::string GetLexiconFilePath(const std::string& questionnairePath, const std::string& variable)
{
    const std::size_t slash = questionnairePath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string(".") : questionnairePath.substr(0, slash);
    return folder + "/" + LexiconFileName(variable);
}

// Only the first line starting with a dollar is considered. "$C:/s.q$Q_1$5" gives the path
// "C:/s.q", the variable "Q_1" and flags 5; with fewer than three parts the result is false and
// header is left untouched.
bool ReadLexiconFileHeader(const std::string& path, LexiconFileHeader& header)
{
    bool ok = false;
    const std::vector<std::string> lines = ReadLines(path, &ok);
    for (const std::string& line : lines)
    {
        if (line.empty() || line[0] != '$')
            continue;
        std::vector<std::string> parts;
        std::stringstream in(line.substr(1));
        std::string part;
        while (std::getline(in, part, '$'))
            parts.push_back(part);
        if (parts.size() < 3)
            return false;
        header.surveyPath = parts[0];
        header.variable = parts[1];
        header.flags = std::atoi(parts[2].c_str());
        return true;
    }
    return false;
}

// Both names are underscored before the comparison, since the file holds the underscored form:
// "Age_group" in the header matches "age group". The survey path is not compared.
bool LexiconFileMatches(const std::string& path, const std::string& variable)
{
    LexiconFileHeader header;
    if (!ReadLexiconFileHeader(path, header))
        return false;
    const std::string a = UnderscoredName(header.variable);
    const std::string b = UnderscoredName(variable);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reverses the sum written in the header: 5 is 1 + 4, so tool words and words with digits are
// ignored while short words are kept.
void ApplyConstructionFlags(TextLexicon& lexicon, int flags)
{
    lexicon.options.ignoreToolWords = (flags & 1) != 0;
    lexicon.options.ignoreShortWords = (flags & 2) != 0;
    lexicon.options.ignoreWordsWithDigits = (flags & 4) != 0;
}

// Here flags selects the sections to write, unlike the header's number: 1 header, 2 deletions, 4
// groups, 8 expressions, and 0 for all four.
std::string LexiconEditsText(const TextLexicon& lexicon, int flags, const std::string& surveyPath,
                             const std::string& variable, const std::vector<std::string>& expressions)
{
    if (flags == 0)
        flags = 15;
    std::string text = FileTitle;
    if (flags & 1)
    {
        const LexiconOptions& o = lexicon.options;
        const int n = (o.ignoreToolWords ? 1 : 0) + (o.ignoreShortWords ? 2 : 0) + (o.ignoreWordsWithDigits ? 4 : 0);
        text += "$" + surveyPath + "$" + UnderscoredName(variable) + "$" + std::to_string(n) + "\r\n\r\n";
    }
    // Groups are written before deletions because ApplyGroupLine skips deleted words: a word both
    // grouped and deleted rejoins its group only if the group line is read first.
    if (flags & 4)
    {
        for (int head = 0; head < lexicon.WordCount(); head++)
        {
            if (!lexicon.words[static_cast<std::size_t>(head)].isGroup)
                continue;
            // The label, then every member, the head included, so that the
            // line read back regroups every form.
            std::string line = lexicon.DisplayText(head);
            // The length is tested before a member is added, so the line stops growing between two
            // words and never inside one.
            for (int n = 0; n < lexicon.WordCount() && line.size() < 32000; n++)
                if (lexicon.Root(n) == head)
                {
                    const char* word = lexicon.GetWord(n);
                    // A tab would be read back as a member separator, so the word is cut at its
                    // first one.
                    line += "=" + std::string(word, std::strcspn(word, "\t"));
                }
            text += line + "\r\n";
        }
        text += "\r\n";
    }
    if (flags & 2)
    {
        for (int n = 0; n < lexicon.WordCount(); n++)
            if (lexicon.words[static_cast<std::size_t>(n)].deleted)
            {
                const char* word = lexicon.GetWord(n);
                text += "(" + std::string(word, std::strcspn(word, "\t")) + ")\r\n";
            }
        text += "\r\n";
    }
    if (flags & 8)
        for (const std::string& line : expressions)
            if (!line.empty())
                text += line + "\r\n";
    return text;
}

// With no deletion, group or non-empty expression, the old file is removed, so that edits since
// undone are not replayed from it. This gives true whether or not a file was there.
bool WriteLexiconEdits(const TextLexicon& lexicon, const std::string& path, int flags, const std::string& surveyPath,
                       const std::string& variable, const std::vector<std::string>& expressions)
{
    bool edited = false;
    for (const LexiconWord& w : lexicon.words)
        edited = edited || w.deleted || w.isGroup;
    for (const std::string& line : expressions)
        edited = edited || !line.empty();
    if (!edited)
    {
        std::remove(path.c_str());
        return true;
    }
    const std::string text = LexiconEditsText(lexicon, flags, surveyPath, variable, expressions);
    return ReplaceFileDurably(path, text);
}

// The result tells whether a deletion or a group changed the lexicon; marking a word alone gives
// false. With mark set, group heads and the words that begin expression lines are marked too.
bool ApplyLexiconEditLine(TextLexicon& lexicon, const std::string& line, bool mark)
{
    if (line.size() >= 2 && line.front() == '(' && line.back() == ')')
    {
        bool changed = false;
        for (int n : NamedWords(lexicon, line.substr(1, line.size() - 2)))
        {
            LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
            // Deleting a word again is no change, which spares the caller a needless rebuild.
            changed = changed || !w.deleted;
            w.deleted = true;
            lexicon.SetMarked(n, false);
        }
        return changed;
    }
    if (line.size() > 1 && line[0] == '#')
        return ApplyGroupLine(lexicon, line, mark);
    if (mark && !line.empty())
    {
        // Just the text before the first space, equals sign, colon or tab is looked up, and the
        // mark goes to the word's root, so a grouped word marks its head.
        const std::size_t end = line.find_first_of(" =:\t");
        const int n = FindListedWord(lexicon, line.substr(0, end));
        if (n >= 0)
            lexicon.SetMarked(lexicon.Root(n), true);
    }
    return false;
}

// A file that can't be read yields no lines, hence false and an unchanged lexicon.
bool ReapplyLexiconEdits(TextLexicon& lexicon, const std::string& path)
{
    bool ok = false;
    return ReapplyLexiconEditLines(lexicon, ReadLines(path, &ok));
}

bool ReapplyLexiconEditsText(TextLexicon& lexicon, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return ReapplyLexiconEditLines(lexicon, lines);
}

bool ReapplyLexiconEditLines(TextLexicon& lexicon, const std::vector<std::string>& lines)
{
    bool changed = false;
    // The call stands before the "or": the other way round, the first change would stop the
    // remaining lines from being applied.
    for (const std::string& line : lines)
        changed = ApplyLexiconEditLine(lexicon, line, false) || changed;
    if (!changed)
        return false;
    // Deletions and groups alter what these totals are drawn from, so they are redone once after
    // the last line, and not at all when nothing changed.
    lexicon.markedCount = 0;
    for (const LexiconWord& w : lexicon.words)
        lexicon.markedCount += w.marked ? 1 : 0;
    lexicon.SumGroupOccurrences();
    lexicon.RebuildDisplayOrder();
    return true;
}

std::vector<std::string> ReadLexiconExpressions(const std::string& path)
{
    bool ok = false;
    std::vector<std::string> expressions;
    for (const std::string& line : ReadLines(path, &ok))
        if (IsExpressionLine(line))
            expressions.push_back(line);
    return expressions;
}

} // namespace quorin
