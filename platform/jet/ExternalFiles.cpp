/*
 * Writes rows from SELECT INTO or INSERT INTO into a workbook sheet or a dBase table.
 * WriteExternal picks the format from the start of the ISAM string and resolves the path, then
 * hands the rows to WriteWorkbook or WriteDbf. Each of these reads the existing file when
 * appending and maps the incoming column names onto the target's columns by name. It converts
 * every value to the target's form and writes the file out again. Creating fails when the sheet or
 * table already exists, appending fails when it is missing, and both return the number of rows
 * given.
 */
#include "platform/jet/ExternalFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/jet/Catalogue.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Workbook.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"

namespace jet {
namespace {

// Only the first prefix.size() bytes are compared, folded through unsigned char so bytes above 127
// are valid for tolower; "Excel 8.0;" starts with "excel".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// Types whose workbook cells take a double; Date and Boolean are matched before this is asked.
bool IsNumberType(JetType t) {
    switch (t) {
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
        return true;
    default:
        return false;
    }
}

// A file that cannot be opened gives an empty string, which WriteDbf then rejects as too short.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whole file through a temporary beside it, so a failed write leaves the old file.
void WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path temp = file;
    // The temporary sits in the same folder as the target, so the rename below does not cross file
    // systems.
    temp += ".tlrtmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open also fails the write, so both cases remove the temporary
        // and raise.
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            Raise(err::kDiskOrNetworkError, file.string());
        }
    }
    std::error_code ec;
    // On success the temporary replaces the old file in one step; on failure the old file is
    // untouched.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Raise(err::kDiskOrNetworkError, file.string());
    }
}

// Where each column of the rows goes among the target's columns (3127 when missing).
std::vector<std::size_t> MapColumns(const std::vector<std::string>& target, const std::vector<std::string>& names) {
    // Gives one index per incoming name, in the order of names; when target names repeat, the
    // first match wins.
    std::vector<std::size_t> out;
    for (const auto& n : names) {
        auto it = std::find_if(target.begin(), target.end(), [&](const std::string& t) { return SameName(t, n); });
        if (it == target.end()) Raise(err::kUnknownFieldInInsert, n);
        out.push_back(static_cast<std::size_t>(it - target.begin()));
    }
    return out;
}

// ---------------------------------------------------------------- workbooks

// Dates in Jet's workbook exports show day, month, year and time, as the Spanish
// regional settings write them.
constexpr std::string_view kWorkbookDateFormat = "dd/mm/yyyy hh:mm:ss";

// A value of a Jet column as the workbook cell holds it.
vb::Variant CellValue(JetType type, const vb::Variant& v) {
    // Null and Empty both give an empty cell.
    if (v.IsNull() || v.IsEmpty()) return vb::Variant();
    if (type == JetType::Date) return vb::Variant(vb::CDate(v));
    if (type == JetType::Boolean) return vb::Variant(vb::CBool(v));
    // The invariant locale reads text such as "1.5" with a dot, whatever the regional settings.
    if (IsNumberType(type)) return vb::Variant(vb::CDbl(v, vb::Locale::Invariant()));
    return vb::Variant(vb::CStr(v));
}

std::int64_t WriteWorkbook(const std::filesystem::path& file, const std::string& sheet_name, bool create,
                           const ExternalRows& rows) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    // Creating may make a new file, but appending needs the file to exist.
    if (!exists && !create) Raise(err::kNoSuchTableOrQuery, sheet_name);
    if (!workbook::ValidSheetName(sheet_name)) Raise(workbook::kNotValidName, sheet_name);
    std::vector<workbook::Sheet> book;
    if (exists) book = workbook::Read(file);
    auto found = std::find_if(book.begin(), book.end(), [&](const workbook::Sheet& s) { return SameName(s.name, sheet_name); });
    std::vector<std::size_t> order;
    std::size_t width = rows.names.size();
    if (create) {
        if (found != book.end()) Raise(err::kTableExists, sheet_name);
        workbook::Sheet sheet{sheet_name, {}};
        std::vector<vb::Variant> header;
        for (const auto& n : rows.names) header.emplace_back(n);
        sheet.rows.push_back(std::move(header));
        for (std::size_t i = 0; i < rows.names.size(); ++i) order.push_back(i);
        book.push_back(std::move(sheet));
        // found must point at the sheet just added, because the rows below are appended through
        // it.
        found = book.end() - 1;
    } else {
        if (found == book.end()) Raise(err::kNoSuchTableOrQuery, sheet_name);
        std::vector<std::string> header;
        if (!found->rows.empty())
            for (const auto& v : found->rows.front()) header.push_back(v.IsString() ? v.AsString() : vb::NzStr(v));
        order = MapColumns(header, rows.names);
        // Rows take the width of the sheet's header, so they line up under every column; columns
        // not named stay Empty.
        width = header.size();
    }
    for (const auto& row : rows.rows) {
        std::vector<vb::Variant> cells(width);
        // Copying stops at the shorter of the row and the name list, and types is indexed by
        // incoming column.
        for (std::size_t i = 0; i < row.size() && i < order.size(); ++i) cells[order[i]] = CellValue(rows.types[i], row[i]);
        found->rows.push_back(std::move(cells));
    }
    workbook::Write(file, book, kWorkbookDateFormat);
    return static_cast<std::int64_t>(rows.rows.size());
}

// ---------------------------------------------------------------- dBase tables

struct DbfField {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// Names are cut to 10 bytes after conversion to Windows-1252, so "CustomerName" becomes
// "CustomerNa". Integer types get width 11, which holds -2147483648 with its sign.
DbfField DbfFieldFor(const std::string& name, JetType type) {
    DbfField f;
    f.name = vb::ToCodePage(name, vb::CodePage::Cp1252).substr(0, 10);
    switch (type) {
    case JetType::Boolean: f.type = 'L'; f.length = 1; break;
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long: f.type = 'N'; f.length = 11; break;
    case JetType::Currency: f.type = 'N'; f.length = 20; f.decimals = 4; break;
    case JetType::Single:
    case JetType::Double: f.type = 'N'; f.length = 20; f.decimals = 6; break;
    case JetType::Date: f.type = 'D'; f.length = 8; break;
    default: f.type = 'C'; f.length = 254; break;
    }
    return f;
}

std::string DbfValue(const DbfField& f, const vb::Variant& v) {
    std::string out;
    // A missing value becomes a blank field of full width.
    if (v.IsNull() || v.IsEmpty()) return std::string(static_cast<std::size_t>(f.length), ' ');
    char text[64];
    switch (f.type) {
    case 'L':
        out = vb::CBool(v) ? "T" : "F";
        break;
    case 'N': {
        // The number is right-aligned with fixed decimals, so 3.5 as Currency is "3.5000" padded
        // to 20 characters. A number wider than the field raises instead of being cut.
        std::snprintf(text, sizeof text, "%*.*f", f.length, f.decimals, vb::CDbl(v, vb::Locale::Invariant()));
        out = text;
        if (static_cast<int>(out.size()) > f.length) Raise(err::kFieldTooSmall, f.name);
        break;
    }
    case 'D': {
        const vb::OleDate d = vb::CDate(v);
        // Eight digits: year, month, day.
        std::snprintf(text, sizeof text, "%04d%02d%02d", d.Year(), d.Month(), d.Day());
        out = text;
        break;
    }
    default:
        out = vb::ToCodePage(vb::CStr(v), vb::CodePage::Cp1252);
        // Text is cut to the field width in bytes, after conversion.
        if (static_cast<int>(out.size()) > f.length) out.resize(static_cast<std::size_t>(f.length));
        break;
    }
    // Pads shorter values, such as the one-byte logical or an empty result, with spaces to the
    // field width.
    out.resize(static_cast<std::size_t>(f.length), ' ');
    return out;
}

// Writes the low width bytes of value, least significant first.
void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads width bytes, least significant first; width is at most 4.
std::uint32_t GetLe(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

// Header bytes 1 to 3 hold years since 1900, month 1 to 12, and day of the month, from local time.
void StampDate(std::string& bytes) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    bytes[1] = static_cast<char>(tm.tm_year);
    bytes[2] = static_cast<char>(tm.tm_mon + 1);
    bytes[3] = static_cast<char>(tm.tm_mday);
}

// The whole table is built in memory and replaced through WriteWhole.
std::int64_t WriteDbf(const std::filesystem::path& file, bool create, const ExternalRows& rows) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    std::vector<DbfField> fields;
    std::string bytes;
    std::vector<std::size_t> order;
    if (create) {
        if (exists) Raise(err::kTableExists, file.filename().string());
        for (std::size_t i = 0; i < rows.names.size(); ++i) fields.push_back(DbfFieldFor(rows.names[i], rows.types[i]));
        // Header is 32 bytes plus 32 per field descriptor plus a terminator; for 3 fields that is
        // 32 + 96 + 1 = 129. Each record has one flag byte plus all field widths.
        const std::size_t header_size = 32 + 32 * fields.size() + 1;
        std::size_t record_size = 1;
        for (const auto& f : fields) record_size += static_cast<std::size_t>(f.length);
        bytes.assign(header_size, '\0');
        bytes[0] = 0x03;
        PutLe(bytes, 8, static_cast<std::uint32_t>(header_size), 2);
        PutLe(bytes, 10, static_cast<std::uint32_t>(record_size), 2);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::size_t at = 32 + 32 * i;
            // Names are at most 10 bytes, so the zeros left in the descriptor end them.
            std::copy(fields[i].name.begin(), fields[i].name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
            bytes[at + 11] = fields[i].type;
            bytes[at + 16] = static_cast<char>(fields[i].length);
            bytes[at + 17] = static_cast<char>(fields[i].decimals);
            order.push_back(i);
        }
        bytes[header_size - 1] = 0x0D;
    } else {
        if (!exists) Raise(err::kNoSuchTableOrQuery, file.filename().string());
        bytes = Slurp(file);
        // The low three bits of the first byte must equal the value written for new tables.
        if (bytes.size() < 33 || (bytes[0] & 0x07) != 0x03) Raise(err::kExternalFormat, file.string());
        const std::size_t header_size = GetLe(bytes, 8, 2);
        if (header_size > bytes.size() || header_size < 33) Raise(err::kExternalFormat, file.string());
        // Descriptors are read until the 0x0D terminator or the end of the stated header.
        for (std::size_t at = 32; at + 32 <= header_size && bytes[at] != 0x0D; at += 32) {
            DbfField f;
            // Names run up to 11 bytes or to the first zero byte.
            f.name = vb::FromCodePage(std::string_view(bytes.data() + at, strnlen(bytes.data() + at, 11)),
                                  vb::CodePage::Cp1252);
            f.type = bytes[at + 11];
            f.length = static_cast<unsigned char>(bytes[at + 16]);
            f.decimals = static_cast<unsigned char>(bytes[at + 17]);
            fields.push_back(f);
        }
        const std::uint32_t count = GetLe(bytes, 4, 4);
        const std::size_t record_size = GetLe(bytes, 10, 2);
        // Anything past the stated records, such as the old end mark, is dropped before new
        // records are appended.
        const std::size_t data_end = header_size + count * record_size;
        if (data_end > bytes.size()) Raise(err::kExternalFormat, file.string());
        bytes.resize(data_end);  // the end-of-file mark is written again below
        std::vector<std::string> names;
        for (const auto& f : fields) names.push_back(f.name);
        std::vector<std::string> wanted;
        // Incoming names get the same cut and round trip as field names at creation, so a long
        // name matches the 10-byte name stored.
        for (const auto& n : rows.names) wanted.push_back(vb::ToCodePage(n, vb::CodePage::Cp1252).substr(0, 10));
        for (auto& n : wanted) n = vb::FromCodePage(n, vb::CodePage::Cp1252);
        order = MapColumns(names, wanted);
    }
    for (const auto& row : rows.rows) {
        std::vector<std::string> values;
        for (const auto& f : fields) values.push_back(std::string(static_cast<std::size_t>(f.length), ' '));
        // The value is formatted with the target field's type and width, not with the incoming
        // order.
        for (std::size_t i = 0; i < row.size() && i < order.size(); ++i) values[order[i]] = DbfValue(fields[order[i]], row[i]);
        // The flag byte is a space for a record that is not deleted.
        bytes += ' ';
        for (const auto& v : values) bytes += v;
    }
    // The record count at offset 4 grows by the rows added; a new header starts it at zero.
    PutLe(bytes, 4, GetLe(bytes, 4, 4) + static_cast<std::uint32_t>(rows.rows.size()), 4);
    StampDate(bytes);
    // End-of-file mark after the last record.
    bytes += static_cast<char>(0x1A);
    WriteWhole(file, bytes);
    return static_cast<std::int64_t>(rows.rows.size());
}

}  // namespace

std::int64_t WriteExternal(const sql::ExternalTarget& target, bool create, const ExternalRows& rows) {
    if (StartsWithNoCase(target.isam, "Excel")) {
        // A workbook needs a file path, and an empty one raises before any file work.
        if (target.path.empty()) Raise(err::kNotValidFileName, target.isam);
        return WriteWorkbook(LocalDatabasePath(target.path), target.table, create, rows);
    }
    if (StartsWithNoCase(target.isam, "dBase")) {
        // An empty path means the current folder, and the table name gets ".dbf" unless it already
        // ends with it in any case.
        std::filesystem::path folder = LocalDatabasePath(target.path.empty() ? "." : target.path);
        std::string name = target.table;
        // Takes the last four characters, or the whole name when it is shorter.
        if (!StartsWithNoCase(std::string_view(name).substr(name.size() >= 4 ? name.size() - 4 : 0), ".dbf")) {
            name += ".dbf";
        }
        return WriteDbf(folder / name, create, rows);
    }
    // Any other ISAM raises, so no file is touched.
    Raise(err::kIsamNotFound, target.isam);
}

}  // namespace jet
