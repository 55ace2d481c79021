/*
 * Saves and restores the list of reports and its selection in two forms, a property section and
 * XML. Each reader makes a Report for the study, lets it read itself and hands it to the list only
 * on success, so a rejected one is freed by its unique_ptr. The selection is an index in the
 * property form and a mark on the chosen report in XML. ToXMLText and FromXMLText wrap the XML
 * form in memory; of the readers, only FromXMLText empties the list first.
 */
#include "study/profiles/Report.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

#include <memory>

Reports::~Reports()
{
    RemoveAll();
}

bool Reports::ReadProperties(PropertyInputStream& stream, Study* study)
{
    if (!stream.IsSection("Rapports"))
        return false;
    while (!stream.NextLine())
    {
        if (stream.GetInt("Actif", selected))
        {
            // The index is checked against the reports read so far, so it has to follow them, as
            // WriteProperties arranges: with 3 reports, 0 to 2 is kept and 3 becomes -1.
            if (selected < 0 || selected >= GetCount())
                selected = -1;
            continue;
        }
        if (stream.HasValue())
            continue;
        auto report = std::make_unique<Report>(study);
        if (report->ReadProperties(stream))
            Add(report.release());
        else
            stream.SkipSection();
    }
    return true;
}

bool Reports::ReadXML(XMLPropertyReader& reader, Study* study)
{
    if (!reader.EnterElement("reports"))
        return false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        auto report = std::make_unique<Report>(study);
        bool isSelected = false;
        if (report->ReadXML(reader, isSelected))
        {
            Add(report.release());
            // The report was just appended, so its index is the last one; if several are marked,
            // the last marked wins.
            if (isSelected)
                selected = GetCount() - 1;
        }
        reader.SkipElement();
    }
    return true;
}

void Reports::WriteProperties(PropertyOutputStream& stream)
{
    stream.BeginSection("Rapports");
    for (Report* report : *this)
        report->WriteProperties(stream);
    if (selected != -1)
        stream.WriteInt("Actif", selected);
    stream.EndSection();
}

void Reports::WriteXML(XMLPropertyWriter& writer)
{
    writer.BeginElement("reports");
    for (int i = 0; i < GetCount(); i++)
        (*this)[i]->WriteXML(writer, i == selected);
    writer.EndElement();
}

bool Reports::FromXMLText(const String& text, Study* study)
{
    // The text that ToXMLText writes has no declaration; one with a
    // declaration is read too. Anything else is not a list of reports.
    String start = text.Left(16);
    start.TrimLeft();
    if (start.IsEmpty() || start[0] != '<')
        return false;
    BufferInputStream input(text);
    XMLPropertyReader reader(input);
    // Nodes without a start name are passed over, and the first named element decides.
    while (reader.ReadNode())
    {
        if (reader.GetStartName().IsEmpty())
            continue;
        if (reader.GetStartName().Compare("reports", false) != 0)
            return false;
        RemoveAll();
        selected = -1;
        return ReadXML(reader, study);
    }
    return false;
}

void Reports::ToXMLText(String& out)
{
    String written;
    {
        // The inner block destroys the writer and then the stream before the text is searched.
        BufferOutputStream output(written);
        XMLPropertyWriter writer(output, false);
        WriteXML(writer);
    }
    // The writer always starts with the declaration line.
    const int end = written.FindText("?>");
    out = end < 0 ? written : written.MidToEnd(end + 2);
    while (!out.IsEmpty() && (out[0] == '\r' || out[0] == '\n'))
        out = out.MidToEnd(1);
}
