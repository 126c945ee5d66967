// cls_Db_Control: export of a query's rows to a text file, a workbook, a dBase table,
// another database, or XML text.
#include <filesystem>
#include <fstream>

#include "data/cls_Db_Control.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

namespace {

constexpr std::string_view kLocale = ";LANGID=0x040A;CP=1252;COUNTRY=0";

bool TerminaEnXls(const std::string& p) { return p.size() >= 4 && vb::LCase(p.substr(p.size() - 4)) == ".xls"; }

}  // namespace

void cls_Db_Control::ExportarHacia(std::string_view sql, std::string& path, std::string_view tabla0, std::int32_t tipo,
                                   std::string_view connect0) {
    try {
        std::string connect;
        switch (tipo) {
            case 2: connect = "Excel 8.0;"; break;
            case 4: connect = "dBase III;"; break;
            case 16: connect = "Excel 5.0;"; break;
            case 64: connect = std::string(connect0); break;
            default: break;
        }
        if ((tipo == 2 || tipo == 16 || tipo == 64) && !TerminaEnXls(path)) path += ".xls";
        if (!m_db) return;
        if (tipo == 32) {
            auto rs = m_db->OpenRecordset(sql, jet::RecordsetType::Dynaset);
            if (rs->Eof()) return;
            const auto destino = modGFArch::RutaNativa(path);
            std::ofstream f(destino, std::ios::binary | std::ios::trunc);
            std::string linea;
            for (const auto& c : rs->Fields()) linea += (linea.empty() ? "" : "\t") + c->Name();
            f << linea << "\r\n";
            while (!rs->Eof()) {
                linea.clear();
                bool primero = true;
                for (const auto& c : rs->Fields()) {
                    if (!primero) linea += '\t';
                    primero = false;
                    const vb::Variant v = c->Value();
                    if (!v.IsNull()) linea += vb::CStr(v);
                }
                f << linea << "\r\n";
                rs->MoveNext();
            }
            return;
        }
        CrearQueryDef(sql, "FDPTmpXLS", true, true);
        // Plain letters, no blanks, and at most 64 characters by shortening the file name
        // from its start; a folder too long to leave room for a name keeps the name whole
        // (cutting it away would export to the folder itself).
        path = vb::Replace(removerAcentos(path), " ", "_");
        if (path.size() > 64) {
            const std::string carpeta = modGFArchFunciones::gfArch_Carpeta(path, false);
            const std::string nombre = modGFArch::gfArch_NombreArchivo(path);
            if (carpeta.size() + 1 + 8 <= 64) path = carpeta + "/" + nombre.substr(nombre.size() - (64 - carpeta.size() - 1));
        }
        // A dBase "database" is the folder that holds the table's file, so the whole path is
        // made; the other kinds name a file.
        modGFArchFunciones::gfArch_CrearCarpetas(path, tipo != 4);
        // The table (sheet) name in brackets, so a name with blanks stays one name.
        const std::string tabla = "[" + std::string(tabla0) + "]";
        // Path and connect string go in as quoted literals: an apostrophe in a folder name
        // stays part of the name.
        const std::string destino =
            " In " + jet::QuoteLiteral(path) + (connect.empty() ? std::string() : " " + jet::QuoteLiteral(connect));
        if (connect.empty()) {
            try {
                auto nueva = jet::DBEngine::Default().CreateDatabase(path, kLocale);
                nueva->Close();
            } catch (...) {
            }
        }
        ResultadoSQL r;
        ExecuteSQL("select *  INTO " + tabla + destino + "  from FDPTmpXLS", &r);
        if (r.fallo && r.numero == jet::err::kTableExists) {
            Servicios::PeticionMsgBox q;
            q.texto = "La hoja ya existe en este archivo excell, borrela o indique otra hoja distinta";
            Servicios::MsgBox(q);
            ExecuteSQL("INSERT INTO " + tabla + destino + "  select *  from FDPTmpXLS");
        }
    } catch (const vb::VbError& e) {
        vb::ReportTrapped("cls_Db_Control::ExportarHacia", e);
    }
}

std::string cls_Db_Control::Exportar_XML(std::string_view sql, std::string_view elemento0, bool una_fila) {
    if (sql.empty()) return {};
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    const std::string elemento(elemento0);
    auto rs = m_db->OpenRecordset(sql, jet::RecordsetType::Dynaset);
    std::string xml;
    int fila = 0;
    while (!rs->Eof()) {
        ++fila;
        const std::string marca = elemento + (una_fila ? "" : std::to_string(fila));
        xml += "<" + marca + ">";
        for (const auto& c : rs->Fields()) {
            const vb::Variant v = c->Value();
            if (v.IsNull()) vb::Raise(vb::err::kInvalidUseOfNull, c->Name());
            xml += "<element name=\"" + c->Name() + "\"";
            if (c->Type() == jet::JetType::Currency)
                xml += " type=\"currency\" VALUE= \"" + vb::Replace(vb::CStr(v), ",", ".") + "\"";
            else
                xml += " type=\"string\" VALUE= \"" + vb::CStr(v) + "\"";
            xml += "></element>";
        }
        xml += "</" + marca + ">";
        if (una_fila) break;
        rs->MoveNext();
    }
    return xml;
}
