#pragma once
// Stored queries of the sales, open-tables and master databases, kept in the file as
// Jet SQL and opened by name like tables (crosstabs and parameter queries included).
//
// Each generator drops every query of the same name (in any case, and a table of that
// name) and stores the current text, so a run always leaves today's definitions. The
// result reports only the creations named below; the others still happen. A text that
// names an object missing from the file is stored as it is, except a crosstab, whose
// columns the store works out from its source when it stores it.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas_QRY {

// The amount mask of the active currency ("0.00" until the currency set-up installs
// its own, "0" for a currency without decimals). Crosstabs bake it into their text,
// so a stored query keeps the mask of the run that stored it.
extern std::function<std::string()> Mascara_Importes;
// The pieces joined with the mask between each two.
std::string ConMascara(std::initializer_list<std::string_view> trozos);

// Sales databases.
bool Crear_QRY_Articulos_Pendientes_De_Confirmar(cls_Db_Control& db);  // ARTICULOS_PENDIENTES_DE_CONFIRMAR_ALMACEN
bool Crear_QRY_Movimientos(cls_Db_Control& db);       // Movimientos, Seguimiento (audit trail of tables)
bool Crear_QRY_Tickets_Anulados(cls_Db_Control& db);  // Tickets_anulados_anular, TicketAnulaNoAlbaran(cVenta)
bool Crear_QRY_Formas_De_Pago(cls_Db_Control& db);    // takings by payment method: Ticket_FDP_ESP ... FDP_FECHA_EX
bool Crear_QRY_Tickets_FDP(cls_Db_Control& db);       // TICKETS_FDP
// IVA_Subtotales, iva_subtotales_totales, iva_subtotales_trc, iva_subtotales_trc_1,
// Tickets_Pendientes, CAJON, Mis_Ivas, Mis_Ivas_TRC.
bool Crear_QRY_IVA_Subtotales(cls_Db_Control& db);

// Open-tables database: TotalesPorMesas and Composturas_todo; always true.
bool Crear_QRY_Totales_Por_Mesas(cls_Db_Control& db);

// Master database.
bool Crear_QRY_Id_Articulo_Menu(cls_Db_Control& db);
// id_tipo_id_articulo, id_tipo_id_articulo_compra and Id_Familias_Menus; reports the
// last one only.
bool Crear_QRY_Id_Familias_Menus(cls_Db_Control& db);
// Declares Id_Familias_Menus_Totales and refills it from Id_Familias_Menus with
// ID_Actual 0; reports the declarations only.
bool Crear_Tabla_Id_Familias_Menus_Totales(cls_Db_Control& db);

}  // namespace Mod_Generar_Bases_Tablas_QRY
