/*
 * Maps the variables picked in the chooser to letters, groups them in the order the analyses take
 * them and derives the text that is looked up. AnalysisSignature fills the order and the text in
 * the same passes, then condenses longer signatures. PivotCandidates and ListingRequest work
 * separately on the chosen list, and nothing here keeps state.
 */
#include "analysis/analyses/chooser/AnalysisSignature.h"

#include <algorithm>

namespace quorin
{

namespace
{

bool IsClosedChooserType(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 5;
}

} // namespace

char VariableLetter(int type, int chosenCount, bool scaleAsNumber)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
        return 'F';
    case 5:
        // A scale becomes numeric only when at least two variables are chosen. Alone it stays 'F',
        // even with the option set.
        return chosenCount >= 2 && scaleAsNumber ? 'N' : 'F';
    case 4:
        return 'N';
    case 6:
        return 'T';
    case 7:
        return 'C';
    case 8:
        return 'D';
    default:
        return '?';
    }
}

// Letters other than F, N and O are dropped, so the caller must first turn C, D and T into O.
// "FNNO" gives "FN*O".
std::string CondenseSignature(const std::string& letters)
{
    std::string condensed;
    for (char letter : {'F', 'N', 'O'})
    {
        const auto n = std::count(letters.begin(), letters.end(), letter);
        if (n >= 2)
            condensed += std::string(1, letter) + "*";
        else if (n == 1)
            condensed += letter;
    }
    return condensed;
}

Signature AnalysisSignature(const std::vector<ChosenVariable>& chosen, bool scaleAsNumber)
{
    Signature signature;
    const int count = static_cast<int>(chosen.size());
    // Each pass scans the whole list, so variables sharing a pass keep their chosen order. A '?'
    // matches no pass and is left out of both ordered and text, which may then be shorter than the
    // choice.
    const auto pass = [&](const char* letters)
    {
        for (const ChosenVariable& v : chosen)
        {
            const char letter = VariableLetter(v.type, count, scaleAsNumber);
            if (std::string(letters).find(letter) != std::string::npos)
            {
                signature.ordered.push_back(v);
                signature.text += letter;
            }
        }
    };
    pass("F");
    pass("N");
    pass("CDT");
    if (count >= 3)
    {
        // Must come before condensing, which knows no C, D or T. Types 4, 6, 1 read "FNT" here and
        // become "FNO".
        std::replace_if(
            signature.text.begin(), signature.text.end(), [](char c) { return c == 'T' || c == 'D' || c == 'C'; }, 'O');
        // Three variables reading "FFN" keep that exact text, while "FFF" becomes "F*". From four
        // on, the text is condensed whatever it is.
        if (count >= 4 || signature.text != "FFN")
            signature.text = CondenseSignature(signature.text);
    }
    if (signature.text.size() > 255)
        signature.text.resize(255);
    return signature;
}

std::vector<int> PivotCandidates(const std::string& key, const std::vector<ChosenVariable>& chosen, bool scaleAsNumber)
{
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(chosen.size()); i++)
    {
        const int type = chosen[static_cast<std::size_t>(i)].type;
        // A scale treated as a number is refused as pivot for JUXTAPOSE and CARACT but still
        // admitted for LISTO.
        const bool admitted =
            key == "REGMUL" ||
            ((key == "JUXTAPOSE" || key == "CARACT") && IsClosedChooserType(type) && !(type == 5 && scaleAsNumber)) ||
            (key == "LISTO" && IsClosedChooserType(type));
        if (admitted)
            candidates.push_back(i);
    }
    return candidates;
}

// Questions 12, 5, 7 with observations selected, not selected give "12\r\n5, 7\r\n10". A single
// question leaves the second line blank.
std::string ListingRequest(const std::vector<int>& questions, const std::vector<bool>* selectedObservations)
{
    std::string request = std::to_string(questions.empty() ? 0 : questions.front()) + "\r\n";
    std::string others;
    for (std::size_t i = 1; i < questions.size(); i++)
        others += std::to_string(questions[i]) + ", ";
    if (others.size() >= 2)
        others.resize(others.size() - 2);
    request += others + "\r\n";
    if (selectedObservations)
        for (bool selected : *selectedObservations)
            request += selected ? '1' : '0';
    return request;
}

} // namespace quorin
