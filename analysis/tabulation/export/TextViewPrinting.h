#pragma once

#include <functional>
#include <string>

// Printing the text views (listings, generalised tables, text panels,
// classifications) through a temporary text file in the survey's folder.
namespace quorin
{

// The counter of the temporary print files' names, stepped before each use
// (the first file is QVNTMP1.TXT); kept for the program's run.
int& PrintFileCounter();

// Creates, empty and exclusively, the next "QVNTMP%d.TXT" of folder: a name
// that exists already (another program's file) is stepped over and never
// touched. The path with '/' separators; empty when none could be made.
std::string CreatePrintFile(const std::string& folder);

// Prints a text file; true when it went to the printer.
using TextFilePrinter = std::function<bool(const std::string& path)>;
// The printer of the program's text listings.
bool PrintTextListingFile(const std::string& path);

// The text written to a new print file of the survey's folder and printed;
// when it did not print, the user may keep a copy (the save of the text
// file targets). The temporary file is removed after. The path used, empty
// when the file could not be made or written (the user is told).
std::string PrintTextView(const std::string& text, const TextFilePrinter& print = PrintTextListingFile);

enum class ViewKind : int;

// The views whose text goes to the printer through a file, not a result page
// (the listing, the generalised table, the classification, the text workshop
// and the text analysis's results window).
bool IsPrintedAsText(ViewKind kind);

// The print command with a text view active: its text printed; 1 when a
// print file was made.
int PrintActiveTextView();

} // namespace quorin
