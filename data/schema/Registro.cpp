// The names under which the driver finds this library's generators.
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/GenerarIdiomas.h"
#include "data/schema/Generadores.h"
#include "data/schema/RegistroTablasYConsultas.h"
#include "platform/vb/Convert.h"

namespace Esquema {

namespace {

using Simple = bool (*)(cls_Db_Control&);

// Adapts a generator that takes only the database to Registrar's signature by discarding the
// argument span. The function pointer is captured by value.
void Sin(std::string_view nombre, Simple g) {
    Registrar(nombre, [g](cls_Db_Control& db, std::span<const vb::Variant>) { return g(db); });
}

// Returns the empty string when argument i is absent. Unlike Texto in RegistroTablasYConsultas,
// Null and Empty values are passed to CStr rather than mapped to the empty string.
std::string TextoArg(std::span<const vb::Variant> a, std::size_t i) {
    return i < a.size() ? vb::CStr(a[i]) : std::string();
}

// Returns defecto when argument i is absent. For example, a call with no arguments gives
// Generar_TCamarero true.
bool BoolArg(std::span<const vb::Variant> a, std::size_t i, bool defecto) {
    return i < a.size() ? vb::CBool(a[i]) : defecto;
}

}  // namespace

void RegistrarPropios() {
    // The static flag makes registration happen once per process; later calls return before any
    // name is registered again.
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    // The driver passes True, which only asks for the rows to be written again.
    Registrar("Generar_Idiomas", [](cls_Db_Control& db, std::span<const vb::Variant>) {
        // The argument span is discarded, so whatever the driver passes never reaches
        // Generar_Tablas_Idiomas.
        return mod_Generar_Bases::Generar_Tablas_Idiomas(db);
    });
    // The quoted string is the key the driver looks up; it must match the step name, whatever the
    // C++ function is called.
    Sin("Generar_Articulos", Generar_Articulos);
    Sin("Generar_Articulos_Botellas", Generar_Articulos_Botellas);
    Sin("Generar_Contadores", Generar_Contadores);
    Sin("Generar_Articulos_Codigos", Generar_Articulos_Codigos);
    Sin("Generar_Articulos_Con_Articulos", Generar_Articulos_Con_Articulos);
    Sin("Generar_Articulos_Tipos", Generar_Articulos_Tipos);
    Sin("Generar_Articulos_Tipos_Nombres", Generar_Articulos_Tipos_Nombres);
    Sin("Generar_Familias_Orden_TPV", Generar_Familias_Orden_TPV);
    Sin("Generar_Articulos_Orden_TPV", Generar_Articulos_Orden_TPV);
    Sin("Generar_Articulos_Invisibles_TPV", Generar_Articulos_Invisibles_TPV);
    Sin("Generar_Familias_Invisibles_TPV", Generar_Familias_Invisibles_TPV);
    Sin("Generar_Articulos_Familias", Generar_Articulos_Familias);
    Sin("Generar_Articulos_Familias_Grupos", Generar_Articulos_Familias_Grupos);
    Sin("Generar_Articulos_Familias_Nombres", Generar_Articulos_Familias_Nombres);
    // Generar_Tablas_Router itself runs Generar_Anulaciones by name, which
    // RegistrarTablasYConsultas registers at the end of this function.
    Sin("Generar_Tablas_Router", Generar_Tablas_Router);
    Registrar("Generar_Base_Informes", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // Argument 0 becomes the text passed; with no argument the generator receives an empty
        // string.
        return Generar_Base_Informes(db, TextoArg(a, 0));
    });
    Sin("Vincular_Clientes", Vincular_Clientes);
    Sin("Generar_Bases_Tactil", Generar_Bases_Tactil);
    // Borrar_Campos_Sync returns true on every path, so this step never reports failure.
    Sin("Borrar_Campos_Sync", Borrar_Campos_Sync);
    Sin("Generar_T_Precios", Generar_T_Precios);
    Sin("Generar_Ofertas", Generar_Ofertas);
    Sin("Generar_Ofertas_Nombres", Generar_Ofertas_Nombres);
    Sin("Generar_Tarifas", Generar_Tarifas);
    Sin("Generar_Mesas", Generar_Mesas);
    Registrar("Generar_Mesas_Estado", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // Same adaptation as Generar_Base_Informes: the first argument as text, or empty when
        // absent.
        return Generar_Mesas_Estado(db, TextoArg(a, 0));
    });
    Sin("Generar_Mesas_Pagos", Generar_Mesas_Pagos);
    Sin("Generar_Mesas_Nombres", Generar_Mesas_Nombres);
    Sin("Generar_Pendientes", Generar_Pendientes);
    Sin("Generar_TurnosEspeciales", Generar_TurnosEspeciales);
    Registrar("Generar_Pedidos", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // Generar_Pedidos receives argument 0 as text, or the empty string when none is given.
        return Generar_Pedidos(db, TextoArg(a, 0));
    });
    Sin("Generar_PedidosCentral", Generar_PedidosCentral);
    Sin("Generar_Clientes", Generar_Clientes);
    Sin("Quitar_Direcciones_Clientes", Quitar_Direcciones_Clientes);
    Sin("Generar_Pendiente_Cobro", Generar_Pendiente_Cobro);
    Sin("Mover_Pendiente_Cobro", Mover_Pendiente_Cobro);
    Sin("Generar_Botellas", Generar_Botellas);
    Sin("Generar_Tarjeta_Dinero", Generar_Tarjeta_Dinero);
    Sin("Generar_Formas_De_Pago", Generar_Formas_De_Pago);
    Sin("Generar_Info_Cierres", Generar_Info_Cierres);
    Sin("Generar_Almacenes", Generar_Almacenes);
    Sin("Generar_Almacenes_Traspasos", Generar_Almacenes_Traspasos);
    Sin("Generar_T_Almacenes", Generar_T_Almacenes);
    Sin("Generar_T_Articulos_Almacen", Generar_T_Articulos_Almacen);
    Sin("Generar_T_Escandallo", Generar_T_Escandallo);
    Sin("Generar_Agentes", Generar_Agentes);
    Sin("Generar_Agentes_Tipos", Generar_Agentes_Tipos);
    Sin("Generar_Funciones", Generar_Funciones);
    Sin("Generar_Coordinadores", Generar_Coordinadores);
    Sin("Generar_PLUAnadir", Generar_PLUAnadir);
    Sin("Generar_PLU_PLU2", Generar_PLU_PLU2);
    Sin("Generar_T_TPV", Generar_T_TPV);
    Sin("Generar_T_Facturas", Generar_T_Facturas);
    Sin("Generar_T_Facturas_Datos", Generar_T_Facturas_Datos);
    Sin("Generar_TIngreso", Generar_TIngreso);
    Sin("Generar_TProveedor", Generar_TProveedor);
    Sin("Generar_AditivosPorMesa", Generar_AditivosPorMesa);
    Sin("Generar_AditivosRangos", Generar_AditivosRangos);
    Sin("Generar_AditivosPreciosTurnos", Generar_AditivosPreciosTurnos);
    Sin("Generar_ArticulosFamiliasDeAditivos", Generar_ArticulosFamiliasDeAditivos);
    Sin("Generar_ArticulosRecomendaciones", Generar_ArticulosRecomendaciones);
    Sin("Generar_FamiliasRecomendaciones", Generar_FamiliasRecomendaciones);
    Sin("Generar_Dosificadores", Generar_Dosificadores);
    Sin("Generar_Dosificadores_articulos", Generar_Dosificadores_articulos);
    Registrar("Generar_TCamarero", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // With no argument the flag is true; any given value goes through CBool.
        return Generar_TCamarero(db, BoolArg(a, 0, true));
    });
    Registrar("Generar_AditivosPorFamilia", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // Same rule as Generar_TCamarero: true unless the driver passes a value.
        return Generar_AditivosPorFamilia(db, BoolArg(a, 0, true));
    });
    Registrar("Generar_FamiliasDeAditivos", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        return Generar_FamiliasDeAditivos(db, BoolArg(a, 0, true));
    });
    Registrar("Generar_Teclado", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        return Generar_Teclado(db, TextoArg(a, 0));
    });
    // The remaining tables and the stored queries, so that every kind's steps find a
    // generator and a good run is stamped.
    RegistrarTablasYConsultas();
}

}  // namespace Esquema
