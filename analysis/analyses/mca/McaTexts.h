#pragma once

#include <initializer_list>
#include <string>

// The texts of the multiple correspondence result (kind 9): the notes that
// name the analysed questions, the commentary of the display shown (map,
// contributions or Burt table) and the entries' labels.
namespace quorin
{

struct MapBlock;
struct McaEntry;

// The paper text n with its "#" filled in order and its "%0D" as line breaks.
std::string McaText(int n, const char* frenchUtf8, std::initializer_list<std::string> arguments = {});

// The first character of the question's name and the entry's code.
std::string McaShortLabel(const McaEntry& entry);
// The category label (the non-response text for a non-response entry).
std::string McaCategoryLabel(const McaEntry& entry);
// The short label with the abbreviated-names option, else the category label.
std::string McaEntryLabel(const McaEntry& entry, const MapBlock& block);

std::string BuildMcaTitle();
// excluded, hidden: the selected observations excluded and far from the plane.
std::string BuildMcaComment(const MapBlock& block, int selected, int excluded, int hidden);
// Notes and commentary into the analysis and the current result.
void UpdateMcaTexts();

} // namespace quorin
