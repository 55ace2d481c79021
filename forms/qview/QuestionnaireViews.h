#pragma once

class QView;
class Study;

// The questionnaire views of the studies: at most one window per study, a
// frame holding one QView, owned by the main frame as the sheets' windows
// are. Installs itself as the shell's Service<QuestionnaireViewFactory>.
void InstallQuestionnaireViews();
// The study's view, null without one.
QView* FindQView(const Study& study);
