// Touch-keyboard tables of the master database and of the touch-keyboard files.
#include "data/schema/TablasTactil.h"

#include <string>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// The default of the visibility flags: -1 is True in the VB and Jet convention, so every key is
// visible until one of its flags is cleared.
constexpr Defecto kVerdadero = N(-1);

// One row per key. The identifiers are re-typed: older files declared some of them
// as Integer, too small for large trees.
constexpr Columna kTecla[] = {
    {"Id_Padre", kLong, E, 0, R},
    {"Id_Actual", kLong, E, 0, R},
    {"Identificador", kLong, E, 0, R},
    {"Id_Articulo", kLong, E},
    {"Nombre", kText, E},
    {"CadenaFuncion", kText, E},
    {"DatoExtra", kText, E},
    {"Posicion", kLong, E},
    {"Color", kLong, E},
    {"ColorFuente", kLong, E},
    {"TamFuente", kLong, E},
    {"Usuario", kLong, E},
    {"Tipo", kLong, E},
    {"Horizontales", kLong, E},
    {"Verticales", kLong, E},
    {"visible1", kBoolean, kVerdadero},
    {"visible2", kBoolean, kVerdadero},
    {"visible3", kBoolean, kVerdadero},
    {"visible4", kBoolean, kVerdadero},
    {"visible5", kBoolean, kVerdadero},
    {"visible6", kBoolean, kVerdadero},
    {"visible7", kBoolean, kVerdadero},
    {"visible_en_ventas", kBoolean, kVerdadero},
};

// Links a key to a family; the unique index IXFaAc over Id_Familia then Id_Actual lets a key
// appear at most once in each family.
constexpr Columna kArbol[] = {
    {"Id_Actual", kLong, E},
    {"Id_Familia", kLong, E},
};

constexpr Columna kDatosExtra[] = {
    {"ForeColor", kLong, E},
    {"BackColor", kLong, E},
    {"Prefijo", kText, E},
    {"TamFuente", kLong, E},
    {"Usuario", kLong, E},
    {"Prefijo_EX", kText, E, 0, R},
};

// Prefijo is where the former Id_Actual lands after the rename in Generar_Datos_Tactil; it is
// marked R like Prefijo_EX, so an existing column of another type is re-typed to Text.
constexpr Columna kDatos[] = {
    {"Prefijo", kText, E, 0, R},
    {"Datos", kLongBinary, E},
    {"Prefijo_EX", kText, E, 0, R},
    {"id_formato", kLong, E},
};

// Returns nothing, so whether an obsolete column went has no part in the result of
// Generar_Tabla_Tactil.
void QuitarCampo(cls_Db_Control& db, std::string_view tabla, std::string_view campo) {
    try {
        db.BorrarCampo(tabla, campo);
    } catch (...) {
        // An obsolete column that cannot go stays; nothing reads it.
    }
}

// One Id_Familia column, default 0, with the non-unique index Indice. The result comes from
// Generar and CrearIndice, which also cover a table that already existed, not from
// CrearTablaEntera.
bool MarcaFamilias(cls_Db_Control& db, std::string_view tabla) {
    constexpr Columna familia[] = {{"Id_Familia", kLong, N(0)}};
    constexpr std::string_view campos[] = {"Id_Familia"};
    const Indice indices[] = {{"Indice", campos}};
    CrearTablaEntera(db, tabla, familia, nullptr, indices);
    bool ok = db.Generar(tabla, "Id_Familia", kLong, vb::Variant(0));
    ok = db.CrearIndice(tabla, "Indice", false, {"Id_Familia"}) && ok;
    return ok;
}

}  // namespace

// Column order of the index keys: kClaveTecla makes each triple of parent, position and key
// unique, and kClaveArbol leads with the family.
constexpr std::string_view kClaveTecla[] = {"Id_Padre", "Posicion", "Id_Actual"};
constexpr std::string_view kClaveArbol[] = {"Id_Familia", "Id_Actual"};
constexpr std::string_view kIdActual[] = {"Id_Actual"};
constexpr std::string_view kPrefijo[] = {"Prefijo"};
constexpr std::string_view kPrefijoEx[] = {"Prefijo_EX"};
// The indexes over the prefixes, asked for after the columns of the data tables.
constexpr Indice kIndicesPrefijos[] = {{"Indice", kPrefijo}, {"Indice_EX", kPrefijoEx}};

// Creates the table whole when missing, then adds any missing column, drops the obsolete ones and
// asks for both indexes again, so an existing table ends with the same indexes as a new one. For
// tabla "Teclas" the link table is "TeclasArbol".
bool Generar_Tabla_Tactil(cls_Db_Control& db, std::string_view tabla) {
    const Primario clave{"IxIdPaPoIdAc", kClaveTecla};
    const Indice otros[] = {{"IxIdAc", kIdActual}};
    CrearTablaEntera(db, tabla, kTecla, &clave, otros);
    bool ok = DeclararColumnas(db, tabla, kTecla, clave);
    QuitarCampo(db, tabla, "Datos");
    QuitarCampo(db, tabla, "id_icono");
    // The names and columns repeat those of clave and otros above, so a new table and an upgraded
    // one carry the same indexes.
    ok = db.CrearIndice(tabla, "IxIdPaPoIdAc", true, {"Id_Padre", "Posicion", "Id_Actual"}) && ok;
    ok = db.CrearIndice(tabla, "IxIdAc", false, {"Id_Actual"}) && ok;
    const std::string arbol = std::string(tabla) + "Arbol";
    ok = DeclararColumnas(db, arbol, kArbol, {"IXFaAc", kClaveArbol}) && ok;
    ok = db.CrearIndice(arbol, "IXFaAc", true, {"Id_Familia", "Id_Actual"}) && ok;
    return ok;
}

bool Generar_Familias_Reprogramar_Tactil(cls_Db_Control& db) {
    return MarcaFamilias(db, "Articulos_Familias_Reprogramar_Tactil");
}

bool Generar_Familias_NO_Reprogramar_Tactil(cls_Db_Control& db) {
    return MarcaFamilias(db, "Articulos_Familias_NO_Reprogramar_Tactil");
}

bool Generar_DatosExtra(cls_Db_Control& db) {
    CrearTablaEntera(db, "DatosExtra", kDatosExtra, nullptr, kIndicesPrefijos);
    bool ok = DeclararColumnas(db, "DatosExtra", kDatosExtra);
    ok = db.CrearIndice("DatosExtra", "Indice", false, {"Prefijo"}) && ok;
    ok = db.CrearIndice("DatosExtra", "Indice_EX", false, {"Prefijo_EX"}) && ok;
    return ok;
}

// The order matters: the index goes first, then the rename, then the usual create, declare and
// index steps, which rebuild the two prefix indexes over the renamed column.
bool Generar_Datos_Tactil(cls_Db_Control& db) {
    // The index over the former key goes first so the rename and re-typing of the
    // column are free to rebuild it.
    db.BorrarIndice("Datos", "Indice");
    // Any error of the rename is swallowed, so a file that is already converted or new, with no
    // Id_Actual, still goes through the steps below.
    try {
        db.CambiaCampo("Datos", "Id_Actual", "Prefijo", true);
    } catch (...) {
    }
    CrearTablaEntera(db, "Datos", kDatos, nullptr, kIndicesPrefijos);
    bool ok = DeclararColumnas(db, "Datos", kDatos);
    ok = db.CrearIndice("Datos", "Indice", false, {"Prefijo"}) && ok;
    ok = db.CrearIndice("Datos", "Indice_EX", false, {"Prefijo_EX"}) && ok;
    return ok;
}

}  // namespace Mod_Generar_Bases_Tablas
