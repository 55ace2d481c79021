#pragma once

class Survey;
class String;

// Writes the one-variable cards of the survey's closed questions (bars) and
// of its first numeric one (a box plot), each with its table, summary and
// picture, into one page, cartes.html, of the folder; the pictures go beside
// it. Prints what it wrote.
void WriteDemoCards(Survey& survey, const String& folder);
