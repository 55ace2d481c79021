#pragma once

#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Study;
struct grouperec;
struct titrerec;

// The five small dialogs the questionnaire view shows in its panes: the
// survey's header, and the selected part title, group or question with its
// answer control. They show the survey and write nothing back: their fields
// can be typed into and the next selection overwrites them. Each remembers
// its last client size; a new width grows some controls and moves others
// right by the difference, except on the first size it receives.
class QuestionsPaneDialog : public Dialog
{
public:
    QuestionsPaneDialog(int templateId, Study& study, std::vector<int> growing, std::vector<int> moving);
    Study& GetPaneStudy() const { return study; }

protected:
    void OnSize(platform::UINT type, int width, int height) override;

    Study& study;

private:
    std::vector<int> growing;
    std::vector<int> moving;
    int lastWidth = 0;
    int lastHeight = 0;
};

class QuestionsHeaderDialog : public QuestionsPaneDialog
{
public:
    explicit QuestionsHeaderDialog(Study& study);
    void ShowSurvey();

protected:
    bool OnInitDialog() override;
};

class QuestionsTitleDialog : public QuestionsPaneDialog
{
public:
    explicit QuestionsTitleDialog(Study& study);
    void ShowPart(const std::vector<const titrerec*>& parts);
};

class QuestionsGroupDialog : public QuestionsPaneDialog
{
public:
    explicit QuestionsGroupDialog(Study& study, int templateId = 32856);
    void ShowGroup(const std::vector<const grouperec*>& groups);

protected:
    bool OnInitDialog() override;
    void ShowQuestionFields(const String& label, const String& name, const Question* question);
};

class QuestionsQuestionDialog : public QuestionsGroupDialog
{
public:
    explicit QuestionsQuestionDialog(Study& study);
    void ShowQuestion(const std::vector<Question*>& questions);
};

class QuestionsControlsDialog : public QuestionsPaneDialog
{
public:
    explicit QuestionsControlsDialog(Study& study);
    void ShowGroup(const std::vector<const grouperec*>& groups);
    void ShowQuestion(const std::vector<Question*>& questions);
};

// The first question of a group; null when it has none.
Question* FirstQuestionOfGroup(const Study& study, const grouperec& group);
