#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "core/text/Strings.h"
#include "ui/controls/IconButton.h"

#include <array>

class InputObject;

// "Contenu" of the questions' default style: which parts a question object
// shows (title, label or short label, variable, number, entry zone,
// instruction, media) and how, and, for the one object of the scope, its
// media file and the questions it holds: one question, a group edited on the
// page, or a random draw among listed questions.
class InputContentPage : public ObjectPage
{
public:
    static constexpr int TitleId = 3;
    static constexpr int LabelId = 4;
    static constexpr int LabelKindId = 5;
    static constexpr int FixedLabelWidthId = 8;
    static constexpr int LabelWidthId = 9;
    static constexpr int MediaId = 12;
    static constexpr int MediaFileId = 13;
    static constexpr int MediaButtonId = 14;
    static constexpr int PositionId = 16;
    static constexpr int FixedMediaWidthId = 17;
    static constexpr int MediaWidthId = 18;
    static constexpr int BackgroundModeId = 19;
    static constexpr int OpacityId = 21;
    static constexpr int RandomOrderId = 24;
    static constexpr int QuestionId = 26;
    static constexpr int QuestionButtonId = 27;
    static constexpr int GroupId = 29;
    static constexpr int UpId = 30;
    static constexpr int DownId = 31;
    static constexpr int PickerId = 32;
    static constexpr int AddId = 33;
    static constexpr int RemoveId = 34;
    static constexpr int DrawId = 35;
    static constexpr int DrawListId = 36;
    static constexpr int DrawHintId = 37;
    static constexpr int ZoneLayoutLabelId = 38;

    explicit InputContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    const Strings& GetGroup() const { return group; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void UpdateControls() const;
    void FillGroup(int selected) const;
    int GroupSelection() const;
    void MoveEntry(int step);
    void AddEntry();
    void RemoveEntry();
    void PickEntry();
    void ChooseMedia() const;
    void EditChosenQuestion();
    void FillQuestionNames();
    void ApplyQuestions();

    InputObject* target = nullptr;
    Strings questionNames;
    // The page's copy of the object's group.
    Strings group;
    // The group list's up, down, add and remove buttons, with their pictures.
    std::array<IconButton, 4> listButtons;
};
