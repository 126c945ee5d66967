// Ticket-level summaries of the sales databases: one row per closed ticket, its tax
// breakdown and its payments. Only the takings queries read them.
#include "data/schema/TablasTicketsImpuestos.h"

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// The per-rate columns are fixed by name (0, 4, 7 and 16 percent and one "other"
// group); any breakdown by another rate lives in Impuestos.
constexpr Columna kTickets[] = {
    {"Id_TPV", kLong, E},
    {"Id_Cliente", kLong, E},
    {"CliGuid", kGuid, E},
    {"Nombre_TPV", kText, E},
    {"Ticket", kLong, E},
    {"Factura", kLong, E},
    {"Cliente_ACT", kBoolean, E},
    {"Subtotal", kCurrency, E},
    {"Iva", kCurrency, E},
    {"Total", kCurrency, E},
    {"Total_0", kCurrency, E},
    {"Total_4", kCurrency, E},
    {"Total_7", kCurrency, E},
    {"Total_16", kCurrency, E},
    {"Total_OTRO", kCurrency, E},
    {"IVA_OTRO", kCurrency, E},
    {"SubTotal_0", kCurrency, E},
    {"SubTotal_4", kCurrency, E},
    {"SubTotal_7", kCurrency, E},
    {"SubTotal_16", kCurrency, E},
    {"SubTotal_OTRO", kCurrency, E},
    {"SubIVA_OTRO", kCurrency, E},
    {"Facturado", kBoolean, E},
    {"Invitado", kBoolean, E},
    {"Mesa", kLong, E},
    {"Comensales", kLong, E},
    {"Camarero", kText, E},
    {"id_Camarero", kLong, E},
    {"Cantidad", kCurrency, E},
    {"Cantidad_Invitada", kCurrency, E},
    {"Fecha", kDate, E},
    {"FechaZ", kDate, E},
    {"Hora", kDate, E},
};

constexpr Columna kImpuestos[] = {
    {"Id_TPV", kLong, E},
    {"CliGuid", kGuid, E},
    {"Ticket", kLong, E},
    {"Factura", kLong, E},
    {"Subtotal", kCurrency, E},
    {"Iva", kCurrency, E},
    {"Cuota_Iva", kCurrency, E},
    {"RecEq", kCurrency, E},
    {"Cuota_RecEq", kCurrency, E},
    {"Total", kCurrency, E},
    {"Facturado", kBoolean, E},
    {"Invitado", kBoolean, E},
    {"Camarero", kText, E},
    {"id_Camarero", kLong, E},
    {"Fecha", kDate, E},
    {"FechaZ", kDate, E},
    {"Hora", kDate, E},
};

// A payment belongs to the Tickets row of the same Ticket and terminal; nothing
// enforces it.
constexpr Columna kFormaDePago[] = {
    {"ID_Tpv", kLong, E},
    {"Ticket", kLong, E},
    {"FormaDePago", kText, E},
    {"id_FormaDePago", kLong, E},
    {"Pagado", kCurrency, E},
};

}  // namespace

bool Generar_Tickets(cls_Db_Control& db) { return DeclararColumnas(db, "Tickets", kTickets); }

bool Generar_Impuestos(cls_Db_Control& db) { return DeclararColumnas(db, "Impuestos", kImpuestos); }

bool Generar_FormaDePago(cls_Db_Control& db) { return DeclararColumnas(db, "FormaDePago", kFormaDePago); }

}  // namespace Mod_Generar_Bases_Tablas
