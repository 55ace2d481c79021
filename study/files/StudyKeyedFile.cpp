/*
 * Saves a study as keys and values grouped in named sections, and reads them back, older layouts
 * included. WriteKeyed and ReadKeyed are the two entries; beneath them, writing and reading
 * functions share the same keys and must change together. Reading goes line by line: the first
 * getter that recognises the current key stores its value and ends the chain of attempts, while a
 * line without a value opens a section with a loop of its own. The file's version chooses between
 * old and new keys, and ReadKeyed settles the last differences once the whole input has been read.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "study/FormSkins.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/text/Variant.h"
#include "study/files/StudyPublishValues.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/files/SurveyReadResult.h"
#include "html/Mail.h"

namespace
{

// A key followed by an access level's number.
String LevelKey(const char* utf8Key, int level)
{
    // A single digit is appended, so the level has to stay within 0 to 9: "Login" with level 2
    // gives "Login2".
    String key = Literal(utf8Key);
    key.AppendChar(static_cast<char>('0' + level));
    return key;
}

// The questionnaire path as the header stores it: empty when it is the
// study's own path with ".que".
String StoredQuestionnairePath(const Study& study)
{
    if (!study.database)
        return String();
    const File questionnaire = study.database->GetFile();
    // The paths are compared without their extensions: a study a/b.hyp with a/b.que stores an
    // empty path, and ReadKeyedHeader builds a/b.que again from the study's own path, so the pair
    // can be renamed together.
    if (questionnaire.GetPathWithoutExtension().Compare(study.path.GetPathWithoutExtension(), false) == 0)
        return String();
    // The study's directory is also the base that ReadKeyedHeader resolves the path against, so
    // both files can be moved together.
    return questionnaire.MakeRelative(study.path.GetDirectory());
}

void WriteStatistics(PropertyOutputStream& stream, const Statistics& s)
{
    // The thresholds are not stored in array order: 0, 1 and 2 lead the lines FF, FN and NN, and
    // each line then takes a run of three, starting at 3, 6 and 9. ReadStatistics must use the
    // same indexes, or saved values come back in other slots.
    const double* t = s.thresholds;
    stream.BeginSection("Statistiques");
    stream.WriteNumbers("SeuilsFF", {t[0], t[3], t[4], t[5]});
    stream.WriteNumbers("SeuilsFN", {t[1], t[6], t[7], t[8]});
    stream.WriteNumbers("SeuilsNN", {t[2], t[9], t[10], t[11]});
    stream.WriteNumbers("CalculsStricts", {s.strict, s.strictMinimumTotal, s.strictMaximumPercentage});
    stream.WriteNumbers("PrincipauxElements", {s.principalElements[0], s.principalElements[1],
                                               s.principalElements[2], s.principalElements[3]});
    stream.WriteNumbers("CasesSignificatives", {s.significantCells[0], s.significantCells[1]});
    stream.EndSection();
}

// Returns false without moving on when the current line does not open this section, so that
// ReadKeyed can offer the same line to the next reader. On true, the lines up to the section's end
// have been consumed.
bool ReadStatistics(PropertyInputStream& stream, Statistics& s)
{
    if (!stream.IsSection("Statistiques"))
        return false;
    double* t = s.thresholds;
    while (!stream.NextLine())
    {
        // A line without a value opens a nested section. It has to be skipped whole, or its end
        // would be taken for the end of this one and the remaining lines would fall to the
        // caller's loop. The other section loops below do the same.
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        // A getter returns false when the line has another key, so the chain stops at the first
        // match. An unknown key falls through the whole chain and is ignored.
        if (!stream.GetNumbers("SeuilsFF", {t[0], t[3], t[4], t[5]}) &&
            !stream.GetNumbers("SeuilsFN", {t[1], t[6], t[7], t[8]}) &&
            !stream.GetNumbers("SeuilsNN", {t[2], t[9], t[10], t[11]}) &&
            !stream.GetNumbers("CalculsStricts", {s.strict, s.strictMinimumTotal, s.strictMaximumPercentage}) &&
            !stream.GetNumbers("PrincipauxElements", {s.principalElements[0], s.principalElements[1],
                                                      s.principalElements[2], s.principalElements[3]}))
            (void)stream.GetNumbers("CasesSignificatives", {s.significantCells[0], s.significantCells[1]});
    }
    return true;
}

// An empty value leaves no line at all, so on reading nothing resets the field: it keeps what the
// study held before.
void WriteIfSet(PropertyOutputStream& stream, const String& key, const String& value)
{
    if (!value.IsEmpty())
        stream.WriteString(key, value);
}

// The mask is written even when it is zero, a password or link only when its text is not empty.
// ReadAccess puts the stored password through ProtectPassword again, so the two sides have to
// change together.
void WriteAccess(PropertyOutputStream& stream, const Study& study)
{
    stream.WriteInt(Literal("Accès"), study.accessMask);
    for (int n = 0; n < 4; n++)
        WriteIfSet(stream, LevelKey("Login", n), ProtectPassword(study.accessPasswords[n]));
    for (int n = 0; n < 4; n++)
        WriteIfSet(stream, LevelKey("LienAccès", n), study.accessLinks[n]);
}

void WriteIdentifiers(PropertyOutputStream& stream, const Study& study)
{
    // Source 0 leaves out the whole section, even if a file or an account is still filled in.
    if (study.identifierSource == 0)
        return;
    stream.BeginSection("Identificateurs");
    stream.WriteInt("Source", study.identifierSource);
    WriteIfSet(stream, "Fichier", study.identifierFile);
    WriteIfSet(stream, "URL", study.identifierUrl);
    WriteIfSet(stream, "Compte", study.identifierAccount);
    WriteIfSet(stream, "Etude", study.identifierStudy);
    if (!study.identifierVariable.IsEmpty())
    {
        stream.WriteString("Variable", study.identifierVariable);
        stream.WriteInt("Unique", study.identifierUnique);
    }
    stream.EndSection();
}

void WritePeriodAndLinks(PropertyOutputStream& stream, const Study& study)
{
    // One date is enough to open the section; the other is then written too, from its zero value.
    if (study.periodBegin != 0 || study.periodEnd != 0)
    {
        stream.BeginSection(Literal("Période"));
        stream.WriteString(Literal("Début"), FormatPeriodDate(study.periodBegin));
        stream.WriteString("Fin", FormatPeriodDate(study.periodEnd));
        stream.WriteString("Lien", study.periodLink);
        stream.EndSection();
    }
    if (study.timeOutSeconds != 0)
    {
        stream.BeginSection("TimeOut");
        stream.WriteInt("Temps", study.timeOutSeconds);
        stream.WriteString("Lien", study.timeOutLink);
        stream.EndSection();
    }
    WriteIfSet(stream, "AvantSaisie", study.linkBefore);
    WriteIfSet(stream, Literal("AprèsSaisie").GetText(), study.linkAfter);
    // Unlike the two sections above, this one is written every time. The type goes out as a name,
    // which ReadAfterSaveSection turns back with FindAfterSaveType. In Param1, -1 means unset and
    // drops the line, while 0 is a real value and is written.
    stream.BeginSection("Lien");
    stream.WriteString("Type", GetAfterSaveName(study.afterSaveType));
    if (study.afterSaveParam1 != -1)
        stream.WriteInt("Param1", study.afterSaveParam1);
    WriteIfSet(stream, "Param2", study.afterSaveParam2);
    WriteIfSet(stream, "URL", study.afterSaveUrl);
    if (study.showKey != 0)
        stream.WriteInt(Literal("AfficherClé"), study.showKey);
    stream.EndSection();
}

void WriteMails(PropertyOutputStream& stream, const Study& study)
{
    for (int i = 0; i < study.mails.GetCount(); i++)
    {
        const Mail& mail = *study.mails[i];
        stream.BeginSection("Mail");
        stream.WriteString("De", mail.from);
        stream.WriteString("A", mail.to);
        stream.WriteString("Bcc", mail.bcc);
        stream.WriteString("Sujet", mail.subject);
        stream.WriteString("Message", mail.body);
        // The conditions live in a list beside the mails and are matched by index: mail i goes
        // with condition i. ReadMail grows both lists together to keep this true.
        stream.WriteString("Condition", study.mailConditions.GetAt(i));
        stream.EndSection();
    }
}

// Names such as "URL", "Etude" and "Lien" occur in several places with different meanings. They do
// not clash because each section is read by its own loop; a key moved out of its section would
// fill another field or none.
void WritePublication(PropertyOutputStream& stream, const Study& study)
{
    stream.BeginSection("Publication");
    stream.WriteString("URL", study.publishUrl);
    stream.WriteString("Etude", study.onlineName);
    WriteAccess(stream, study);
    stream.WriteString("Interdit", study.forbiddenPages);
    if (study.cryptOnly != 0)
        stream.WriteInt("CryptOnly", study.cryptOnly);
    WriteIfSet(stream, Literal("Modèle").GetText(), study.model);
    WriteIfSet(stream, Literal("Thème").GetText(), study.skin);
    WriteIdentifiers(stream, study);
    study.quota.WriteProperties(stream);
    WritePeriodAndLinks(stream, study);
    WriteIfSet(stream, "Enregistrer", study.saveButtonText);
    WriteIfSet(stream, "Confirmer", study.confirmText);
    WriteLanguageTextsProperties(stream, "Message", study.messages);
    WriteMails(stream, study);
    for (const String* page : study.pages)
        stream.WriteString("Page", *page);
    for (const String* request : study.requests)
        stream.WriteString(Literal("Requête"), *request);
    stream.WriteInt("RaccourcisAuto", study.autoShortcuts);
    stream.WriteNumbers("FormulairesIdent", {study.identForms[0], study.identForms[1], study.identForms[2]});
    if (study.cellFormats)
        study.cellFormats->WriteProperties(stream);
    stream.EndSection();
}

// What the reading of one file keeps besides the study's fields.
struct KeyedReading
{
    // Stays 1 when no "transactions" key is met. ReadKeyed hands it to the sheets after the whole
    // file is read: 1 gives false, any other number true.
    int transactions = 1;
};

bool ReadAccess(PropertyInputStream& stream, Study& study)
{
    if (!stream.IsVersionAtLeast(1, 4, 2, 7))
    {
        // "mask password": the levels whose bit is set are open, the others
        // share the password; every level is then allowed.
        String line;
        if (!stream.GetString(Literal("Accès"), line))
            return false;
        // The text before the first space or semicolon is the mask, and all that follows that one
        // character is the password, which may itself hold spaces. "5 ab cd" gives mask 5 and
        // password "ab cd": bits 0 and 2 are set, so levels 0 and 2 get an empty password, and
        // levels 1 and 3 get "ab cd" through ProtectPassword.
        int cut = 0;
        while (cut < line.GetLength() && line[cut] != ' ' && line[cut] != ';')
            cut++;
        const int mask = Variant(line.Left(cut)).ToInt();
        // Without a separator, cut has reached the length and the password is empty. The test also
        // keeps cut + 1 from going beyond the end of the line.
        const String password = cut < line.GetLength() ? line.MidToEnd(cut + 1).UnescapeCaret() : String();
        for (int n = 0; n < 4; n++)
            study.accessPasswords[n] = (mask & (1 << n)) ? String() : ProtectPassword(password);
        study.accessMask = -1;
        return true;
    }
    // In this layout a line carries one item: the mask, or a single level's password or link. That
    // is why the function returns at the first match and is called again for the next line.
    if (stream.GetInt(Literal("Accès"), study.accessMask))
        return true;
    for (int n = 0; n < 4; n++)
    {
        if (stream.GetString(LevelKey("Login", n), study.accessPasswords[n]))
        {
            // Done only for the level whose line this is: the other levels may already have been
            // converted by earlier lines.
            study.accessPasswords[n] = ProtectPassword(study.accessPasswords[n]);
            return true;
        }
        if (stream.GetString(LevelKey("LienAccès", n), study.accessLinks[n]))
            return true;
    }
    return false;
}

// Called with the stream on the section's opening line, like the section readers that follow. It
// consumes the lines up to the section's end, and ReadPublication then goes on with the line after
// it.
void ReadIdentifiers(PropertyInputStream& stream, Study& study)
{
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        if (!stream.GetInt("Source", study.identifierSource) && !stream.GetString("Fichier", study.identifierFile) &&
            !stream.GetString("URL", study.identifierUrl) && !stream.GetString("Compte", study.identifierAccount) &&
            !stream.GetString("Etude", study.identifierStudy) &&
            !stream.GetString("Variable", study.identifierVariable))
            (void)stream.GetInt("Unique", study.identifierUnique);
    }
}

void ReadPeriod(PropertyInputStream& stream, Study& study)
{
    // A "Fin" key line is the end date: only a bare "Fin" closes the section.
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        String text;
        // The result of the date parsing is ignored, so a text that cannot be parsed does not stop
        // the reading of the file.
        if (stream.GetString(Literal("Début"), text))
            (void)ParsePeriodDate(text, study.periodBegin);
        else if (stream.GetString("Fin", text))
            (void)ParsePeriodDate(text, study.periodEnd);
        else
            (void)stream.GetString("Lien", study.periodLink);
    }
}

void ReadTimeOut(PropertyInputStream& stream, Study& study)
{
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        if (!stream.GetInt("Temps", study.timeOutSeconds))
            (void)stream.GetString("Lien", study.timeOutLink);
    }
}

void ReadAfterSaveSection(PropertyInputStream& stream, Study& study)
{
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        String name;
        if (stream.GetString("Type", name))
            study.afterSaveType = FindAfterSaveType(name);
        else if (!stream.GetInt("Param1", study.afterSaveParam1) &&
                 !stream.GetString("Param2", study.afterSaveParam2) && !stream.GetString("URL", study.afterSaveUrl))
            (void)stream.GetInt(Literal("AfficherClé"), study.showKey);
    }
}

// The after-save keys of files before 5.0.0.20, directly in "Publication".
bool ReadOldAfterSave(PropertyInputStream& stream, Study& study)
{
    int type = 0;
    if (stream.GetInt("Type", type))
    {
        // An old type 1 becomes type 0 with Param1 at 1. Types above 1 are kept and set Param1 to
        // 0, and type 0 is kept without touching Param1. So "Type" 4 gives type 4 and Param1 0,
        // which a "Formulaire" line may then replace.
        study.afterSaveType = type;
        if (type > 0)
        {
            if (type == 1)
                study.afterSaveType = 0;
            study.afterSaveParam1 = study.afterSaveType == 0 ? 1 : 0;
        }
        return true;
    }
    // Which key is accepted hangs on the type held at this moment: 0 takes "Texte", 4 takes
    // "Formulaire", the others take "Fichier". "Type" therefore has to come before them in the
    // file, or they are judged by the type the study had until then.
    if (study.afterSaveType == 0 && stream.GetString("Texte", study.afterSaveParam2))
        return true;
    if (study.afterSaveType == 4 && stream.GetInt("Formulaire", study.afterSaveParam1))
        return true;
    if (study.afterSaveType != 0 && study.afterSaveType != 4 && stream.GetString("Fichier", study.afterSaveParam2))
        return true;
    return stream.GetString("URL", study.afterSaveUrl) || stream.GetInt(Literal("AfficherClé"), study.showKey);
}

void ReadMail(PropertyInputStream& stream, Study& study)
{
    // The mail and an empty condition are added together before any key is read, so the two lists
    // stay in step even when the section has no "Condition" line.
    Mail* mail = study.mails.Add(new Mail());
    const int place = study.mailConditions.AddString(String());
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        String condition;
        if (!stream.GetString("De", mail->from) && !stream.GetString("A", mail->to) &&
            !stream.GetString("Bcc", mail->bcc) && !stream.GetString("Sujet", mail->subject) &&
            !stream.GetString("Message", mail->body) && stream.GetString("Condition", condition))
            *study.mailConditions[place] = condition;
    }
}

// False means that no reader took the section; ReadPublication then skips it.
bool ReadPublicationSection(PropertyInputStream& stream, Study& study)
{
    if (stream.IsSection("Identificateurs") && stream.IsVersionAtLeast(1, 4, 2, 14))
        ReadIdentifiers(stream, study);
    else if (stream.IsSection(Literal("Période")))
        ReadPeriod(stream, study);
    else if (stream.IsSection("TimeOut"))
        ReadTimeOut(stream, study);
    else if (stream.IsSection("Lien") && stream.IsVersionAtLeast(5, 0, 0, 20))
        ReadAfterSaveSection(stream, study);
    else if (stream.IsSection("Mail"))
        ReadMail(stream, study);
    else if (!study.quota.ReadProperties(stream) && !(study.cellFormats && study.cellFormats->ReadProperties(stream)))
        return false;
    return true;
}

// Each line is run past many fields that earlier lines may have filled, so the chain relies on a
// getter leaving its target alone when the key is another one. False means that the key is unknown
// for this version, and the caller ignores the line.
bool ReadPublicationKey(PropertyInputStream& stream, Study& study, KeyedReading& reading)
{
    String text;
    if (stream.GetString("URL", study.publishUrl) || stream.GetString("Etude", study.onlineName) ||
        ReadAccess(stream, study) || stream.GetString("Interdit", study.forbiddenPages) ||
        stream.GetInt("CryptOnly", study.cryptOnly) || stream.GetString(Literal("Modèle"), study.model))
        return true;
    if (stream.GetString(Literal("Thème"), study.skin))
    {
        study.skin = FormSkinAsWritten(study.skin);
        return true;
    }
    if (!stream.IsVersionAtLeast(1, 4, 2, 14) &&
        (stream.GetString("Identificateurs", study.identifierFile) ||
         stream.GetString("Variable", study.identifierVariable)))
        return true;
    if (!stream.IsVersionAtLeast(5, 0, 0, 20) && ReadOldAfterSave(stream, study))
        return true;
    if (stream.GetString("AvantSaisie", study.linkBefore) ||
        stream.GetString(Literal("AprèsSaisie"), study.linkAfter) ||
        stream.GetString("Enregistrer", study.saveButtonText))
        return true;
    if (stream.IsVersionAtLeast(5, 0, 0, 97))
    {
        if (stream.GetString("Confirmer", study.confirmText) ||
            ReadLanguageTextsProperties(stream, "Message", study.messages))
            return true;
    }
    else if (stream.GetString("Message", study.confirmText))
        return true;
    if (!stream.IsVersionAtLeast(1, 4, 2, 13) && stream.GetInt("transactions", reading.transactions))
        return true;
    // "Page" and "Requête" may repeat, one line for each entry, so the value passes through a
    // local text and is appended, which keeps the order of the file.
    if (stream.GetString("Page", text))
    {
        study.pages.AddString(text);
        return true;
    }
    if (stream.GetString(Literal("Requête"), text))
    {
        study.requests.AddString(text);
        return true;
    }
    return stream.GetInt("RaccourcisAuto", study.autoShortcuts) ||
           stream.GetNumbers("FormulairesIdent", {study.identForms[0], study.identForms[1], study.identForms[2]}) ||
           (study.cellFormats && study.cellFormats->ReadProperties(stream));
}

void ReadPublication(PropertyInputStream& stream, Study& study, KeyedReading& reading)
{
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            // An unknown section must be consumed here, or its closing line would end
            // "Publication" early.
            if (!ReadPublicationSection(stream, study))
                stream.SkipSection();
            continue;
        }
        (void)ReadPublicationKey(stream, study, reading);
    }
    // Has to wait for the end of the section: the "Page" and "Requête" lines fill their lists
    // independently, so the final counts are known only now.
    EqualisePagesAndRequests(study);
}

// Demands the key on the very next line. The end of a section or of the input, or any other key,
// fails, which fixes the order of the header's lines.
bool ReadHeaderLine(PropertyInputStream& stream, const String& key, String& value)
{
    return !stream.NextLine() && stream.GetString(key, value);
}

} // namespace

void Study::WriteKeyed(PropertyOutputStream& stream)
{
    stream.WriteVersion(version);
    // This line and the next two are written even when empty, and in this order, as
    // ReadKeyedHeader takes them by position.
    stream.WriteString(Literal("Données"), database ? String(database->GetSource()) : String());
    stream.WriteString(Literal("Paramètres"), database ? database->GetParameters() : String());
    stream.WriteString(Literal("Enquête"), StoredQuestionnairePath(*this));
    stream.WriteString("ID", id);
    stream.WriteInt("Compatible", compatible);
    stream.WriteNumbers(Literal("Décimales"), {decimals, percentDecimals, thousandsSeparator});
    stream.WriteString("Calcul", computeScript);
    WriteStatistics(stream, statistics);
    WritePublication(stream, *this);
    for (const String* list : structuredLists)
        stream.WriteString(Literal("ListeStructurée"), *list);
    for (const String* url : urls)
        stream.WriteString("URL", *url);
    if (sheets)
        sheets->WriteProperties(stream);
    if (reports.GetCount() > 0)
        reports.WriteProperties(stream);
}

namespace
{

// The header of a whole keyed file, and the survey it names.
bool ReadKeyedHeader(PropertyInputStream& stream, Study& study)
{
    if (!stream.ReadVersion(study.version))
        return false;
    String source;
    String parameters;
    String questionnaire;
    if (!ReadHeaderLine(stream, Literal("Données"), source) ||
        !ReadHeaderLine(stream, Literal("Paramètres"), parameters) ||
        !ReadHeaderLine(stream, Literal("Enquête"), questionnaire))
        return false;
    // Needs the study's path to be set beforehand. For a study s/a.hyp, an empty line gives
    // s/a.que and "q/b.que" gives s/q/b.que.
    File questionnairePath = questionnaire.IsEmpty()
                                 ? File(study.path.GetPathWithoutExtension() + ".que")
                                 : File(questionnaire).MakeAbsolute(study.path.GetDirectory());
    // The new survey stays local until its questionnaire has been read. On failure it is destroyed
    // here and the study keeps the survey it had.
    auto database = std::make_unique<DBase>(File(source), parameters);
    database->SetDatabaseFile(questionnairePath);
    const int openMode = Service<StudyShellValues>::Get().GetSurveyOpenMode();
    if (database->ReadQuestionnaireFile(questionnairePath, openMode, false) != SurveyReadResult::Read)
        return false;
    study.SetDatabase(std::move(database));
    return true;
}

} // namespace

bool Study::ReadKeyed(PropertyInputStream& stream, bool withHeader)
{
    // Without the header no survey is opened here: the study keeps its own, and the stream has to
    // start with the lines of the body.
    if (withHeader && !ReadKeyedHeader(stream, *this))
        return false;
    KeyedReading reading;
    for (;;)
    {
        // NextLine is true at the end of a section as well as at the end of the input, and the key
        // tells them apart. Stopping at a stray closing line would lose the rest of the file.
        const bool ended = stream.NextLine();
        if (ended && stream.GetKey().IsEmpty())
            break; // the end of the input
        if (ended)
            continue; // a stray "Fin" at the top level
        if (stream.HasValue())
        {
            if (!stream.GetString("ID", id) && !stream.GetInt("Compatible", compatible) &&
                !stream.GetNumbers(Literal("Décimales"), {decimals, percentDecimals, thousandsSeparator}) &&
                !stream.GetString("Calcul", computeScript))
            {
                String text;
                if (stream.GetString(Literal("ListeStructurée"), text))
                    structuredLists.AddString(text);
                else if (stream.GetString("URL", text))
                    urls.AddString(text);
            }
            continue;
        }
        if (ReadStatistics(stream, statistics))
            continue;
        // The readers are tried in turn on the same opening line, and a section that none of them
        // takes is skipped whole. The sheets may be null, and their section is then offered to the
        // reports.
        if (stream.IsSection("Publication"))
            ReadPublication(stream, *this, reading);
        else if (!profiles.ReadProperties(stream, "Strates") && !(sheets && sheets->ReadProperties(stream)) &&
                 !reports.ReadProperties(stream, this))
            stream.SkipSection();
    }
    if (!stream.IsVersionAtLeast(5, 0, 0, 51) && !identifierFile.IsEmpty())
        identifierSource = 1;
    // Replaces even a value read from an "AfficherClé" line.
    if (!stream.IsVersionAtLeast(5, 0, 0, 82))
        showKey = 1;
    // WriteKeyed puts the sheets after "Publication", where the key is read, so the flag can be
    // applied only once the loop is over.
    if (!stream.IsVersionAtLeast(1, 4, 2, 13) && sheets)
        sheets->SetFormTransactions(reading.transactions != 1);
    if (!stream.IsVersionAtLeast(5, 0, 0, 88))
        compatible = 0;
    // A study without a single sheet counts as not read, although its other fields have been
    // filled by then.
    return sheets && sheets->GetCount() > 0;
}
