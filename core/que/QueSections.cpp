#include "core/que/QueCodec.h"

#include "core/que/QueKeys.h"

#include <initializer_list>
#include <string_view>

namespace
{

// A line at the outer level (no leading blank) that is this key alone.
bool IsTopLevel(std::string_view line, const std::string& key)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return SameQueKey(line, key);
}

struct LineSpan
{
    std::size_t begin, end; // end: past the line's end of line
};

std::vector<LineSpan> LinesOf(const std::string& bytes)
{
    std::vector<LineSpan> lines;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back({at, end});
        at = end;
    }
    return lines;
}

// The image with the outer section of that key replaced by `section` (which
// may be empty), or `section` put before the first outer line of one of the
// keys that follow it, else at the end.
std::string WithSection(const std::string& bytes, const std::string& key, const std::string& section,
                        std::initializer_list<const std::string*> following)
{
    const QueKeys& keys = QueKeys::Get();
    const std::vector<LineSpan> lines = LinesOf(bytes);
    auto text = [&](const LineSpan& l) { return std::string_view(bytes).substr(l.begin, l.end - l.begin); };
    std::size_t cutBegin = std::string::npos, cutEnd = std::string::npos;
    for (std::size_t i = 1; i < lines.size() && cutBegin == std::string::npos; i++)
    {
        if (!IsTopLevel(text(lines[i]), key))
            continue;
        cutBegin = lines[i].begin;
        cutEnd = bytes.size();
        for (std::size_t j = i + 1; j < lines.size(); j++)
            if (IsTopLevel(text(lines[j]), keys.Fin))
            {
                cutEnd = lines[j].end;
                break;
            }
    }
    for (std::size_t i = 1; i < lines.size() && cutBegin == std::string::npos; i++)
        for (const std::string* after : following)
            if (IsTopLevel(text(lines[i]), *after))
            {
                cutBegin = cutEnd = lines[i].begin;
                break;
            }
    if (cutBegin == std::string::npos)
        cutBegin = cutEnd = bytes.size();
    const bool unended = cutBegin == bytes.size() && !bytes.empty() && bytes.back() != '\n' && !section.empty();
    return bytes.substr(0, cutBegin) + (unended ? "\r\n" : "") + section + bytes.substr(cutEnd);
}

} // namespace

std::string WithAnalysisSections(const std::string& bytes, const std::vector<AnalysisRecord>& analyses,
                                 const std::vector<CrossTableRecord>& crossTables)
{
    const QueKeys& keys = QueKeys::Get();
    if (bytes.compare(0, keys.Version.size(), keys.Version) != 0)
        return {};
    const std::string cross =
        WithSection(bytes, keys.TrisCroises, WriteCrossTablesSectionBytes(crossTables), {&keys.Options, &keys.Renvois});
    return WithSection(cross, keys.Analyses, WriteAnalysesSectionBytes(analyses),
                       {&keys.TrisCroises, &keys.Options, &keys.Renvois});
}
