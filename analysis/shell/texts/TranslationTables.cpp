#include "analysis/shell/texts/TranslationTables.h"

#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Folding.h"

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace quorin
{

namespace
{

// A table file held whole, with its folded copy. The maps point at the first
// line of each key, as a search of the text from its start finds it.
struct Table
{
    std::string text;
    std::string folded;
    std::unordered_map<std::string_view, std::size_t> exact;
    std::unordered_map<std::string_view, std::size_t> foldedKeys;
};

std::array<std::unique_ptr<Table>, TableSlotCount>& Tables()
{
    static std::array<std::unique_ptr<Table>, TableSlotCount> tables;
    return tables;
}

// Every key of the text: a line that follows CR LF and starts with '"',
// the French text up to the '"' TAB that closes it.
void IndexKeys(const std::string& text, std::unordered_map<std::string_view, std::size_t>* keys)
{
    std::size_t at = text.find("\r\n");
    while (at != std::string::npos)
    {
        const std::size_t start = at + 2;
        if (start < text.size() && text[start] == '"')
        {
            const std::size_t close = text.find("\"\t", start + 1);
            const std::size_t lineEnd = text.find("\r\n", start);
            if (close != std::string::npos && (lineEnd == std::string::npos || close < lineEnd))
                keys->emplace(std::string_view(text).substr(start + 1, close - start - 1), close + 2);
        }
        at = text.find("\r\n", start);
    }
}

// The translation that starts at `at`: up to the next CR or the end, one
// leading and one trailing double quote dropped.
std::string TranslationAt(const std::string& text, std::size_t at)
{
    if (at < text.size() && text[at] == '"')
        at++;
    std::size_t end = text.find('\r', at);
    if (end == std::string::npos)
        end = text.size();
    std::string out = text.substr(at, end - at);
    if (!out.empty() && out.back() == '"')
        out.pop_back();
    return out;
}

bool ReadWhole(const std::string& path, std::string* text)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void ReplaceAllIfShortEnough(std::string& text, std::string_view find, std::string_view by)
{
    std::string out;
    bool changed = false;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from))
    {
        out.append(text, from, at - from);
        out.append(by);
        from = at + find.size();
        changed = true;
    }
    if (!changed)
        return;
    out.append(text, from, std::string::npos);
    if (out.size() <= MaxTextLength)
        text.swap(out);
}

} // namespace

bool IsTranslationTableLoaded(int language)
{
    return language > 0 && language < TableSlotCount && Tables()[language] != nullptr;
}

bool LoadTranslationTable(int language, const std::string& prefix)
{
    if (language <= 0 || language >= TableSlotCount)
        return false;
    if (IsTranslationTableLoaded(language))
        return true;
    std::string path;
    if (FindProgramFile(prefix + GetLanguageCode(language), "txt", &path, false) != 1)
        return false;
    auto table = std::make_unique<Table>();
    if (!ReadWhole(path, &table->text))
        return false;
    // The table's own folding (accents only): the searches of the program keep theirs.
    const FoldTable fold = MakeFoldTable(true, false);
    table->folded = table->text;
    for (char& c : table->folded)
        c = static_cast<char>(fold.weights[static_cast<unsigned char>(c)]);
    IndexKeys(table->text, &table->exact);
    IndexKeys(table->folded, &table->foldedKeys);
    Tables()[language] = std::move(table);
    return true;
}

void FreeTranslationTable(int language)
{
    if (language > 0 && language < TableSlotCount)
        Tables()[language].reset();
}

void FreeTranslationTables()
{
    for (int language = 1; language < TableSlotCount; language++)
        FreeTranslationTable(language);
}

void ReplaceTextEscapes(std::string& text)
{
    ReplaceAllIfShortEnough(text, "\xA7", "\r\n");
    ReplaceAllIfShortEnough(text, "\xB5", "\t");
    ReplaceAllIfShortEnough(text, "%0D", "\r\n");
    ReplaceAllIfShortEnough(text, "%09", "\t");
}

std::string LookupTranslation(const std::string& source, int language, const std::string& prefix,
                              std::size_t capacity)
{
    if (source.empty())
        return std::string();
    std::string target = source;
    if (language != 0 && LoadTranslationTable(language, prefix))
    {
        const Table& table = *Tables()[language];
        std::string found;
        bool matched = false;
        if (auto hit = table.exact.find(source); hit != table.exact.end())
        {
            found = TranslationAt(table.text, hit->second);
            matched = true;
        }
        else if (auto folded = table.foldedKeys.find(source); folded != table.foldedKeys.end())
        {
            found = TranslationAt(table.folded, folded->second);
            matched = true;
        }
        if (matched && !found.empty() && found != "=")
            target = found;
    }
    // A customised deployment words any text its own way, printed ones too,
    // as the program holds it: before its escapes are replaced.
    ApplyCustomisedText(target);
    ReplaceTextEscapes(target);
    if (capacity > 0 && target.size() > capacity - 1)
        target.resize(capacity - 1);
    return target;
}

} // namespace quorin
