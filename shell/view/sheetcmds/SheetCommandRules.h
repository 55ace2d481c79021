#pragma once

#include "core/text/String.h"

#include <functional>
#include <vector>

class Sheet;
class StudySheets;

// The rules of the view's sheet commands that hold without a window.

// The name the duplicate-view dialog proposes: the sheet's name in the
// interface language followed by " (copie)".
String MakeDuplicateSheetName(const Sheet& sheet);

// Prints a series of forms: for each record range (first, last, from 1) and
// each page range (first, last, from 1; none: every page), print(record from
// 0, page from 0 or -1, direct). Only the first print shows the print
// dialog; the series stops once print answers false (printing stopped).
// Records outside 1 to recordCount and pages outside 1 to pageCount are
// skipped. Gives the number of prints made.
using FormPagePrinter = std::function<bool(int record, int page, bool direct)>;
int PrintFormSeries(const std::vector<int>& records, const std::vector<int>& pages, int recordCount, int pageCount,
                    const FormPagePrinter& print);

// The page index that the sheet property dialog keeps for the run (0 at
// start). A request for a page other than -1 is kept first; the dialog
// opens on the kept page, held to its own last page.
int OpenSheetPropertiesPage(int requested, int pageCount);
// The active page when the dialog's window was destroyed.
void KeepSheetPropertiesPage(int closedOn);
int GetKeptSheetPropertiesPage();
void ResetKeptSheetPropertiesPage();

// The next sheet after this one, wrapping, of the same category (form or
// not); the sheet itself when there is no other.
Sheet* NextSheetOfCategory(const StudySheets& sheets, const Sheet& sheet);
