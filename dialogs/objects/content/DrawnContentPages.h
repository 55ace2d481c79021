#pragma once

#include "dialogs/objects/ObjectPage.h"

#include <vector>

class Question;

// "Contenu" of text boxes: the text in the current language (property 12),
// "###" where the boxes disagree.
class LegendContentPage : public ObjectPage
{
public:
    static constexpr int TextId = 3;
    static constexpr int InsertId = 4;

    explicit LegendContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // Puts the formula between square brackets in place of the text's
    // selection, or at the caret when nothing is selected.
    void InsertField(const String& formula) const;

protected:
    // "Insérer...": a formula of the formula dialog becomes a field.
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
};

// "Contenu" of titles: which part of the questionnaire they show (20) and
// whether with its name (17) and its description (18).
class TitleContentPage : public ObjectPage
{
public:
    static constexpr int PartId = 3;
    static constexpr int NameId = 4;
    static constexpr int DescriptionId = 5;

    explicit TitleContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
};

// "Contenu" of relations: the remarkable values they show (16 to 19).
class RelationContentPage : public ObjectPage
{
public:
    static constexpr int MissingId = 3;
    static constexpr int MainId = 4;
    static constexpr int MainOptionsId = 5;
    static constexpr int MainHintId = 6;
    static constexpr int SignificanceId = 7;
    static constexpr int SignificanceFormId = 8;
    static constexpr int ThresholdsId = 9;
    static constexpr int TestId = 10;

    explicit RelationContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Refresh() const;
};

// "Contenu" of tree nodes: the figures a node shows (254 to 257), the
// category it describes (258, 259) and the question that illustrates it
// (252, 253). Lists the user left alone write nothing.
class NodeContentPage : public ObjectPage
{
public:
    static constexpr int CountId = 3;
    static constexpr int PopulationId = 4;
    static constexpr int ParentId = 5;
    static constexpr int DescribeId = 6;
    static constexpr int DescribedQuestionId = 7;
    static constexpr int CategoryId = 8;
    static constexpr int IllustrateId = 9;
    static constexpr int IllustrationId = 10;
    static constexpr int FormatId = 11;

    explicit NodeContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void FillCategories() const;
    void Refresh() const;
    void EditFormat();
    const Question* ChosenQuestion(int list, const std::vector<const Question*>& questions) const;

    std::vector<const Question*> closedQuestions;
    std::vector<const Question*> allQuestions;
    // Whether the user chose in the lists since the load.
    bool describedTouched = false;
    bool illustrationTouched = false;
};
