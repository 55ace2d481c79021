#pragma once

#include "core/text/Strings.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Questions;
class Study;

// "Question": the label, the variable name and the category labels of one
// question. OK writes the label into the question; the caller reads the
// flags and applies a new name and new labels through the study.
class QuestionDialog : public Dialog
{
public:
    static constexpr int LabelId = 3;
    static constexpr int NameId = 4;
    static constexpr int TypeId = 5;
    static constexpr int CategoriesLabelId = 6;
    static constexpr int CategoriesId = 7;
    static constexpr int CategoryId = 8;

    // questions: the survey's list, for the caller (borrowed, may be null).
    QuestionDialog(const Questions* questions, Question* question);

    bool IsNameChanged() const { return nameChanged; }
    const String& GetNewName() const { return newName; }
    bool AreCategoriesChanged() const { return categoriesChanged; }
    // The labels as the caller applies them (normalised).
    Strings GetCategories() const;

    // A category label as the list shows it: without ";", an empty one named
    // "Modalité" and its number (from 1).
    static String NormalizedCategory(const String& label, int index);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void RebuildCategories();
    void TakeSelectedCategory();
    void TakeTypedCategory();

    const Questions* questions;
    Question* question;
    String newName;
    std::vector<String> categories;
    bool nameChanged = false;
    bool categoriesChanged = false;
};

// The question dialog on one question: on OK a new name and new labels go
// through the study (everywhere the question is used), or into the question
// alone without a study. True on OK.
bool EditQuestionInStudy(platform::HWND parent, Study* study, Question& question);
