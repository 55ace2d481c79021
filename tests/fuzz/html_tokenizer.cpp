// The HTML tokenizer used to import web pages.
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "tests/fuzz/FuzzDriver.h"
#include "html/HTMLInputStream.h"
#include "html/HTMLOutputStream.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    String source = String::FromBytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    BufferInputStream input(source);
    HTMLInputStream html(input);
    String tag, attributes, text;
    // Both getters are called at every step, whatever kind of token Next found, so each also meets
    // tokens meant for the other.
    while (html.Next())
    {
        (void)html.GetTag(tag, attributes);
        (void)html.GetText(text);
    }
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    String page;
    BufferOutputStream output(page);
    // The HTML writer sends its output through the buffer stream into page, which is why page is
    // read only after EndPage.
    HTMLOutputStream html(output);
    html.BeginPage(String("Enqu\xEAte"), String(""), String("bgcolor=\"#FFFFFF\""), String(""));
    html.WriteHeading(1, String("R\xE9sultats & <tableaux>"), 0);
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the f would be one.
    html.WriteText(String("Texte \"cit\xE9\" &amp; r\xE9" "f\xE9rences &#233;"));
    html.WriteTextInput(String("nom"), String("valeur"), 20, 40, false, String(""));
    html.WriteImage(String("image.png"), String("alt"), String("width=3"));
    html.EndPage(true);
    return {std::string(page.GetText(), static_cast<std::size_t>(page.GetLength()))};
}
