// Registration of the remaining table generators and the stored-query generators.
#include "data/schema/RegistroTablasYConsultas.h"

#include <initializer_list>
#include <string>

#include "data/cls_Db_Control.h"
#include "data/schema/ConsultasAlmacen.h"
#include "data/schema/ConsultasVentas.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generar_Tabla_Ventas.h"
#include "data/schema/TablasCostesCierres.h"
#include "data/schema/TablasEstadisticas.h"
#include "data/schema/TablasMenusFunciones.h"
#include "data/schema/TablasSalones.h"
#include "data/schema/TablasTactil.h"
#include "data/schema/TablasTallasColores.h"
#include "data/schema/TablasTicketsImpuestos.h"
#include "data/schema/TablasVentaGuiadaPromociones.h"
#include "data/schema/mod_Generar_Bases.h"
#include "platform/vb/Convert.h"

namespace Esquema {

namespace {

using Simple = bool (*)(cls_Db_Control&);

// Registers every name of the list to the same generator, discarding the arguments. For example,
// {"Generar_Salones", "Generar_Salas"} makes both names run T::Generar_Salones.
void Nombres(std::initializer_list<const char*> nombres, Simple g) {
    for (const char* n : nombres)
        Registrar(n, [g](cls_Db_Control& db, std::span<const vb::Variant>) { return g(db); });
}

// Returns the empty string for a missing, Null or Empty argument, and CStr of the value otherwise.
std::string Texto(std::span<const vb::Variant> a, std::size_t i) {
    return i < a.size() && !a[i].IsNull() && !a[i].IsEmpty() ? vb::CStr(a[i]) : std::string();
}

}  // namespace

void RegistrarTablasYConsultas() {
    // Guards against double registration on its own, since RegistrarPropios calls it once and it
    // may be reached from elsewhere.
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    namespace T = Mod_Generar_Bases_Tablas;
    namespace Q = Mod_Generar_Bases_Tablas_QRY;

    // Tables named by the caller.
    Registrar("Generar_Tabla_Ventas", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // Argument 0 is the table name, and argument 1, when present, is con_id_venta (true when
        // absent). For example, ("VentaDia") declares the Id_Venta autonumber first, while ("X",
        // False) leaves it out. No additional columns can be passed through this name.
        return T::Generar_Tabla_Ventas(db, Texto(a, 0), a.size() > 1 ? vb::CBool(a[1]) : true);
    });
    Registrar("Generar_Alquileres", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // "Alquileres" is used only when no argument is given. A single Null argument passes
        // through Texto and yields the empty string instead.
        return T::Generar_Alquileres(db, a.empty() ? std::string("Alquileres") : Texto(a, 0));
    });
    Registrar("Generar_Tabla_Tactil", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        // Without an argument the table name passed is empty.
        return T::Generar_Tabla_Tactil(db, Texto(a, 0));
    });
    // The file is the argument; the database object of the run is not used.
    for (const char* n : {"Actualizar_Version_Logos", "Actualizar_Base_Logos"})
        Registrar(n, [](cls_Db_Control&, std::span<const vb::Variant> a) {
            // Both names reach the same function with the file name from argument 0.
            return T::Actualizar_Version_Logos(Texto(a, 0));
        });
    // The stock database reaches the article tables of the data context's master
    // database; without one every link fails.
    Registrar("Vincular_Tablas_Articulos", [](cls_Db_Control& db, std::span<const vb::Variant>) {
        // The data context's master database is the origen; a null result ends the step with false
        // before any link is tried.
        auto origen = mod_Generar_Bases::BaseTPVContexto();
        if (!origen) return false;
        // Argument order matters: origen supplies the tables, and the run's database receives the
        // links.
        return T::Vincular_Tablas_Articulos(*origen, db);
    });

    // Each of the following names maps to the generator of the same name.
    Nombres({"Generar_Precios_Coste"}, T::Generar_Precios_Coste);
    Nombres({"Generar_Cierres_Local"}, T::Generar_Cierres_Local);
    Nombres({"Generar_Anulaciones"}, T::Generar_Anulaciones);
    Nombres({"Generar_X_Pendientes"}, T::Generar_X_Pendientes);
    Nombres({"Generar_Documentos_Tickets"}, T::Generar_Documentos_Tickets);
    Nombres({"Generar_Tickets"}, T::Generar_Tickets);
    Nombres({"Generar_Impuestos"}, T::Generar_Impuestos);
    Nombres({"Generar_FormaDePago"}, T::Generar_FormaDePago);
    Nombres({"Generar_Act_Precios"}, T::Generar_Act_Precios);
    Nombres({"Generar_Ventas_Consumos"}, T::Generar_Ventas_Consumos);
    Nombres({"Generar_Comensales"}, T::Generar_Comensales);
    Nombres({"Generar_VentasHoras"}, T::Generar_VentasHoras);
    Nombres({"Generar_Consumos_Producto"}, T::Generar_Consumos_Producto);
    Nombres({"Generar_Consumos_Real"}, T::Generar_Consumos_Real);
    Nombres({"Generar_Ventas_Totales"}, T::Generar_Ventas_Totales);
    Nombres({"Generar_VentaGuiada"}, T::Generar_VentaGuiada);
    Nombres({"Generar_Ordavista"}, T::Generar_Ordavista);
    Nombres({"Generar_IVAS_REQ"}, T::Generar_IVAS_REQ);
    Nombres({"Generar_Promociones"}, T::Generar_Promociones);
    // Two names, one generator: either step name declares the same tables.
    Nombres({"Generar_Familias_Reprogramar_Tactil", "Generar_Articulos_Familias_Reprogramar_Tactil"},
            T::Generar_Familias_Reprogramar_Tactil);
    Nombres({"Generar_Familias_NO_Reprogramar_Tactil", "Generar_Articulos_Familias_NO_Reprogramar_Tactil"},
            T::Generar_Familias_NO_Reprogramar_Tactil);
    Nombres({"Generar_DatosExtra"}, T::Generar_DatosExtra);
    // Generar_Datos_Logos is an alias of Generar_Datos_Tactil.
    Nombres({"Generar_Datos_Tactil", "Generar_Datos_Logos"}, T::Generar_Datos_Tactil);
    Nombres({"Generar_Menus"}, T::Generar_Menus);
    Nombres({"Generar_Menus_Grupos_Nombre"}, T::Generar_Menus_Grupos_Nombre);
    Nombres({"Generar_FuncionesTPV"}, T::Generar_FuncionesTPV);
    Nombres({"Generar_Iconos"}, T::Generar_Iconos);
    Nombres({"Generar_Cashless"}, T::Generar_Cashless);
    Nombres({"Generar_Monitor_Cocina"}, T::Generar_Monitor_Cocina);
    // Generar_Surtidos runs the same generator as Generar_Tallas_Colores.
    Nombres({"Generar_Tallas_Colores", "Generar_Surtidos"}, T::Generar_Tallas_Colores);
    // The driver passes a flag that the rooms generator does not read.
    Nombres({"Generar_Salones", "Generar_Salas"}, T::Generar_Salones);

    // Stored queries.
    Nombres({"Crear_QRY_Articulos_Pendientes_De_Confirmar", "Crear_QRY_Articulos_Pendientes_Almacen"},
            Q::Crear_QRY_Articulos_Pendientes_De_Confirmar);
    // Each stored-query generator takes only the database; like the table generators, extra
    // arguments are discarded.
    Nombres({"Crear_QRY_Movimientos"}, Q::Crear_QRY_Movimientos);
    Nombres({"Crear_QRY_Tickets_Anulados"}, Q::Crear_QRY_Tickets_Anulados);
    Nombres({"Crear_QRY_Formas_De_Pago"}, Q::Crear_QRY_Formas_De_Pago);
    Nombres({"Crear_QRY_Tickets_FDP"}, Q::Crear_QRY_Tickets_FDP);
    Nombres({"Crear_QRY_IVA_Subtotales"}, Q::Crear_QRY_IVA_Subtotales);
    Nombres({"Crear_QRY_Totales_Por_Mesas", "Crear_QRY_TotalesPorMesas"}, Q::Crear_QRY_Totales_Por_Mesas);
    Nombres({"Crear_QRY_Id_Articulo_Menu"}, Q::Crear_QRY_Id_Articulo_Menu);
    Nombres({"Crear_QRY_Id_Familias_Menus", "Crear_QRY_Id_Tipo_Id_Articulo"}, Q::Crear_QRY_Id_Familias_Menus);
    Nombres({"Crear_Tabla_Id_Familias_Menus_Totales", "Crear_QRY_Id_Familias_Menus_Totales"},
            Q::Crear_Tabla_Id_Familias_Menus_Totales);
    // The stock-state queries follow, each registered under its own name alone.
    Nombres({"Crear_QRY_Almacen_Estado_Ex_Pack"}, Q::Crear_QRY_Almacen_Estado_Ex_Pack);
    Nombres({"Crear_QRY_Almacen_Estado_Ex_Pack_Sin"}, Q::Crear_QRY_Almacen_Estado_Ex_Pack_Sin);
    Nombres({"Crear_QRY_Almacen_Estado"}, Q::Crear_QRY_Almacen_Estado);
    Nombres({"Crear_QRY_Almacen_Prevision_Proveedor"}, Q::Crear_QRY_Almacen_Prevision_Proveedor);
    Nombres({"Crear_QRY_Almacen_Estado_TRC"}, Q::Crear_QRY_Almacen_Estado_TRC);
    Nombres({"Crear_QRY_Almacen_Estado_Inmovil"}, Q::Crear_QRY_Almacen_Estado_Inmovil);
    Nombres({"Crear_QRY_Almacen_Estado_Inmovil_TRC"}, Q::Crear_QRY_Almacen_Estado_Inmovil_TRC);
    Nombres({"Crear_QRY_Almacen_Estado_Inmovil_EUR"}, Q::Crear_QRY_Almacen_Estado_Inmovil_EUR);
    Nombres({"Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC"}, Q::Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC);
    Nombres({"Crear_QRY_Almacen_Estado_Minimo"}, Q::Crear_QRY_Almacen_Estado_Minimo);
    Nombres({"Crear_QRY_Almacen_Estado_Minimo_TRC"}, Q::Crear_QRY_Almacen_Estado_Minimo_TRC);
    Nombres({"Crear_QRY_Almacen_Estado_Necesario"}, Q::Crear_QRY_Almacen_Estado_Necesario);
    Nombres({"Crear_QRY_Almacen_Estado_Necesario_TRC"}, Q::Crear_QRY_Almacen_Estado_Necesario_TRC);
}

}  // namespace Esquema
