#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/PendingTicks.h"
#include "stats/StatisticRules.h"
#include "ui/controls/IconButton.h"

#include <vector>

class Object;

// The "Contenu" page of the result cards that analyse a list of questions
// (group and characteristics cards): the card's name, its part boxes and,
// for a single card, its working question list with one rules record per
// question, handed to the card on apply. Other pages of the sheet tick its
// part boxes (at once when the page exists, else at its next load) and read
// its working lists.
class CardQuestionsPage : public ObjectPage
{
public:
    enum Control : int
    {
        NameId = 3,
        NameShownId = 4,
        ReferencesId = 5,
        ReferenceKindId = 6,
        DescriptionId = 7,
        ListId = 13,
        UpId = 14,
        DownId = 15,
        QuestionId = 16,
        AddId = 17,
        RemoveId = 18,
    };

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // Ticks the box now, or at the next load when the page is not made yet.
    void RequestTick(int id);
    // The box as the other pages see it: its state when the page is made,
    // else 1 when a tick waits, else empty.
    Variant ReadTick(int id) const;

    // Makes the working lists the card's (kept when they are that card's already).
    void TakeCardLists(const Object* card);
    Object* GetSingleCard() const { return single; }
    std::vector<String> names;
    std::vector<StatisticRules> rules;

    // The content page of that kind in the sheet; null when none.
    static CardQuestionsPage* Of(const ObjectProperties& owner, unsigned kind);

protected:
    struct Box
    {
        int id;
        int number;
        bool tickable;
    };
    struct Layout
    {
        unsigned kind;
        // The boxes in the order they are read; the column widths after tableId.
        std::vector<Box> boxes;
        int tableId;
        int widthsOnId;
        int widthsId;
        // Whether the list's buttons follow the entry's question existing.
        bool needsQuestion;
        // Whether a second load for the same card keeps the edits made.
        bool keepsEdits;
        // Whether the card's rules list is replaced only when there are rules or no questions.
        bool rulesWhenAny;
    };

    CardQuestionsPage(ObjectProperties& owner, const char* templateName, Layout layout);

    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    virtual void Refresh() const;
    // The card's own lists, and their replacement.
    virtual void ReadCard(const Object& card, std::vector<String>& cardNames,
                          std::vector<StatisticRules>& cardRules) const = 0;
    virtual void WriteCard(Object& card, const std::vector<String>& cardNames,
                           std::vector<StatisticRules>* cardRules) const = 0;
    virtual String CardName(const Object& card) const = 0;
    void ShowList(int selected);
    int SelectedEntry() const;
    // Whether the selected entry's question exists (or the layout does not ask).
    bool EntryUsable(int entry) const;

private:
    void OnSelection();
    void OnQuestionChosen();
    void Move(int step);
    void Add();
    void Remove();

    Layout layout;
    PendingTicks pending;
    Object* single = nullptr;
    const Object* copied = nullptr;
    bool listsTaken = false;
    IconButton up;
    IconButton down;
    IconButton add;
    IconButton remove;
};

// "Contenu" of group cards.
class GroupContentPage : public CardQuestionsPage
{
public:
    enum : int
    {
        ValuesId = 8,
        TableId = 9,
        WidthsOnId = 10,
        WidthsId = 11,
        ChartId = 12,
    };
    explicit GroupContentPage(ObjectProperties& owner);

protected:
    void ReadCard(const Object& card, std::vector<String>& cardNames, std::vector<StatisticRules>& cardRules) const override;
    void WriteCard(Object& card, const std::vector<String>& cardNames, std::vector<StatisticRules>* cardRules) const override;
    String CardName(const Object& card) const override;
};

// "Contenu" of characteristics cards, with "Règles de calcul..." on the
// selected question's own rules.
class CharacteristicsContentPage : public CardQuestionsPage
{
public:
    enum : int
    {
        TableId = 8,
        WidthsOnId = 9,
        WidthsId = 10,
        CommentId = 11,
        ChartId = 12,
        RulesId = 19,
    };
    explicit CharacteristicsContentPage(ObjectProperties& owner);

protected:
    void Refresh() const override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void ReadCard(const Object& card, std::vector<String>& cardNames, std::vector<StatisticRules>& cardRules) const override;
    void WriteCard(Object& card, const std::vector<String>& cardNames, std::vector<StatisticRules>* cardRules) const override;
    String CardName(const Object& card) const override;
};
