#pragma once

#include <string>
#include <vector>

// What the fast entry's click list offers for a code or text question from
// the file its FichierCodes names: the codes of a code file (one "code TAB
// label" line per line after the first) or every line of a glossary, with
// the caption naming the file. Nothing when the file cannot be read.
namespace quorin::tools
{

struct ClickList
{
    std::string caption;
    std::vector<std::string> lines;
};

// ':', TAB and '=' all separate fields; the line keeps its first two.
std::string CodeClickLine(const std::string& line);
ClickList CodeFileClickList(const std::string& name);
ClickList GlossaryClickList(const std::string& name);

} // namespace quorin::tools
