// The sample survey of data/samples is what this writer produces: the test
// builds it, writes it and compares it byte for byte with the shipped files.
// Run with SUITE_WRITE_SAMPLES=1 (or without the files) to write them anew.
// Both programs' saves leave them byte for byte (the analysis program's
// SampleSurveyTest in tests/analysis/document/opening).
#include "survey/files/DBase.h"

#include "survey/answers/AnswersFile.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using surveyfiles::ReadBytes;
using surveyfiles::TempFolder;
using surveytest::AddQuestion;

namespace
{

const char* const Regions[] = {"Nord", "Sud", "Est", "Ouest"};
// The two empty texts give observations 1, 4, 7 and 10 an empty opinion, so the sample also holds
// text answers with nothing in them.
const char* const Opinions[] = {"Très bien", "", "Pas mal du tout", "Trop long", "", "Clair"};

void BuildSample(Survey& s)
{
    QuestionnaireDescription& h = s.GetHeader();
    // The current form, in French, its questions numbered from 1 (0 is no
    // identifier to the analysis program, which would number it anew).
    h.Version = 5100;
    h.Langue.Set("FR");
    h.IdSuivant = 1;
    h.Titre.Set(Literal("Enquête de satisfaction (exemple)"));
    h.Organisme.Set("Suite");
    h.Periode.Set("2026");
    Question* sexe = AddQuestion(s, TypeClosed, "sexe", "Homme;Femme");
    sexe->SetLabel(Literal("Êtes-vous"));
    Question* region = AddQuestion(s, TypeClosed, "region", "Nord;Sud;Est;Ouest");
    region->SetLabel(Literal("Région"));
    Question* loisirs = AddQuestion(s, TypeMultiple, "loisirs", Literal("Lecture;Sport;Musique;Cinéma").GetText());
    loisirs->SetMaxAnswers(2);
    loisirs->SetLabel("Loisirs (2 au plus)");
    Question* note = AddQuestion(s, TypeScale, "note", "1;2;3;4;5");
    note->SetLabel("Note globale");
    Question* age = AddQuestion(s, TypeNumeric, "age");
    age->GetRecord().TypeNombre = 1;
    age->SetLabel(Literal("Âge"));
    Question* revenu = AddQuestion(s, TypeNumeric, "revenu");
    revenu->GetRecord().TypeNombre = 4;
    revenu->SetLabel("Revenu mensuel");
    Question* avis = AddQuestion(s, TypeText, "avis");
    avis->SetLabel("Votre avis");
    Question* code = AddQuestion(s, TypeCode, "postal");
    code->GetRecord().NbCarCode = 6;
    code->SetLabel("Code postal");
    Question* date = AddQuestion(s, TypeDate, "date");
    date->GetRecord().Format.Set("jj/mm/aaaa");
    date->SetLabel("Date de l'entretien");
    const int n = 12;
    s.SetRecordCount(n);
    // The values depend on o alone, with no clock or random source, since the files written from
    // them are compared byte for byte between runs.
    for (int o = 0; o < n; o++)
    {
        sexe->SetClosedAnswer(o, 1 + o % 2, -1);
        region->SetValueText(o, Regions[o % 4], -1);
        loisirs->SetClosedAnswer(o, 1 + o % 4, 0);
        // Observations 0, 3, 6 and 9 get a second choice at position 1. It is the category after
        // the first, going round, so the two differ: observation 3 has categories 4 and 1.
        if (o % 3 == 0)
            loisirs->SetClosedAnswer(o, 1 + (o + 1) % 4, 1);
        // Multiplying by 7 spreads the marks over the whole scale: 1, 3, 5, 2, 4, then again from
        // 1 at observation 5.
        note->SetClosedAnswer(o, 1 + (o * 7) % 5, -1);
        // Observation 5 gets no age, which the test below checks as a missing value after reading
        // the files back.
        if (o != 5)
            age->SetNumericValue(o, 18 + o * 4, -1);
        revenu->SetNumericValue(o, 1250.5 + o * 310.25, -1);
        avis->SetValueText(o, Literal(Opinions[o % 6]), -1);
        code->SetText(o, String(std::to_string(75001 + o * 113).c_str()));
        date->SetValueText(o, String((std::to_string(1 + o) + "/03/2026").c_str()), -1);
    }
}

TEST(SampleSurvey, ShippedFilesAreWhatTheWriterProduces)
{
    TempFolder dir;
    std::string path = dir.File("enquete.que");
    {
        // This block ends the writing object's life before the same path is opened again, so what
        // is checked next comes from the second object's reading.
        DBase db(File(path.c_str()), "enquete");
        BuildSample(db);
        ASSERT_TRUE(db.Save());
    }
    DBase back(File(path.c_str()), "enquete");
    ASSERT_TRUE(back.Open(0, false, nullptr));
    EXPECT_EQ(back.GetQuestionCount(), 9);
    EXPECT_EQ(back.GetRecordCount(), 12);
    EXPECT_TRUE(back.GetQuestion(4)->IsMissing(5, false));

    std::string shipped = std::string(SUITE_SOURCE_DIR) + "/data/samples";
    // The variable only has to exist, whatever its value. Of the shipped files only the .que one
    // is looked for, so a lone missing .rep or .ouv makes the comparison fail instead of being
    // written.
    bool write = std::getenv("SUITE_WRITE_SAMPLES") != nullptr || !File((shipped + "/enquete.que").c_str()).Exists();
    if (write)
        mkdir(shipped.c_str(), 0755);
    for (const char* extension : {".que", ".rep", ".ouv"})
    {
        SCOPED_TRACE(extension);
        std::string produced = ReadBytes(dir.File((std::string("enquete") + extension).c_str()));
        std::string target = shipped + "/enquete" + extension;
        // ReadBytes gives an empty string for a file it cannot open, so without this check a file
        // missing on both sides would compare equal.
        ASSERT_FALSE(produced.empty());
        if (write)
            surveyfiles::WriteBytes(target, produced);
        EXPECT_EQ(ReadBytes(target), produced);
    }
}

} // namespace
