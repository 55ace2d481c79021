#pragma once

// The study server of the demo's sample study as a real run serves it: a copy
// of data/samples in the site's "Etudes" folder, opened from its files by the
// server's own opener at the first request. Its respondents fill the screen
// form "Questionnaire" (three pages) and are thanked with "Merci de votre
// participation !". Used by the respondents' benchmark.
#include "core/Service.h"
#include "core/io/File.h"
#include "sheets/SheetServices.h"
#include "study/StudyServices.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/study/RespondentSite.h"
#include "tests/web/study/QuietStudyNeighbours.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"
#include "web/study/StudyAdapter.h"

#include <string>

namespace respondents
{

// What the sample study's respondents are thanked with.
constexpr const char* SampleThanks = "Merci de votre participation !";

class SampleSite
{
public:
    // The sample's observations, with copies of its first one up to
    // observations when it holds fewer; observations() says how many it holds.
    explicit SampleSite(int observations);
    ~SampleSite();
    SampleSite(const SampleSite&) = delete;
    SampleSite& operator=(const SampleSite&) = delete;

    // Starts the server (pageWorkers workers of generated pages) and its loop;
    // false when it did not start.
    bool Start(int pageWorkers);
    int Observations() const { return observations; }
    static std::string StudyPath() { return "/enquete.hyp"; }
    int port = -1;

private:
    // Every file of the sample study lies in the study's folder.
    class SampleStudySettings : public PlainStudySettings
    {
    public:
        String MakeRelativePath(const String& path, const String&) const override { return File(path).GetName(); }
    };
    SampleStudySettings studySettings;
    ScopedService<StudySettings> installedSettings{&studySettings};
    FormSheetSettings sheetSettings;
    ScopedService<SheetSettings> installedSheetSettings{&sheetSettings};
    InstalledPageNeighbours neighbours;
    StudyFileOpener opener;
    ScopedService<StudyOpener> installedOpener{&opener};

public:
    SiteTree site;
    Server server;

private:
    ScopedSheetPageServices pageServices{server};
    int observations = 0;
    SiteLoop loop{server};
};

// The post of a page back as a browser sends it: the page's hidden fields,
// "1" for each control it shows (the first category, or the number 1) and "next".
std::string SamplePagePost(const std::string& studyPath, const std::string& page);

} // namespace respondents
