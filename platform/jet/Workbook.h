#pragma once
// The one workbook writer (and reader) of the program: Office Open XML workbooks (.xlsx)
// written with libxlsxwriter, read back with a small zip reader over zlib and libxml2.
//
// A workbook is a list of sheets; a sheet is rows of cell values, row 0 first. Values
// are typed as the cells hold them:
//   writing: Null/Empty -> no cell; Boolean -> a TRUE/FALSE cell; Byte, Integer, Long,
//   Single, Double, Currency -> a number; Date -> a number shown through the date format
//   (dates before 1 March 1900, which the workbook calendar counts differently, and
//   numbers that are not finite are written as text); anything else -> its text
//   (cut at the workbook's 32,767-character limit).
//   reading: a number -> Double, or Date when its cell shows a date format; text ->
//   String; TRUE/FALSE -> Boolean; an error cell -> its text; no cell -> Empty. Every
//   row is as long as the longest row of its sheet.
//
// The file is written whole to a temporary file beside it and then renamed over it, so a
// failure leaves the old file as it was. Errors are vb::VbError with Jet's numbers:
// 3125 for a sheet name a workbook cannot hold (empty, longer than 31 characters, one of
// []:*?/\ or a repeated name), 3043 for a file that cannot be written, 3274 for a file
// that is not a workbook this reader can read (not a zip, no workbook part, zip64,
// compression other than deflate, a damaged member).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace jet::workbook {

struct Sheet {
    std::string name;
    std::vector<std::vector<vb::Variant>> rows;
};

// Jet's "not a valid name" error.
inline constexpr int kNotValidName = 3125;

// True when a workbook can hold a sheet of that name (not checked against other sheets).
bool ValidSheetName(std::string_view name);

// Writes a new workbook holding the sheets in order; date_format is the number format of
// date cells ("yyyy/mm/dd hh:mm"). At least one sheet is needed (3125 otherwise).
void Write(const std::filesystem::path& file, const std::vector<Sheet>& sheets, std::string_view date_format);

// Reads every sheet of a workbook, in the workbook's order.
std::vector<Sheet> Read(const std::filesystem::path& file);

}  // namespace jet::workbook
