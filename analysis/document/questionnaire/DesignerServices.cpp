#include "analysis/document/questionnaire/DesignerServices.h"

#include "core/que/QuestionnaireRecords.h"

#include <cstring>
#include <vector>

namespace quorin
{

namespace
{

constexpr int MaxLabels = 255;
constexpr std::size_t MaxLabelLength = 511;

std::string Trim(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

struct MaskName
{
    int kind;
    const char* format;
};

constexpr MaskName Masks[] = {
    {5, "jj/mm/aaaa hh:nn:ss"}, {4, "hh:nn:ss"}, {3, "hh:nn"}, {2, "mm/aaaa"}, {1, "jj/mm/aaaa"},
};

} // namespace

int NormalizeCategoryLabels(std::string& text)
{
    std::string flat;
    flat.reserve(text.size());
    for (char c : text)
    {
        if (c == '\n')
            continue;
        flat += c == '\r' || c == '\t' ? ';' : c;
    }
    std::vector<std::string> labels;
    std::size_t start = 0;
    while (start <= flat.size() && static_cast<int>(labels.size()) < MaxLabels)
    {
        std::size_t end = flat.find(';', start);
        if (end == std::string::npos)
            end = flat.size();
        std::string label = Trim(flat.substr(start, end - start)).substr(0, MaxLabelLength);
        labels.push_back(label.empty() ? "???" : label);
        start = end + 1;
    }
    // A final separator ends the list; it does not open an empty label.
    if (!flat.empty() && flat.back() == ';' && labels.size() > 1 && labels.back() == "???")
        labels.pop_back();
    if (Trim(flat).empty())
        labels.clear();
    text.clear();
    for (std::size_t i = 0; i < labels.size(); i++)
        text += (i ? ";" : "") + labels[i];
    return static_cast<int>(labels.size());
}

int ApplyCategoryText(QuestionRecord& record)
{
    std::string text = record.Modalites.Get();
    if (Trim(text).empty())
        return 4;
    int separators = 0;
    for (char c : text)
        separators += c == ';' || c == '\r' || c == '\t' ? 1 : 0;
    if (separators >= MaxLabels)
        return 12;
    record.NbModalites = NormalizeCategoryLabels(text);
    record.Modalites.Set(text.c_str());
    return 0;
}

void SetDefaultFormat(QuestionRecord& record, int dateMaskKind)
{
    if (record.Type != 8)
        return;
    for (const MaskName& mask : Masks)
        if (mask.kind == dateMaskKind)
        {
            record.Format.Set(mask.format);
            return;
        }
    record.Format.Set("jj/mm/aaaa");
}

int DateMaskKind(const char* format)
{
    for (const MaskName& mask : Masks)
        if (std::strcmp(format, mask.format) == 0)
            return mask.kind;
    return 1;
}

int DeriveFormatKind(QuestionRecord& record)
{
    if (record.Type == 8)
        return DateMaskKind(record.Format.Get());
    if (record.Type != 7 || record.Format.IsEmpty())
        return 0;
    std::string format = record.Format.Get();
    if (format == "Mail")
        return 12;
    if (format.find_first_of("[]\\^$*+?(){}|") != std::string::npos)
        return 13;
    record.NbCarCode = static_cast<int>(format.size());
    return 11;
}

} // namespace quorin
