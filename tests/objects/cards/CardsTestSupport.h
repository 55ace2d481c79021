#pragma once

#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/objects/results/ResultsTestSupport.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "script/study/QuorinBasic.h"
#include "script/study/StudyScriptHooks.h"
#include "stats/Statistics.h"

#include <gtest/gtest.h>

#include <string>

namespace cardstest
{

// Lengths in centimetres and percentages with a "." as the settings show them.
class FakeResultsSetup : public ResultsSetup
{
public:
    // Lengths are whole hundredths of a centimetre, so 410 is shown as 4.1 followed by " cm".
    String FormatLength(int length) const override
    {
        return ::FormatNumber(length / 100.0, -1, false, false) + " cm";
    }
    int ParseLength(const String& text) const override
    {
        double value = 0;
        const int at = text.FindText("cm");
        const String number = at >= 0 ? text.Left(at) : text;
        (void)ParseNumber(number.GetText(), value);
        // Adding 0.5 rounds to the nearest hundredth. 4.1 times 100 is 409.999... in binary, and
        // the cast alone would give 409.
        return static_cast<int>(value * 100 + 0.5);
    }
    String FormatPercent(double value, int decimals) const override
    {
        // A negative count of decimals means the default of one, the same as GetPercentDecimals.
        const String number = ::FormatNumber(value, decimals < 0 ? 1 : decimals, false, false);
        // A number that formats to nothing stays empty instead of becoming a lone "%".
        return number.IsEmpty() ? number : number + "%";
    }
    double ParsePercent(const String& text) const override
    {
        // The sign is optional: "5.0%" and "5.0" both give 5.
        const int at = text.FindChar('%');
        return Variant(at >= 0 ? text.Left(at) : text).ToDouble();
    }
    int GetPercentDecimals() const override { return 1; }
    int GetValueDecimals() const override { return 2; }
};

// A sheet that colours titles and gives its profiles to cards.
class CardSheet : public FakeSheet
{
public:
    int GetVariableColouring() const override { return colouring; }
    void GetProfiles(Samples& samples) const override
    {
        // Adds to the samples already there without clearing them first.
        for (Sample* sample : profiles)
            samples.Add(sample);
    }

    int colouring = 0;
    // Plain pointers that the sheet does not free; the test must keep the samples alive.
    std::vector<Sample*> profiles;
};

// A study whose statistics list computes for real.
class CardStudy : public FakeStudy
{
public:
    Statistics* GetStatistics() const override { return &statistics; }
    String FormatNumber(double value) const override { return ::FormatNumber(value, 0, false, false); }
    String FormatPercent(double value) const override { return ::FormatNumber(value, 1, false, false) + "%"; }
    int GetDefaultDecimals() const override { return decimals; }
    int GetStudyDecimals() const override { return decimals; }

    // Mutable because GetStatistics is const and yet hands out a pointer through which cards
    // change the list.
    mutable Statistics statistics;
    // The study's decimals of numbers (the program settings').
    int decimals = 0;
};

// The services every card test needs while it runs.
class CardServices
{
public:
    CardServices()
    {
        // A static local runs its initialiser once per process, however many tests create this
        // class. The comma expression makes both calls and then yields true to give the variable a
        // value.
        static const bool tables =
            (QuorinBasic::InitializeTables(), Service<ScriptHooks>::Install(&GetStudyScriptHooks()), true);
        (void)tables;
    }

    // setup and settings must stay above the two scoped services that point to them. Members are
    // destroyed in reverse order, so the services go before the objects they refer to.
    FakeResultsSetup setup;
    resultstest::FakeResultSettings settings;
    ScopedService<ResultsSetup> installedSetup{&setup};
    ScopedService<ResultSettings> installedSettings{&settings};
};

inline std::string Text(const String& text)
{
    // The length is passed along so that a null byte inside the text would not cut it short.
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

// A card's keyed section as a study file writes it.
inline std::string WriteCardKeyed(Object& card, const String& section, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    card.WriteProperties(stream, section, style, false);
    // The text is copied while both streams still exist, so this relies on them having passed on
    // their output by the time WriteProperties returns.
    return Text(bytes);
}

inline std::string WriteCardXml(Object& card, bool style)
{
    String bytes;
    BufferOutputStream output(bytes);
    XMLPropertyWriter writer(output, false);
    card.WriteXML(writer, style, false);
    return Text(bytes);
}

// Reads a whole written section (its name line to its "Fin") as a file of
// that version holds it.
inline void ReadCardKeyed(Object& card, const std::string& version, const std::string& section)
{
    const std::string bytes = "Version=" + version + "\r\n" + section;
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    // A failed ASSERT leaves only this helper. The calling test carries on with a card that was
    // not read.
    ASSERT_TRUE(stream.ReadVersion(read));
    // Moves on from the version line, so that the card starts reading at its own section.
    stream.NextLine();
    card.ReadProperties(stream);
}

// Reads the first element of that name in a file of that version.
inline void ReadCardXml(Object& card, const std::string& version, const std::string& element, const char* name)
{
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<talvek version=\"" + version + "\">" + element + "</talvek>";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    (void)reader.ReadDeclaration();
    String read;
    // Skips the declaration and anything else before the root element, whose version attribute is
    // read next.
    while (reader.ReadNode() && reader.GetStartName().Compare("talvek", false) != 0)
    {
    }
    ASSERT_TRUE(reader.ReadVersion(read));
    // Stops at the first element of the wanted name, so anything in front of it is passed over.
    while (reader.ReadNode() && reader.GetStartName().Compare(name, false) != 0)
    {
    }
    // A null result is what a successful read returns.
    EXPECT_EQ(card.ReadXML(reader, false), nullptr);
}

} // namespace cardstest
