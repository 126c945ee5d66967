// The small tables of the sales and open-tables databases: cost prices, local
// closings, rentals, cancelled lines, pending X reports and stored document texts.
#include "data/schema/TablasCostesCierres.h"

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

constexpr Columna kPreciosCoste[] = {
    {"Id_Articulo", kLong, E},
    {"PLU", kText, E},
    {"Precio", kCurrency, E},
};

constexpr Columna kCierresLocal[] = {
    {"Id_TPV", kLong, E},
    {"ZZZZ", kText, E},
    {"Nombre_Base", kText, E},
    {"Venta", kCurrency, E},
    {"Real_En_Caja", kCurrency, E},
    {"Efectivo", kCurrency, E},
    {"Invitaciones", kCurrency, E},
    {"Tarjetas", kCurrency, E},
    {"Cheques", kCurrency, E},
    {"Cheques_Especial", kCurrency, E},
    {"Cambio", kCurrency, E},
    {"Ingresado", kCurrency, E},
    {"Retirado", kCurrency, E},
    {"Pagos", kCurrency, E},
    {"Descuadre", kCurrency, E},
    {"Mesas", kCurrency, E},
    {"Comensales", kCurrency, E},
    {"Barra", kCurrency, E},
    {"Coste", kCurrency, E},
    {"Ratio", kCurrency, E},
};

// One layout for the current rentals, the returned ones and the recent movements.
// Recargo_Fecha and Recargo_Hora are surcharges (amounts), not moments.
constexpr Columna kAlquiler[] = {
    {"Cliente_ACT", kBoolean, E},
    {"Id_TPV", kLong, E},
    {"Id_Articulo", kLong, E},
    {"Id_Tipo", kLong, E},
    {"TxT_Articulo", kText, E},
    {"Unidad", kLong, E},
    {"Id_Cliente", kLong, E},
    {"CliGuid", kGuid, E},
    {"Nombre", kText, E},
    {"Telefono", kText, E},
    {"PLU", kText, E},
    {"Nombre_Articulo", kText, E},
    {"Familia", kText, E},
    {"Alquilado", kBoolean, E},
    {"Reservado", kBoolean, E},
    {"Reserva_Fecha", kDate, E},
    {"Reserva_Hora", kDate, E},
    {"Alquiler_Fecha", kDate, E},
    {"Alquiler_Hora", kDate, E},
    {"Devolucion_Fecha", kDate, E},
    {"Devolucion_Hora", kDate, E},
    {"Devuelto_Fecha", kDate, E},
    {"Devuelto_Hora", kDate, E},
    {"Recargo_Fecha", kCurrency, E},
    {"Recargo_Hora", kCurrency, E},
    {"Precio", kCurrency, E},
    {"Recargo", kCurrency, E},
    {"Periodo", kCurrency, E},
    {"IVA", kCurrency, E},
    {"Cuota_Servicio_Real", kCurrency, E},
    {"Cuota_Servicio", kCurrency, E},
    {"Servicio_Estimado", kCurrency, E},
    {"Servicio", kCurrency, E},
    {"Pago_al_final", kBoolean, E},
    {"Pagado", kBoolean, E},
    {"TotalDeuda", kCurrency, E},
    {"IDD", kLong, E},
};

constexpr Columna kAnulaciones[] = {
    {"Nombre", kText, E},
    {"Cantidad", kCurrency, E},
    {"Precio", kCurrency, E},
    {"Hora", kDate, E},
    {"Camarero", kText, E},
    {"MesaNumero", kText, E},
    {"Fecha", kDate, E},
    {"HoraA", kDate, E},
};

constexpr Columna kXPendientes[] = {
    {"Contador", kLong, E, kAuto},
    {"Datos", kMemo, E},
};

constexpr Columna kDocumentosTickets[] = {
    {"Ticket", kLong, E},
    {"albaran", kBoolean, E},
    {"Documento_Nombre", kText, E},
    {"documento", kMemo, E},
};

}  // namespace

bool Generar_Precios_Coste(cls_Db_Control& db) { return DeclararColumnas(db, "Precios_Coste", kPreciosCoste); }

bool Generar_Cierres_Local(cls_Db_Control& db) { return DeclararColumnas(db, "Cierres_Local", kCierresLocal); }

bool Generar_Alquileres(cls_Db_Control& db, std::string_view tabla) {
    bool ok = DeclararColumnas(db, tabla, kAlquiler);
    // Only the table of current rentals is keyed by the unit, whatever table was asked
    // for: a unit is rented once at a time, but returns and movements repeat it. The
    // database object leaves an existing index of that name alone.
    ok = db.HacerIndice("Alquileres", "TxT_Articulo", "INDALQUILER", true) && ok;
    return ok;
}

bool Generar_Anulaciones(cls_Db_Control& db) { return DeclararColumnas(db, "Anulaciones", kAnulaciones); }

bool Generar_X_Pendientes(cls_Db_Control& db) { return DeclararColumnas(db, "X_PENDIENTES", kXPendientes); }

bool Generar_Documentos_Tickets(cls_Db_Control& db) {
    return DeclararColumnas(db, "Documentos_tickets", kDocumentosTickets);
}

}  // namespace Mod_Generar_Bases_Tablas
