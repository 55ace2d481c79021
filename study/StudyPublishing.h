#pragma once

class Document;
class Report;
class Sheet;

// The study's publish command reaches the web publishing layer, which sits
// above it, through this slot (core/Service.h); talvek's start-up installs
// the real one. The layer makes the publication, runs the publishing wizard,
// and its last page runs Document::PublishCopy.
class StudyPublishing
{
public:
    virtual ~StudyPublishing() = default;
    // A web publication, or a local copy into the study's "html" folder; the
    // sheet is the one published (null for the questionnaire), or the report
    // when one is given (a local copy of its views). True when the study was
    // published.
    virtual bool Publish(Document& document, Sheet* sheet, Report* report, bool local) = 0;
};

// The publish command of the study (Service<StudyPublishing>::Get()).
bool PublishStudy(Document& document, Sheet* sheet, bool local);
// The reports dialog's export of a report to HTML pages: a local copy of its
// views through the same wizard.
bool PublishReport(Document& document, Report& report);
