// File checks, listings and free file names of modGFArch.
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"
#include "util/Collection.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"
#include "util/modGFC_SQL.h"

namespace modGFArch {

namespace fs = std::filesystem;
using namespace modGFArchFunciones;

namespace {

// Process-wide state for the database test: a changed tester clears the cache of paths that
// already passed.
struct EstadoListas {
    ProbadorBaseDatos probador;
    std::set<std::string> probadas;  // upper-cased local paths that passed
    std::function<void(const std::string&)> registrar_borrar;
};

EstadoListas& L() {
    static EstadoListas e;
    return e;
}

// The default test: the database opens shared for reading and writing, gets the test
// table when it lacks it, and answers a query on it.
bool ProbarConJet(const std::string& ruta) {
    // An exception from OpenDatabase is not caught here; it reaches the try block in
    // gfArch_BaseDatosAccesible and counts as a failed test.
    auto db = jet::DBEngine::Default().OpenDatabase(ruta);
    bool ok = true;
    try {
        // Creating the table when it is missing means a database that cannot be written fails the
        // test.
        if (!db->TableDefs().Find("tlrSysPruebas")) {
            auto tabla = db->CreateTableDef("tlrSysPruebas", 8192);
            tabla->Fields().Append(tabla->CreateField("tlrFldPruebas", jet::JetType::Long));
            db->TableDefs().Append(tabla);
        }
        db->OpenRecordset("Select * from tlrSysPruebas")->Close();
    } catch (...) {
        ok = false;
    }
    // Reached after both success and failure, so the database is closed in each case.
    db->Close();
    return ok;
}

// The default repair: a compacted copy replaces the file only when it could be made, so
// a file that is no database stays as it was.
void RepararConJet(const std::string& ruta) {
    fs::path copia = fs::path(ruta);
    copia += ".reparando";
    std::error_code ec;
    // A leftover copy from an earlier try is removed first, so the compaction has a fresh target.
    fs::remove(copia, ec);
    try {
        jet::DBEngine::Default().CompactDatabase(ruta, copia.string());
    } catch (...) {
        fs::remove(copia, ec);
        return;
    }
    // The rename puts the copy over the original; if the rename fails, the copy is discarded and
    // the original stays as it was.
    fs::rename(copia, ruta, ec);
    if (ec) fs::remove(copia, ec);
}

}  // namespace

std::int32_t gfArch_ChecksumArchivo(std::string_view ruta, bool saltarCabecera) {
    auto bytes = gfArch_LeerBytes(ruta, 0);
    std::size_t n = bytes.size();
    // The first 159391 bytes are skipped only when the file is longer than that; a shorter file is
    // summed from its start.
    std::size_t salto = (saltarCabecera && n > 159391) ? 159391 : 0;
    // The file's last byte is not part of the sum, as the stored checksums were made.
    std::size_t cuantos = n - salto - 1;
    // The sum starts from the Adler-32 initial value that zlib returns for an empty buffer.
    uLong a = adler32(0L, Z_NULL, 0);
    if (cuantos > 0) a = adler32(a, bytes.data() + salto, static_cast<uInt>(cuantos));
    // The unsigned sum is returned as a signed 32-bit number, so sums above 0x7FFFFFFF come back
    // negative.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a));
}

void SetProbadorBaseDatos(ProbadorBaseDatos probador) {
    L().probador = std::move(probador);
    L().probadas.clear();
}

bool gfArch_BaseDatosAccesible(std::string_view ruta, bool reparar, bool forzar) {
    std::string local = vb::UCase(gfArch_RutaLocal(ruta));
    auto& e = L();
    // A cached pass is used only while the file still exists; forzar skips the cache and always
    // runs the test again.
    if (!forzar && e.probadas.count(local) && gfArch_Existe(ruta)) return true;
    if (!gfArch_Existe(ruta)) return false;
    std::string nativa = RutaNativa(ruta).string();
    bool ok = false;
    try {
        // An exception from the tester counts as a failed test instead of passing to the caller.
        ok = e.probador.probar ? e.probador.probar(nativa) : ProbarConJet(nativa);
    } catch (...) {
        ok = false;
    }
    if (!ok && reparar) {
        try {
            if (e.probador.reparar) e.probador.reparar(nativa);
            else RepararConJet(nativa);
        } catch (...) {
        }
        // The file is tested once more after the repair, with reparar false, so a failed repair
        // cannot recurse again.
        return gfArch_BaseDatosAccesible(ruta, false, false);
    }
    if (ok) e.probadas.insert(local);
    return ok;
}

void SetRegistrarBorrarAlSalir(std::function<void(const std::string&)> fn) { L().registrar_borrar = std::move(fn); }

// Has three modes. With rutaCompleta, carpeta is the full path. With a nombre, that name is used
// or numbered. Otherwise a prefix, a new GUID and the extension form the name. Only a path found
// free is deleted or created here.
std::string gfArch_NombreArchivoLibre(std::string_view carpeta, std::string_view prefijo, std::string_view extension,
                                      std::string_view nombre, bool borrarAlSalir, bool noCrear, bool rutaCompleta) {
    std::string ruta;
    bool libre = true;
    if (rutaCompleta) {
        ruta = std::string(carpeta);
        // With rutaCompleta the path counts as free when a search for it returns no entry, with
        // the search capped at 1.
        libre = BuscarEntradas(ruta, 0, 1).empty();
    } else if (!nombre.empty()) {
        ruta = gfArch_UnirRuta(carpeta, nombre);
        if (gfArch_Existe(ruta)) {
            std::string ext;
            std::string base = gfArch_SepararExtension(nombre, true, ext);
            if (base.empty()) {
                base = std::string(nombre);
                ext.clear();
            }
            ruta.clear();
            // Numbered names are tried from 1 to 200: "informe.txt" first becomes
            // "informe(1).txt". The numbered name is returned without being created; when all 200
            // exist the result is "".
            for (int n = 1; n <= 200; ++n) {
                std::string candidato =
                    gfArch_UnirRuta(carpeta, base + "(" + std::to_string(n) + ")" + (ext.empty() ? "" : "." + ext));
                if (!gfArch_Existe(candidato)) {
                    ruta = candidato;
                    break;
                }
            }
            if (ruta.empty()) return {};
            libre = false;
        }
    } else {
        auto candidato = [&] {
            return gfArch_UnirRuta(carpeta, std::string(prefijo) + modGFC::gfc_NuevoGUID(false) + "." +
                                                std::string(extension));
        };
        ruta = candidato();
        // A second GUID name is drawn only once; its existence is not checked again.
        if (gfArch_Existe(ruta)) ruta = candidato();
    }
    if (libre) {
        if (noCrear) {
            // noCrear clears any file of that name; otherwise the folders and an empty file are
            // made, so the name is taken on disk.
            gfArch_Borrar(ruta);
        } else {
            gfArch_CrearCarpetas(ruta, true);
            gfArch_CrearVacio(ruta);
        }
    }
    // Registration for deletion at exit happens whenever the hook is set, whether the name was
    // free or numbered.
    if (borrarAlSalir && L().registrar_borrar) L().registrar_borrar(ruta);
    return ruta;
}

namespace {

// The listing worker for both kinds of collection: existe(ruta) and agregar(item, ruta).
template <class Existe, class Agregar>
void Listar(std::string_view patron, std::int32_t limite, bool conFecha, std::int32_t atributos, Existe existe,
            Agregar agregar) {
    try {
        std::string carpeta = gfArch_Carpeta(patron, false);
        std::vector<std::string> temporal;
        // At most 20000 entries are read. A folder-only listing also skips any name holding '.'.
        for (const auto& e : BuscarEntradas(patron, atributos, 20000)) {
            if (atributos == kAtribCarpeta && e.nombre.find('.') != std::string::npos) continue;
            std::string ruta = carpeta + "/" + e.nombre;
            // The full path is the collection key, so a path already present is not added twice.
            if (existe(ruta)) continue;
            std::string item = ruta;
            if (conFecha) item += "," + gfArch_FechaArchivoTexto(ruta);
            if (limite < 1) agregar(item, ruta);
            else temporal.push_back(item);
        }
        if (limite >= 1 && !temporal.empty()) {
            // With a limit, items are added from the last match backwards down to index hasta. For
            // 10 matches and limite 3, i runs from 10 down to 7, adding items 10, 9, 8 and 7.
            std::int64_t hasta = std::max<std::int64_t>(static_cast<std::int64_t>(temporal.size()) - limite, 1);
            for (auto i = static_cast<std::int64_t>(temporal.size()); i >= hasta; --i) {
                const std::string& item = temporal[static_cast<std::size_t>(i - 1)];
                // The key is the part of the item before the first comma, which drops the date
                // added when conFecha is set.
                agregar(item, item.substr(0, item.find(',')));
            }
        }
    } catch (...) {
    }
}

}  // namespace

void gfArch_ListarArchivosColEx(std::string_view patron, CollEx& col, std::int32_t limite, bool conFecha,
                                std::int32_t atributos) {
    Listar(
        patron, limite, conFecha, atributos, [&](const std::string& ruta) { return col.Exist(vb::Variant(ruta)); },
        [&](const std::string& item, const std::string& ruta) { col.Add(vb::Variant(item), vb::Variant(ruta)); });
}

void gfArch_ListarArchivosCol(std::string_view patron, Collection& col, std::int32_t limite, bool conFecha,
                              std::int32_t atributos) {
    Listar(
        patron, limite, conFecha, atributos,
        [&](const std::string& ruta) { return gfArch_ExisteEnColeccion(vb::Variant(ruta), &col); },
        [&](const std::string& item, const std::string& ruta) { col.Add(vb::Variant(item), vb::Variant(ruta)); });
}

bool gfArch_ExisteEnColeccion(const vb::Variant& clave, const Collection* col, vb::Variant* item) {
    if (!col) return false;
    try {
        vb::Variant v = col->Item(clave);
        if (item) *item = v;
        return true;
    } catch (const vb::VbError& e) {
        // Item not found, out of range, no collection, missing key: absent.
        int n = e.Number();
        // Any other VbError, or any other exception, is taken to mean the key is present.
        if (n == 3265 || n == 9 || n == 91 || n == 5) return false;
        return true;
    } catch (...) {
        return true;
    }
}

bool gfArch_ExisteEnColeccion(const vb::Variant& clave, const CollEx* col, vb::Variant* item) {
    if (!col) return false;
    if (!col->Exist(clave)) return false;
    if (item) *item = col->Item(clave);
    return true;
}

void gfArch_VaciarColeccion(Collection* col) {
    if (!col) return;
    try {
        while (col->Count() > 0) col->Remove(vb::Variant::Long(col->Count()));
    } catch (...) {
    }
}

void gfArch_VaciarColeccion(CollEx* col) {
    if (!col) return;
    while (col->count() > 0) col->Remove(vb::Variant::Long(col->count()));
}

}  // namespace modGFArch
