// The catalogue dump.
#include "tools/esquema/VolcadoEsquema.h"

#include <algorithm>
#include <filesystem>

#include "platform/jet/Catalogue.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Values.h"
#include "platform/vb/Strings.h"

namespace VolcadoEsquema {

namespace {

// Gives the dump name of each engine type; any value outside the listed cases prints as "?".
const char* NombreTipo(jet::JetType t) {
    switch (t) {
        case jet::JetType::Boolean: return "Boolean";
        case jet::JetType::Byte: return "Byte";
        case jet::JetType::Integer: return "Integer";
        case jet::JetType::Long: return "Long";
        case jet::JetType::Currency: return "Currency";
        case jet::JetType::Single: return "Single";
        case jet::JetType::Double: return "Double";
        case jet::JetType::Date: return "Date";
        case jet::JetType::Binary: return "Binary";
        case jet::JetType::Text: return "Text";
        case jet::JetType::LongBinary: return "LongBinary";
        case jet::JetType::Memo: return "Memo";
        case jet::JetType::Guid: return "GUID";
    }
    return "?";
}

// Compares upper-cased copies, giving the case-insensitive order used for tables, queries and
// indexes.
bool MenorSinCaso(const std::string& a, const std::string& b) { return vb::UCase(a) < vb::UCase(b); }

void Tabla(std::string& out, const jet::TableInfo& t) {
    // A linked table (non-empty connect string) prints only its LINK line, with the file name of
    // its source database and no columns or indexes.
    if (!t.connect.empty()) {
        out += "LINK " + t.name + " -> " + t.source_table + " IN " +
               std::filesystem::path(jet::DatabasePathOf(t.connect)).filename().string() + "\n";
        return;
    }
    out += "TABLE " + t.name;
    if (t.attributes & jet::table_attr::kSystemObject) out += " [system]";
    out += "\n";
    // Sorts a copy so the catalogue itself is left unchanged; stable_sort keeps catalogue order
    // among columns with equal ordinals.
    auto columnas = t.columns;
    std::stable_sort(columnas.begin(), columnas.end(),
                     [](const jet::ColumnInfo& a, const jet::ColumnInfo& b) { return a.ordinal < b.ordinal; });
    for (const auto& c : columnas) {
        // A size of 0 is replaced by the type's default size, so every column line shows a number.
        out += "  COLUMN " + c.name + " " + NombreTipo(c.type) + " " + std::to_string(c.size ? c.size : jet::DefaultSize(c.type));
        if (c.attributes & jet::attr::kAutoIncrField) out += " auto";
        if (!c.default_text.empty()) out += " default=" + c.default_text;
        out += "\n";
    }
    auto indices = t.indexes;
    // Indexes whose names differ only in case compare equal here, and std::sort leaves their
    // relative order unspecified.
    std::sort(indices.begin(), indices.end(),
              [](const jet::IndexInfo& a, const jet::IndexInfo& b) { return MenorSinCaso(a.name, b.name); });
    for (const auto& ix : indices) {
        out += "  INDEX " + ix.name;
        if (ix.primary) out += " primary";
        // A primary index is listed as unique as well, whatever its unique flag says.
        if (ix.unique || ix.primary) out += " unique";
        out += " (";
        for (std::size_t i = 0; i < ix.fields.size(); ++i) {
            if (i) out += ", ";
            out += ix.fields[i].first;
            if (ix.fields[i].second) out += " desc";
        }
        out += ")\n";
    }
}

}  // namespace

std::string VolcarTabla(const jet::DatabaseRef& db, const std::string& tabla) {
    std::string out;
    // An unknown table gives the empty string rather than an error.
    if (auto t = db->Cat().Table(tabla)) Tabla(out, *t);
    return out;
}

std::string Volcar(const jet::DatabaseRef& db, const Opciones& opciones) {
    std::string out;
    auto nombres = db->Cat().TableNames();
    std::sort(nombres.begin(), nombres.end(), MenorSinCaso);
    for (const auto& n : nombres) {
        auto t = db->Cat().Table(n);
        // Names the catalogue lists but cannot describe are skipped.
        if (!t) continue;
        if (!opciones.sistema && (t->attributes & jet::table_attr::kSystemObject)) continue;
        Tabla(out, *t);
    }
    if (opciones.consultas) {
        auto consultas = db->Cat().QueryNames();
        std::sort(consultas.begin(), consultas.end(), MenorSinCaso);
        // A query with no stored text prints with nothing after the colon.
        for (const auto& q : consultas) out += "QUERY " + q + ": " + db->Cat().QueryText(q).value_or("") + "\n";
    }
    return out;
}

std::string Volcar(const std::string& ruta, const Opciones& opciones) {
    auto db = jet::DBEngine::Default().OpenDatabase(ruta, false, true);
    std::string out = Volcar(db, opciones);
    // Closes the database this overload opened; the overload that takes a database leaves closing
    // to its caller.
    db->Close();
    return out;
}

}  // namespace VolcadoEsquema
