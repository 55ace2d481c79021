/*
 * Writes a frameset page: an outer frameset whose first part is a nested one stacking the panels,
 * and whose second part is the frame named "main", which links can target.
 */
#include "web/study/tables/Frameset.h"

#include "core/text/StdString.h"
#include "html/HTMLOutputStream.h"
#include "web/study/StudyText.h"

std::string WriteFramesetHtml(const std::string& title, const std::string& outer, const std::string& inner,
                              const std::vector<std::string>& panels, const std::string& main)
{
    return WriteHtml([&](HTMLOutputStream& html) {
        html.BeginPage(FromStdString(title), String(), std::nullopt, String());
        // Both attribute texts go out unescaped, so the caller must pass valid markup; the frame
        // addresses below are escaped here.
        html.WriteRaw(FromStdString("<frameset " + outer + ">\r\n<frameset " + inner + ">\r\n"));
        for (const std::string& panel : panels)
            html.WriteRaw(FromStdString("<frame src=\"" + EscapeAttribute(panel) + "\" marginwidth=\"5\" marginheight=\"0\">\r\n"));
        html.WriteRaw("</frameset>\r\n");
        html.WriteRaw(FromStdString("<frame src=\"" + EscapeAttribute(main)
                                    + "\" marginwidth=\"5\" marginheight=\"0\" name=\"main\">\r\n</frameset>\r\n"));
        html.EndPage(false);
    });
}
