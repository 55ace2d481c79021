/*
 * Decides whether an edited question may be stored and carries out the edits that go with its
 * definition. The working record is a copy that ValidateQuestionDefinition may complete before it
 * answers a code, which ValidationMessage turns into text. When answers were already entered for
 * the stored question, both are compared, because the answers were recorded under the old type and
 * categories. Name making, copying of characteristics and the extra open question work on records
 * directly, without passing through the validation.
 */
#include "analysis/design/model/QuestionDefinition.h"

#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace quorin
{

namespace
{

// These are the types that have a category list; the category checks of the validation apply to
// them alone.
bool IsClosedQuestionType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// An empty text answers false, so callers must treat an empty name separately.
bool NameHasDigitsOnly(const char* text)
{
    if (*text == 0)
        return false;
    for (; *text; text++)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

void CountsNoLongerHold()
{
    // The hooks may be absent, in which case there are no engine counts to clear from here.
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->ClearEngineCounts();
}

// A question being appended, or one with index -1, has no answers of its own yet, so the answers
// of the survey do not limit it.
bool AnswersBindEdit(const SurveyDocument& doc, const QuestionEditMode& mode)
{
    return doc.observationCount > 0 && !mode.appendMode && mode.index >= 0 && mode.index < doc.QuestionCount();
}

// 0 one category byte (1, 5), 1 several (2, 3), 2 a field of its own.
int StorageFamily(int type) { return type == 1 || type == 5 ? 0 : type == 2 || type == 3 ? 1 : 2; }

// A missing text equals an empty one, so a field that was merely created does not count as a
// change.
bool SameOwnedText(const OwnedText& a, const OwnedText& b)
{
    const char* x = a ? a->GetText() : "";
    const char* y = b ? b->GetText() : "";
    return std::strcmp(x, y) == 0;
}

// Two absent conditions are equal, an absent and a present one are not. The conditions are
// compared in order: the same ones in another order count as different.
bool SameConditions(const std::optional<FilterRecord>& a, const std::optional<FilterRecord>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // The sizes must be known equal before the loop below indexes both lists with one counter.
    if (std::strcmp(a->Nom.Get(), b->Nom.Get()) != 0 || a->conditions.size() != b->conditions.size() ||
        !SameOwnedText(a->Basic, b->Basic) || a->Active != b->Active)
        return false;
    for (std::size_t k = 0; k < a->conditions.size(); k++)
    {
        const FilterCondition& x = a->conditions[k];
        const FilterCondition& y = b->conditions[k];
        if (std::tie(x.Operateur, x.Variable, x.Compris, x.Modalites, x.Numerique, x.BorneInf, x.BorneSup, x.Rang) !=
                std::tie(y.Operateur, y.Variable, y.Compris, y.Modalites, y.Numerique, y.BorneInf, y.BorneSup, y.Rang) ||
            std::strcmp(x.Parmi.Get(), y.Parmi.Get()) != 0)
            return false;
    }
    return true;
}

bool SameTranslations(const QuestionRecord& a, const QuestionRecord& b)
{
    // Equal language counts are needed first, since the loop reads b at the positions of a.
    if (a.Traductions.size() != b.Traductions.size())
        return false;
    for (std::size_t l = 0; l < a.Traductions.size(); l++)
        for (std::size_t s = 0; s < a.Traductions[l].texts.size(); s++)
            if (!SameOwnedText(a.Traductions[l].texts[s], b.Traductions[l].texts[s]))
                return false;
    return true;
}

} // namespace

// The steps depend on their order: the label is taken first, then dots are replaced, then the
// digit test runs. With 7 questions, the name "2024" becomes "Q8", while "12.5" becomes "12_5" and
// stays, as '_' is no digit.
void MakeVariableFromLabel(const SurveyDocument& doc, QuestionRecord& working, bool libraryMode)
{
    if (libraryMode)
        return;
    // A label of 39 characters is taken, one of 40 is not; the name then stays empty and the
    // validation answers 2.
    if (working.Variable.IsEmpty() && working.Libelle.GetLength() < MaxNameChars)
        working.Variable.Set(working.Libelle.Get());
    std::string name = working.Variable.Get();
    std::replace(name.begin(), name.end(), '.', '_');
    if (name.empty() && working.Libelle.IsEmpty())
        name = "Q" + std::to_string(doc.QuestionCount() + 1);
    if (NameHasDigitsOnly(name.c_str()))
        name = "Q" + std::to_string(doc.QuestionCount() + 1);
    working.Variable.Set(name.c_str());
}

// The checks run in a fixed order and the first that fails gives the code, so the designer sees
// one message at a time. The record may already have been completed when a later check refuses it.
int ValidateQuestionDefinition(SurveyDocument& doc, QuestionRecord& working, const QuestionEditMode& mode)
{
    const bool bound = AnswersBindEdit(doc, mode);
    // A null pointer here means that no answers limit the edit; each later test on stored relies
    // on that.
    const QuestionRecord* stored = bound ? &doc.Question(mode.index) : nullptr;
    bool countsChanged = false;
    // Tested before anything is filled in, so that the record is compared as it was typed.
    if (stored && !IsCompatibleQuestionEdit(*stored, working, countsChanged))
        return 16;
    if (countsChanged)
        CountsNoLongerHold();
    // Label and name can each stand in for the other: the label is filled here from the name, the
    // name at the end from the label. Code 1 therefore means that both are empty. In library mode
    // the label may stay empty, but the name may not.
    if (working.Libelle.IsEmpty() && !mode.libraryMode)
    {
        if (working.Variable.IsEmpty())
            return 1;
        working.Libelle.Set(working.Variable.Get());
    }
    if (IsClosedQuestionType(working.Type))
    {
        // Its code is passed on unchanged; the category counts are compared only once the list
        // itself is accepted.
        if (const int code = CheckCategories(working, mode.libraryMode))
            return code;
        // Answers already entered may point at a category that would disappear. Going from 5
        // categories to 4 gives 18; going from 5 to 6 is accepted, but the counts made with 5 no
        // longer fit.
        if (stored && working.NbModalites < stored->NbModalites)
            return 18;
        if (stored && working.NbModalites != stored->NbModalites)
            CountsNoLongerHold();
        // Comes before the range tests, so it wins over them: a multiple question with 4
        // categories and 300 answers gives 10, not 19. An ordered one with 20 categories and 16
        // answers passes here and gives 5 below.
        if ((working.Type == 2 || working.Type == 3) && working.MaxReponses > working.NbModalites)
            return 10;
        if (working.Type == 3 && (working.MaxReponses < 2 || working.MaxReponses > MaxOrderedAnswers))
            return 5;
        if (working.Type == 2 && (working.MaxReponses < 2 || working.MaxReponses > MaxMultipleAnswers))
            return 19;
    }
    if (working.Variable.IsEmpty())
    {
        // The same length limit as in MakeVariableFromLabel: a longer label is not cut, the
        // designer has to give a name.
        if (working.Libelle.GetLength() >= MaxNameChars || mode.libraryMode)
            return 2;
        working.Variable.Set(working.Libelle.Get());
    }
    return 0;
}

// Code 0 and codes without a case give an empty text, so the result can be shown without testing
// the code first.
std::string ValidationMessage(int code)
{
    switch (code)
    {
    case 1: return FrenchText("Vous n'avez pas donné de nom à cette question.");
    case 2: return FrenchText("Vous n'avez pas donné de nom de variable à cette question.");
    case 4: return FrenchText("Vous n'avez pas indiqué les modalités pour cette question.");
    case 5:
        return FrenchText("Pour une question fermée ordonnée le nombre de réponses possibles doit être compris entre 2 et 15.");
    case 10: return FrenchText("Il ne peut pas y avoir plus de réponses possible que de modalités.");
    case 12: return FrenchText("Une question fermée a au maximum 255 modalités.");
    case 16:
        return FrenchText("Des réponses ont déjà été saisies. Cette modification est impossible à ce stade. "
                          "Effectuer un recodage.");
    case 18:
        return FrenchText("Des réponses ont déjà été saisies. Vous ne pouvez pas supprimer ainsi des modalités. "
                          "Effectuer un recodage.");
    case 19:
        return FrenchText("Pour une question fermée multiple le nombre de réponses possibles doit être compris entre 2 et 255.");
    default: return "";
    }
}

// True means the change is refused. With answers present, 1 to 5 and 2 to 3 pass, since the
// storage family stays the same, while 1 to 2 does not.
bool CheckTypeChangeWithAnswers(const SurveyDocument& doc, int oldType, int newType, bool appendMode)
{
    if (doc.observationCount <= 0 || appendMode || oldType == newType)
        return false;
    const int to = StorageFamily(newType);
    // Family 2 gathers types that each have their own field, so equal families prove nothing here.
    // The change is refused only when it comes from a closed type; between two types that are not
    // closed it passes.
    if (to == 2)
        return IsClosedQuestionType(oldType);
    return StorageFamily(oldType) != to;
}

// The fields are listed by hand: a field added to the record must be added here too, or a change
// to it goes unnoticed. The index is left out, so the same question at another place still
// compares equal.
bool CompareQuestionRecords(const QuestionRecord& a, const QuestionRecord& b)
{
    auto numbers = [](const QuestionRecord& r) {
        return std::tie(r.Type, r.NbModalites, r.MinReponses, r.MaxReponses, r.TypeNombre, r.MinNombre, r.MaxNombre,
                        r.MinDate, r.MaxDate, r.NbLignes, r.NbCarLigne, r.Classes, r.Ponderations,
                        r.AttributsModalites, r.Cachee, r.Plan, r.ImageAssociee, r.OptionsBasic, r.Attributs,
                        r.Calculee, r.NbDecimales, r.Id, r.weightsPresent, r.randomOrder, r.NbCarCode);
    };
    // The texts are copied into strings because comparing what Get returns would compare
    // addresses, not characters.
    auto texts = [](const QuestionRecord& r) {
        return std::make_tuple(std::string(r.Libelle.Get()), std::string(r.LibelleCourt.Get()),
                               std::string(r.Alerte.Get()), std::string(r.Variable.Get()),
                               std::string(r.Modalites.Get()), std::string(r.Theme.Get()),
                               std::string(r.SousTheme.Get()), std::string(r.Consigne.Get()),
                               std::string(r.FichierCodes.Get()), std::string(r.Format.Get()),
                               std::string(r.VariableAutomatique.Get()), std::string(r.codeType.Get()));
    };
    return numbers(a) == numbers(b) && texts(a) == texts(b) && SameOwnedText(a.Basic, b.Basic) &&
           SameOwnedText(a.RestrictionMod, b.RestrictionMod) && SameOwnedText(a.Complement, b.Complement) &&
           SameOwnedText(a.Style, b.Style) && SameOwnedText(a.Regroupements, b.Regroupements) &&
           SameConditions(a.Restriction, b.Restriction) && SameTranslations(a, b);
}

bool CategoriesHaveAttributes(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    const QuestionRecord& r = doc.Question(q);
    // The limit keeps k within the attribute table should NbModalites be larger.
    const int count = std::min(r.NbModalites, MaxModalityCount);
    for (int k = 0; k < count; k++)
        if (r.AttributsModalites[static_cast<std::size_t>(k)] != 0)
            return true;
    return false;
}

std::string CategoryCountLine(const QuestionRecord& working, const std::string& typed)
{
    std::string text = typed;
    // Trailing blanks and separators would add categories that are not there: "Oui;Non; ;" is cut
    // to "Oui;Non" and counts 2. Empty entries in the middle do count: "A;;B" gives 3.
    while (!text.empty() && (text.back() == ' ' || text.back() == ';'))
        text.pop_back();
    const int n = static_cast<int>(std::count(text.begin(), text.end(), ';')) + 1;
    const int c = static_cast<int>(text.size());
    // A single category, or nothing typed, shows no line.
    if (n < 2)
        return "";
    std::string line = c < 500 ? FillPlaceholders(FrenchText("# modalités"), {std::to_string(n)})
                               : FillPlaceholders(FrenchText("# modalités - # caractères"),
                                                  {std::to_string(n), std::to_string(c)});
    if (HasCategoryWeights(working))
        line += FrenchText(" - valeurs associées");
    return line;
}

// The parts value is a sum of bits, so 3 copies categories and their values together; what is not
// asked for keeps the destination's content.
void CopyQuestionCharacteristics(const QuestionRecord& source, QuestionRecord& destination, int parts)
{
    if (parts & 1)
    {
        destination.NbLignes = source.NbLignes;
        destination.Type = source.Type;
        destination.NbModalites = source.NbModalites;
        destination.MaxReponses = source.MaxReponses;
        destination.Modalites = source.Modalites;
        destination.TypeNombre = source.TypeNombre;
        // Grows the list so that each source language has a place, and never shortens it: further
        // languages of the destination stay, as do its other translated texts.
        destination.Traductions.resize(std::max(destination.Traductions.size(), source.Traductions.size()));
        for (std::size_t l = 0; l < source.Traductions.size(); l++)
            destination.Traductions[l].texts[SlotModalities] = source.Traductions[l].texts[SlotModalities];
    }
    if (parts & 2)
    {
        destination.Classes = source.Classes;
        destination.Ponderations = source.Ponderations;
        destination.AttributsModalites = source.AttributsModalites;
        destination.weightsPresent = source.weightsPresent;
    }
    if (parts & 4)
    {
        constexpr int controlBits = 0x80 | 0x01 | 0x100;
        // Only the three control bits come from the source: destination 0x42 and source 0x81 give
        // 0xC3.
        destination.Attributs = (destination.Attributs & ~controlBits) | (source.Attributs & controlBits);
        destination.MinReponses = source.MinReponses;
        destination.MinNombre = source.MinNombre;
        destination.MaxNombre = source.MaxNombre;
        destination.MinDate = source.MinDate;
        destination.MaxDate = source.MaxDate;
        destination.FichierCodes = source.FichierCodes;
        destination.Format = source.Format;
        destination.NbCarCode = source.NbCarCode;
        destination.VariableAutomatique = source.VariableAutomatique;
    }
    if (parts & 8)
    {
        // Bit and condition travel together, because PurgeRestrictions drops a condition whose bit
        // is not set.
        destination.Attributs = (destination.Attributs & ~0x40) | (source.Attributs & 0x40);
        destination.Restriction = source.Restriction;
    }
}

bool AddOtherSpecifyQuestion(SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    QuestionRecord& question = doc.Question(q);
    const int type = question.Type;
    // A question of type 6 right after this one is taken as its open question, so no second one is
    // offered.
    if ((type != 1 && type != 2 && type != 5) || (q + 1 < doc.QuestionCount() && doc.Question(q + 1).Type == 6))
        return false;
    if (!AskDesignerYesNo("Une question va être insérée pour les réponses ouvertes"))
    {
        question.Attributs &= ~0x02;
        return false;
    }
    std::string categories = question.Modalites.Get();
    std::vector<std::string> labels;
    for (std::size_t start = 0; start < categories.size();)
    {
        std::size_t end = categories.find(';', start);
        if (end == std::string::npos)
            end = categories.size();
        std::string piece = categories.substr(start, end - start);
        // For a piece made of blanks the first erase removes everything; the second then finds
        // nothing and npos + 1 wraps to 0, which is valid on an empty string.
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (!piece.empty())
            labels.push_back(piece);
        start = end + 1;
    }
    // "Oui;Non;Autre" gives the label "Si 'Autre', précisez :"; without categories the quotes stay
    // empty.
    const std::string last = labels.empty() ? "" : labels.back();
    // The new question is prepared in the document's template, as AppendQuestion receives nothing
    // but the document. It starts from InitQuestion so that nothing of an earlier template
    // remains.
    doc.questionTemplate = *InitQuestion();
    QuestionRecord& other = doc.questionTemplate;
    other.Type = 6;
    other.NbLignes = 0;
    other.Libelle.Set(FillPlaceholders(FrenchText("Si '#', précisez :"), {last}).c_str());
    // The cut falls on the end of the suffix: a name of 38 characters keeps only "_A" of it.
    other.Variable.Set((std::string(question.Variable.Get()) + "_AUTRE").substr(0, MaxNameChars).c_str());
    return AppendQuestion(doc) == 1;
}

} // namespace quorin
