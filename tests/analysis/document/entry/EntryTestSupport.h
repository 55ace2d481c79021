#pragma once

#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/messages/Messages.h"
#include "tests/analysis/EntryDefaults.h"
#include "tests/analysis/document/DocumentTestSupport.h"

// A survey for the entry tools: entry controls on, the settings and the
// navigation at their defaults, the message boxes answered by the test.
class EntryFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        ResetEntrySettings();
        quorin::TheNavigation() = quorin::NavigationState();
        quorin::Messages().lastSoundKind = -1;
        quorin::SilentMode() = false;
    }
    void OpenSurvey()
    {
        Open();
        doc.questionnaire.ControlesActifs = 1;
        doc.questionnaire.RenvoisActifs = 1;
    }
    // A state with the slots allocated and the page at q.
    quorin::EntryState StateAt(int q)
    {
        quorin::EntryState state;
        quorin::AllocEntrySlots(doc, state.entry);
        quorin::EmptyEntrySlots(doc, state.entry);
        state.currentQuestion = q;
        return state;
    }
    quorin::EntrySlot& Slot(quorin::EntryState& state, int q, int k = 0)
    {
        return state.entry.slots[static_cast<std::size_t>(doc.Runtime(q).firstSlot + k)];
    }
};
