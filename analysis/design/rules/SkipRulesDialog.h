#pragma once

#include <string>
#include <vector>

// The dialog IDD_128_RENVOIS40 "Définition des renvois" that edits the skip
// rules, and its behaviour as a model over the survey's rule table.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* SkipRulesTemplate = "IDD_128_RENVOIS40";

class SkipRulesEditor
{
public:
    // Opens on the survey's rules, a new empty rule added at the end (fewer than 255).
    explicit SkipRulesEditor(SurveyDocument& doc);

    const std::vector<std::string>& Lines() const { return lines; }
    int Selected() const { return selected; }
    void Select(int k);
    // The selected rule takes the fields' values; its line is written again.
    void SetRule(int source, int target, bool unconditional, bool endsQuestionnaire);
    // "&Ajouter": the message to show, empty when a rule was added.
    std::string Add();
    // "&Supprimer": true when no rule is left (the dialog then closes).
    bool DeleteSelected();
    // "Fermer" (close true) or Escape; incomplete rules go.
    void Close(bool close, bool rulesActive);

private:
    void Describe(int k);

    SurveyDocument& doc;
    std::vector<std::string> lines;
    int selected = -1;
};

// Runs the dialog; 1 when it ended with "Fermer".
int OpenSkipRulesDialog(SurveyDocument& doc);

} // namespace quorin
