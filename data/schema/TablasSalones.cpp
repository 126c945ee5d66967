// Tables of the rooms database and the conversion of the older room layout.
#include "data/schema/TablasSalones.h"

#include <string>

#include "app/config/RutasEmpresa.h"
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Database.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/OleDate.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// The table list is read again so that a table made by a statement is seen. (The file
// is not closed and opened again: the driver may hold a transaction on it.)
void Reabrir(cls_Db_Control& db) {
    try {
        if (db.DBActual()) db.DBActual()->TableDefs().Refresh();
    } catch (...) {
    }
}

// The old layout is copied under the new name with its rows.
void CopiarTabla(cls_Db_Control& db, std::string_view vieja, std::string_view nueva) {
    if (!db.ExisteTabla(vieja)) return;
    db.ExecuteSQL("SELECT * INTO " + std::string(nueva) + " FROM " + std::string(vieja));
}

std::int64_t Filas(cls_Db_Control& db, std::string_view tabla) {
    try {
        if (auto td = db.TAbla(tabla)) return td->RecordCount();
    } catch (...) {
    }
    return -1;
}

bool Renombrar(cls_Db_Control& db, std::string_view tabla, std::string_view viejo, std::string_view nuevo) {
    try {
        db.CambiaCampo(tabla, viejo, nuevo, true);
    } catch (...) {
    }
    Reabrir(db);
    return db.ExisteCampo(tabla, nuevo);
}

// An old table goes once its rows live in the new one; one whose rows did not make it
// across (a failed copy) is kept aside rather than dropped.
void QuitarVieja(cls_Db_Control& db, std::string_view vieja, std::string_view nueva) {
    if (!db.TAbla(vieja)) return;
    if (Filas(db, nueva) >= Filas(db, vieja))
        db.BorrarTabla(vieja);
    else
        QuitarTabla(db, vieja);
}

// A text default as the database object takes it: quoted, inner quotes doubled.
std::string TextoDefecto(const std::string& texto) {
    std::string s = "\"";
    for (char c : texto) s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
}

}  // namespace

bool Generar_Salones(cls_Db_Control& db) {
    bool ok = true;

    // 1-2. Conversion of the older layout, once. A rename counts as done when the new
    // column is there afterwards; a new database has nothing to convert and counts no
    // failure for it.
    if (!db.TAbla("Salas") && db.TAbla("Salones")) {
        CopiarTabla(db, "Salones", "Salas");
        Reabrir(db);
        ok = Renombrar(db, "Salas", "Id_Salon", "Id_Sala");
        Reabrir(db);
    }
    if (!db.TAbla("Zonas") && db.TAbla("Salon")) {
        CopiarTabla(db, "Salon", "Zonas");
        Reabrir(db);
        ok = Renombrar(db, "Zonas", "Id", "Id_Zona");
        ok = Renombrar(db, "Zonas", "Id_Salon", "Id_Sala") && ok;
        Reabrir(db);
    }
    // 3. The old tables go once both new ones exist.
    if (db.TAbla("Salas") && db.TAbla("Zonas")) {
        QuitarVieja(db, "Salones", "Salas");
        QuitarVieja(db, "Salon", "Zonas");
        Reabrir(db);
    }

    // 4-5. Rooms, and their image folders back to the defaults under the program folder.
    const std::string app = Mod_Global_Ferolt::Ruta_App(true);
    const std::string ruta_fondo = app + "IMG/Salones/Fondo/";
    const std::string ruta_obj = app + "IMG/Salones/obj/";
    const std::string d_fondo = TextoDefecto(ruta_fondo);
    const std::string d_obj = TextoDefecto(ruta_obj);
    const Columna salas[] = {
        {"Id_Sala", kLong, N(1)},
        {"Nombre", kText, S("\"Sala\"")},
        {"Width", kLong, E},
        {"Height", kLong, E},
        {"Fondo", kText, E},
        {"Grid", kLong, N(10)},
        {"RutaFondo", kText, S(d_fondo.c_str())},
        {"RutaOBJ", kText, S(d_obj.c_str())},
    };
    ok = DeclararColumnas(db, "Salas", salas) && ok;
    db.ExecuteSQL("UPDATE Salas SET RutaFondo = " + jet::QuoteLiteral(ruta_fondo));
    db.ExecuteSQL("UPDATE Salas SET RutaOBJ = " + jet::QuoteLiteral(ruta_obj));

    // 6. The other tables. Date columns default to the day of the run.
    const Defecto hoy{Defecto::Numero, vb::Date().Serial(), ""};
    const Columna zonas[] = {
        {"Id_Sala", kLong, N(1)},
        {"Id_Zona", kLong, N(1), kAuto},
        {"Nombre", kText, E},
        {"Id_OBJ", kLong, N(1)},
        {"Left", kLong, N(1)},
        {"Top", kLong, N(1)},
        {"Width", kLong, N(1)},
        {"Height", kLong, N(1)},
        {"Angulo", kLong, E},
        {"ArchivoLI", kText, S("\"1\"")},
        {"ArchivoOC", kText, S("\"1\"")},
        {"Mesa", kLong, N(-1)},
        {"Filas", kLong, E},
        {"Columnas", kLong, E},
        {"ArrTitulosFilas", kMemo, E},
        {"Cantidad_Max", kLong, E},
        {"Estilo", kLong, E},
    };
    const Columna asientos[] = {
        {"id_Asiento", kLong, E, kAuto},
        {"Id_Zona", kLong, N(1)},
        {"FilaVisible", kText, E},
        {"NumeroVisible", kText, E},
        {"ArrayPosiXBZ", kLong, E},
        {"ArrayPosiYBZ", kLong, E},
        {"Left", kLong, E},
        {"Top", kLong, E},
    };
    const Columna sesiones[] = {
        {"Id_Sesion", kLong, N(1), kAuto},
        {"Nombre", kText, E},
    };
    const Columna reservas[] = {
        {"Id_Reserva", kLong, N(1), kAuto},
        {"Bloqueada", kGuid, E},
        {"Fecha", kDate, hoy},
        {"Id_Salon", kLong, E},
        {"Id_Zona", kLong, E},
        {"Id_Asiento", kLong, E},
        {"Id_Sesion", kLong, E},
        {"Id_Estado", kLong, E},
        {"Id_Vinculo", kLong, E},
        {"Cliente_Guid", kGuid, E},
        {"Cantidad_Max", kLong, N(1)},
        {"Cantidad_Act", kLong, N(1)},
        {"Notas", kMemo, E},
        {"Fecha_Hora_Reserva", kDate, hoy},
        {"Fecha_Hora_Bloqueo", kDate, hoy},
    };
    const Columna salones_sesiones[] = {
        {"Id_Relacion", kLong, N(1), kAuto},
        {"Id_Sesion", kLong, E},
        {"Id_Salon", kLong, E},
    };
    const Columna config[] = {
        {"Guid_TPV", kGuid, E},
        {"Fecha_Act", kDate, hoy},
        {"Dato", kText, E},
        {"VBLE", kText, E},
    };
    const Columna reservas_estado[] = {
        {"Id_Reserva", kLong, N(1), kAuto},
        {"Fecha", kDate, hoy},
        {"Id_Salon", kLong, E},
        {"Id_Sesion", kLong, E},
        {"Maximo", kLong, E},
        {"Libre", kLong, E},
        {"Libre_obj", kLong, E},
        {"Actual", kLong, E},
    };
    ok = DeclararColumnas(db, "Zonas", zonas) && ok;
    ok = DeclararColumnas(db, "Asientos", asientos) && ok;
    ok = DeclararColumnas(db, "Sesiones", sesiones) && ok;
    ok = DeclararColumnas(db, "Reservas", reservas) && ok;
    ok = DeclararColumnas(db, "Salones_Sesiones", salones_sesiones) && ok;
    ok = DeclararColumnas(db, "Config", config) && ok;
    ok = DeclararColumnas(db, "Reservas_Estado", reservas_estado) && ok;
    return ok;
}

}  // namespace Mod_Generar_Bases_Tablas
