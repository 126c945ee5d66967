/*
 * Writes a list of sheets to an xlsx workbook through libxlsxwriter and reads one back with its
 * own in-memory zip reader, zlib and libxml's pull reader. Writing checks every sheet name and row
 * count first, builds the book in a side file and renames it over the target only once it is
 * complete. Reading loads the whole file, indexes the zip's central directory, then reads the
 * workbook relationships, the shared strings and the date-showing styles once. It then reads each
 * sheet part, in the order workbook.xml lists them, into rows of Variants. Malformed input raises
 * err::kExternalFormat with the file name and a reason.
 */
#include "platform/jet/Workbook.h"

#include <libxml/xmlreader.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/jet/JetErrors.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"

namespace jet::workbook {
namespace {

// ------------------------------------------------------------------ common

std::size_t CharCount(std::string_view text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
    // once: "año" is 4 bytes but 3 characters.
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The first max characters of a UTF-8 text.
std::string CutChars(std::string_view text, std::size_t max) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // n++ == max compares before counting, so the cut falls at the start of character max+1.
        // With max 2, "año" starts characters at bytes 0, 1 and 3, and the third start returns
        // bytes 0..2, "añ".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == max) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Bytes outside ASCII letters pass through unchanged for the comparisons that use this.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Sheet names repeat regardless of letter case (ASCII letters; others compare as bytes).
bool SameSheet(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// The workbook calendar counts 29 February 1900, so its serials agree with OLE dates
// only from 1 March 1900 (serial 61) on.
constexpr double kFirstSharedSerial = 61.0;
// WriteCell cuts any text cell to this many characters, not bytes.
constexpr std::size_t kMaxTextChars = 32767;

// ------------------------------------------------------------------ writing

struct BookCloser {
    // Closing through the deleter also frees the handle when an exception leaves Write early.
    void operator()(lxw_workbook* wb) const {
        if (wb) workbook_close(wb);
    }
};

// Every libxlsxwriter failure becomes a disk error carrying the file name and the library's
// message.
void Check(lxw_error e, const std::filesystem::path& file) {
    if (e != LXW_NO_ERROR) Raise(err::kDiskOrNetworkError, file.string() + ": " + lxw_strerror(e));
}

// Empty and Null leave the cell blank. Finite numbers are written as numbers, and dates from
// serial 61 on as numbers in date_format. Everything else, including infinities, NaN and earlier
// dates, falls through to its CStr text.
void WriteCell(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const vb::Variant& v, lxw_format* date_format,
               const std::filesystem::path& file) {
    const vb::VarType t = v.Type();
    switch (t) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
        return;
    case vb::VarType::Boolean:
        Check(worksheet_write_boolean(ws, r, c, vb::CBool(v) ? 1 : 0, nullptr), file);
        return;
    case vb::VarType::Byte:
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Single:
    case vb::VarType::Double:
    case vb::VarType::Currency: {
        const double d = vb::CDbl(v);
        if (std::isfinite(d)) {
            Check(worksheet_write_number(ws, r, c, d, nullptr), file);
            return;
        }
        break;
    }
    case vb::VarType::Date: {
        const double d = vb::CDate(v).Serial();
        // A date before 1 March 1900 would land on another day in the workbook calendar, so it is
        // written as text.
        if (d >= kFirstSharedSerial) {
            Check(worksheet_write_number(ws, r, c, d, date_format), file);
            return;
        }
        break;
    }
    default:
        break;
    }
    const std::string text = CutChars(vb::CStr(v), kMaxTextChars);
    Check(worksheet_write_string(ws, r, c, text.c_str(), nullptr), file);
}

// ------------------------------------------------------------------ reading: zip

[[noreturn]] void NotAWorkbook(const std::filesystem::path& file, std::string_view why) {
    Raise(err::kExternalFormat, file.string() + ": " + std::string(why));
}

// Reads width bytes at at as a little-endian unsigned value; bytes 50 4B 05 06 give 0x06054b50.
// The caller must keep at+width within the buffer.
std::uint32_t Le(const std::string& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

// The members of a zip archive held in memory, read through its central directory.
class Zip {
public:
    // Finds the end record by its signature, scanning backwards from the last possible place. It
    // then checks the central directory's bounds and records each member's method, CRC, sizes and
    // local-header offset under its name.
    Zip(std::string bytes, std::filesystem::path file) : m_bytes(std::move(bytes)), m_file(std::move(file)) {
        const std::string& b = m_bytes;
        if (b.size() < 22) NotAWorkbook(m_file, "no es un archivo zip");
        // The end record sits in the last 22 bytes plus a comment of at most 65535.
        std::size_t end = std::string::npos;
        const std::size_t lowest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
        // Starts at size-22, the latest place a 22-byte record fits, and stops at the earliest
        // place a maximal comment allows. The first match from the end wins.
        for (std::size_t at = b.size() - 22 + 1; at-- > lowest;) {
            if (Le(b, at, 4) == 0x06054b50) {
                end = at;
                break;
            }
        }
        if (end == std::string::npos) NotAWorkbook(m_file, "no es un archivo zip");
        // Entry count, directory size and directory offset sit at 10, 12 and 16 bytes into the end
        // record.
        const std::uint32_t count = Le(b, end + 10, 2);
        const std::uint32_t dir_size = Le(b, end + 12, 4);
        const std::uint32_t dir_at = Le(b, end + 16, 4);
        // These all-ones values mark a zip64 archive, which this reader does not handle.
        if (count == 0xFFFF || dir_at == 0xFFFFFFFF) NotAWorkbook(m_file, "zip64");
        if (std::size_t(dir_at) + dir_size > end) NotAWorkbook(m_file, "directorio zip dañado");
        std::size_t at = dir_at;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Each directory entry has a 46-byte fixed part that must start with its own
            // signature.
            if (at + 46 > end || Le(b, at, 4) != 0x02014b50) NotAWorkbook(m_file, "directorio zip dañado");
            Member m;
            m.method = Le(b, at + 10, 2);
            m.crc = Le(b, at + 16, 4);
            m.packed = Le(b, at + 20, 4);
            m.size = Le(b, at + 24, 4);
            const std::size_t name_len = Le(b, at + 28, 2), extra = Le(b, at + 30, 2), comment = Le(b, at + 32, 2);
            m.local = Le(b, at + 42, 4);
            if (at + 46 + name_len > end) NotAWorkbook(m_file, "directorio zip dañado");
            // A repeated name keeps only the later entry.
            m_members[b.substr(at + 46, name_len)] = m;
            // The next entry follows this one's name, extra field and comment.
            at += 46 + name_len + extra + comment;
        }
    }

    bool Has(const std::string& name) const { return m_members.count(name) != 0; }

    // Finds the member's local header and skips its 30 fixed bytes plus its own name and extra
    // lengths. It then copies stored data or inflates deflated data, and checks the CRC-32 against
    // the directory's.
    std::string Read(const std::string& name) const {
        auto it = m_members.find(name);
        if (it == m_members.end()) NotAWorkbook(m_file, "falta " + name);
        const Member& m = it->second;
        const std::string& b = m_bytes;
        if (std::size_t(m.local) + 30 > b.size() || Le(b, m.local, 4) != 0x04034b50) NotAWorkbook(m_file, "zip dañado");
        const std::size_t data = std::size_t(m.local) + 30 + Le(b, m.local + 26, 2) + Le(b, m.local + 28, 2);
        if (data + m.packed > b.size()) NotAWorkbook(m_file, "zip dañado");
        // A member larger than this is no workbook this program wrote or can hold.
        if (m.size > (512u << 20)) NotAWorkbook(m_file, "miembro demasiado grande");
        std::string out;
        if (m.method == 0) {
            out = b.substr(data, m.packed);
        } else if (m.method == 8) {
            out.resize(m.size);
            z_stream z{};
            // Negative window bits select raw deflate, with no zlib header, as zip members are
            // stored.
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) NotAWorkbook(m_file, "zlib");
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + data));
            z.avail_in = m.packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = m.size;
            // A single Z_FINISH call is enough because the output buffer already has the declared
            // size. Anything short of exactly that size counts as damage.
            const int r = inflate(&z, Z_FINISH);
            const uLong produced = z.total_out;
            inflateEnd(&z);
            if (r != Z_STREAM_END || produced != m.size) NotAWorkbook(m_file, "miembro dañado: " + name);
        } else {
            NotAWorkbook(m_file, "compresión desconocida");
        }
        if (crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())) != m.crc) {
            NotAWorkbook(m_file, "miembro dañado: " + name);
        }
        return out;
    }

private:
    struct Member {
        std::uint32_t method = 0, crc = 0, packed = 0, size = 0, local = 0;
    };
    std::string m_bytes;
    std::filesystem::path m_file;
    std::map<std::string, Member> m_members;
};

// ------------------------------------------------------------------ reading: XML

// A pull reader over one XML part; element names are compared without their prefix.
class Xml {
public:
    // The reader reads from the text in place, so the object keeps it.
    Xml(std::string text, const std::filesystem::path& file) : m_text(std::move(text)), m_file(file) {
        // libxml takes the length as an int.
        if (m_text.size() > 0x7FFFFFFF) NotAWorkbook(m_file, "parte demasiado grande");
        m_reader = xmlReaderForMemory(m_text.data(), static_cast<int>(m_text.size()), nullptr, nullptr,
                                      XML_PARSE_NONET);
        // XML_PARSE_NONET keeps the parser from fetching anything over the network.
        if (!m_reader) NotAWorkbook(m_file, "XML");
    }
    // The reader is owned here, so copying is deleted to avoid freeing it twice.
    ~Xml() { xmlFreeTextReader(m_reader); }
    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;

    // Moves to the next node; false at the end.
    bool Next() {
        // xmlTextReaderRead returns 1 after moving, 0 at the end and a negative value on malformed
        // XML.
        const int r = xmlTextReaderRead(m_reader);
        if (r < 0) NotAWorkbook(m_file, "XML dañado");
        return r == 1;
    }
    bool IsStart(std::string_view name) const {
        return xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ELEMENT && Name() == name;
    }
    // An empty element such as <t/> has no end node, so it also counts as its own end; loops
    // waiting for an end therefore stop on it.
    bool IsEnd(std::string_view name) const {
        return (xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_END_ELEMENT ||
                (xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(m_reader))) &&
               Name() == name;
    }
    bool IsEmptyElement() const { return xmlTextReaderIsEmptyElement(m_reader) == 1; }
    // Whitespace nodes count as text so that spaces inside <t> and <v> are kept.
    bool IsText() const {
        const int t = xmlTextReaderNodeType(m_reader);
        return t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_CDATA || t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
               t == XML_READER_TYPE_WHITESPACE;
    }
    std::string Value() const {
        const xmlChar* v = xmlTextReaderConstValue(m_reader);
        return v ? reinterpret_cast<const char*>(v) : "";
    }
    std::string Attribute(const char* name) const {
        // Matches the qualified name; the returned copy is the caller's to xmlFree.
        xmlChar* v = xmlTextReaderGetAttribute(m_reader, reinterpret_cast<const xmlChar*>(name));
        if (!v) return {};
        std::string out(reinterpret_cast<const char*>(v));
        xmlFree(v);
        return out;
    }
    // An attribute whatever prefix it carries (r:id).
    std::string AttributeLocal(std::string_view local) const {
        // Walks the attributes by local name, then moves back to the element so later calls such
        // as IsEmptyElement see the element again.
        std::string out;
        if (xmlTextReaderMoveToFirstAttribute(m_reader) == 1) {
            do {
                const char* n = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(m_reader));
                if (n && local == n) {
                    out = Value();
                    break;
                }
            } while (xmlTextReaderMoveToNextAttribute(m_reader) == 1);
            xmlTextReaderMoveToElement(m_reader);
        }
        return out;
    }
    // The text inside the current element, up to its end; of a string item (si, is)
    // only the text of its <t> elements (every run of a rich text).
    std::string TextUntilEnd(std::string_view element) {
        // For <v>, in_t starts true and all text is taken. For si/is, only <t> text is taken, so
        // runs <r><t>Ho</t></r><r><t>la</t></r> give "Hola".
        std::string out;
        if (IsEmptyElement()) return out;
        const bool string_item = element == "si" || element == "is";
        bool in_t = !string_item;
        while (Next()) {
            if (IsEnd(element)) break;
            if (IsStart("rPh")) {  // phonetic hints are not the cell's text
                SkipElement("rPh");
                continue;
            }
            if (string_item && IsStart("t")) in_t = !IsEmptyElement();
            else if (string_item && IsEnd("t")) in_t = false;
            else if (in_t && IsText()) out += Value();
        }
        return out;
    }
    void SkipElement(std::string_view element) {
        // An empty element has no content or end node to skip.
        if (IsEmptyElement()) return;
        int depth = 1;
        while (depth > 0 && Next()) {
            // Counting nested starts of the same name keeps an inner element from ending the skip
            // early.
            if (xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ELEMENT && !IsEmptyElement() && Name() == element) ++depth;
            else if (xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_END_ELEMENT && Name() == element) --depth;
        }
    }

private:
    std::string Name() const {
        // The local name drops any prefix, so x:row and row compare alike.
        const xmlChar* n = xmlTextReaderConstLocalName(m_reader);
        return n ? reinterpret_cast<const char*>(n) : "";
    }
    std::string m_text;
    // This refers to the caller's path, which must outlive the reader.
    const std::filesystem::path& m_file;
    xmlTextReaderPtr m_reader = nullptr;
};

// Built-in number formats that show dates or times.
bool BuiltInDate(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58); }

// A format code that shows a date or time: a y, d, h or s outside quotes, brackets and
// escaped characters ("[Red]0.00" and "0\d" are numbers, "yyyy/mm/dd" a date).
bool CodeIsDate(std::string_view code) {
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // A backslash, _ or * consumes the next character, so "0\d" stays a number. A bracket
        // other than [h]/[mm]/[ss], like [Red], is skipped whole. An unclosed bracket means not a
        // date. An m alone decides nothing.
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\' || c == '_' || c == '*') ++i;
        else if (c == '[') {
            const auto close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            const std::string inside = Lower(code.substr(i + 1, close - i - 1));
            // [h], [mm], [ss]: elapsed time.
            if (!inside.empty() && inside.find_first_not_of("hms") == std::string::npos) return true;
            i = close;
        } else {
            const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (l == 'y' || l == 'd' || l == 'h' || l == 's') return true;
        }
    }
    return false;
}

// For each cell style index: does it show a date.
std::vector<bool> DateStyles(const Zip& zip, const std::filesystem::path& file) {
    // Entry i tells whether the cell style s="i" shows a date. Without a styles part the vector is
    // empty, and every numeric cell reads as a number.
    std::vector<bool> out;
    if (!zip.Has("xl/styles.xml")) return out;
    Xml x(zip.Read("xl/styles.xml"), file);
    std::map<int, bool> custom;
    bool in_xfs = false;
    while (x.Next()) {
        if (x.IsStart("numFmt")) {
            // Custom formats must appear before cellXfs to be found; a custom id overrides the
            // built-in meaning of the same id.
            custom[std::atoi(x.Attribute("numFmtId").c_str())] = CodeIsDate(x.Attribute("formatCode"));
        } else if (x.IsStart("cellXfs")) {
            // Only xf entries inside cellXfs are indexed, not those of cellStyleXfs.
            in_xfs = !x.IsEmptyElement();
        } else if (x.IsEnd("cellXfs")) {
            in_xfs = false;
        } else if (in_xfs && x.IsStart("xf")) {
            // A missing numFmtId gives 0, which BuiltInDate does not treat as a date.
            const int id = std::atoi(x.Attribute("numFmtId").c_str());
            auto it = custom.find(id);
            out.push_back(it != custom.end() ? it->second : BuiltInDate(id));
        }
    }
    return out;
}

// The position of each si is the index that t="s" cells refer to.
std::vector<std::string> SharedStrings(const Zip& zip, const std::filesystem::path& file) {
    std::vector<std::string> out;
    if (!zip.Has("xl/sharedStrings.xml")) return out;
    Xml x(zip.Read("xl/sharedStrings.xml"), file);
    while (x.Next()) {
        if (x.IsStart("si")) out.push_back(x.TextUntilEnd("si"));
    }
    return out;
}

// "B12" -> column 1, row 11; false when it is no cell reference.
bool CellRef(std::string_view ref, std::size_t& row, std::size_t& col) {
    // Letters count in base 26 with A as 1: "AB" is 1*26+2 = 28, column 27. The in-loop limit
    // check stops overflow on long letter runs. Lower-case letters are accepted, while letters
    // alone, digits alone and row 0 are not.
    std::size_t i = 0, c = 0, r = 0;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
        c = c * 26 + static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
        if (c > LXW_COL_MAX) return false;
        ++i;
    }
    if (i == 0 || i == ref.size() || c > LXW_COL_MAX) return false;
    for (; i < ref.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(ref[i]))) return false;
        r = r * 10 + static_cast<std::size_t>(ref[i] - '0');
        if (r > LXW_ROW_MAX) return false;
    }
    if (r == 0) return false;
    row = r - 1;
    col = c - 1;
    return true;
}

// A whole number of an attribute or value, at most max.
std::size_t IndexOf(const std::string& text, std::size_t max, const std::filesystem::path& file) {
    // Only plain digits are accepted, with no sign or spaces, and at most ten of them.
    std::size_t n = 0;
    if (text.empty() || text.size() > 10) NotAWorkbook(file, "número ilegible: " + text);
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) NotAWorkbook(file, "número ilegible: " + text);
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n > max) NotAWorkbook(file, "número fuera de rango: " + text);
    return n;
}

double NumberOf(const std::string& text, const std::filesystem::path& file) {
    try {
        std::size_t used = 0;
        // The whole text must be consumed. std::stod's invalid_argument and out_of_range both
        // derive from logic_error and become a format error.
        const double d = std::stod(text, &used);
        if (used != text.size()) NotAWorkbook(file, "número ilegible: " + text);
        return d;
    } catch (const std::logic_error&) {
        NotAWorkbook(file, "número ilegible: " + text);
    }
}

// A row or cell without an r attribute follows the one before it. put grows the grid as cells
// arrive, and width remembers the widest row so every row can be padded to it at the end.
void ReadSheet(const std::string& part, Sheet& sheet, const std::vector<std::string>& strings,
               const std::vector<bool>& dates, const std::filesystem::path& file) {
    Xml x(part, file);
    std::size_t next_row = 0;
    std::size_t row = 0, next_col = 0;
    std::size_t width = 0;
    auto put = [&](std::size_t r, std::size_t c, vb::Variant v) {
        if (sheet.rows.size() <= r) sheet.rows.resize(r + 1);
        auto& cells = sheet.rows[r];
        if (cells.size() <= c) cells.resize(c + 1);
        cells[c] = std::move(v);
        width = std::max(width, c + 1);
    };
    while (x.Next()) {
        if (x.IsStart("row")) {
            const std::string r = x.Attribute("r");
            // Row numbers are 1-based, so r="0" has no place in the grid.
            if (!r.empty() && IndexOf(r, LXW_ROW_MAX, file) == 0) NotAWorkbook(file, "fila 0");
            row = r.empty() ? next_row : IndexOf(r, LXW_ROW_MAX, file) - 1;
            next_row = row + 1;
            next_col = 0;
            // Growing here keeps rows with no valued cells, including trailing ones, in the
            // result.
            if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
        } else if (x.IsStart("c")) {
            std::size_t r = row, c = next_col;
            const std::string ref = x.Attribute("r");
            if (!ref.empty() && !CellRef(ref, r, c)) NotAWorkbook(file, "celda " + ref);
            next_col = c + 1;
            const std::string type = x.Attribute("t");
            const std::string style = x.Attribute("s");
            // The style index is checked even for a cell that turns out to have no value.
            const std::size_t s = style.empty() ? 0 : IndexOf(style, 0xFFFFFFFF, file);
            // An empty <c/> has no children and no end node, and it stays Empty.
            if (x.IsEmptyElement()) continue;
            std::string value;
            bool has_value = false;
            while (x.Next() && !x.IsEnd("c")) {
                if (x.IsStart("v")) {
                    value = x.TextUntilEnd("v");
                    has_value = true;
                } else if (x.IsStart("is")) {
                    value = x.TextUntilEnd("is");
                    has_value = true;
                } else if (x.IsStart("f")) {
                    // A formula is skipped; its cached result in <v>, if any, is what the cell
                    // reads as.
                    x.SkipElement("f");
                }
            }
            // A cell with neither <v> nor <is> stays Empty.
            if (!has_value) continue;
            if (type == "s") {
                const std::size_t i = IndexOf(value, 0xFFFFFFFF, file);
                if (i >= strings.size()) NotAWorkbook(file, "texto compartido " + value);
                put(r, c, vb::Variant(strings[i]));
            } else if (type == "inlineStr" || type == "str" || type == "e" || type == "d") {
                put(r, c, vb::Variant(value));
            } else if (type == "b") {
                // Only "1" or "true" in any case reads as True; any other text reads as False.
                put(r, c, vb::Variant(value == "1" || Lower(value) == "true"));
            } else {
                const double d = NumberOf(value, file);
                // A numeric cell whose style shows a date keeps its serial unchanged as the OLE
                // date.
                if (s < dates.size() && dates[s]) put(r, c, vb::Variant(vb::OleDate(d)));
                else put(r, c, vb::Variant(d));
            }
        }
    }
    // Every row ends with the same width, so the result is a rectangular grid.
    for (auto& cells : sheet.rows) cells.resize(width);
}

// "worksheets/sheet1.xml" of the workbook part's relationships, as a member name.
std::string MemberOf(const std::string& target) {
    // A leading slash means a path from the archive root, and otherwise the path is relative to
    // xl/. So "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

}  // namespace

bool ValidSheetName(std::string_view name) {
    // The length limit counts UTF-8 characters, not bytes.
    if (name.empty() || CharCount(name) > LXW_SHEETNAME_MAX) return false;
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos) return false;
    return name.front() != '\'' && name.back() != '\'';
}

void Write(const std::filesystem::path& file, const std::vector<Sheet>& sheets, std::string_view date_format) {
    // Every check runs before anything is created, so bad input leaves the target untouched. Names
    // repeated in any letter case, such as "Datos" and "DATOS", are refused.
    if (sheets.empty()) Raise(kNotValidName, "libro sin hojas");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (!ValidSheetName(sheets[i].name)) Raise(kNotValidName, sheets[i].name);
        for (std::size_t j = 0; j < i; ++j)
            if (SameSheet(sheets[i].name, sheets[j].name)) Raise(kNotValidName, sheets[i].name);
        if (sheets[i].rows.size() > LXW_ROW_MAX) Raise(err::kFieldTooSmall, sheets[i].name);
    }
    std::filesystem::path temp = file;
    // Building in a side file keeps an existing target intact until the new book is complete.
    temp += ".tlrtmp";
    try {
        lxw_workbook_options options{};
        std::unique_ptr<lxw_workbook, BookCloser> wb(workbook_new_opt(temp.c_str(), &options));
        if (!wb) Raise(err::kDiskOrNetworkError, file.string());
        // One format carrying date_format is shared by every date cell of every sheet.
        lxw_format* fecha = workbook_add_format(wb.get());
        const std::string formato(date_format);
        format_set_num_format(fecha, formato.c_str());
        for (const auto& sheet : sheets) {
            // libxlsxwriter returns null for a name it refuses.
            lxw_worksheet* ws = workbook_add_worksheet(wb.get(), sheet.name.c_str());
            if (!ws) Raise(kNotValidName, sheet.name);
            for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
                const auto& cells = sheet.rows[r];
                // This check runs while writing, so a wide row aborts the book already started and
                // the catch removes the side file.
                if (cells.size() > LXW_COL_MAX) Raise(err::kFieldTooSmall, sheet.name);
                for (std::size_t c = 0; c < cells.size(); ++c)
                    WriteCell(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), cells[c], fecha, file);
            }
        }
        // Releasing first keeps the deleter from closing a second time. Closing is what writes the
        // file, so its error is the one that matters.
        const lxw_error e = workbook_close(wb.release());
        Check(e, file);
    } catch (...) {
        // Any failure removes the side file and rethrows the original exception.
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw;
    }
    std::error_code ec;
    // The rename replaces the target; if it fails, the side file is removed and a disk error
    // raised.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Raise(err::kDiskOrNetworkError, file.string());
    }
}

std::vector<Sheet> Read(const std::filesystem::path& file) {
    // A file that cannot be opened raises kFileNotFound; an unreadable format raises later from
    // the zip and XML checks.
    std::ifstream in(file, std::ios::binary);
    if (!in) Raise(err::kFileNotFound, file.string());
    std::stringstream s;
    s << in.rdbuf();
    const Zip zip(s.str(), file);
    if (!zip.Has("xl/workbook.xml")) NotAWorkbook(file, "no es un libro");
    // Relationship ids map to part paths, and each sheet's r:id is looked up here through
    // AttributeLocal("id").
    std::map<std::string, std::string> targets;
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        Xml x(zip.Read("xl/_rels/workbook.xml.rels"), file);
        while (x.Next())
            if (x.IsStart("Relationship")) targets[x.Attribute("Id")] = x.Attribute("Target");
    }
    // Shared strings and date styles are read once and shared by every sheet.
    const auto strings = SharedStrings(zip, file);
    const auto dates = DateStyles(zip, file);
    std::vector<Sheet> out;
    Xml x(zip.Read("xl/workbook.xml"), file);
    while (x.Next()) {
        if (!x.IsStart("sheet")) continue;
        Sheet sheet;
        sheet.name = x.Attribute("name");
        auto it = targets.find(x.AttributeLocal("id"));
        if (it == targets.end()) NotAWorkbook(file, "hoja sin parte: " + sheet.name);
        ReadSheet(zip.Read(MemberOf(it->second)), sheet, strings, dates, file);
        out.push_back(std::move(sheet));
    }
    return out;
}

}  // namespace jet::workbook
