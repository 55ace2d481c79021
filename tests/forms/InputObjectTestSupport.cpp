/*
 * Puts settings doubles in place as services, builds a sheet on top of them, and fills that sheet
 * and the survey with question objects, groups and key texts on request. The helpers use the sheet
 * and survey, so SetUp must have run before them.
 */
#include "InputObjectTestSupport.h"

#include "survey/Question.h"
#include "survey/SystemVariables.h"

namespace inputtest
{

void InputObjectTest::SetUp()
{
    FormsTest::SetUp();
    studyService = std::make_unique<ScopedService<StudySettings>>(&studySettings);
    sheetService = std::make_unique<ScopedService<SheetSettings>>(&sheetSettings);
    pictogramService = std::make_unique<ScopedService<PictogramSets>>(&pictogramSets);
    RegisterQuestionObjectKinds();
    sheet = std::make_unique<Sheet>(nullptr);
    sheet->kind = 5;
}

void InputObjectTest::TearDown()
{
    // Reverse order of SetUp: the sheet and its objects go while the services are still installed.
    sheet.reset();
    pictogramService.reset();
    sheetService.reset();
    studyService.reset();
    FormsTest::TearDown();
}

InputObject* InputObjectTest::AddObject(const std::vector<const char*>& names)
{
    auto made = std::make_unique<InputObject>(sheet.get());
    InputObject* object = made.get();
    // The sheet takes ownership here; the raw pointer returned is for use while the sheet holds
    // the object.
    sheet->AttachObject(std::move(made));
    object->survey = &survey;
    for (const char* name : names)
        object->AddName(name);
    object->Recompute();
    return object;
}

grouperec& InputObjectTest::AddGroup(const std::vector<Question*>& members, int id, const char* label)
{
    grouperec group;
    group.Id = id;
    group.Libelle.Set(label);
    group.NbCriteres = static_cast<int>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        group.Criteres[i] = survey.IndexOf(members[i]);
    survey.GetHeader().groups.push_back(group);
    return survey.GetHeader().groups.back();
}

void InputObjectTest::SetKey(int observation, const char* text)
{
    if (!key)
    {
        // The first call creates the key question and later calls reuse it, so several
        // observations share one key.
        key = AddQuestion(TypeText, "cle");
        key->SetSystemKind(SystemKindKey);
    }
    key->SetText(observation, text);
}

} // namespace inputtest
