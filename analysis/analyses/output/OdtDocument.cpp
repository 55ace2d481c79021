/*
 * Turns the blocks of a report into an OpenDocument package and saves it. Each block becomes a
 * fragment of content.xml, the manifest lists the content and the pictures, and libzip packs both
 * with the picture bytes into an archive held in memory. Only a complete archive goes on to the
 * file writer; an empty byte string stands for failure at that point. Pictures are numbered from 1
 * in block order in three separate passes (content, manifest, archive entries), and these must
 * keep counting alike or the links break.
 */
#include "analysis/analyses/output/ReportWriter.h"

#include "core/io/DurableFile.h"
#include "platform/gdi/TextConversion.h"

#include <zip.h>

#include <memory>

// The report as an OpenDocument text: the stored "mimetype" first, the
// manifest, the content with its automatic styles, and the pictures.
namespace quorin
{

namespace
{

// Written both as the "mimetype" entry and as the media type of the manifest's root entry, which
// have to agree.
constexpr const char* OdtMimeType = "application/vnd.oasis.opendocument.text";
// Pictures keep their screen size at 96 pixels an inch.
constexpr double CentimetresPerPixel = 2.54 / 96.0;

// Makes text fit for element content, not for attributes, since a tab becomes an element of its
// own. Conversion to UTF-8 comes first, so the escaping works on the bytes that are really
// written.
std::string XmlText(const std::string& codePageText)
{
    const std::string utf8 = platform::TextToUtf8(codePageText);
    std::string out;
    for (const char c : utf8)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "<text:tab/>"; break;
        default:
            // Control characters other than the line feed are dropped, as XML 1.0 forbids most of
            // them. The cast matters: where char is signed, the bytes of an accented letter are
            // negative and would be dropped too.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\n')
                out += c;
        }
    return out;
}

// Headings become real heading elements with an outline level, so that a word processor can list
// them in its outline. The style names used here must exist among the automatic styles in
// ContentXml; other styles fall back to a paragraph without a style name.
std::string ParagraphXml(const RtfBlock& block)
{
    const std::string text = XmlText(block.text);
    switch (block.style)
    {
    case RtfStyle::Heading1: return "<text:h text:style-name=\"H1\" text:outline-level=\"1\">" + text + "</text:h>";
    case RtfStyle::Heading2: return "<text:h text:style-name=\"H2\" text:outline-level=\"2\">" + text + "</text:h>";
    case RtfStyle::Heading3: return "<text:h text:style-name=\"H3\" text:outline-level=\"3\">" + text + "</text:h>";
    case RtfStyle::Bold: return "<text:p text:style-name=\"B\">" + text + "</text:p>";
    default: return "<text:p>" + text + "</text:p>";
    }
}

std::string TableXml(const RtfBlock& block, int number)
{
    // The widest row sets the column count and shorter rows are filled with empty cells: rows of 3
    // and 1 cells give 3 columns, the second row ending in two empty cells. The count is kept at 1
    // or more because the repeat attribute must be positive.
    std::size_t columns = 0;
    for (const auto& row : block.rows)
        columns = std::max(columns, row.size());
    std::string out = "<table:table table:name=\"Tableau" + std::to_string(number) + "\">";
    out += "<table:table-column table:number-columns-repeated=\"" + std::to_string(std::max<std::size_t>(1, columns)) +
           "\"/>";
    for (const auto& row : block.rows)
    {
        out += "<table:table-row>";
        for (std::size_t c = 0; c < std::max<std::size_t>(1, columns); ++c)
            out += "<table:table-cell office:value-type=\"string\"><text:p>" +
                   (c < row.size() ? XmlText(row[c]) : std::string()) + "</text:p></table:table-cell>";
        out += "</table:table-row>";
    }
    return out + "</table:table>";
}

std::string PictureXml(const RtfBlock& block, int number)
{
    char size[96];
    // At 96 pixels an inch, a picture 192 pixels wide is written as 5.080cm.
    std::snprintf(size, sizeof size, "svg:width=\"%.3fcm\" svg:height=\"%.3fcm\"", block.width * CentimetresPerPixel,
                  block.height * CentimetresPerPixel);
    // This path must match the archive entry that BuildArchive adds and the one that ManifestXml
    // lists for the same number.
    const std::string name = "Pictures/image" + std::to_string(number) + ".png";
    return "<text:p><draw:frame draw:name=\"Image" + std::to_string(number) +
           "\" text:anchor-type=\"as-char\" " + size + "><draw:image xlink:href=\"" + name +
           "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame></text:p>";
}

std::string ContentXml(const RtfDocument& document)
{
    std::string body;
    int tables = 0, pictures = 0;
    for (const RtfBlock& block : document.Blocks())
        switch (block.kind)
        {
        case RtfBlock::Paragraph: body += ParagraphXml(block); break;
        case RtfBlock::Table: body += TableXml(block, ++tables); break;
        case RtfBlock::Picture: body += PictureXml(block, ++pictures); break;
        // An empty paragraph whose style asks for a page break before it, so what follows starts
        // on the new page.
        case RtfBlock::PageBreak: body += "<text:p text:style-name=\"PB\"/>"; break;
        // Column sections come only from the questionnaire layout, which is written as RTF.
        case RtfBlock::Columns: break;
        }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">"
           "<office:automatic-styles>"
           "<style:style style:name=\"H1\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"18pt\" "
           "fo:font-weight=\"bold\"/></style:style>"
           "<style:style style:name=\"H2\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"15pt\" "
           "fo:font-weight=\"bold\"/></style:style>"
           "<style:style style:name=\"H3\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"13pt\" "
           "fo:font-weight=\"bold\"/></style:style>"
           "<style:style style:name=\"B\" style:family=\"paragraph\"><style:text-properties "
           "fo:font-weight=\"bold\"/></style:style>"
           "<style:style style:name=\"PB\" style:family=\"paragraph\"><style:paragraph-properties "
           "fo:break-before=\"page\"/></style:style>"
           "</office:automatic-styles><office:body><office:text>" +
           body + "</office:text></office:body></office:document-content>\n";
}

// Lists the package root, the content and one entry for each picture. The "mimetype" entry and the
// manifest itself are left out, as the format does not require them to be listed.
std::string ManifestXml(const RtfDocument& document)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"1.2\">"
                      "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"";
    out += OdtMimeType;
    out += "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>";
    int pictures = 0;
    for (const RtfBlock& block : document.Blocks())
        if (block.kind == RtfBlock::Picture)
            out += "<manifest:file-entry manifest:full-path=\"Pictures/image" + std::to_string(++pictures) +
                   ".png\" manifest:media-type=\"image/png\"/>";
    return out + "</manifest:manifest>\n";
}

// Lets the smart pointer drop an archive that was not closed successfully: zip_discard frees it
// without writing anything.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Adds a copy of the bytes; false when the archive refused them.
bool AddEntry(zip_t* archive, const std::string& name, const void* bytes, std::size_t size, bool stored)
{
    // The final 0 tells libzip not to free the bytes. The source refers to the caller's memory,
    // which is read only when the archive is closed, so it must stay valid and unchanged until
    // then.
    zip_source_t* source = zip_source_buffer(archive, bytes, size, 0);
    if (source == nullptr)
        return false;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // The archive owns the source only once it has been added; after a refusal it is still ours to
    // free.
    if (index < 0)
    {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                    0) == 0;
}

// The archive built in memory; empty when it could not be made.
std::string BuildArchive(const RtfDocument& document)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (memory == nullptr)
        return {};
    // The archive takes over one reference to the memory source and gives it up when closed. This
    // second reference keeps the finished bytes readable afterwards.
    zip_source_keep(memory);
    zip_t* opened = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (opened == nullptr)
    {
        zip_source_free(memory);
        return {};
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(opened);
    // The sources point into these until the archive is closed.
    const std::string content = ContentXml(document);
    const std::string manifest = ManifestXml(document);
    const std::string mime = OdtMimeType;
    // The format wants "mimetype" first and uncompressed, so that the type can be recognised at a
    // fixed place near the start of the file. The chain stops at the first refusal.
    bool added = AddEntry(opened, "mimetype", mime.data(), mime.size(), true) &&
                 AddEntry(opened, "META-INF/manifest.xml", manifest.data(), manifest.size(), false) &&
                 AddEntry(opened, "content.xml", content.data(), content.size(), false);
    int pictures = 0;
    // PNG data is already compressed, so pictures are stored as they are. After one refusal no
    // more are added and the archive is not closed.
    for (const RtfBlock& block : document.Blocks())
        if (added && block.kind == RtfBlock::Picture)
            added = AddEntry(opened, "Pictures/image" + std::to_string(++pictures) + ".png", block.png.data(),
                             block.png.size(), true);
    std::string bytes;
    // Closing is what writes the archive into the memory source. Success also frees the archive,
    // so the pointer must let go of it without discarding; after a failure it still owns it and
    // the reset below discards it.
    if (added && zip_close(archive.get()) == 0)
    {
        (void)archive.release();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0)
        {
            // A short read clears the bytes, so a truncated archive is reported as a failure
            // instead of being saved.
            bytes.resize(static_cast<std::size_t>(stat.size));
            if (zip_source_read(memory, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                bytes.clear();
            (void)zip_source_close(memory);
        }
    }
    archive.reset();
    zip_source_free(memory);
    return bytes;
}

} // namespace

bool SaveOdtDocument(const RtfDocument& document, const std::string& path)
{
    if (path.empty())
        return false;
    // The archive is complete before the file is opened, so a report that cannot be built leaves
    // the path untouched.
    const std::string bytes = BuildArchive(document);
    if (bytes.empty())
        return false;
    DurableFileWriter file;
    // Commit is reached only when the opening and the whole write have succeeded; a failure at any
    // of the three steps returns false.
    return file.OpenNative(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

} // namespace quorin
