/*
 * Builds on the small result card study so that a test can put group and characteristics cards on
 * the sheet and work their property pages. SetUp prepares the base study first, then registers the
 * card kinds and adds QUAND; the Add helpers fill cards from question names. The remaining helpers
 * act on a page's controls by id, setting a state and then sending the notification a user's
 * action would send.
 */
#pragma once

#include "tests/dialogs/objects/ResultCardFixture.h"

#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/win/Windows.h"

#include <initializer_list>

namespace cardpagetest {

// Group and characteristics cards over the small study of the result card
// tests (SEXE, AGE, REGION), with a date question added (QUAND).
class CardPageTest : public objectsheettest::ResultCardTest
{
protected:
    // A fatal assertion leaves only the function it stands in, so the check after the base call
    // keeps this one from going on with a half-built study.
    void SetUp() override
    {
        ResultCardTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterResultCardKinds();
        (void)studytest::AddQuestion(*before.study.database, TypeDate, "QUAND");
        // Bound again because QUAND joined the survey after the base class had bound the sheet.
        sheet.Rebind();
    }
    // Adds one default rules record per name, so variables[i] and rules[i] belong together; a test
    // that changes one list must keep the other the same length.
    GroupObject* AddGroup(std::initializer_list<const char*> questions)
    {
        GroupObject* card = Add<GroupObject>();
        for (const char* name : questions)
        {
            card->variables.push_back(String(name));
            card->rules.emplace_back();
        }
        return card;
    }
    CharacteristicsObject* AddCharacteristics(std::initializer_list<const char*> questions)
    {
        CharacteristicsObject* card = Add<CharacteristicsObject>();
        // Both lists are emptied first, so the card holds just the given questions in the given
        // order.
        card->variables = Strings();
        card->rules.clear();
        for (const char* name : questions)
        {
            card->variables.Add(name);
            card->rules.emplace_back();
        }
        return card;
    }
    static bool Enabled(Window& page, int id) { return platform::IsWindowEnabled(page.GetItem(id).GetHandle()); }
    static void Click(Window& page, int id) { dialogtest::Driven<Dialog>::Click(page, id); }
    // Click only notifies the page, so the box takes its new state first and the page's handler
    // then reads it.
    static void Press(Window& page, int id, bool checked)
    {
        page.CheckItem(id, checked);
        Click(page, id);
    }
    // The selection is set before LBN_SELCHANGE goes out, since the page answers the notification
    // by reading the list.
    static void SelectEntry(Window& page, int list, int index)
    {
        page.SetListSelection(list, index);
        dialogtest::Driven<Dialog>::Click(page, list, platform::LBN_SELCHANGE);
    }
};

} // namespace cardpagetest
