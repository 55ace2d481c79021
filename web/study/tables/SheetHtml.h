#pragma once

#include "web/study/ServedStudy.h"

#include <string>

// How a sheet is written as HTML for the study server's pages and the local
// publication: the applet page, separate page files, every page joined into
// one document, or the record's positioned page. The target file joins the
// file names. Answers a copy of the first page text; empty when the sheet
// wrote nothing.
std::string WriteSheetHTML(ServedStudy& study, const SheetPagesRequest& request, SheetPages& out);

// The texts joined into the last one in order (the first appended to the
// last, then removed, until one remains).
void JoinSheetPages(std::vector<std::string>& pages);
