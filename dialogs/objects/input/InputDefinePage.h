#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/input/InputPageTarget.h"

// "Définition" of the question sheet: the label, variable name, type,
// categories and instruction of the one question of the scope, written to
// the question itself. Only a question just made may change its type and
// categories. Without a question the page is disabled and writes nothing.
class InputDefinePage : public ObjectPage
{
public:
    static constexpr int LabelId = 3;
    static constexpr int NameId = 4;
    static constexpr int TypeId = 5;
    static constexpr int TypeButtonId = 6;
    static constexpr int CategoriesLabelId = 7;
    static constexpr int CategoriesId = 8;
    static constexpr int CategoriesButtonId = 9;
    static constexpr int InstructionId = 10;

    explicit InputDefinePage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    Question* GetQuestion() const { return target.question; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    bool TypeMayChange() const;
    void ShowCategories() const;
    // The refusals come before anything is written.
    bool Refuses() const;

    InputTarget target;
};
