#pragma once

#include "core/text/String.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

// The plain records of one questionnaire description, shared by both programs
// and stored by the .que codec (core/que/QueCodec.h). Members carry the names of
// the keys under which the codec stores them, without their accents.

// A NUL-ended text of N bytes: at most N - 1 characters, longer texts are cut.
template <int N>
struct FixedText
{
    char text[N] = {};

    static constexpr int Capacity = N - 1;

    void Set(const char* bytes, int count)
    {
        if (count < 0)
            count = 0;
        if (count > Capacity)
            count = Capacity;
        if (count > 0)
            std::memcpy(text, bytes, static_cast<size_t>(count));
        text[count] = 0;
    }
    void Set(const char* zeroEnded) { Set(zeroEnded, zeroEnded ? static_cast<int>(std::strlen(zeroEnded)) : 0); }
    void Set(const String& value) { Set(value.GetText(), static_cast<int>(std::strlen(value.GetText()))); }
    void Clear() { text[0] = 0; }
    const char* Get() const { return text; }
    String ToString() const { return String(text); }
    bool IsEmpty() const { return text[0] == 0; }
    int GetLength() const { return static_cast<int>(strnlen(text, N)); }
};

// A separately held text that may be absent.
using OwnedText = std::optional<String>;

inline bool HasText(const OwnedText& text) { return text.has_value() && !text->IsEmpty(); }

// Six texts per extra language; what each slot holds depends on the record
// (header, question, group, part), see LanguageSlot.
struct LanguageEntry
{
    std::array<OwnedText, 6> texts;
};

// Slots of a question's language entry.
enum LanguageSlot : int
{
    SlotLanguage = 0,
    SlotLabel = 1,
    SlotModalities = 2,
    SlotInstruction = 3,
    SlotShortLabel = 4,
    SlotAlert = 5,
};

// Frees the six texts of an entry.
void FreeLanguageTexts(LanguageEntry& entry);

// Unset bound, weight or rank in the questionnaire records.
inline constexpr double UnsetNumber = 32767.0;
inline constexpr int UnsetRank = 32767;

inline constexpr int MaxFilterConditions = 100;
inline constexpr int FilterModalityFlags = 258;
inline constexpr int MaxSamples = 255;
inline constexpr int MaxPlans = 10;
inline constexpr int SubPlanCount = 15;
inline constexpr int MaxJumps = 255;
inline constexpr int MaxGroupMembers = 255;
inline constexpr int MaxGroupColumns = 12;
inline constexpr int MaxAnalysisVariables = 256;
inline constexpr int AnalysisAttributeCount = 50;
inline constexpr int ModalityArraySize = 256;
// Categories are numbered from 1 in the 256-element arrays of a question.
inline constexpr int MaxModalityCount = ModalityArraySize - 1;
inline constexpr int MaxAnswerPositions = 255;

// One simple condition of a sample. Records start zero-filled, as stored.
struct FilterCondition
{
    int Operateur = 0;  // 0 and, 1 or, 2 and not; -1 first; -2 no link
    int Variable = 0;   // question index, -1 none
    int Compris = 0;    // 1 test holds, 2 negated, -1 not given
    std::array<int, FilterModalityFlags> Modalites = {}; // by category, 0 = no answer
    int Numerique = 0;  // 0 between bounds, 1 list, 2 no answer
    double BorneInf = 0; // inclusive; 32767 (numbers) or 0 (dates) = none
    double BorneSup = 0; // exclusive
    int Rang = 0;       // ordered: rank; text and code: whole-word flag
    FixedText<256> Parmi;
};

// A sample: up to 100 conditions and a script expression.
struct FilterRecord
{
    FixedText<256> Nom;
    std::vector<FilterCondition> conditions; // at most MaxFilterConditions
    OwnedText Basic;
    int Active = 0;
};

struct QuestionRecord
{
    std::vector<LanguageEntry> Traductions; // empty: no translations
    FixedText<512> Libelle;
    FixedText<512> LibelleCourt;
    FixedText<512> Alerte;
    FixedText<41> Variable;
    int Type = 0;
    FixedText<10001> Modalites;
    int NbModalites = 0;
    int MinReponses = 0;
    int MaxReponses = 0;
    int TypeNombre = 0;
    double MinNombre = 0;
    double MaxNombre = 0;
    double MinDate = 0;
    double MaxDate = 0;
    int NbLignes = 0;
    int NbCarLigne = 0;
    FixedText<21> Theme;
    FixedText<21> SousTheme;
    FixedText<512> Consigne;
    std::array<double, ModalityArraySize> Classes = {};
    std::array<double, ModalityArraySize> Ponderations = {};
    std::array<int, ModalityArraySize> AttributsModalites = {};
    int Cachee = 0;
    int Plan = 0;
    FixedText<256> FichierCodes;
    FixedText<256> Format;
    int ImageAssociee = 0;
    OwnedText Basic;
    int OptionsBasic = 0;
    std::optional<FilterRecord> Restriction;
    OwnedText RestrictionMod;
    int Attributs = 0;
    int Calculee = 0;
    FixedText<256> VariableAutomatique;
    int NbDecimales = 0;
    OwnedText Complement;
    OwnedText Style;
    OwnedText Regroupements;
    int Id = 0;
    // Working values, never stored by the codec.
    int fieldOffset = 0; // in an answers-file record
    int fieldWidth = 0;
    std::array<int, 6> working = {};
    int weightsPresent = 0;
    int randomOrder = 0;   // stored only in the XML questionnaire
    int olderFormWord = 0; // stored only by the older questionnaire form
    int NbCarCode = 0;
    int index = 0;         // place in the survey's table, -1 when in none
    FixedText<16> codeType; // stored only in the XML questionnaire
};

// Every default of a new question record. Records start zero-filled (a
// value-initialised QuestionRecord); this gives the non-zero defaults.
void SetQuestionRecordDefaults(QuestionRecord& record);

// Whether a weight of categories 1..NbModalites differs from the neutral one.
bool HasCategoryWeights(const QuestionRecord& record);

struct SubPlanRecord
{
    int Dedans = 0;
    int Choix1 = 0;
    int Choix2 = 0;
    int fourth = 0; // stored under the key Choix2 as well
    int Choix3 = 0;
    int Choix4 = 0;
};

struct PlanRecord
{
    FixedText<256> NomPlan;
    int Observations = 0;
    int Variable = 0;
    int Verbose = 0;
    int Strate = 0;
    int NumPlan = 0;
    std::array<SubPlanRecord, SubPlanCount> subPlans = {};
};

struct AnalysisRecord
{
    int Type = 0;
    int NbVariables1 = 0;
    int NbVariables2 = 0;
    std::array<int, MaxAnalysisVariables> Variables1 = {};
    std::array<int, MaxAnalysisVariables> Variables2 = {};
    std::array<int, AnalysisAttributeCount> Attributs = {};
    int NonReponses = 0;
    int Plan = 0;
};

struct CrossTableRecord
{
    int Variable1 = 0;
    int Variable2 = 0;
    int Plan = 0;
};

// A skip rule.
struct JumpRecord
{
    FilterRecord condition;
    int Depart = 0;
    int Arrivee = 0; // -1 when none
    int Type = 0;     // 4 no condition, 8 no target
};

inline constexpr int JumpWithoutCondition = 4;
inline constexpr int JumpWithoutTarget = 8;

// A questionnaire part.
struct titrerec
{
    std::vector<LanguageEntry> Traductions;
    FixedText<41> Nom;
    FixedText<512> LibelleCourt;
    FixedText<512> Libelle;
    FixedText<10001> Consigne;
    int Premiere = 0;
    int SautPage = 0;
    int hidden = 0;
    OwnedText Style;
    OwnedText Images;
    int Type = 0;
    int Id = 0;
    int Derniere = 0; // just after its last question; 0 when it holds none
    int Niveau = 0;
    std::optional<FilterRecord> Restriction;
};

// A group of questions.
struct grouperec
{
    std::vector<LanguageEntry> Traductions;
    int Type = 0;
    FixedText<41> Nom;
    FixedText<512> Libelle;
    FixedText<512> LibelleCourt;
    int NbCriteres = 0;
    std::array<int, MaxGroupMembers> Criteres = {};
    std::array<FixedText<41>, MaxGroupColumns> NomColonne = {};
    int Plan = 0;
    int NbColonnes = 0;
    OwnedText Style;
    int Id = 0;
};

// One questionnaire. The question table holds pointers: the description owns
// the records it reads (ownsQuestionRecords true), while a survey points them
// at the records inside its questions (false).
class QuestionnaireDescription
{
public:
    QuestionnaireDescription() = default;
    QuestionnaireDescription(const QuestionnaireDescription&) = delete;
    QuestionnaireDescription& operator=(const QuestionnaireDescription&) = delete;
    ~QuestionnaireDescription();

    // Frees everything and gives every field its zero value again.
    void Clear();
    // Appends a record that the description owns; a table of records held
    // elsewhere is emptied first.
    QuestionRecord* AddOwnedQuestion();
    // Deletes the owned records and empties the table.
    void ReleaseQuestions();

    FixedText<10000> Style;
    std::vector<LanguageEntry> Traductions; // header languages
    FixedText<256> Pwd; // a password hash, or a clear value of an older file
    FixedText<41> Langue;
    FixedText<512> Titre;
    FixedText<512> Commentaire;
    FixedText<51> Periode;
    FixedText<51> Organisme;
    int Panneau = 0;
    int StadePanneau = 0;
    int TypeEnquete = 0;
    int Version = 0;
    FixedText<512> Historique;
    OwnedText Complement;
    int IdSuivant = 0;

    std::vector<QuestionRecord*> questions;
    bool ownsQuestionRecords = true;
    std::vector<PlanRecord> plans;               // at most MaxPlans
    std::vector<CrossTableRecord> crossTables;
    std::vector<AnalysisRecord> analyses;
    std::vector<JumpRecord> jumps;               // at most MaxJumps
    std::vector<FilterRecord> samples;           // places 1..255: samples[place - 1]
    std::vector<grouperec> groups;
    std::vector<titrerec> parts;
    int RenvoisActifs = 0;
    int ControlesActifs = 0;
    int GroupesActifs = 0;

    String filePath;
    int observationCount = 0;

    int GetLanguageCount() const { return static_cast<int>(Traductions.size()); }
};
