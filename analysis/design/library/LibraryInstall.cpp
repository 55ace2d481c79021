/*
 * Points the designer's two library hooks at one dialog; the fill hook is true just for a result
 * of 1, while the insert hook drops the result.
 */
#include "analysis/design/library/LibraryInstall.h"

#include "analysis/design/library/LibraryDialog.h"
#include "analysis/design/model/DesignerState.h"

namespace quorin
{

void InstallQuestionLibrary()
{
    DesignerNeighbours& n = Designer().neighbours;
    n.openQuestionLibrary = [] { (void)OpenQuestionLibrary(LibraryInsertMode); };
    n.fillQuestionFromLibrary = [] { return OpenQuestionLibrary(LibraryFillMode) == 1; };
}

} // namespace quorin
