#include "data/ProbadorBase.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <vector>

#include "data/BloqueoBase.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/VbError.h"
#include "util/modGFArch.h"

namespace fs = std::filesystem;

namespace ProbadorBase {

bool Probar(const std::string& ruta) {
    const std::filesystem::path archivo = modGFArch::RutaNativa(ruta);
    std::error_code ec;
    // A missing path, or one that is not a regular file, fails at once.
    if (!std::filesystem::is_regular_file(archivo, ec)) return false;
    BloqueoBase::Bloqueo compartido;
    // When the shared lock cannot be taken, another process holds the file exclusively, so the
    // answer is a pass rather than a verdict of broken.
    if (!compartido.Tomar(BloqueoBase::Companero(archivo.string(), ".ldb"), false)) return true;
    try {
        jet::ConnectionOptions opciones;
        // A busy file is waited on for up to 2000 ms before the engine reports it busy.
        opciones.busy_timeout_ms = 2000;
        auto c = jet::OpenSqliteConnection(archivo, opciones);
        auto st = c->Prepare("PRAGMA quick_check");
        // A clean quick_check answers a single row "ok"; no row, NULL or any other text fails the
        // test.
        if (!st->Step() || st->Value(0).IsNull() || st->Value(0).AsString() != "ok") return false;
        // The check statement is released before the write test, so nothing of it stays open.
        st.reset();
        // BEGIN IMMEDIATE takes the write lock at once, so a file that reads but cannot be written
        // fails here; the ROLLBACK leaves the file unchanged.
        c->Exec("BEGIN IMMEDIATE; ROLLBACK");
        compartido.Soltar(true);
        return true;
    } catch (const vb::VbError& e) {
        compartido.Soltar(true);
        // Only the two lock errors count as a pass, since another process is using the file; every
        // other engine error fails the test.
        return e.Number() == jet::err::kCouldNotLock || e.Number() == jet::err::kLockedByOtherUser;
    }
}

namespace {

// One declaration row of sqlite_master: its type, its name and its SQL text.
struct Objeto {
    std::string tipo, nombre, sql;
};

// A NULL column reads as an empty string.
std::string Texto(const jet::Statement& st, int i) { return st.IsNull(i) ? std::string() : st.Value(i).AsString(); }

// Column names in declaration order; an unknown table gives an empty list.
std::vector<std::string> Columnas(jet::Connection& c, const std::string& tabla) {
    std::vector<std::string> columnas;
    auto st = c.Prepare("SELECT name FROM pragma_table_info(" + jet::QuoteLiteral(tabla) + ")");
    while (st->Step()) columnas.push_back(Texto(*st, 0));
    return columnas;
}

// Copies the rows of one table in row-id order. A stretch that can no longer be read
// is stepped over by seeking further and further past the last good row. Answers the
// rows passed over or lost (an estimate: a lost stretch counts once).
int CopiarFilas(jet::Connection& origen, jet::Connection& destino, const Objeto& t) {
    const auto columnas = Columnas(origen, t.nombre);
    // A table with no readable columns copies nothing and counts as one loss.
    if (columnas.empty()) return 1;
    // The declaration text decides the case, matched only in these two letter cases. Such tables
    // have no row id to resume from, so they are read in a single pass.
    const bool sin_rowid = t.sql.find("WITHOUT ROWID") != std::string::npos ||
                           t.sql.find("without rowid") != std::string::npos;
    // Integers travel as text and blobs are cast back, so every value keeps its kind.
    std::string lectura = sin_rowid ? "SELECT 0" : "SELECT rowid";
    std::string lista = sin_rowid ? "" : "rowid";
    std::string valores = sin_rowid ? "" : "?1";
    // Each column takes two parameters: its value at n+1 and its kind at n+2. With columns a and
    // b, a uses ?2/?3 and b uses ?4/?5.
    int n = 1;
    for (const auto& col : columnas) {
        const std::string q = jet::QuoteIdentifier(col);
        lectura += ", CASE typeof(" + q + ") WHEN 'integer' THEN CAST(" + q + " AS TEXT) ELSE " + q + " END, typeof(" +
                   q + ")";
        if (!lista.empty()) lista += ", ";
        lista += q;
        if (!valores.empty()) valores += ", ";
        const std::string v = "?" + std::to_string(n + 1), k = "?" + std::to_string(n + 2);
        // An integer 7 reads as '7' with kind 'integer' and is written as CAST('7' AS INTEGER),
        // which gives 7.
        valores += "CASE " + k + " WHEN 'blob' THEN CAST(" + v + " AS BLOB) WHEN 'integer' THEN CAST(" + v +
                   " AS INTEGER) ELSE " + v + " END";
        n += 2;
    }
    lectura += " FROM " + jet::QuoteIdentifier(t.nombre);
    // Each pass starts at desde; the bound text is cast back to an integer.
    if (!sin_rowid) lectura += " WHERE rowid >= CAST(?1 AS INTEGER) ORDER BY rowid";
    auto leer = origen.Prepare(lectura);
    auto escribir = destino.Prepare("INSERT INTO " + jet::QuoteIdentifier(t.nombre) + " (" + lista + ") VALUES (" +
                                    valores + ")");
    int perdidas = 0;
    // Starting at the lowest int64 makes the first pass read every row, negative row ids included.
    std::int64_t desde = std::numeric_limits<std::int64_t>::min();
    // The current jump past the last good row; reset to 0 after each row that reads.
    std::int64_t salto = 0;
    for (;;) {
        leer->Reset();
        if (!sin_rowid) leer->Bind(1, vb::Variant(std::to_string(desde)));
        try {
            while (leer->Step()) {
                escribir->Reset();
                if (!sin_rowid) escribir->Bind(1, vb::Variant(std::to_string(leer->Int64(0))));
                // Read column i binds parameter i+1, which matches the value/kind numbering above.
                for (int i = 1; i < leer->ColumnCount(); ++i) escribir->Bind(i + 1, leer->Value(i));
                try {
                    escribir->Step();
                } catch (const vb::VbError&) {
                    // A row the new file refuses counts as one loss, and the copy goes on.
                    ++perdidas;
                }
                if (sin_rowid) continue;
                const std::int64_t id = leer->Int64(0);
                // No row can follow the largest row id, and id+1 would overflow.
                if (id == std::numeric_limits<std::int64_t>::max()) return perdidas;
                desde = id + 1;
                salto = 0;
            }
            // A pass that reaches the end without a read error ends the copy.
            return perdidas;
        } catch (const vb::VbError&) {
            ++perdidas;
            if (sin_rowid) return perdidas;
            // Further each time: a damaged inner page hides a whole range of row ids.
            salto = salto == 0 ? 1 : salto * 2;
            // The search gives up once the jump passes 2^40, or when desde would overflow.
            if (salto > (std::int64_t{1} << 40) || desde > std::numeric_limits<std::int64_t>::max() - salto)
                return perdidas;
            desde += salto;
        }
    }
}

// The first free kept name, taken without ever replacing a file (a hard link fails
// when the name exists).
bool Apartar(const fs::path& archivo, fs::path& apartado) {
    for (int n = 1; n < 10000; ++n) {
        apartado = modGFArch::RutaNativa(RutaAveriada(archivo.string(), n));
        // link fails with EEXIST when the name is taken, and the loop tries the next n; any other
        // error gives up.
        if (::link(archivo.c_str(), apartado.c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Removes the file and its -wal, -shm and -journal companions, ignoring every error.
void BorrarConDiario(const fs::path& p) {
    std::error_code ec;
    for (const char* s : {"", "-wal", "-shm", "-journal"}) fs::remove(p.string() + s, ec);
}

}  // namespace

std::string RutaAveriada(const std::string& ruta, int n) {
    const fs::path p(ruta);
    // Example: "/d/Ventas.mdb" with n = 2 gives "/d/Ventas_Averiada_2.mdb".
    return (p.parent_path() / (p.stem().string() + "_Averiada_" + std::to_string(n) + p.extension().string())).string();
}

bool Reparar(const std::string& ruta) {
    const fs::path archivo = modGFArch::RutaNativa(ruta);
    std::error_code ec;
    if (!fs::is_regular_file(archivo, ec)) return false;
    // Nobody may open the file while it is rebuilt and replaced.
    BloqueoBase::Bloqueo exclusivo;
    if (!exclusivo.Tomar(BloqueoBase::Companero(archivo.string(), ".ldb"), true)) return false;
    fs::path nueva = archivo;
    nueva += ".reparando";
    // A leftover side file from an earlier run is removed, so the rebuild starts empty.
    BorrarConDiario(nueva);
    int perdidas = 0;
    try {
        jet::ConnectionOptions lectura;
        lectura.read_only = true;
        auto origen = jet::OpenSqliteConnection(archivo, lectura);
        std::vector<Objeto> objetos;
        {
            // Automatic indexes have NULL sql, so they are skipped and come back with their
            // tables.
            auto st = origen->Prepare("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
            while (st->Step()) objetos.push_back({Texto(*st, 0), Texto(*st, 1), Texto(*st, 2)});
        }
        std::int64_t version = 0, aplicacion = 0;
        {
            auto st = origen->Prepare("PRAGMA user_version");
            if (st->Step()) version = st->Int64(0);
            st = origen->Prepare("PRAGMA application_id");
            if (st->Step()) aplicacion = st->Int64(0);
        }
        jet::ConnectionOptions crear;
        crear.create = true;
        auto destino = jet::OpenSqliteConnection(nueva, crear);
        // The user version and the application id carry over to the new file.
        destino->Exec("PRAGMA user_version = " + std::to_string(version) + "; PRAGMA application_id = " +
                      std::to_string(aplicacion));
        // The whole rebuild is one transaction, committed after all declarations and rows.
        destino->Exec("BEGIN");
        // Names starting with "sqlite_" belong to the engine and are never declared.
        auto interno = [](const Objeto& o) { return o.nombre.rfind("sqlite_", 0) == 0; };
        for (const auto& o : objetos)
            if (o.tipo == "table" && !interno(o)) destino->Exec(o.sql);
        for (const auto& o : objetos) {
            if (o.tipo != "table") continue;
            // The engine's own sequence table exists once a table that needs it does.
            if (interno(o) && o.nombre != "sqlite_sequence") continue;
            perdidas += CopiarFilas(*origen, *destino, o);
        }
        // Indexes, triggers and views after the rows, so no trigger runs on copied rows.
        for (const auto& o : objetos) {
            // A failed declaration counts as a loss and is reported, and the rebuild continues.
            if (o.tipo == "table" || interno(o)) continue;
            try {
                destino->Exec(o.sql);
            } catch (const vb::VbError& e) {
                ++perdidas;
                vb::ReportTrapped("ProbadorBase::Reparar", vb::VbError(e.Number(), o.nombre + ": " + e.Description()));
            }
        }
        destino->Exec("COMMIT");
        auto st = destino->Prepare("PRAGMA integrity_check");
        // A rebuilt file that fails the check raises, and the handlers below delete it.
        if (!st->Step() || Texto(*st, 0) != "ok") jet::Raise(jet::err::kNotADatabase, "la base reconstruida no es válida");
        // Statements and connections close before any file is moved.
        st.reset();
        destino.reset();
        origen.reset();
    } catch (const vb::VbError& e) {
        vb::ReportTrapped("ProbadorBase::Reparar", e);
        BorrarConDiario(nueva);
        return false;
    } catch (const std::exception& e) {
        vb::ReportTrapped("ProbadorBase::Reparar", vb::VbError(jet::err::kNotADatabase, e.what()));
        BorrarConDiario(nueva);
        return false;
    }
    fs::path apartado;
    // The kept name is secured before anything moves; without one, the original stays in place.
    if (!Apartar(archivo, apartado)) {
        BorrarConDiario(nueva);
        return false;
    }
    // The damaged file's journal stays with it; the rebuilt file starts without one.
    for (const char* s : {"-wal", "-shm"}) {
        if (fs::exists(archivo.string() + s, ec)) fs::rename(archivo.string() + s, apartado.string() + s, ec);
    }
    fs::rename(nueva, archivo, ec);
    if (ec) {
        // The rename failed, so the extra link is removed and the damaged file remains at its own
        // path.
        fs::remove(apartado, ec);
        BorrarConDiario(nueva);
        return false;
    }
    for (const char* s : {"-wal", "-shm"}) fs::remove(nueva.string() + s, ec);
    if (perdidas > 0)
        vb::ReportTrapped("ProbadorBase::Reparar",
                          vb::VbError(jet::err::kNotADatabase, archivo.string() + ": " + std::to_string(perdidas) +
                                                                   " tramos o filas no se pudieron recuperar"));
    // The exclusive lock is held until the swap is complete.
    exclusivo.Soltar(true);
    return true;
}

void Instalar() {
    static std::once_flag una_vez;
    std::call_once(una_vez, [] {
        modGFArch::ProbadorBaseDatos p;
        p.probar = Probar;
        // The utilities' repair hook discards the result.
        p.reparar = [](const std::string& ruta) { Reparar(ruta); };
        modGFArch::SetProbadorBaseDatos(std::move(p));
    });
}

}  // namespace ProbadorBase
