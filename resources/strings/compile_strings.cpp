// Build step: turns resources/strings/strings.txt into the identifiers header
// and the data table of the program's string table.
//   compile_strings <strings.txt> <StringIds.h> <StringTableData.inc>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace
{

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            char c = text[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        }
        else
            out += text[i];
    }
    return out;
}

// A C++ literal whose bytes are the text's, every byte outside printable ASCII
// as an octal escape.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 32 || c > 126)
        {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: compile_strings strings.txt StringIds.h StringTableData.inc\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream ids, data;
    ids << "#pragma once\n\n// Generated from resources/strings/strings.txt: do not edit.\n"
           "enum StringIdentifier : int\n{\n";
    data << "// Generated from resources/strings/strings.txt: do not edit.\n";
    std::set<long> numbers;
    std::set<std::string> names;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        lineNumber++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t tab1 = line.find('\t');
        std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
        {
            std::cerr << argv[1] << ":" << lineNumber << ": expected NAME<TAB>number<TAB>text\n";
            return 1;
        }
        std::string name = line.substr(0, tab1);
        long number = std::strtol(line.substr(tab1 + 1, tab2 - tab1 - 1).c_str(), nullptr, 10);
        if (number <= 0 || !numbers.insert(number).second || !names.insert(name).second)
        {
            std::cerr << argv[1] << ":" << lineNumber << ": name or number missing or used twice\n";
            return 1;
        }
        ids << "    " << name << " = " << number << ",\n";
        data << "{" << number << ", " << Quote(Unescape(line.substr(tab2 + 1))) << "},\n";
    }
    ids << "};\n";
    std::ofstream idsOut(argv[2], std::ios::binary), dataOut(argv[3], std::ios::binary);
    idsOut << ids.str();
    dataOut << data.str();
    return idsOut && dataOut ? 0 : 1;
}
