/*
 * Produces one single-language copy of the open questionnaire per language it holds, plus one per
 * other-script language that has a text file beside it. The copies are first all made on disk from
 * the saved questionnaire; then each is opened in turn in the same document, switched to its
 * language, stripped of its translations and saved. The document therefore stops holding the
 * user's survey during the job, and the original is opened again at the end.
 */
#include "analysis/document/exchange/CustomerJobs.h"

#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"

#include <filesystem>
#include <system_error>

namespace quorin
{

namespace
{

namespace fs = std::filesystem;

constexpr int LanguageTemplatesDoneText = 15184;

// Copies of a failed copy are not checked: the later steps work on what is there.
void CopyLanguageTemplateFile(const fs::path& from, const fs::path& to)
{
    // With an error code the copy reports a failure without a filesystem exception, so one bad
    // file does not end the job.
    std::error_code error;
    (void)fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

fs::path LanguageTemplateFolder(const fs::path& base, const std::string& name, const std::string& code)
{
    // For example name "enq" and code "EN" give the folder "enq_EN".
    const fs::path folder = base / (name + "_" + code);
    std::error_code error;
    (void)fs::create_directories(folder, error);
    return folder;
}

// The other-script codes, split at ';' and blanks.
std::vector<std::string> OtherScriptTemplateCodes()
{
    std::vector<std::string> codes;
    std::string code;
    // The ';' added at the end closes the last code, which would otherwise never be stored. "AR;
    // RU" gives two codes: the empty piece between ';' and the blank is skipped.
    for (const char c : Languages().otherScriptLanguages + ";")
    {
        if (c == ';' || c == ' ' || c == '\t')
        {
            if (!code.empty())
                codes.push_back(code);
            code.clear();
        }
        else
            code += c;
    }
    return codes;
}

// Every translation entry dropped, so that the copy keeps its current texts only.
void DropAllTranslations(SurveyDocument& doc)
{
    // The number of passes is limited to the number of entries at the start, so an entry that the
    // removal leaves in place cannot keep the loop running for ever.
    for (std::size_t guard = doc.questionnaire.Traductions.size(); guard > 0 && !doc.questionnaire.Traductions.empty();
         guard--)
    {
        std::string codes;
        for (const LanguageEntry& entry : doc.questionnaire.Traductions)
        {
            const OwnedText& code = entry.texts[SlotLanguage];
            codes += (code ? std::string(code->GetText()) : std::string()) + ";";
        }
        // The codes are gathered in full before this call, because it changes the list the loop
        // above walks through.
        RemoveSurveyLanguages(doc, codes);
    }
    doc.modified = true;
}

} // namespace

std::vector<LanguageTemplateCopy> MakeLanguageTemplateCopies(const SurveyDocument& doc)
{
    std::vector<LanguageTemplateCopy> copies;
    const fs::path questionnaire(doc.surveyFileName);
    const fs::path base = questionnaire.parent_path() / "serveur" / "etudes" / "modeles";
    std::error_code error;
    (void)fs::create_directories(base, error);
    std::string name = questionnaire.stem().string();
    // The name is cut at its first '-': "enq-v2" gives "enq". Without a '-', find returns npos and
    // the whole name is kept.
    name = name.substr(0, name.find('-'));
    const std::vector<int> slots = BuildLanguageSlotMap(doc);
    for (std::size_t language = 0; language < slots.size(); language++)
    {
        // -2 marks a language the questionnaire does not have. The limit on copies is shared with
        // the second loop, so these languages are served first.
        if (slots[language] == -2 || copies.size() >= MaximumLanguageTemplates)
            continue;
        const std::string code = GetLanguageCode(static_cast<int>(language));
        const fs::path target = LanguageTemplateFolder(base, name, code) / (name + "_" + code + ".que");
        CopyLanguageTemplateFile(questionnaire, target);
        copies.push_back({target.string(), code});
    }
    fs::path stem = questionnaire;
    stem.replace_extension();
    for (const std::string& code : OtherScriptTemplateCodes())
    {
        // Built on the full file name, not on the shortened one: "enq-v2.que" with code "AR" looks
        // for "enq-v2AR.txt".
        const fs::path texts = stem.string() + code + ".txt";
        if (!fs::is_regular_file(texts, error) || copies.size() >= MaximumLanguageTemplates)
            continue;
        const fs::path folder = LanguageTemplateFolder(base, name, code);
        CopyLanguageTemplateFile(texts, folder / (name + "_" + code + ".txt"));
        const fs::path target = folder / (name + "_" + code + ".que");
        CopyLanguageTemplateFile(questionnaire, target);
        // The other-script texts come from the text file; the questionnaire keeps its English version.
        copies.push_back({target.string(), "EN"});
    }
    return copies;
}

bool PrepareLanguageTemplateCopy(SurveyDocument& doc, const LanguageTemplateCopy& copy)
{
    // From here on the document is the copy, no longer the user's survey.
    if (!OpenSurveyFile(doc, copy.path, OpenKeepStage))
        return false;
    const std::vector<int> slots = BuildLanguageSlotMap(doc);
    const int language = FindLanguageByCode(copy.code);
    // An unknown code, or an index beyond the slot map, is treated like a language that is absent.
    const int slot = language >= 0 && language < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(language)]
                                                                                 : -2;
    if (slot == -2)
        return false;
    // A negative slot other than -2 needs no switch: the texts already current are the ones the
    // copy keeps.
    if (slot >= 0)
        SwitchQuestionnaireLanguage(doc, slot);
    // Done after the switch, which needs the translations; dropped first, they would leave no
    // other language to bring in.
    DropAllTranslations(doc);
    (void)AdjustTemplateAttributes(doc);
    return SaveSurvey(doc) == 1;
}

int PrepareLanguageTemplates(SurveyDocument& doc)
{
    if (!doc.surveyOpen || doc.surveyFileName.empty())
        return 0;
    // Kept by value, since opening each copy replaces the document's file name.
    const std::string original = doc.surveyFileName;
    const std::vector<LanguageTemplateCopy> copies = MakeLanguageTemplateCopies(doc);
    CurrentSettings().frozen = true;
    // Counts only the copies that were opened, converted and saved; a failed one does not stop the
    // others.
    int prepared = 0;
    for (const LanguageTemplateCopy& copy : copies)
        prepared += PrepareLanguageTemplateCopy(doc, copy) ? 1 : 0;
    // Lifted before the original is reopened, so that only the work on the copies runs frozen.
    CurrentSettings().frozen = false;
    (void)OpenSurveyFile(doc, original, OpenNamed);
    MessageBuffer() = LoadScreenString(LanguageTemplatesDoneText);
    (void)ShowMessage(0, 0);
    return prepared;
}

} // namespace quorin
