#pragma once

#include "web/study/ServedStudy.h"

#include <string>

// How a report of the study is written as HTML for the study server and the
// local publication: the request gives the presentation, the page mode, the
// several-files flag and the target file of the first page; its sheet is
// ignored. Without strata a report of one sheet is that sheet, more sheets
// are written one after the other (one document, separate pages or one
// applet). With strata each stratum's sheets go to files prefixed with its
// number and "_": a row per stratum, its description beside its sheets, or
// for the applet a "samp" parameter per stratum and a "view" per sheet.
// Answers the first page's text; empty when the report has no sheet or
// nothing was written.
std::string WriteReportHTML(ServedStudy& study, int report, const SheetPagesRequest& request, SheetPages& out);
