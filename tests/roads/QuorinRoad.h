#pragma once

#include "tests/roads/ProgramRoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace roads
{

// A road of quorin on a copy of the sample survey: its own X server (with or
// without a window manager), its own settings folders, and the survey's files
// read before and after so that what the run changed can be told.
class QuorinRoad : public ProgramRoad
{
protected:
    void SetUp() override;
    void TearDown() override;

    // quorin with these arguments (none: the start screen), extra: more
    // "NAME=value" variables for it.
    [[nodiscard]] bool StartQuorin(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& extra = {});
    // The main window ("Le Quorin"), 0 when it never shows.
    unsigned long WaitForMainWindow();
    // The start screen of a run without a survey: a dialog titled as the
    // main window, but smaller (0 when it never shows).
    unsigned long FindStartScreen();
    // The home panel: the visible untitled window of the panel's proportions (0 when none).
    unsigned long FindHomePanel(WindowBox& box);
    // The first visible window of that title whose box fits, its box in `box`;
    // 0 when none shows within the time (noted as `what`).
    unsigned long FindWindowOfBox(const std::string& titlePattern, const std::function<bool(const WindowBox&)>& fits,
                                  const std::string& what, int milliseconds, WindowBox& box);
    // A point of a window's client area under the frame the program draws
    // itself without a window manager (caption and border), then a pause.
    [[nodiscard]] bool ClickInFrame(unsigned long frame, int x, int y, int button = 1);
    // The same, the point given by its height above the client area's lower
    // edge (the rows under a window's list, wherever its size puts them).
    [[nodiscard]] bool ClickAboveBottom(unsigned long frame, int x, int aboveBottom);
    // A point of the home panel given in its template's units (420 x 300).
    [[nodiscard]] bool ClickInPanel(const WindowBox& panel, int unitsX, int unitsY);
    // From the home panel: the analysis tab, "Dépouillement automatique", its
    // choice dialog confirmed; the results window ("RESULTATS"), 0 when it never shows.
    unsigned long RunAutomaticAnalysis();
    // The window of that title brought to the front, 0 (and a failure) when it never shows.
    unsigned long ActivateWhenShown(const std::string& title, int milliseconds = 15000);
    // The keys to the window of that title in front, which they close (a
    // dialog's Escape, a message box's Return). Under a window manager keys
    // given as a window shows may reach it before it has the focus and be
    // lost: they are given again, up to three times. False when it stays.
    [[nodiscard]] bool CloseByKeys(const std::string& title, const std::string& keys);
    // From the start screen's "Texte à analyser": "Un texte à analyser", the
    // text's path typed, "Les textes sont annotés", "Paragraphe", the names
    // of the variables confirmed; then the offer of the main lexical
    // variables declined, or taken as it stands with the message naming them read.
    void ImportTextByParagraphs(const std::string& text, bool takeMainVariables);
    // quorin with no survey, the text (written alone in its folder) imported
    // from the start screen as ImportTextByParagraphs does: the main window
    // once the new survey beside the text is open, 0 with a failure.
    unsigned long StartOnImportedText(const std::string& text, const std::string& contents, bool takeMainVariables);
    // From the home panel: its analysis tab (the analysis stage); false when there is no panel.
    [[nodiscard]] bool ShowAnalysisTab();
    // From the analysis stage's menu "Analyser" > "Tableaux croisés...": the
    // sample's region (V1, in rows) crossed with its note (V2), "Analyser";
    // the cross table's analysis window, 0 when it never shows.
    unsigned long OpenRegionByNoteTable(unsigned long main);
    // The same with the questions of those lines of the dialog's lists (0
    // sexe, 1 region, 2 loisirs, 3 note, ...) in rows and in columns.
    unsigned long OpenCrossTable(unsigned long main, int rowLine, int columnLine);
    // quorin on the survey (extra: as StartQuorin's), its main window with
    // the home panel (whose box goes to `panel`); 0, with a failure, when
    // either never shows.
    unsigned long StartAtHomePanel(const std::vector<std::string>& extra = {});
    unsigned long StartAtHomePanel(WindowBox& panel, const std::vector<std::string>& extra = {});
    // quorin on the survey, its main window at the stage of those keys
    // ("ctrl+2", "ctrl+3") once its menu bar has come; 0, with a failure,
    // when it never shows.
    unsigned long StartAtStage(const std::string& stageKeys);
    // quorin on the survey, its main window at the analysis stage (Ctrl+3);
    // 0, with a failure, when it never shows.
    unsigned long StartAtAnalysisStage();
    // In the main window, by mouse: the menu at (menuX, menuY), shot as
    // `step` when one is given, then its item at (itemX, itemY).
    [[nodiscard]] bool ChooseMenuItemAt(unsigned long main, int menuX, int menuY, int itemX, int itemY,
                                        const std::string& step = "");
    // In the main window: the "Analyser" menu, then its item at that height.
    [[nodiscard]] bool ChooseAnalyseItem(unsigned long main, int itemY);
    // From the main window with the home panel: the analysis tab, Ctrl+K and
    // the chooser's first question; its flat table ("TABLEAU A PLAT : "), 0
    // with a failure when it never shows. Under load a key pressed while
    // the stage is changing is lost: the tab (taken again at no cost) and
    // the key are repeated until the chooser shows.
    unsigned long ShowFirstFlatTable(unsigned long main);
    // Ctrl+K on the main window: its question chooser ("Analyser une
    // variable") brought to the front, 0 with a failure when it never shows.
    // Keys typed while a job ends are dropped by the program (a job's end
    // and a dialog's opening clear the keys typed meanwhile), and nothing
    // shows that the job of the step before has ended: the key is given again
    // while no chooser shows.
    unsigned long OpenQuestionChooser(unsigned long main);
    // Ctrl+K on the main window, the keys to a question in the chooser
    // ("End": the last one), Return: its flat table brought to the front, 0
    // when a step failed.
    unsigned long ChooseFlatTable(unsigned long main, const std::string& keys);
    // Ctrl+P on the window (again while no dialog comes), the print
    // system's question answered as offered ("Fichier PDF" where none
    // answers), then the PDF's path: fails unless the file is written.
    void PrintToPdf(unsigned long window, const std::string& pdf);
    // The same up to the PDF's name dialog, brought to the front.
    void AskPdfName(unsigned long window);
    // "Copier en texte" on the window: the keys to "Eléments à transférer"
    // from its first box ("Titre de l'analyse"), then OK; the clipboard's
    // text, empty when a step failed.
    std::string CopyElementsAsText(unsigned long window, const std::string& keys);
    void Shoot(const std::string& step);
    // The pixels of that colour (0xRRGGBB) on the screen inside the window, -1 when it has no box.
    int WindowPixels(unsigned long window, unsigned long rgb) const;
    // On the factorial map of a table's analysis window: "Axes" (the button
    // "Permuter" on a map), its choice of axes (that title) taken with
    // "Calculer"; the listing the program wrote into its temporary folder
    // once "Résultats" shows, "" when a step failed.
    std::string ListingFromMapAxes(unsigned long table, const std::string& axesTitle);
    // The shown table exported (Ctrl+E) into the file of that name in the
    // road's folder; its text ("" when none came).
    std::string ExportShownTable(unsigned long table, const std::string& name);
    // Exit code 0 and no lock left on the survey.
    void ExpectExitWithoutLock(int milliseconds = 20000);
    // Exit code 0, the survey's files as they were, no lock left.
    void ExpectCleanEnd(int milliseconds = 20000);
    // The same, but for the survey's own files, which the run saved (each
    // new analysis is kept in the survey's history, and so is a programmed
    // cross table).
    void ExpectCleanEndAfterASave(int milliseconds = 20000);

    const std::string& surveyFolder = sampleFolder;
    RoadProcess quorin;
};

} // namespace roads
