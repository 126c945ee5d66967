// Set menus, function catalogue, icons, cashless cards, kitchen monitor and the
// article links of the stock database.
#include "data/schema/TablasMenusFunciones.h"

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/vb/OleDate.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// A new component belongs to menu 1, group 1, as the first of its group, until the
// writer says otherwise.
constexpr Columna kMenus[] = {
    {"Id_Menu", kLong, N(1)},
    {"Id_Grupo", kLong, N(1)},
    {"Id_Articulo", kLong, N(1)},
    {"Importe", kCurrency, E},
    {"Importe_Actual", kBoolean, E},
    {"Aditivos_A_Cero", kBoolean, E},
    {"Automatico", kBoolean, E},
    {"orden", kLong, N(1)},
};

constexpr Columna kMenusGrupos[] = {
    {"Id_Menu", kLong, N(1)},
    {"Id_Grupo", kLong, N(1)},
    {"Nombre", kText, E},
    {"orden", kLong, N(1)},
    {"separador", kBoolean, E},
};

// -1: no colour of its own.
constexpr Columna kFuncionesTPV[] = {
    {"Nombre", kText, E},
    {"CadenaFuncion", kText, E},
    {"Grupo", kText, E},
    {"Descripcion", kText, E},
    {"Icono", kText, E},
    {"LlevaDatosExtra", kBoolean, E},
    {"Color", kLong, N(-1)},
    {"color_letra", kLong, N(-1)},
};

constexpr Columna kIconos[] = {
    {"Id_Icono", kLong, E},
    {"Datos", kLongBinary, E},
    {"NombreOrigen", kText, E},
};

constexpr Columna kCashless[] = {
    {"Id_card", kLong, E},
    {"card_name", kText, E},
    {"syncro_pos", kLong, E},
    {"bloqued", kBoolean, E},
};

constexpr const char* kTablasArticulo[] = {
    "Articulos",        "Articulos_con_articulos", "Articulos_Familias",    "Articulos_Familias_Nombres",
    "Articulos_Precios_Turnos", "Articulos_Codigos", "Articulos_Tipos",  "Articulos_Tipos_Nombres",
    "Grupos_Colores",   "Grupos_Colores_Nombre",   "Grupos_Tallas",         "Grupos_Tallas_Nombre",
    "Tallas",           "Colores",
};

}  // namespace

bool Generar_Menus(cls_Db_Control& db) { return DeclararColumnas(db, "Menus", kMenus); }

bool Generar_Menus_Grupos_Nombre(cls_Db_Control& db) {
    return DeclararColumnas(db, "Menus_Grupos_Nombre", kMenusGrupos);
}

bool Generar_FuncionesTPV(cls_Db_Control& db) { return DeclararColumnas(db, "FuncionesTPV", kFuncionesTPV); }

bool Generar_Iconos(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Iconos", kIconos);
    ok = db.CrearIndice("Iconos", "Indice", true, {"Id_Icono"}) && ok;
    return ok;
}

bool Generar_Cashless(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Cashless", kCashless);
    ok = db.CrearIndice("Cashless", "Indice", true, {"card_name"}) && ok;
    return ok;
}

bool Generar_Monitor_Cocina(cls_Db_Control& db) {
    // The default is the day of this run, kept fixed in the file until the next run.
    const Defecto hoy{Defecto::Numero, vb::Date().Serial(), ""};
    const Columna columnas[] = {
        {"Id", kLong, E, kAuto},
        {"Id_tlr", kLong, E},
        {"Id_Monitor", kLong, E},
        {"Datos", kText, E},
        {"DatosMemo", kMemo, E},
        {"Fecha", kDate, hoy},
    };
    bool ok = DeclararColumnas(db, "Monitor_Cocina", columnas);
    ok = db.CrearIndice("Monitor_Cocina", "Indice", true, {"Id"}) && ok;
    return ok;
}

bool Vincular_Tablas_Articulos(cls_Db_Control& origen, cls_Db_Control& destino) {
    if (!origen.DBActual()) return false;
    bool ok = true;
    for (const char* t : kTablasArticulo) {
        // The master declares no Articulos_Precios_Turnos (only the article-import
        // file has it): a link to a table the origin lacks cannot be made, and counting
        // it as a failure would keep the stock file from ever being stamped, so it
        // would be generated again at every start.
        if (!origen.ExisteTabla(t)) {
            Esquema::Registro(std::string("Sin tabla de origen para el vínculo: ") + t);
            continue;
        }
        ok = destino.VincularTablaExterna(origen, destino, t, {}, true, false) && ok;
    }
    return ok;
}

}  // namespace Mod_Generar_Bases_Tablas
