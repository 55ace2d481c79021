/*
 * Sets the starting values of questionnaire records and manages their lifetime. The question table
 * holds plain pointers, and one ownership flag, shared by adding, releasing and clearing, decides
 * whether those pointers are deleted. A new record gets its defaults before it enters the table.
 * Releasing or clearing leaves an empty table marked as owned, ready for reuse.
 */
#include "core/que/QuestionnaireRecords.h"

void FreeLanguageTexts(LanguageEntry& entry)
{
    for (OwnedText& text : entry.texts)
        text.reset();
}

void SetQuestionRecordDefaults(QuestionRecord& record)
{
    record.Type = 1;
    record.MinReponses = 1;
    record.MaxReponses = 2;
    record.TypeNombre = 2;
    record.MinNombre = UnsetNumber;
    record.MaxNombre = UnsetNumber;
    record.MinDate = 0;
    record.MaxDate = 0;
    record.NbLignes = 2;
    record.NbCarLigne = 0;
    record.Classes.fill(0);
    record.Ponderations.fill(UnsetNumber);
    record.AttributsModalites.fill(0);
    record.Plan = 1;
    record.Attributs = 32;
    record.NbDecimales = 2;
    record.Id = 0;
    record.NbCarCode = 49;
    record.index = -1;
}

bool HasCategoryWeights(const QuestionRecord& record)
{
    // Category numbers start at 1, so element 0 is skipped. The clamp to 255 keeps a larger stored
    // count from reading past the 256-element array; a count of zero or less gives false.
    int count = record.NbModalites;
    if (count > MaxModalityCount)
        count = MaxModalityCount;
    for (int i = 1; i <= count; i++)
        if (record.Ponderations[i] != UnsetNumber)
            return true;
    return false;
}

QuestionnaireDescription::~QuestionnaireDescription()
{
    ReleaseQuestions();
}

QuestionRecord* QuestionnaireDescription::AddOwnedQuestion()
{
    // A table that points at records held elsewhere is replaced, never mixed.
    if (!ownsQuestionRecords)
    {
        // Only the pointers are dropped here: the records belong to another holder, so deleting
        // them would free them twice.
        questions.clear();
        ownsQuestionRecords = true;
    }
    auto* record = new QuestionRecord();
    SetQuestionRecordDefaults(*record);
    questions.push_back(record);
    return record;
}

void QuestionnaireDescription::ReleaseQuestions()
{
    if (ownsQuestionRecords)
        for (QuestionRecord* record : questions)
            delete record;
    questions.clear();
    ownsQuestionRecords = true;
}

void QuestionnaireDescription::Clear()
{
    ReleaseQuestions();
    Style.Clear();
    Traductions.clear();
    Pwd.Clear();
    Langue.Clear();
    Titre.Clear();
    Commentaire.Clear();
    Periode.Clear();
    Organisme.Clear();
    Panneau = StadePanneau = TypeEnquete = Version = 0;
    Historique.Clear();
    Complement.reset();
    IdSuivant = 0;
    plans.clear();
    crossTables.clear();
    analyses.clear();
    jumps.clear();
    samples.clear();
    groups.clear();
    parts.clear();
    RenvoisActifs = ControlesActifs = GroupesActifs = 0;
    filePath.Clear();
    observationCount = 0;
}
