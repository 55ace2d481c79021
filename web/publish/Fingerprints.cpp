// The differences between two record structures, as the user reads them
// before an already published study is replaced.
#include "web/publish/Publisher.h"

#include "core/text/NumberText.h"

#include <vector>

namespace
{

// One question of a fingerprint: a letter, a number and an optional second number after a dot. The
// -1 in second marks its absence, so "C3" and "C3.0" compare as different.
struct FingerprintEntry
{
    char letter = 0;
    long first = 0;
    long second = -1;
};

std::vector<FingerprintEntry> ReadFingerprint(const String& text)
{
    std::vector<FingerprintEntry> entries;
    const char* c = text.GetText();
    const char* end = c + text.GetLength();
    auto number = [&c, end] {
        long value = 0;
        while (c < end && *c >= '0' && *c <= '9')
            value = value * 10 + (*c++ - '0');
        return value;
    };
    // Each round consumes at least the letter, so the loop ends on any text. "F5N2.3" gives F with
    // 5 and -1, then N with 2 and 3; a letter without digits gets 0.
    while (c < end)
    {
        FingerprintEntry entry;
        entry.letter = *c++;
        entry.first = number();
        if (c < end && *c == '.')
        {
            ++c;
            entry.second = number();
        }
        entries.push_back(entry);
    }
    return entries;
}

String FingerprintList(const char* header, const std::vector<int>& questions)
{
    // An empty list adds nothing to the report, not even its header. Questions 2 and 5 give the
    // header followed by " V2, V5." and a line end.
    if (questions.empty())
        return String();
    String text = Literal(header);
    for (std::size_t i = 0; i < questions.size(); ++i)
        text += (i ? ", V" : " V") + IntegerText(questions[i]);
    return text + ".\n";
}

} // namespace

String CompareFingerprints(const String& fingerprint1, const String& fingerprint2)
{
    const std::vector<FingerprintEntry> a = ReadFingerprint(fingerprint1);
    const std::vector<FingerprintEntry> b = ReadFingerprint(fingerprint2);
    std::vector<int> types, categories, numbers, codes;
    // Questions are paired by position, and those beyond the shorter fingerprint are covered only
    // by the message on differing counts.
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i)
    {
        const int question = static_cast<int>(i) + 1;
        if (a[i].letter == b[i].letter && a[i].first != b[i].first)
        {
            if (a[i].letter == 'C')
                codes.push_back(question);
            else if (a[i].letter == 'F')
                categories.push_back(question);
            else if (a[i].letter == 'N')
                numbers.push_back(question);
        }
        if (a[i].letter != b[i].letter)
            types.push_back(question);
        // Questions are added in rising order, so the last element alone tells whether this one is
        // already listed. "F3.2" against "F4.1" goes to categories and is not repeated under
        // types, while "F3.2" against "F3.1" goes to types.
        const bool listed = (!types.empty() && types.back() == question) ||
                            (!categories.empty() && categories.back() == question);
        if (a[i].second != b[i].second && !listed)
            types.push_back(question);
    }
    // Stays empty when no difference was recorded.
    String text;
    if (a.size() != b.size())
        text = Literal("Le nombre de questions est différent.\n");
    text += FingerprintList("Le type de question est différent pour", types);
    text += FingerprintList("Le nombre de modalités est différent pour", categories);
    text += FingerprintList("Le type de nombre est différent pour", numbers);
    text += FingerprintList("Le type de code est différent pour", codes);
    return text;
}
