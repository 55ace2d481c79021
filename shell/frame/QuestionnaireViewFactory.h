#pragma once

class Study;

// The questionnaire view of a study: a window of its own, made and found by
// the forms layer, which lies above the shell. The frames, the document and
// the application reach it through this interface. Installed as
// Service<QuestionnaireViewFactory> by the forms layer (InstallFormPages,
// called at the program's start-up); required where a study shows its
// questionnaire.
class QuestionnaireViewFactory
{
public:
    virtual ~QuestionnaireViewFactory() = default;
    // Whether the study's questionnaire view exists.
    virtual bool FindQuestionnaireView(const Study& study) const = 0;
    // Activates the study's view, or makes, fills and shows one; false when it cannot be made.
    virtual bool ShowQuestionnaireView(Study& study) = 0;
    virtual void CloseQuestionnaireView(Study& study) = 0;
    virtual void MaximizeQuestionnaireView(Study& study) = 0;
    // The show command on the view's frame; 0, and nothing done, without a view.
    virtual int ShowQuestionnaireViewFrame(Study& study, int command) = 0;
    // The frame's title: the study's name, " - " and "Questionnaire".
    virtual void UpdateQuestionnaireViewTitle(Study& study) = 0;
    // The study of the active questionnaire view, else null.
    virtual Study* GetActiveQuestionnaireStudy() const = 0;
};
