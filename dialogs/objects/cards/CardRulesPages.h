#pragma once

#include "dialogs/objects/ObjectProfilePage.h"
#include "dialogs/objects/cards/CardRulesBinding.h"

// "Calcul" of group cards: the profile, and the rules either of every
// question of the cards at once or, for one card, of one chosen question
// ("Règles pour :"), edited on the working lists of the "Contenu" page.
class GroupRulesPage : public ObjectProfilePage
{
public:
    enum Control : int
    {
        RulesForLabelId = 8,
        RulesForId = 9,
        QuestionRulesId = 10,
        IgnoreFrameId = 11,
        BlockBase = 15,
    };
    static constexpr int FirstRule = 229;
    static constexpr int TypeProperty = 226;

    explicit GroupRulesPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    bool OnSetActive() override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void RefreshList();
    void OnRulesFor();
    void EditQuestionRules();

    CardRulesBinding rules;
};

// "Calcul" of characteristics cards: the profile and the rules of every
// question of the cards (their own rules are on "Contenu").
class CharacteristicsRulesPage : public ObjectProfilePage
{
public:
    static constexpr int BlockBase = 10;
    static constexpr int FirstRule = 192;
    static constexpr int TypeProperty = 190;

    explicit CharacteristicsRulesPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    CardRulesBinding rules;
};
