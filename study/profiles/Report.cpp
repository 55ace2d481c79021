/*
 * Prints a chosen set of study sheets, once or once per stratum, and stores that choice in
 * properties and XML. The strata are temporary profiles: the whole sample first, then copies of
 * the study's profiles or one profile per category of a variable. Printing makes each stratum the
 * study's current profile in turn and puts the former one back at the end. Views are pointers to
 * sheets held by the study, so they are stored by name and looked up again on reading.
 */
#include "study/profiles/Report.h"

#include "core/Service.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "stats/hooks/Sample.h"
#include "study/files/StatisticRulesFiles.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"

namespace
{

// A view of the report: a sheet of the study that is no form.
Sheet* FindView(const Study& study, const String& name)
{
    if (!study.sheets)
        return nullptr;
    Sheet* sheet = study.sheets->FindByName(name);
    // Forms and unknown names both give null, and the readers then drop the view without failing.
    return sheet && !study.sheets->IsForm(sheet) ? sheet : nullptr;
}

Question* FindVariable(const Study& study, const String& name)
{
    const Survey* survey = study.GetSurvey();
    // The survey must already be in the study when a report is read, otherwise the variable stays
    // null.
    return survey ? survey->FindQuestion(name) : nullptr;
}

} // namespace

StatisticRules MakeReportRules()
{
    StatisticRules rules;
    rules.scalesAsNumbers = 0;
    rules.numbersInClasses = 1;
    return rules;
}

// The study pointer is used without null tests in the other methods, so it must be valid and
// outlive the report.
Report::Report(Study* study) : rules(MakeReportRules()), study(study) {}

void Report::RemoveInvalidViews()
{
    // Goes backwards because RemoveAt shifts the later entries down, and a forward loop would step
    // over the one after each removal.
    for (int i = views.GetCount() - 1; i >= 0; i--)
    {
        const Sheet* view = views[i];
        // Contains is asked before IsForm, so only sheets still in the study reach the form test.
        // Without a sheet list every view goes, which lets the writers use study->sheets inside
        // their view loops.
        if (!study->sheets || !study->sheets->Contains(view) || study->sheets->IsForm(view))
            views.RemoveAt(i);
    }
}

bool Report::GetProfiles(Profiles& out)
{
    if (samplesMode == 1)
    {
        // The profiles are copied because the output list owns its entries; the study keeps its
        // own.
        const int count = study->GetProfileCount();
        for (int i = 0; i < count; i++)
            out.Add(new Profile(*study->profiles[i]));
    }
    else if (samplesMode == 2 && variable && study->GetSurvey())
    {
        Samples samples;
        Samples none;
        Strings labels;
        // Works on a copy, so the report's own rules stay as they are whatever the call does with
        // its argument.
        StatisticRules categoryRules = rules;
        if (study->statistics.GetCategorySamples(samples, *study->GetSurvey(), *variable, categoryRules, labels,
                                                 none))
        {
            for (int i = 0; i < samples.GetCount(); i++)
            {
                auto* profile = new Profile();
                profile->expression = samples[i]->GetExpression();
                // Labels and samples run in parallel: the label at index i names the sample at
                // index i.
                profile->SetName(labels.GetAt(i));
                out.Add(profile);
            }
        }
        // The filter is left on for the caller; PrintAll turns it off after the last stratum.
        study->EnableSampleFilter(true);
    }
    // The entry at index 0 stands for no filter. A variable with 3 categories thus gives 4
    // entries, and mode 1 gives one entry even when the study has no profiles. Mode 2 without a
    // variable adds nothing.
    if (samplesMode == 1 || (samplesMode == 2 && variable))
        out.Insert(0, new Profile()); // the whole sample
    return out.GetCount() > 0;
}

bool Report::Print()
{
    SheetPrinter& printer = Service<SheetPrinter>::Get();
    bool cancelled = false;
    // True means cancelled, not printed: a refused sheet stops the loop, and PrintAll then drops
    // the remaining strata. The page counter is reset in both cases, so the next run starts
    // afresh.
    for (int i = 0; i < views.GetCount() && !cancelled; i++)
        cancelled = !printer.PrintSheet(*views[i], -1, -1, i > 0);
    printer.ResetPageCounter();
    return cancelled;
}

void Report::PrintAll()
{
    Profiles strata;
    // Without strata the views are printed once, under whatever profile is current.
    if (!GetProfiles(strata))
    {
        (void)Print();
        return;
    }
    Profile* former = study->currentProfile;
    for (int i = 0; i < strata.GetCount(); i++)
    {
        // The whole sample is selected as a null profile rather than as the empty one held at
        // index 0.
        study->SetCurrentProfile(i == 0 ? nullptr : strata[i]);
        if (Print())
            break;
    }
    // The former profile must be restored before the strata are removed, because the study's
    // current profile still points into that list.
    study->SetCurrentProfile(former);
    strata.RemoveAll();
    study->EnableSampleFilter(false);
}

bool Report::ReadProperties(PropertyInputStream& stream)
{
    if (!stream.IsSection("Rapport"))
        return false;
    while (!stream.NextLine())
    {
        String text;
        // Either key fills the name; the writer uses only "Nom".
        if (stream.GetString("Nom", name) || stream.GetString("Titre", name))
            continue;
        if (stream.GetString("Vue", text))
        {
            if (Sheet* view = FindView(*study, text))
                views.Add(view);
        }
        else if (stream.GetString("Variable", text))
            variable = FindVariable(*study, text);
        else if (!stream.GetInt("Strates", samplesMode) && !ReadStatisticRulesKeyed(stream, study, rules))
            stream.SkipSection();
    }
    return true;
}

bool Report::ReadXML(XMLPropertyReader& reader, bool& selected)
{
    if (reader.GetStartName().Compare("report", false) != 0)
        return false;
    int select = 0;
    reader.GetAttributeInt("select", select);
    // Only the value 1 selects the report. The writer leaves the attribute out otherwise, and its
    // absence keeps the 0 set above.
    selected = select == 1;
    if (!reader.EnterElement("report"))
        return false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        // The empty branch is deliberate: the getters in the condition have already stored the
        // value, and the branch keeps the later readers from trying the same element.
        if (reader.GetText("name", name) || reader.GetInt("samples", samplesMode))
            ;
        else if (reader.GetText("view", text))
        {
            if (Sheet* view = FindView(*study, text))
                views.Add(view);
        }
        else if (reader.GetText("variable", text))
            variable = FindVariable(*study, text);
        else
            (void)ReadStatisticRulesXML(reader, study, rules);
        reader.SkipElement();
    }
    return true;
}

void Report::WriteProperties(PropertyOutputStream& stream)
{
    // Saving prunes the view list first, so it changes the report; the names written below are
    // then those of sheets still in the study.
    RemoveInvalidViews();
    stream.BeginSection("Rapport");
    stream.WriteString("Nom", name);
    for (const Sheet* view : views)
        stream.WriteString("Vue", study->sheets->GetName(view));
    stream.WriteInt("Strates", samplesMode);
    // The rules serve only to build the strata of a variable, so they are saved only along with
    // one.
    if (variable)
    {
        stream.WriteString("Variable", variable->GetName());
        WriteStatisticRulesKeyed(stream, study, rules, true, StatisticRules());
    }
    stream.EndSection();
}

void Report::WriteXML(XMLPropertyWriter& writer, bool selected)
{
    RemoveInvalidViews();
    if (selected)
        writer.SetAttributeInt("select", 1);
    writer.BeginElement("report");
    writer.WriteText("name", name);
    for (const Sheet* view : views)
        writer.WriteText("view", study->sheets->GetName(view));
    writer.WriteInt("samples", samplesMode);
    if (variable)
    {
        writer.WriteText("variable", variable->GetName());
        WriteStatisticRulesXML(writer, study, rules, true, StatisticRules());
    }
    writer.EndElement();
}
