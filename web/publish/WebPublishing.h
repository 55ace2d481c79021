#pragma once

#include "study/StudyPublishing.h"

class Setup;

// The study's publish command on the web layer: a Publisher with its
// defaults, the wizard, and the copy dialog before the files are sent.
class WebPublishing : public StudyPublishing
{
public:
    explicit WebPublishing(Setup& setup) : setup(setup) {}
    bool Publish(Document& document, Sheet* sheet, Report* report, bool local) override;

private:
    Setup& setup;
};

// Installs Service<StudyPublishing> for the rest of the run (talvek's
// desktop start-up).
void InstallWebPublishing(Setup& setup);
