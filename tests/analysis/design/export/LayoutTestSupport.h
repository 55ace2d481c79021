#pragma once

#include "analysis/design/export/LayoutTarget.h"
#include "analysis/design/export/PrintSettings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <string>
#include <vector>

// Records the layout stream: each macro with the clipboard text in force.
class RecordingLayoutTarget : public quorin::QuestionnaireLayoutTarget
{
public:
    struct Call
    {
        std::string macro;
        std::string clipboard;
    };
    bool Begin(const quorin::SurveyDocument&) override { return begins; }
    void CopyText(const std::string& text) override { clipboard = text; }
    void Execute(const std::string& framed) override
    {
        if (!broken)
            calls.push_back({framed, clipboard});
        if (breakAfter > 0 && static_cast<int>(calls.size()) >= breakAfter)
            broken = true;
    }
    void Flush() override { flushedAtCall.push_back(static_cast<int>(calls.size())); }
    bool IsLinkBroken() override { return broken; }
    int End() override
    {
        ended++;
        return 1;
    }
    // The macros only, without frame and module.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.macro.substr(21, c.macro.size() - 22));
        return out;
    }

    bool begins = true;
    int breakAfter = 0;
    bool broken = false;
    int ended = 0;
    std::string clipboard;
    std::vector<Call> calls;
    std::vector<int> flushedAtCall;
};

// A designer survey with its own settings files, the print settings back to
// the program's built-in values.
class LayoutFixture : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        savedPaths = quorin::Paths();
        quorin::Paths().quorinIniPath = Path("Quorin.ini");
        quorin::Paths().programFolder = folder;
        quorin::Paths().appDataFolder = folder;
        quorin::HeldPrintSettings() = quorin::BuiltInPrintSettings();
    }
    void TearDown() override
    {
        quorin::Paths() = savedPaths;
        quorin::HeldPrintSettings() = quorin::BuiltInPrintSettings();
        DesignFixture::TearDown();
    }
    QuestionRecord& Add(const QuestionFields& fields, const char* label)
    {
        AddQuestion(fields);
        QuestionRecord& r = doc.Question(doc.QuestionCount() - 1);
        r.Libelle.Set(label);
        return r;
    }
    // Lines of "[section]" and "key=value" (code-page bytes) as the survey's print settings.
    void WriteSettings(const std::string& lines) { WriteFile(Path("s.prn"), lines); }

    quorin::ShellPaths savedPaths;
};
