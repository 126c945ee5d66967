// Sizes, colours, their groups and the assortments of the master database, with the
// size-and-colour grid queries; and the logo version of the touch-keyboard files.
#include "data/schema/TablasTallasColores.h"

#include <memory>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/TablasTactil.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// Identifiers are set by the writers: no autonumber and no index.
constexpr Columna kSurtidos[] = {
    {"ID_Surtido", kLong, E},
    {"Codigo", kText, S("\"0\"")},
    {"Nombre", kText, E},
    {"Id_Persona", kLong, E},
    {"Id_AlmacenOrigen", kLong, E},
    {"Id_AlmacenDestino", kLong, E},
    {"ID_Tipo", kLong, E},
    {"ID_ID", kLong, E},
};

// One row per article, size and colour in an assortment, with Cantidad defaulting to 1;
// TyCParcialporSurtido joins it on those three columns and filters by ID_Surtido.
constexpr Columna kSurtidosDatos[] = {
    {"ID_Surtido", kLong, E},
    {"ID_Articulo", kLong, E},
    {"ID_Talla", kLong, E},
    {"ID_Color", kLong, E},
    {"Cantidad", kCurrency, N(1)},
};

// Cod_Talla sorts the grids ahead of Nombre, so sizes come out in code order and ties fall back to
// the name.
constexpr Columna kTallas[] = {
    {"Id_Talla", kLong, E},
    {"Nombre", kText, E},
    {"Cod_Talla", kLong, E},
};

// Cod_Color plays the same part for colours, which every grid query sorts after the sizes.
constexpr Columna kColores[] = {
    {"Id_Color", kLong, E},
    {"Nombre", kText, E},
    {"Cod_Color", kLong, E},
};

// Name tables of the size and colour groups. Grupos_Tallas and Grupos_Colores list the members of
// each group, and an article points at one group of each kind through Articulos.Id_Grupo_Talla and
// Id_Grupo_Color.
constexpr Columna kGruposTallasNombre[] = {{"Id_Grupo_Talla", kLong, E}, {"Nombre", kText, E}};
constexpr Columna kGruposColoresNombre[] = {{"Id_Grupo_Color", kLong, E}, {"Nombre", kText, E}};
constexpr Columna kGruposTallas[] = {{"Id_Grupo_Talla", kLong, E}, {"Id_Talla", kLong, E}};
constexpr Columna kGruposColores[] = {{"Id_Grupo_Color", kLong, E}, {"Id_color", kLong, E}};

// The grids of one article (or of a size group and a colour group); the names in
// brackets and tmpId_Grupo_Talla, tmpid_Grupo_Color and MiId_Surtido are parameters
// the caller supplies. Later queries read the earlier ones.
struct Consulta {
    // The name the query is stored under; later queries use the earlier ones by this name in their
    // FROM clauses.
    const char* nombre;
    const char* sql;
};
// Each query that reads another comes after it: TyCPreviaAlmacen reads TyCGeneral, TyCPreviaVacios
// reads TyCGeneralVacios, and the barcode, assortment and price grids read TyCGeneralPorArticulo.
// TyCGeneralVacios is a cross join, so a size group of 3 sizes and a colour group of 2 colours
// give 6 empty cells, each shown with warehouse 1 and zero quantities.
constexpr Consulta kConsultas[] = {
    {"TyCGeneral",
     R"sql(SELECT distinct Articulos.Id_Articulo, Grupos_Tallas.Id_Talla, Grupos_Colores.Id_color, T_Articulos_Almacen.Id_Almacen FROM ((Articulos LEFT JOIN Grupos_Tallas ON Articulos.Id_Grupo_Talla = Grupos_Tallas.Id_Grupo_Talla) LEFT JOIN Grupos_Colores ON Articulos.Id_Grupo_Color = Grupos_Colores.Id_Grupo_Color) LEFT JOIN T_Articulos_Almacen ON Articulos.Id_Articulo = T_Articulos_Almacen.Id_Articulo Where (((Articulos.Id_Articulo) = [tmpId_Articulo])) AND T_Articulos_Almacen.id_almacen>0 ORDER BY id_Almacen)sql"},
    {"TyCGeneralPorArticulo",
     R"sql(SELECT distinct Articulos.Id_Articulo, Grupos_Tallas.Id_Talla, Grupos_Colores.Id_color FROM (Articulos LEFT JOIN Grupos_Tallas ON Articulos.Id_Grupo_Talla = Grupos_Tallas.Id_Grupo_Talla) LEFT JOIN Grupos_Colores ON Articulos.Id_Grupo_Color = Grupos_Colores.Id_Grupo_Color WHERE (((Articulos.Id_Articulo)=[tmpId_Articulo]));)sql"},
    {"TyCGeneralVacios",
     R"sql(SELECT Grupos_Tallas.Id_Talla, Grupos_Colores.Id_color From Grupos_Tallas, Grupos_Colores WHERE (id_GRupo_Talla=tmpId_Grupo_Talla) and (id_Grupo_Color=tmpid_Grupo_Color))sql"},
    {"TyCPreviaAlmacen",
     R"sql(SELECT TyCGeneral.Id_Almacen AS MiId_Almacen, TyCGeneral.Id_Articulo AS MiId_Articulo, TyCGeneral.Id_Talla AS miId_Talla, TyCGeneral.Id_color AS miId_Color, Almacenes.Cantidad_Actual, Almacenes.Cantidad_Maxima, Almacenes.Cantidad_Minima, * FROM Tallas RIGHT JOIN (Colores RIGHT JOIN (TyCGeneral LEFT JOIN Almacenes ON (TyCGeneral.Id_Almacen = Almacenes.Id_Almacen) AND (TyCGeneral.Id_Articulo = Almacenes.Id_Articulo) AND (TyCGeneral.Id_color = Almacenes.ID_color) AND (TyCGeneral.Id_Talla = Almacenes.ID_Talla)) ON Colores.Id_Color = TyCGeneral.Id_color) ON Tallas.Id_Talla = TyCGeneral.Id_Talla WHERE TyCGeneral.id_almacen>0 ORDER BY TyCGeneral.Id_Almacen, Tallas.cod_talla,Tallas.Nombre, Colores.cod_color,Colores.Nombre)sql"},
    {"TyCPreviaBarras",
     R"sql(SELECT Articulos_Codigos.Codigo AS MiId_Codigo, TyCGeneralPorArticulo.Id_Talla AS miId_Talla, Colores.Id_Color AS MiId_Color, * FROM ((TyCGeneralPorArticulo LEFT JOIN Tallas ON TyCGeneralPorArticulo.Id_Talla = Tallas.Id_Talla) LEFT JOIN Colores ON TyCGeneralPorArticulo.Id_color = Colores.Id_Color) LEFT JOIN Articulos_Codigos ON (TyCGeneralPorArticulo.Id_Articulo = Articulos_Codigos.Id_Articulo) AND (TyCGeneralPorArticulo.Id_Talla = Articulos_Codigos.ID_Talla) AND (TyCGeneralPorArticulo.Id_color = Articulos_Codigos.ID_color) ORDER BY  Tallas.cod_talla,Tallas.Nombre, Colores.cod_color,Colores.Nombre)sql"},
    {"TyCPreviaVacios",
     R"sql(SELECT 1 as MiId_Almacen,TycGeneralVacios.Id_Talla as MiID_TAlla, TycGeneralVacios.Id_color as MiId_Color, 0 AS Cantidad_Actual, 0 AS Cantidad_Maxima, 0 AS Cantidad_Minima FROM Tallas RIGHT JOIN (Colores RIGHT JOIN TycGeneralVacios ON Colores.Id_Color = TycGeneralVacios.Id_color) ON Tallas.Id_Talla = TycGeneralVacios.Id_Talla ORDER BY  Tallas.cod_talla,Tallas.Nombre, Colores.cod_color,Colores.Nombre)sql"},
    {"TyCParcialporSurtido",
     R"sql(SELECT MiId_Surtido, Surtidos_Datos.Cantidad AS MiId_Cantidad, TyCGeneralPorArticulo.Id_Talla AS miId_Talla, Colores.Id_Color AS MiId_Color, * FROM ((TyCGeneralPorArticulo INNER JOIN Tallas ON TyCGeneralPorArticulo.Id_Talla = Tallas.Id_Talla) INNER JOIN Colores ON TyCGeneralPorArticulo.Id_color = Colores.Id_Color) LEFT JOIN Surtidos_Datos ON (TyCGeneralPorArticulo.Id_color = Surtidos_Datos.ID_color) AND (TyCGeneralPorArticulo.Id_Talla = Surtidos_Datos.ID_Talla) AND (TyCGeneralPorArticulo.Id_Articulo = Surtidos_Datos.Id_Articulo) Where Surtidos_Datos.id_Surtido = MiId_Surtido  ORDER BY  Tallas.cod_talla,Tallas.Nombre, Colores.cod_color,Colores.Nombre)sql"},
    {"TyCParcialPrecios",
     R"sql(SELECT TyCGeneralPorArticulo.Id_Talla AS miId_Talla, Colores.Id_Color AS MiId_Color, T_Precios.PrecioPts as Mi_Precio FROM ((TyCGeneralPorArticulo INNER JOIN Tallas ON TyCGeneralPorArticulo.Id_Talla = Tallas.Id_Talla) INNER JOIN Colores ON TyCGeneralPorArticulo.Id_color = Colores.Id_Color) INNER JOIN T_Precios ON (TyCGeneralPorArticulo.Id_Articulo = T_Precios.Id_Articulo) AND (TyCGeneralPorArticulo.Id_Talla = T_Precios.Id_Talla) AND (TyCGeneralPorArticulo.Id_color = T_Precios.ID_Color) ORDER BY  Tallas.cod_talla,Tallas.Nombre, Colores.cod_color,Colores.Nombre)sql"},
};

// The logo version each touch-keyboard file must reach; raising it makes every file stored below
// it run Generar_Datos_Tactil again at its next pass.
constexpr int kVersionLogos = 3;

}  // namespace

// The tables are declared before the queries are stored, and each step runs whatever the earlier
// ones returned.
bool Generar_Tallas_Colores(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Surtidos", kSurtidos);
    ok = DeclararColumnas(db, "Surtidos_Datos", kSurtidosDatos) && ok;
    ok = DeclararColumnas(db, "Tallas", kTallas) && ok;
    ok = DeclararColumnas(db, "Colores", kColores) && ok;
    ok = DeclararColumnas(db, "Grupos_Tallas_Nombre", kGruposTallasNombre) && ok;
    ok = DeclararColumnas(db, "Grupos_Colores_Nombre", kGruposColoresNombre) && ok;
    ok = DeclararColumnas(db, "Grupos_Tallas", kGruposTallas) && ok;
    ok = DeclararColumnas(db, "Grupos_Colores", kGruposColores) && ok;
    // The queries are stored in array order, so each one is written after those it reads.
    for (const auto& c : kConsultas) ok = db.CrearQueryDef(c.sql, c.nombre, false, true) && ok;
    return ok;
}

// Works on a control object created here. The version is compared as Currency, so a file storing 2
// is upgraded and stores 3 on success, while a file at 3 or 4 returns true untouched.
bool Actualizar_Version_Logos(std::string_view ruta) {
    auto db = std::make_shared<cls_Db_Control>();
    db->OpenDatabase(ruta, 0, nullptr, true);
    // A file that could not be opened or created ends here as false, before its version is read.
    if (!db->DBActual()) return false;
    if (db->ValorVariableNumerica("VersionDBLogos", false) >= vb::Currency(kVersionLogos)) return true;
    // The version moves only after a complete upgrade, so a failed one is tried again
    // at the next pass.
    const bool ok = Generar_Datos_Tactil(*db);
    // This writes the same variable that is read above, so it is what makes the next call return
    // true at once.
    if (ok) db->ValorVariableNumerica("VersionDBLogos", false, vb::Currency(kVersionLogos));
    return ok;
}

}  // namespace Mod_Generar_Bases_Tablas
