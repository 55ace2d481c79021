/*
 * Converts the scanner models between their text form and the list in memory, and passes the
 * selected model's corrections to the engine. Load empties the list and lets ReadText rebuild it;
 * Save writes what WriteText produces. The two groups share one vector, and firstGroupCount is the
 * sole record of where the first one ends, so code that adds or removes models has to keep it in
 * step.
 */
#include "forms/scanner/ScannerModels.h"

#include "core/io/DurableFile.h"
#include "core/io/InputStream.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "script/study/ScannerLibrary.h"

#include <algorithm>
#include <cstdio>

namespace
{

ScannerModel ScannerModelFromLine(const String& line)
{
    ScannerModel model;
    const StringTokens fields(line.GetText(), ';');
    if (fields.GetCount() > 0)
        model.name = *fields[0];
    for (int i = 1; i < fields.GetCount(); ++i)
        model.corrections.push_back(Variant(*fields[i]).ToInt());
    // An odd last value is dropped to keep the count even: "A;3;4;5" gives 3 and 4.
    if (model.corrections.size() % 2 != 0)
        model.corrections.pop_back();
    return model;
}

String ScannerModelLine(const ScannerModel& model)
{
    String line = model.name;
    for (int value : model.corrections)
    {
        char number[16];
        std::snprintf(number, sizeof number, ";%d", value);
        line += number;
    }
    return line + "\r\n";
}

} // namespace

void ScannerModels::ReadText(const String& text)
{
    models.clear();
    firstGroupCount = 0;
    bool firstGroup = true;
    const char* p = text.GetText();
    const char* end = p + text.GetLength();
    while (p < end)
    {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        const char* last = lineEnd;
        if (last > p && last[-1] == '\r')
            --last;
        String line;
        line.AppendBytes(p, static_cast<int>(last - p));
        p = lineEnd < end ? lineEnd + 1 : end;
        // The first empty line closes the first group; later ones are skipped. The lines "A;1;2",
        // "", "B;3;4" give two models and a firstGroupCount of 1.
        if (line.IsEmpty())
        {
            if (firstGroup)
                firstGroupCount = static_cast<int>(models.size());
            firstGroup = false;
            continue;
        }
        models.push_back(ScannerModelFromLine(line));
    }
    // Without an empty line, all the models belong to the first group.
    if (firstGroup)
        firstGroupCount = static_cast<int>(models.size());
}

String ScannerModels::WriteText() const
{
    String text;
    // The count is a public field, so it is clamped between 0 and the number of models before it
    // serves as an index limit.
    const std::size_t first = std::min(models.size(), static_cast<std::size_t>(std::max(firstGroupCount, 0)));
    for (std::size_t i = 0; i < first; ++i)
        text += ScannerModelLine(models[i]);
    text += "\r\n";
    for (std::size_t i = first; i < models.size(); ++i)
        text += ScannerModelLine(models[i]);
    return text;
}

void ScannerModels::Load(const String& path)
{
    String bytes;
    models.clear();
    firstGroupCount = 0;
    if (!path.IsEmpty() && ReadFileBytes(path, bytes))
        ReadText(bytes);
}

bool ScannerModels::Save(const String& path) const
{
    const String text = WriteText();
    return !path.IsEmpty() && WriteFileDurably(path, text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

void ScannerModels::ApplySelected(const ScannerBinding& engine) const
{
    // The engine function is a pointer that may be unset; then, or when the selection is out of
    // range, the engine keeps its current corrections.
    if (selected < 0 || selected >= static_cast<int>(models.size()) || !engine.ScanSetModelCorrection)
        return;
    const std::vector<int>& values = models[static_cast<std::size_t>(selected)].corrections;
    std::vector<int32_t> passed(values.begin(), values.end());
    engine.ScanSetModelCorrection(static_cast<int32_t>(passed.size()), passed.empty() ? nullptr : passed.data());
}

ScannerModels& GetScannerModels()
{
    static ScannerModels models;
    return models;
}
