#pragma once

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace testsupport
{

// A word of a PDF page and its box in points, as pdftotext reads it back.
struct PdfWord
{
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of a PDF's pages (first to last, 0: to the end) with their
// boxes, read back by pdftotext -bbox; none when it cannot be read.
inline std::vector<PdfWord> ReadPdfWords(const std::string& pdf, int first = 1, int last = 0)
{
    std::vector<PdfWord> words;
    std::string command = "pdftotext -bbox -f " + std::to_string(first);
    if (last > 0)
        command += " -l " + std::to_string(last);
    FILE* pipe = ::popen((command + " '" + pdf + "' - 2>/dev/null").c_str(), "r");
    if (!pipe)
        return words;
    std::string html;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        html.append(buffer, n);
    ::pclose(pipe);
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

} // namespace testsupport
