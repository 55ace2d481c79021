/*
 * Writes a study as an XML tree and reads it back. The root "quorin" holds the questionnaire, the
 * samples, six blocks kept as raw XML, and "talvek", where the study's own settings sit with
 * "publish" inside. Reading walks down the same tree: Study::ReadXML hands each child to
 * ReadQuorinChild, from which ReadTalvek and ReadPublishChildren go deeper, filling the one Study
 * passed along. The version read at "talvek" decides how older files are understood.
 * Study::ReadPublishXML takes the publish settings alone.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/FormSkins.h"
#include "study/files/StudyPublishValues.h"
#include "study/StudySettings.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/files/SurveyReadResult.h"
#include "survey/xml/SampleXML.h"
#include "html/Mail.h"

namespace
{

// One digit is added, so level must be 0 to 9: "login" and 2 give "login2".
String LevelName(const char* base, int level)
{
    String name(base);
    name.AppendChar(static_cast<char>('0' + level));
    return name;
}

// An element left out here is not met on reading, so the field then keeps the value the study had
// before.
void WriteIfSet(XMLPropertyWriter& writer, const String& name, const String& value)
{
    if (!value.IsEmpty())
        writer.WriteText(name, value);
}

void WriteLanguages(XMLPropertyWriter& writer)
{
    const StudySettings& settings = GetStudySettings();
    const StudyShellValues& shell = Service<StudyShellValues>::Get();
    writer.BeginElement("langs");
    for (int i = 0; i < settings.GetLanguageCount(); i++)
    {
        const String code = settings.GetLanguageCode(i);
        const XMLAttributes attributes = shell.GetLanguageAttributes(code);
        writer.WriteRawElement(code, attributes, String());
    }
    writer.EndElement();
}

// The twelve thresholds go out in three groups, each led by one of the first three: index 0 with 3
// to 5, 1 with 6 to 8, 2 with 9 to 11. ReadStatistics fills the same indices by position, so an
// order changed here must change there too.
void WriteStatistics(XMLPropertyWriter& writer, const Statistics& s)
{
    const double* t = s.thresholds;
    writer.BeginElement("statistics");
    writer.WriteNumbers("thresholds-ff", {t[0], t[3], t[4], t[5]});
    writer.WriteNumbers("thresholds-fn", {t[1], t[6], t[7], t[8]});
    writer.WriteNumbers("thresholds-nn", {t[2], t[9], t[10], t[11]});
    writer.WriteNumbers("strict-calculations", {s.strict, s.strictMinimumTotal, s.strictMaximumPercentage});
    writer.WriteNumbers("principle-elements", {s.principalElements[0], s.principalElements[1],
                                               s.principalElements[2], s.principalElements[3]});
    writer.WriteNumbers("significant-cells", {s.significantCells[0], s.significantCells[1]});
    writer.EndElement();
}

void ReadStatistics(XMLPropertyReader& reader, Statistics& s)
{
    double* t = s.thresholds;
    // The close is asked for twice: before the read for an element that has already ended, and
    // after it because the node just read may be the closing tag. The other child loops below have
    // the same form.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (!reader.GetNumbers("thresholds-ff", {t[0], t[3], t[4], t[5]}) &&
            !reader.GetNumbers("thresholds-fn", {t[1], t[6], t[7], t[8]}) &&
            !reader.GetNumbers("thresholds-nn", {t[2], t[9], t[10], t[11]}) &&
            !reader.GetNumbers("strict-calculations", {s.strict, s.strictMinimumTotal, s.strictMaximumPercentage}) &&
            !reader.GetNumbers("principle-elements", {s.principalElements[0], s.principalElements[1],
                                                      s.principalElements[2], s.principalElements[3]}))
            (void)reader.GetNumbers("significant-cells", {s.significantCells[0], s.significantCells[1]});
        reader.SkipElement();
    }
}

void WriteIdentifiers(XMLPropertyWriter& writer, const Study& study)
{
    // Source 0 means no identifiers: nothing is written then, even when a file or url is still
    // filled in.
    if (study.identifierSource == 0)
        return;
    writer.SetAttributeInt("source", study.identifierSource);
    writer.BeginElement("identifiers");
    WriteIfSet(writer, "file", study.identifierFile);
    WriteIfSet(writer, "url", study.identifierUrl);
    WriteIfSet(writer, "user", study.identifierAccount);
    WriteIfSet(writer, "study", study.identifierStudy);
    if (!study.identifierVariable.IsEmpty())
    {
        writer.WriteText("variable", study.identifierVariable);
        writer.WriteInt("unique", study.identifierUnique);
    }
    writer.EndElement();
}

void WritePeriodAndLinks(XMLPropertyWriter& writer, const Study& study)
{
    // One date is enough for a period. The other is then written as an empty text, which
    // ParsePeriodDate reads as 0, so a period with only an end comes back with its begin unset.
    if (study.periodBegin != 0 || study.periodEnd != 0)
    {
        writer.BeginElement("period");
        writer.WriteText("begin", FormatPeriodDate(study.periodBegin));
        writer.WriteText("end", FormatPeriodDate(study.periodEnd));
        writer.WriteText("link", study.periodLink);
        writer.EndElement();
    }
    if (study.timeOutSeconds != 0)
    {
        writer.SetAttributeInt("time", study.timeOutSeconds);
        writer.SetAttributeString("link", study.timeOutLink);
        writer.WriteEmptyElement("timeout");
    }
    WriteIfSet(writer, "linkbefore", study.linkBefore);
    WriteIfSet(writer, "linkafter", study.linkAfter);
    // This "link" is written in every case because the type has no unset value; the other
    // attributes are left out at their defaults, such as -1 for param1 and 0 for showkey.
    writer.SetAttributeString("type", GetAfterSaveName(study.afterSaveType));
    if (study.afterSaveParam1 != -1)
        writer.SetAttributeInt("param1", study.afterSaveParam1);
    if (!study.afterSaveParam2.IsEmpty())
        writer.SetAttributeString("param2", study.afterSaveParam2);
    if (!study.afterSaveUrl.IsEmpty())
        writer.SetAttributeString("url", study.afterSaveUrl);
    if (study.showKey != 0)
        writer.SetAttributeInt("showkey", study.showKey);
    writer.WriteEmptyElement("link");
}

// Writes "publish" child by child. A new element here needs its test in ReadPublishChild as well,
// or it is skipped without a word when the file is read.
void WritePublish(XMLPropertyWriter& writer, const Study& study, bool forAdministrator)
{
    writer.BeginElement("publish");
    writer.WriteText("url", study.publishUrl);
    writer.WriteText("study", study.onlineName);
    writer.WriteInt("access", study.accessMask);
    // Even hashed, the passwords and the identifiers' account stay with
    // those who administer the study.
    if (forAdministrator)
        for (int n = 0; n < 4; n++)
            WriteIfSet(writer, LevelName("login", n), ProtectPassword(study.accessPasswords[n]));
    for (int n = 0; n < 4; n++)
        WriteIfSet(writer, LevelName("linkaccess", n), study.accessLinks[n]);
    writer.WriteText("forbidden", study.forbiddenPages);
    if (study.cryptOnly != 0)
        writer.WriteInt("cryptonly", study.cryptOnly);
    WriteIfSet(writer, "model", study.model);
    if (!study.skin.IsEmpty())
        WriteFormSkinXML(writer, study.skin);
    if (forAdministrator)
        WriteIdentifiers(writer, study);
    study.quota.WriteXML(writer);
    WritePeriodAndLinks(writer, study);
    WriteIfSet(writer, "save", study.saveButtonText);
    WriteIfSet(writer, "confirm", study.confirmText);
    WriteLanguageTextsXML(writer, "message", study.messages);
    // Mails and conditions are two lists joined by index: condition 0 belongs to mail 0. Code that
    // adds or removes a mail must do the same to mailConditions.
    for (int i = 0; i < study.mails.GetCount(); i++)
    {
        const Mail& mail = *study.mails[i];
        writer.SetAttributeString("from", mail.from);
        writer.SetAttributeString("to", mail.to);
        writer.SetAttributeString("bcc", mail.bcc);
        writer.SetAttributeString("subject", mail.subject);
        writer.SetAttributeString("message", mail.body);
        writer.SetAttributeString("condition", study.mailConditions.GetAt(i));
        writer.WriteEmptyElement("Mail");
    }
    for (const String* page : study.pages)
        writer.WriteText("page", *page);
    for (const String* request : study.requests)
        writer.WriteText("request", *request);
    writer.WriteInt("autopages", study.autoShortcuts);
    writer.WriteNumbers("identforms", {study.identForms[0], study.identForms[1], study.identForms[2]});
    if (study.cellFormats)
        study.cellFormats->WriteXML(writer);
    writer.EndElement();
}

void WriteTalvek(XMLPropertyWriter& writer, Study& study, bool forAdministrator)
{
    // Comes ahead of BeginElement, as ReadTalvek asks for the version before it enters the
    // element.
    writer.WriteVersion(study.version);
    writer.BeginElement("talvek");
    writer.WriteText("data", study.database ? String(study.database->GetSource()) : String());
    writer.WriteText("parameters", study.database ? study.database->GetParameters() : String());
    writer.WriteText("id", study.id);
    writer.WriteInt("compatible", study.compatible);
    writer.WriteNumbers("decimals", {study.decimals, study.percentDecimals, study.thousandsSeparator});
    writer.WriteText("compute", study.computeScript);
    WriteStatistics(writer, study.statistics);
    WritePublish(writer, study, forAdministrator);
    for (const String* list : study.structuredLists)
        writer.WriteText("lists", *list);
    for (const String* url : study.urls)
        writer.WriteText("url", *url);
    if (study.sheets)
        study.sheets->WriteXML(writer);
    if (study.reports.GetCount() > 0)
        study.reports.WriteXML(writer);
    writer.EndElement();
}

bool ReadIdentifiers(XMLPropertyReader& reader, Study& study)
{
    if (!reader.EnterElement("identifiers"))
        return false;
    reader.GetAttributeInt("source", study.identifierSource);
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (!reader.GetText("file", study.identifierFile) && !reader.GetText("url", study.identifierUrl) &&
            !reader.GetText("user", study.identifierAccount) && !reader.GetText("study", study.identifierStudy) &&
            !reader.GetText("variable", study.identifierVariable))
            (void)reader.GetInt("unique", study.identifierUnique);
        reader.SkipElement();
    }
    return true;
}

bool ReadPeriod(XMLPropertyReader& reader, Study& study)
{
    if (!reader.EnterElement("period"))
        return false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // A text that is no date leaves the period's value as it was and reading goes on, so one
        // bad date does not lose the study.
        String text;
        if (reader.GetText("begin", text))
            (void)ParsePeriodDate(text, study.periodBegin);
        else if (reader.GetText("end", text))
            (void)ParsePeriodDate(text, study.periodEnd);
        else
            (void)reader.GetText("link", study.periodLink);
        reader.SkipElement();
    }
    return true;
}

bool IsStart(const XMLPropertyReader& reader, const char* name)
{
    return reader.GetStartName().Compare(name, false) == 0;
}

// Handles elements that carry all they have in attributes. The reader is not moved into them;
// ReadPublishChildren steps past with SkipElement.
bool ReadEmptyElements(XMLPropertyReader& reader, Study& study)
{
    if (IsStart(reader, "timeout"))
    {
        reader.GetAttributeInt("time", study.timeOutSeconds);
        reader.GetAttributeString("link", study.timeOutLink);
        return true;
    }
    if (IsStart(reader, "link"))
    {
        // A missing or unknown type becomes 1 (message) through FindAfterSaveType, so
        // afterSaveType ends up inside the table's range.
        String type;
        reader.GetAttributeString("type", type);
        study.afterSaveType = FindAfterSaveType(type);
        reader.GetAttributeInt("param1", study.afterSaveParam1);
        reader.GetAttributeString("param2", study.afterSaveParam2);
        reader.GetAttributeString("url", study.afterSaveUrl);
        reader.GetAttributeInt("showkey", study.showKey);
        return true;
    }
    if (IsStart(reader, "mail"))
    {
        Mail* mail = study.mails.Add(new Mail());
        String condition;
        reader.GetAttributeString("from", mail->from);
        reader.GetAttributeString("to", mail->to);
        reader.GetAttributeString("bcc", mail->bcc);
        reader.GetAttributeString("subject", mail->subject);
        reader.GetAttributeString("message", mail->body);
        reader.GetAttributeString("condition", condition);
        // Added for an empty condition too, which keeps mailConditions in step with mails for the
        // index WritePublish uses.
        study.mailConditions.AddString(condition);
        return true;
    }
    return false;
}

bool ReadPublishLists(XMLPropertyReader& reader, Study& study)
{
    String text;
    if (reader.GetText("page", text))
    {
        study.pages.AddString(text);
        return true;
    }
    if (reader.GetText("request", text))
    {
        study.requests.AddString(text);
        return true;
    }
    return reader.GetInt("autopages", study.autoShortcuts) ||
           reader.GetNumbers("identforms", {study.identForms[0], study.identForms[1], study.identForms[2]}) ||
           (study.cellFormats && study.cellFormats->ReadXML(reader));
}

bool ReadAccess(XMLPropertyReader& reader, Study& study)
{
    for (int n = 0; n < 4; n++)
    {
        if (reader.GetText(LevelName("login", n), study.accessPasswords[n]))
        {
            // The file may hold the password in clear; a filled field holds the protected form
            // from here on, and a value already hashed passes unchanged.
            study.accessPasswords[n] = ProtectPassword(study.accessPasswords[n]);
            return true;
        }
        if (reader.GetText(LevelName("linkaccess", n), study.accessLinks[n]))
            return true;
    }
    return false;
}

void ReadPublishChild(XMLPropertyReader& reader, Study& study)
{
    // Each test answers true for its own element, so the first that fits ends the chain and the
    // later ones are not run.
    if (reader.GetText("url", study.publishUrl) || reader.GetText("study", study.onlineName) ||
        reader.GetInt("access", study.accessMask) || ReadAccess(reader, study) ||
        reader.GetText("forbidden", study.forbiddenPages) || reader.GetInt("cryptonly", study.cryptOnly) ||
        reader.GetText("model", study.model) || ReadFormSkinXML(reader, study.skin) ||
        ReadIdentifiers(reader, study) || study.quota.ReadXML(reader) || ReadPeriod(reader, study) ||
        ReadEmptyElements(reader, study) || reader.GetText("linkbefore", study.linkBefore) ||
        reader.GetText("linkafter", study.linkAfter) || reader.GetText("save", study.saveButtonText))
        return;
    if (reader.IsVersionAtLeast(5, 0, 0, 97))
    {
        if (reader.GetText("confirm", study.confirmText) || ReadLanguageTextsXML(reader, "message", study.messages))
            return;
    }
    else if (reader.GetText("message", study.confirmText))
        return;
    (void)ReadPublishLists(reader, study);
}

void ReadPublishChildren(XMLPropertyReader& reader, Study& study)
{
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        ReadPublishChild(reader, study);
        reader.SkipElement();
    }
    if (!reader.IsVersionAtLeast(5, 0, 0, 82))
        study.showKey = 1;
    // Only now are both lists complete. With three pages and two requests the third page is
    // deleted; done after each child, the first page would be deleted before its request came.
    EqualisePagesAndRequests(study);
}

// Moves the reader into the "publish" element of a whole file: inside
// "quorin", the "talvek" with a version, then "publish".
bool SeekPublish(XMLPropertyReader& reader, String& version)
{
    // Passes over what stands before the first start tag, such as a comment; an end tag met first
    // means there is no root to enter.
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
        if (!reader.GetEndName().IsEmpty())
            return false;
    if (!reader.EnterElement("quorin"))
        return false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // The tests run left to right: the version has to be read while the reader is still on the
        // start tag, and ReadPublishChildren's version checks depend on it later.
        if (IsStart(reader, "talvek") && reader.ReadVersion(version) && reader.EnterElement("talvek"))
        {
            while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
            {
                if (reader.EnterElement("publish"))
                    return true;
                reader.SkipElement();
            }
            return false;
        }
        reader.SkipElement();
    }
    return false;
}

bool ReadOlderSurvey(XMLPropertyReader& reader, Study& study, bool load)
{
    String stored;
    if (!reader.GetText("survey", stored))
        return false;
    // An empty name means the file beside the study: /a/b.qvnx gives /a/b.que. A relative name is
    // taken from the study's folder, not from the one the process runs in.
    File questionnaire = stored.IsEmpty() ? File(study.path.GetPathWithoutExtension() + ".que")
                                          : File(stored).MakeAbsolute(study.path.GetDirectory());
    study.database->SetDatabaseFile(questionnaire);
    const int openMode = Service<StudyShellValues>::Get().GetSurveyOpenMode();
    return study.database->ReadQuestionnaireFile(questionnaire, openMode, load) == SurveyReadResult::Read;
}

// The return value only tells that an element was recognised; success travels in result, which
// "survey" alone can turn false. The study must have a database by now, as Study::ReadXML sees to.
bool ReadTalvekChild(XMLPropertyReader& reader, Study& study, bool load, bool& result)
{
    String text;
    if (IsStart(reader, "survey"))
    {
        result = ReadOlderSurvey(reader, study, load);
        return true;
    }
    if (reader.GetText("data", text))
    {
        // Source and parameters are set by one call but come as two elements, so each keeps the
        // other's present value, and either may come first.
        study.database->SetSource(File(text), study.database->GetParameters());
        return true;
    }
    if (reader.GetText("parameters", text))
    {
        study.database->SetSource(study.database->GetSource(), text);
        return true;
    }
    if (reader.GetText("id", study.id) || reader.GetInt("compatible", study.compatible) ||
        reader.GetNumbers("decimals", {study.decimals, study.percentDecimals, study.thousandsSeparator}) ||
        reader.GetText("compute", study.computeScript))
        return true;
    if (reader.EnterElement("statistics"))
    {
        ReadStatistics(reader, study.statistics);
        return true;
    }
    if (reader.EnterElement("publish"))
    {
        ReadPublishChildren(reader, study);
        return true;
    }
    if (reader.GetText("lists", text))
    {
        study.structuredLists.AddString(text);
        return true;
    }
    // The same name as the "url" inside "publish", but another field: here it joins study.urls,
    // there it is publishUrl.
    if (reader.GetText("url", text))
    {
        study.urls.AddString(text);
        return true;
    }
    return study.profiles.ReadXML(reader, "samples") || (study.sheets && study.sheets->ReadXML(reader)) ||
           study.reports.ReadXML(reader, &study);
}

bool ReadTalvek(XMLPropertyReader& reader, Study& study, bool load)
{
    // A missing version fails the read, while a "talvek" that cannot be entered counts as read and
    // leaves the study's other values alone.
    if (!reader.ReadVersion(study.version))
        return false;
    if (!reader.EnterElement("talvek"))
        return true;
    bool result = true;
    while (result && !reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        (void)ReadTalvekChild(reader, study, load, result);
        reader.SkipElement();
    }
    if (!reader.IsVersionAtLeast(5, 0, 0, 88))
        study.compatible = 0;
    return result;
}

// Gives the study's block for an element name, or null when the name is none of the six, which
// sends ReadQuorinChild on to its next test.
RawXMLBlock* FindRawBlock(Study& study, const String& name)
{
    struct Entry
    {
        const char* name;
        RawXMLBlock Study::*block;
    };
    // Pointers to members let one static table serve any study. A block added here needs its
    // WriteRawElement in Study::WriteXML as well, or it is read and then lost at the next save.
    static const Entry blocks[] = {{"modules", &Study::modules}, {"varsets", &Study::varsets},
                                   {"notes", &Study::notes},     {"forms", &Study::forms},
                                   {"skins", &Study::skins},     {"boards", &Study::boards}};
    for (const Entry& entry : blocks)
        if (name.Compare(entry.name, false) == 0)
            return &(study.*entry.block);
    return nullptr;
}

// False stops the reading and comes only from the questionnaire or from "talvek". An unknown
// element answers true and is skipped by the caller, so an addition to the format does not make
// the file unreadable.
bool ReadQuorinChild(XMLPropertyReader& reader, Study& study, bool load)
{
    const String name = reader.GetStartName();
    if (name.Compare("questionnaire", false) == 0)
    {
        const int openMode = Service<StudyShellValues>::Get().GetSurveyOpenMode();
        return study.database->OpenXML(reader, openMode, load, study.UsesXMLFormat());
    }
    if (name.Compare("samples", false) == 0)
    {
        ReadSamplesXML(reader, *study.database);
        return true;
    }
    if (RawXMLBlock* block = FindRawBlock(study, name))
    {
        (void)reader.ReadRawElement(name, block->attributes, block->content);
        return true;
    }
    if (name.Compare("talvek", false) == 0)
        return ReadTalvek(reader, study, load);
    return true;
}

} // namespace

// The flag forAdministrator reaches only "publish", where it lets the passwords and identifiers
// out; withLanguages puts the list of languages in front.
void Study::WriteXML(XMLPropertyWriter& writer, bool withLanguages, bool forAdministrator)
{
    writer.BeginElement("quorin");
    if (withLanguages)
        WriteLanguages(writer);
    if (database)
    {
        (void)database->WriteQuestionnaireXML(writer);
        WriteSamplesXML(writer, *database);
    }
    writer.WriteRawElement("modules", modules.attributes, modules.content);
    writer.WriteRawElement("varsets", varsets.attributes, varsets.content);
    writer.WriteRawElement("notes", notes.attributes, notes.content);
    writer.WriteRawElement("forms", forms.attributes, forms.content);
    writer.WriteRawElement("skins", skins.attributes, skins.content);
    writer.WriteRawElement("boards", boards.attributes, boards.content);
    WriteTalvek(writer, *this, forAdministrator);
    writer.EndElement();
}

// Fields with no element in the file keep their values and list entries are added to those
// present, so this expects a study not yet filled. After a false result the study may be partly
// read.
bool Study::ReadXML(XMLPropertyReader& reader, bool load)
{
    const File questionnaire(path.GetPathWithoutExtension() + ".que");
    // The readers below use database without a check, so one has to exist before the first
    // element. Its file is first set beside the study; a "survey" element may then name another.
    if (!database)
        SetDatabase(std::make_unique<DBase>(File(), String()));
    database->SetDatabaseFile(questionnaire);
    bool result = true;
    while (result && reader.ReadNode())
    {
        if (!reader.EnterElement("quorin"))
        {
            reader.SkipElement();
            continue;
        }
        while (result && !reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
        {
            result = ReadQuorinChild(reader, *this, load);
            reader.SkipElement();
        }
    }
    return result;
}

// With seek false the reader must already be inside "publish". With seek true the file's version
// goes into a local, so the study's own version stays as it is.
bool Study::ReadPublishXML(XMLPropertyReader& reader, bool seek)
{
    if (seek)
    {
        String fileVersion;
        if (!SeekPublish(reader, fileVersion))
            return false;
    }
    ReadPublishChildren(reader, *this);
    return true;
}
