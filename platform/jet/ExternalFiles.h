#pragma once
// The files of other kinds that Jet writes through its installable ISAMs, for
// SELECT ... INTO / INSERT INTO ... IN 'file' 'Excel 8.0;' and the like.
//
// - "Excel 5.0", "Excel 8.0", "Excel 97"...: a workbook, written as an Office Open XML
//   workbook (.xlsx content) by the workbook writer (Workbook.h); the file keeps the
//   name the caller gives, ".xls" included. The table is a sheet: a header row with the
//   field names, then one row per record; numbers, dates and Yes/No keep their types.
//   Appending reads the workbook back and writes it whole again (its other sheets keep
//   their values; formatting beyond the cell types is not kept).
// - "dBase III", "dBase IV": the path is the folder and the table the file (table +
//   ".dbf"); text in code page 1252.
// Any other kind raises 3170 (installable ISAM not found).
//
// create (SELECT INTO): the sheet or table must not exist yet (3010); the workbook is
// made or the sheet added to it. Otherwise (INSERT INTO): it must exist (3078), and each
// column goes to the sheet's or table's column of the same name (3127 for a name it
// lacks). A workbook or table this layer cannot read raises 3274; a sheet name a
// workbook cannot hold raises 3125. Files are rewritten
// whole through a temporary file, so a failure leaves the old one as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/jet/JetSql.h"
#include "platform/vb/Variant.h"

namespace jet {

struct ExternalRows {
    std::vector<std::string> names;              // target column names, in order
    std::vector<JetType> types;                  // the Jet type of each column
    std::vector<std::vector<vb::Variant>> rows;  // values as fields show them
};

// Returns the number of rows written.
std::int64_t WriteExternal(const sql::ExternalTarget& target, bool create, const ExternalRows& rows);

}  // namespace jet
