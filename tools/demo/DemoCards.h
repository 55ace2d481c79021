#pragma once

class Survey;
class String;

// Writes the one-variable cards of the survey's closed questions (table and
// chart picture) into one page, cartes.html, of the folder; the pictures go
// beside it. Prints what it wrote.
void WriteDemoCards(Survey& survey, const String& folder);
