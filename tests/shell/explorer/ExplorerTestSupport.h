/*
 * Shared base for the explorer tests: it sets up a headless platform, registers the services the
 * explorer code looks up, and opens a parent window for the controls under test. Small helpers
 * fill a survey with questions, parts and groups by writing its records directly. The outline
 * double then turns those records into the flat list of entries from which trees can be built.
 * Fixtures derive from ExplorerTest, call its SetUp first and create their controls in its host
 * window.
 */
#pragma once

#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "shell/explorer/QuestionnaireOutline.h"
#include "shell/settings/Setup.h"
#include "SuiteResources.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/PlainStudySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace explorertest
{

// The outline as the questionnaire view walks it: parts where they start
// (the first as a part, the others as titles), group starts and ends, questions.
class OutlineDouble : public QuestionnaireOutline
{
public:
    // Walks the questions once, in survey order, and emits the entries that open or close around
    // each one. With G over the first two of V1, V2 and V3 the result is: start of G, V1, V2, end
    // of G, V3. The entries hold plain pointers to the survey's parts, groups and questions, so
    // they are good only while those records stay in place.
    std::vector<OutlineEntry> Build(const Survey& survey) const override
    {
        std::vector<OutlineEntry> entries;
        // Parts already emitted, so that one reported at several questions is listed only once.
        std::vector<const titrerec*> listed;
        const grouperec* current = nullptr;
        for (int i = 0; i < survey.GetQuestionCount(); ++i)
        {
            Question* question = survey.GetQuestion(i);
            // Starts afresh for each question: of two new parts at the same question, the first
            // becomes a part entry and the second a title entry.
            bool first = true;
            for (const titrerec* part : survey.GetPartsAt(question, true))
            {
                if (std::find(listed.begin(), listed.end(), part) != listed.end())
                    continue;
                listed.push_back(part);
                OutlineEntry entry;
                entry.kind = first ? OutlineEntry::PartEntry : OutlineEntry::TitleEntry;
                entry.part = part;
                entry.text = survey.GetPartLabel(*part);
                entries.push_back(entry);
                first = false;
            }
            const grouperec* group = survey.FindGroupOfQuestion(question, false);
            if (group != current)
            {
                // The old group is closed before the new one opens, so neighbouring groups follow
                // each other and never nest.
                if (current)
                    entries.push_back({OutlineEntry::GroupEndEntry, nullptr, current, nullptr, String()});
                if (group)
                    entries.push_back({OutlineEntry::GroupStartEntry, nullptr, group, nullptr, String(group->Nom.text)});
                current = group;
            }
            entries.push_back({OutlineEntry::QuestionEntry, nullptr, nullptr, question, question->GetName()});
        }
        // A group that reaches the last question meets no further change in the loop and is closed
        // here.
        if (current)
            entries.push_back({OutlineEntry::GroupEndEntry, nullptr, current, nullptr, String()});
        return entries;
    }
};

inline Question* AddExplorerQuestion(Survey& survey, unsigned type, const String& name)
{
    auto* question = new Question(&survey);
    question->SetNameText(name);
    question->SetLabel(String("Libellé de ") + name);
    question->SetType(type);
    // Position -1 appends, so questions keep the order in which they are added.
    survey.InsertQuestion(question, -1);
    return question;
}

inline void AddExplorerPart(Survey& survey, const char* label, int first)
{
    titrerec part;
    part.Nom.Set(label);
    part.Libelle.Set(label);
    // Only the start is stored, as a question index. A part runs up to the start of the next one:
    // starts 0, 2 and 5 over six questions give parts of 2, 3 and 1.
    part.Premiere = first;
    survey.GetHeader().parts.push_back(part);
}

inline void AddExplorerGroup(Survey& survey, const char* name, const std::vector<int>& members)
{
    grouperec group;
    group.Nom.Set(name);
    group.Libelle.Set(name);
    // The count must match the indexes copied below, and the members must fit in Criteres.
    group.NbCriteres = static_cast<int>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        group.Criteres[i] = members[i];
    survey.GetHeader().groups.push_back(group);
}

// A headless display, the suite's resources, the outline double, and a
// parent window that records the WM_COMMAND codes of its children.
class ExplorerHost : public platform::WindowBase
{
public:
    std::vector<unsigned> codes;

protected:
    bool OnCommand(platform::UINT, platform::UINT code, platform::HWND) override
    {
        // Codes are kept in order of arrival without their sender, so a test clears the list
        // before the action it checks.
        codes.push_back(code);
        return true;
    }
};

class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // The message box log is shared by the whole process; without this a test could read the
        // boxes of an earlier one.
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE,
                                  platform::Rect{0, 0, 600, 500}, nullptr));
    }
    // Runs while the fixture's members are still alive, so the windows go before the objects that
    // use them.
    void TearDown() override { (void)host.DestroyWindow(); }

    void AddQuestions(int count, unsigned type = TypeClosed)
    {
        for (int i = 1; i <= count; ++i)
            AddExplorerQuestion(survey, type, String("Q") + String(std::to_string(i).c_str()));
    }

    // Each service object is declared before the ScopedService that registers it, so the
    // registration ends before the object dies. The settings type is written ::Setup because
    // testing::Test has a member function named Setup that would hide it.
    PlainStudySettings studySettings;
    ScopedService<StudySettings> studySettingsService{&studySettings};
    OutlineDouble outline;
    ScopedService<QuestionnaireOutline> outlineService{&outline};
    ::Setup setup;
    // The survey's texts read the languages through the settings.
    ScopedService<LanguageCodes> languageCodesService{&setup};
    Survey survey;
    ExplorerHost host;
};

} // namespace explorertest
