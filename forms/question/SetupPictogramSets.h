#pragma once

#include "forms/question/QuestionObjectServices.h"

class Setup;

// The pictogram sets of the program's settings.
class SetupPictogramSets : public PictogramSets
{
public:
    // The settings are not owned; they outlive this.
    explicit SetupPictogramSets(const Setup& setup) : setup(setup) {}
    std::vector<String> FindPictogramSet(const String& name) const override;

private:
    const Setup& setup;
};

// The services question objects reach from above, over the program's
// settings; called once by the program's start-up after the settings exist.
void InstallQuestionObjectServices(const Setup& setup);
