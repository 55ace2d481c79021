/*
 * Connects the text panel and the coding panel to the workshop by filling their hook structures
 * with lambdas. The lambdas capture nothing and ask for the survey and the session when they are
 * called, so installing them opens no workshop. Data flows both ways: the panels open the workshop
 * or read its session, and the session's open and close callbacks give the coding panel its
 * window.
 */
#include "analysis/text/workshop/WorkshopServices.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/workshop/RelativeLexiconDialogs.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/StudyDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"

namespace quorin
{

namespace
{

void OpenWorkshop(int question, bool contentAnalysis)
{
    (void)CreateTextWorkshop(TheSurvey(), question, contentAnalysis);
}

} // namespace

void InstallTextWorkshopServices()
{
    TextPanelHooks& panel = TextPanelServices();
    panel.openTextWorkshop = [](int question) { OpenWorkshop(question, false); };
    panel.startContentAnalysis = [](int question) { (void)StartContentAnalysis(TheSurvey(), question); };
    panel.setWorkshopPage = [](int page)
    {
        // With no window open the page is just recorded in the session; a number outside the
        // views' range is then ignored.
        if (TextWorkshopWindow() != nullptr)
            ShowWorkshopView(page);
        else if (page >= ObservationsView && page <= IndexView)
            Workshop().view = page;
    };
    // "Concordance et lexique relatif": the word asked, its relative lexicons
    // or its concordance in the environment view (the most frequent word
    // when none is typed).
    panel.openRelativeLexicon = [](int question)
    {
        // A cancelled question leaves before the workshop is opened.
        if (!AskWordEnvironment())
            return;
        OpenWorkshop(question, false);
        WorkshopSession& w = Workshop();
        // OpenWorkshop drops the creation's result, so the window itself tells whether there is
        // anything to show the word in.
        if (TextWorkshopWindow() == nullptr)
            return;
        SetConcordanceMode(WordEnvironment().relative ? 1 : 0);
        if (HasWordChar(WordEnvironment().word.c_str()) != 0)
            ShowPoleEnvironment(WordEnvironment().word);
        else if (w.lexicon.mostFrequentWord >= 0)
            ShowWordEnvironment(w.lexicon.mostFrequentWord);
    };

    // The analysis stage's "Etudier des textes".
    InstallStudyTextsCommand();

    // The data-entry window's "Illustrer" shows the chosen questions' answers.
    InstallLexiconDialogServices();

    CodingPanelHooks& coding = CodingPanelServices();
    coding.leftPaneWidth = [] { return Workshop().lexiconPaneWidth; };
    coding.hasWordSelection = [] { return Workshop().lexicon.markedCount > 0; };
    coding.contentAnalysisMode = [] { return Workshop().contentAnalysisMode; };
    coding.keptPanelHeight = [] { return Workshop().codingPanelHeight; };
    coding.layOutWorkshop = [] { LayOutTextWorkshop(); };
    WorkshopSession& w = Workshop();
    // The handle is cleared again on closing, so that the coding panel does not keep a closed
    // window.
    w.onOpened = [] { CodingPanelServices().workshop = TextWorkshopWindow(); };
    w.onClosed = [] { CodingPanelServices().workshop = nullptr; };
}

void InstallTextWorkshopView() { InstallViewInFront(TextWorkshopWindow, CloseTextWorkshop); }

} // namespace quorin
