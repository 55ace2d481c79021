#pragma once

#include "study/online/StudyRequest.h"

#include <string>

class HTTPRequest;

class Sheet;
class Study;

// What a form page carries from one post to the next besides the answers.
struct FormPageState
{
    std::string history;   // the pages visited, 1-based numbers separated by ";"
    std::string reference; // the once-only reference of the next post
    std::string message;   // a failed check's message, shown above the form
    int autoStore = 0;     // "auto": the record is stored after every page
    double startTime = 0;  // when the respondent opened the form (days), 0 none
    int mode = 0;          // the modify query's mode (0 to 4)
    bool print = false;
};

// A new once-only reference of the study for the next post of a form.
std::string NewPostReference(Study& study);

// The study's screen form (kind 5) named by the value (case ignored), else
// the one at that place among the screen forms (from 0); null when none.
Sheet* FindFormSheet(const Study& study, const std::string& value);

// The sheet's name in the study's list.
std::string FormSheetName(const Study& study, const Sheet& sheet);

// "starttime": a day count; 0 when absent or not a number.
double ReadStartTime(const std::string& text);

// Now as a day count from 1 January 1900 (the unit of "starttime").
double StartTimeNow();

// The address of an outside call when it is an http or https address,
// else empty (nothing else is fetched).
std::string OutsideCallAddress(const std::string& address);

// The server's request as the study reads posted answers: its query text,
// fields, arrival time and sender.
StudyRequest RequestForStudy(const HTTPRequest& request);

// The body of an http or https address, empty when it fails or takes more
// than the seconds given.
std::string ReadOutsideAddress(const std::string& url, int seconds);

// A completed record's answers copied into the record of the linked study
// (identification by a panel study) where they differ; the linked record is
// written at once when anything changed.
void CopyToLinkedStudy(Study& document, int record);
