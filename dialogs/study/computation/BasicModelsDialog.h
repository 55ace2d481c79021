#pragma once

#include "core/io/File.h"
#include "core/text/String.h"
#include "dialogs/study/start/StudyIconButtons.h"
#include "ui/window/DialogBases.h"

#include <array>
#include <memory>
#include <vector>

class Font;
class Question;
class Survey;

// The script models of the models file ("Basic.txt"), one entry per model in
// file order. Descriptions and codes hold their lines, each ended by CR LF.
struct ScriptModels
{
    std::vector<String> names;
    std::vector<String> descriptions;
    std::vector<String> codes;

    int GetCount() const { return static_cast<int>(names.size()); }
};

// A line "'" starts a model (its name) at the start or after code, and is a
// line of its description after the name or a description line; other lines
// are code, ignored before the first model.
ScriptModels ReadScriptModels(const String& text);
// The file's text: "'" and the name, "'" and each description line, then the
// code's lines, each ended by CR LF.
String WriteScriptModels(const ScriptModels& models);

// The placeholders V1 to V5 of a script model.
inline constexpr int ScriptPlaceholderCount = 5;
using ScriptPlaceholders = std::array<const Question*, ScriptPlaceholderCount>;
// The model's code formatted, each name token that stands for question n of
// the survey (n from 1 to 5) replaced by chosen[n - 1] when one is chosen;
// used[n - 1] is set for each placeholder found.
String SubstituteScriptPlaceholders(const String& code, const Survey* survey, const ScriptPlaceholders& chosen,
                                    std::array<bool, ScriptPlaceholderCount>* used = nullptr);

// "Modèles": the library of script models, created, edited and deleted in
// place; OK writes the file when something changed and leaves the chosen
// model's text with its placeholders replaced by the chosen questions.
class BasicModelsDialog : public Dialog
{
public:
    // The models are read from the file now (none when it does not open).
    BasicModelsDialog(Survey* survey, File modelsFile);
    ~BasicModelsDialog() override;

    // The text the caller puts into its editor after OK.
    const String& GetText() const { return produced; }
    const ScriptModels& GetModels() const { return models; }
    bool IsModified() const { return modified; }
    // The model shown at the next opening, kept for the run.
    static int& RememberedModel();

    enum Control
    {
        ModelCombo = 3,
        NewButton = 4,
        EditButton = 5,
        DeleteButton = 6,
        DescriptionView = 7,
        DescriptionEdit = 8,
        CodeView = 9,
        CodeEdit = 10,
        FirstPlaceholderLabel = 11,
        FirstPlaceholderCombo = 16,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateMessage(platform::MSG& msg) override;

private:
    void OnModelChosen();
    void OnNameTyped();
    void OnListOpened();
    void OnNew();
    void OnDelete();
    void SetEditing(bool on);
    void OnDescriptionEdited();
    void OnCodeEdited();
    void Substitute();
    void ShowModelTexts();
    int Chosen() const;

    Survey* survey;
    File modelsFile;
    ScriptModels models;
    String produced;
    int current = -1; // the chosen model
    bool modified = false;
    bool editing = false;
    bool filling = false;
    std::unique_ptr<Font> codeFont;
    StudyIconButtons icons;
};
