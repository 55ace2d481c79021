#pragma once

#include "objects/labels/Label.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <vector>

class DC;
class Question;
class ScannerItems;
class Translation;

// Category flags of a question.
enum CategoryFlag : int
{
    CategoryExclusive = 1, // choosing it clears the others
    CategoryFixed = 2,     // keeps its place in a random order
};

// The flags of category i (0-based); 0 outside the categories.
int GetCategoryFlags(const Question& question, int i);

// The display order of the categories: 0 .. n - 1, mixed by n swaps of a
// generator seeded with the tick count when random is set; fixed categories
// keep their place.
void BuildCategoryOrder(const Question& question, bool random, std::vector<int>& order);
// The same with a given seed.
void BuildCategoryOrderWithSeed(const Question& question, unsigned seed, std::vector<int>& order);

// The base of the answer controls of a question object. Its label text is
// the answer of the current observation in text form; the question object
// stores it into the survey, a control never does.
class InputItem : public Label
{
public:
    // numbered: captions start with the category number; dynamic: a category
    // shows only when its condition holds for the observation.
    InputItem(Question* question, const Translation* translation, bool numbered, bool dynamic);
    ~InputItem() override;

    virtual bool HasFocus();
    // True when the step was taken inside the control.
    virtual bool MoveFocus(int step);
    // Appends one zone over the control's rectangle moved by minus the page origin.
    virtual void AddScannerZones(ScannerItems& items, int page, int originX, int originY);
    virtual bool HitButton(platform::Point point);
    // True when the answer text changed.
    virtual bool Click(platform::Point point);
    // True when a native window was open and has been read back and destroyed.
    virtual bool EndEntry();
    // button: the entry starts from the drop button; below: the native window
    // opens below the control (the scanned-page form).
    virtual void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                            bool below);
    // True when the answer text changed.
    virtual bool TypeKey(char c, bool twoDigits);
    // The keyboard's category cursor moved by step (arrows); true when it moved.
    virtual bool MoveCursor(int step);
    virtual void SetFocus(bool first);

    // The caption of category i as the user sees it.
    String GetCaption(int i) const;
    bool IsCategoryShown(int observation, int i) const;
    // Nothing in document units; else the button in the rightmost 16 pixels.
    void DrawDropButton(DC& dc);

    String GetAnswer() const { return GetText(); }
    void SetAnswer(const String& answer) { SetText(answer, nullptr); }
    Question* GetQuestion() const { return question; }

    int categoryCount = 0;
    int currentObservation = -1;
    // The category the keyboard's cursor is on while the question is entered
    // (-1: none); its question object keeps it across a rebuild of its controls.
    int categoryCursor = -1;
    // The message of a choice the question refused (a box too many); the form
    // shows it and clears it.
    String refusal;

protected:
    Question* question;                // not owned
    const Translation* translation;   // not owned, may be null
    bool numbered;
    bool dynamicCategories;
};

// The category labels of a closed question in the current language.
Strings GetCategoryLabels(const Question& question);
