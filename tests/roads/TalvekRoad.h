#pragma once

#include "tests/roads/ProgramRoad.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class DBase;

namespace roads
{

// The title of talvek's entry forms and page viewer: the display name of the
// survey database they show, the sample's "enquete" followed by its folder.
inline const std::string SampleSheetDialogTitle = "^enquete \\(";

// A road of talvek on a copy of the sample study: its own X server (with or
// without a window manager), its own settings folders, and the study files
// read before and after so that what the run changed can be told.
class TalvekRoad : public ProgramRoad
{
protected:
    void SetUp() override;
    void TearDown() override;

    // talvek with these arguments, run in the study folder.
    [[nodiscard]] bool StartTalvek(const std::vector<std::string>& arguments);
    // The study window ("Etude"), 0 when it never shows.
    unsigned long WaitForStudyWindow();
    // Ends the run as the user quits, and checks what a clean end leaves.
    void ExpectCleanExit(int milliseconds = 20000);
    // A screenshot named after the test and the step.
    void Shoot(const std::string& step);
    [[nodiscard]] bool ClickIn(unsigned long window, int x, int y);
    // "Fichier > Quitter" in the main frame, by mouse.
    void QuitByFileMenu(unsigned long frame);
    // Closes the tip window of a first start when it shows.
    void DismissTips();
    // talvek on the sample study, its "Définir les formulaires" clicked: the
    // main frame of the forms stage, 0 when it never shows.
    unsigned long OpenFormsStage();
    // A click on a button of the study window that leaves it, given again
    // when the window stays (a click taken before its loop runs is lost);
    // false when it never goes.
    [[nodiscard]] bool ClickToLeaveStudyWindow(unsigned long study, int x, int y);

    // A click on the screen (button 1 the left one), then a wait for the program to answer it on the screen.
    [[nodiscard]] bool ClickAndWait(int x, int y, int button = 1);
    // The same at a place of the dialog of that title, counted from its window's top left corner.
    [[nodiscard]] bool ClickInDialogAndWait(const std::string& titlePattern, int x, int y);
    [[nodiscard]] bool DoubleClickAt(int x, int y);
    // From the study window: "Voir les résultats", then the results
    // window's check button that leads to the views; their main frame, 0
    // with a failure when it never shows.
    unsigned long EnterViews(unsigned long study);
    // talvek on the sample study, at its views as EnterViews leaves them.
    unsigned long OpenViewsStage();
    // "Fichier > Quitter" in the views' frame, by mouse: the study changed,
    // so talvek asks to save it; "Oui" (save) or "Non" is answered.
    void QuitViewsAnswering(bool save);

    const std::string& studyFolder = sampleFolder;
    RoadProcess talvek;
    // talvek on the sample study, "Saisir" clicked in its study window: the
    // entry form (titled by the survey) once it answers, 0 with a failure when it never shows.
    unsigned long OpenEntryForm();
    // After an entry form closed on the forms stage: the study window again
    // (F3), the forms stage, "Fichier > Quitter", and the save question the
    // new observation raises answered "Non"; the program then ends.
    void QuitAfterEntry();
    // After QuitAfterEntry, the study's survey opened: the run left it one
    // observation more than the sample, whose index is returned (-1 with a
    // failure otherwise); no other file than the answers files changed.
    int OpenWithTheAddedObservation(DBase& survey);
    // After QuitAfterEntry: the added observation holds exactly these answers
    // (question name, answer text) and this monthly income ("revenu").
    void ExpectTheAddedAnswers(const std::vector<std::pair<const char*, const char*>>& expected, double income);
    // A style sheets file of the road's own with the standard styles only: the
    // views' cards are then the title buttons that the roads click on, not
    // the tables and charts of the program's dashboard style.
    void UseStandardStyles();

    // More variables for the program ("NAME=value").
    std::vector<std::string> variables;
};

} // namespace roads
