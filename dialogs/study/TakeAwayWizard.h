#pragma once

#include "study/online/StudyOnlineServices.h"

class Setup;

// "Emporter l'enquête": the take-away kind, then the page of that kind (the
// operator module's functions, the minimal program's e-mail return, the
// handheld processor). True when finished, with the choice filled in.
class TakeAwayWizard
{
public:
    TakeAwayWizard(Setup& setup, bool form);
    virtual ~TakeAwayWizard() = default;

    bool Run(TakeAwayChoice& choice);

    // Kept for the run: the kind (initially 3), the e-mail return and the processor.
    static TakeAwayChoice& Remembered();

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(class PropSheet& wizard);

private:
    Setup& setup;
    bool form;
};

// The take-away's program pieces of the desktop program.
class StudyTakeAway : public TakeAwayServices
{
public:
    explicit StudyTakeAway(Setup& setup) : setup(setup) {}

    String GetModuleFile(const String& name) const override;
    String WriteSheetParams(Sheet& sheet, const String& studyId, const String& mailAddress,
                            const String& smtpServer) override;
    bool RunWizard(Study& study, Sheet* sheet, TakeAwayChoice& choice) override;
    String AskDestination(const String& proposed) override;

private:
    Setup& setup;
};
