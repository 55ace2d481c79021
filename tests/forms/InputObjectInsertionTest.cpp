/*
 * Checks that a question object added by the sheet is an InputObject and takes further questions
 * by name through its input role.
 */
#include "InputObjectTestSupport.h"

#include "core/Service.h"
#include "forms/question/InputObject.h"
#include "sheets/DrawnObjectRoles.h"
#include "survey/QuestionTypes.h"

namespace inputtest
{
namespace
{

TEST_F(InputObjectTest, AFormsQuestionObjectTakesItsQuestionsByName)
{
    DrawnObjectRoles roles;
    ScopedService<SheetObjectRoles> rolesService{&roles};
    Question* q1 = AddClosed(TypeClosed, "Q1", 4);
    AddQuestion(TypeNumeric, "N");
    Question* q3 = AddClosed(TypeClosed, "Q3", 4);

    Object* made = sheet->AddQuestionObject(*q1);
    auto* object = dynamic_cast<InputObject*>(made);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->selected, 1);
    SheetInput* input = roles.AsInput(*made);
    ASSERT_EQ(input, object);
    // A name already held is not added twice.
    input->AddQuestionName("Q3");
    input->AddQuestionName("Q3");
    // Recompute binds the names once the survey is attached; Q3 appears once, and N, never named,
    // stays out.
    object->survey = &survey;
    object->Recompute();
    EXPECT_EQ(object->GetQuestions(), (std::vector<Question*>{q1, q3}));
}

} // namespace
} // namespace inputtest
