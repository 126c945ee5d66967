/*
 * Declares the two language tables and fills Idiomas with the fixed list of interface languages.
 * Generar_Tablas_Idiomas declares both tables and the indexes of Idiomas, empties Idiomas and
 * writes each entry of kFilas through Grabar_Fila_Idioma, which tries an insert and falls back to
 * an update keyed on ID. Actualizar_Tabla_Idiomas runs that whole step only while the file's
 * VerLang variable is below 1, then raises it to 1.
 */
#include "data/schema/GenerarIdiomas.h"

#include <string>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Variant.h"

namespace mod_Generar_Bases {

namespace {

using namespace Esquema;

constexpr Columna kIdiomas[] = {
    {"ID", kLong, N(0)},
    {"Mini", kText, E},
    {"iso6392", kText, E},
    {"Extendido", kText, E},
    {"Orden", kLong, N(999999)},
    {"Seleccionado", kBoolean, B(false)},
};

constexpr Columna kIdiomas_Articulos[] = {
    {"id_Idioma", kLong, N(0)},
    {"NombreUnicode", kText, E},
    {"CharsetUsar", kText, E},
    {"Nombre2Letras", kText, E},
    {"Nombre3Letras", kText, E},
};

struct FilaIdioma {
    std::int32_t id;
    const char* mini;
    const char* iso;
    const char* extendido;
};

// The interface languages, always all of them, in this order. Every row sorts with the
// same Orden, so the list comes out by name.
constexpr FilaIdioma kFilas[] = {
    {1, "ES", "SPA", "Español"},  {2, "CA", "CAT", "Catalá"},    {3, "DE", "DEU", "Deutch"},
    {4, "EN", "ENG", "English"},  {5, "IT", "ITA", "Italiano"},  {6, "FR", "FRA", "Frances"},
    {7, "PT", "POR", "Portugues"}, {8, "CH", "CHI", "Chinese"},  {9, "JP", "JPN", "Japanese"},
    {10, "RU", "RUS", "Russian"},
};
constexpr std::int32_t kOrdenFilas = 99999;

vb::Variant Texto(std::string_view t) { return vb::Variant(std::string(t)); }

}  // namespace

// The pairs alternate column name and value. Seleccionado is not among them, so it keeps its
// default on insert and is left untouched on update.
void Grabar_Fila_Idioma(cls_Db_Control& db, std::int32_t id, std::string_view mini, std::string_view iso6392,
                        std::string_view extendido, std::int32_t orden) {
    const std::vector<vb::Variant> pares = {
        Texto("ID"),        vb::Variant::Long(id), Texto("Mini"),  Texto(mini),
        Texto("iso6392"),   Texto(iso6392),        Texto("Extendido"), Texto(extendido),
        Texto("Orden"),     vb::Variant::Long(orden),
    };
    // A positive result from the insert ends the write. Otherwise the same pairs become an UPDATE
    // limited to this ID.
    if (db.SqlInsertarDirecto(false, "Idiomas", pares) > 0) return;
    db.ExecuteSQL(db.SQLEditarSinVerificar("Idiomas", pares) + " WHERE ID= " + std::to_string(id) + " ");
}

bool Generar_Tablas_Idiomas(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Idiomas", kIdiomas);
    ok = db.CrearIndiceUnico("Idiomas", "IXExt", true, {"Extendido"}) && ok;
    ok = db.CrearIndice("Idiomas", "ID", false, {"ID"}) && ok;
    // Runs inside the schema run's transaction, so the table is never seen half filled.
    db.ExecuteSQL("Delete * from Idiomas");
    for (const auto& f : kFilas) Grabar_Fila_Idioma(db, f.id, f.mini, f.iso, f.extendido, kOrdenFilas);
    ok = DeclararColumnas(db, "Idiomas_Articulos", kIdiomas_Articulos) && ok;
    return ok;
}

// A missing or non-numeric VerLang counts as 0. VerLang is set to 1 after the run whatever
// Generar_Tablas_Idiomas returns, so a failed declaration is not retried.
void Actualizar_Tabla_Idiomas(cls_Db_Control& db) {
    const vb::Variant v = db.ValorVariable("VerLang");
    double version = 0;
    if (vb::IsNumeric(v)) version = vb::CDbl(v);
    if (version >= 1) return;
    Generar_Tablas_Idiomas(db);
    db.ValorVariable("VerLang", vb::Variant::Long(1));
}

}  // namespace mod_Generar_Bases
