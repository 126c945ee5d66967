// The layout shared by every table of closed documents (sales, their copy, the
// operation log, goods-in, inventories, transfers and the orders to the central
// office): one row per sale line, modifier, payment, drawer movement or logged
// operation.
#include "data/schema/Generar_Tabla_Ventas.h"

#include <iterator>
#include <string>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/TablasCostesCierres.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

constexpr Defecto kVerdadero = N(-1);
// A row written without a GUID of its own carries the all-zero GUID, never Null, so
// readers can compare it without a Null test.
constexpr Defecto kGuidCero = S("\"{00000000-0000-0000-0000-000000000000}\"");

// Declared before the indexes: every column the indexes name is among them.
constexpr Columna kColumnasAntesDeIndices[] = {
    {"Familia", kText, E},
    {"ArtNombre", kText, E},
    {"PrecioUnitario", kCurrency, E},
    {"Descuento", kCurrency, E},
    {"DTO", kCurrency, E},
    {"DTO1", kCurrency, E},
    {"DTO2", kCurrency, E},
    {"DTO3", kCurrency, E},
    {"PrecioSinDTO", kCurrency, E},
    {"PrecioUnitarioSinOFERTA", kCurrency, E},
    {"Cantidad", kCurrency, E},
    {"PrecioTotal", kCurrency, E},
    {"PrecioCoste", kCurrency, E},
    {"PrecioCosteTotal", kCurrency, E},
    {"PrecioTotalADD", kCurrency, E},
    {"Forma_De_Pago", kText, E},
    {"Forma_De_Pago_Nombre", kText, E},
    {"IVA", kCurrency, E},
    {"IVA1", kCurrency, E},
    {"IVA2", kCurrency, E},
    {"IVA3", kCurrency, E},
    {"IvaServicio", kCurrency, E},
    {"IVARecEq", kCurrency, E},
    {"RecEq", kBoolean, E},
    {"IVA_Incluido", kBoolean, kVerdadero},
    {"ExportadoSolvanter", kBoolean, E},
    {"TicketGuid", kText, E},
    {"Ticket", kText, E},
    {"Anula_Ticket", kText, E},
    {"Anulado_en_Ticket", kText, E},
    {"Tipo_Anulado", kBoolean, E},
    {"Tipo_Sustitucion", kBoolean, E},
    {"Sustituye_Ticket", kText, E},
    {"Sustituido_En_Ticket", kText, E},
    {"Verifactu_system_version", kText, E},
    {"Verifactu_auto_send", kBoolean, E},
    {"Verifactu_actived", kBoolean, E},
    {"Verifactu_confirmed", kBoolean, E},
    {"Verifactu_development", kBoolean, kVerdadero},
    {"Verifactu_date", kText, E},
    {"Verifactu_iso_date", kText, E},
    {"Verifactu_total", kText, E},
    {"Verifactu_total_quote", kText, E},
    {"Verifactu_company_cif", kText, E},
    {"Verifactu_company_name", kText, E},
    {"Verifactu_w_id", kText, E},
    {"Verifactu_year", kText, E},
    {"Verifactu_serial", kText, E},
    {"Verifactu_document_number", kText, E},
    {"Verifactu_document_name", kText, E},
    {"Verifactu_document_type", kText, S("\"F2\"")},
    {"Verifactu_Last_Hash", kText, E},
    {"Verifactu_Last_Hash_Document", kText, E},
    {"Verifactu_Last_Hash_Date", kText, E},
    {"Verifactu_hash", kText, E},
    {"line_guid", kGuid, kGuidCero},
    {"modificada", kBoolean, E},
    {"Id_Venta_Enlace", kLong, E},
    {"Idd", kLong, E},
    {"Idd_Enlace", kLong, E},
    {"Informativo", kBoolean, E},
    {"Cliente_ACT", kBoolean, E},
    {"Imprimido", kBoolean, E},
    {"Imprimido_Factura", kBoolean, kVerdadero},
    {"SubTipo", kText, E},
    {"MarcaFactura", kBoolean, E},
    {"Id_Tpv", kLong, E},
    {"Id_Tpv_Comandero", kLong, E},
    {"Id_Pedido", kLong, E},
    {"Id_Articulo", kLong, E},
    {"Id_Talla", kLong, E},
    {"Id_Color", kLong, E},
    {"Id_Familia", kLong, E},
    {"Id_Grupo", kLong, E},
    {"Id_Cliente", kLong, E},
    {"CliGuid", kGuid, kGuidCero},
    {"FechaPrCo", kDate, E},
    {"IDPedidoCocina", kLong, E},
    {"CodPLU", kText, E},
    {"Camarero", kText, E},
    {"CodCamarero", kText, E},
    {"Turno", kText, E},
    {"Turno_Trabajo", kLong, E},
    {"Nombre_Talla", kText, E},
    {"Nombre_Color", kText, E},
    {"Cantidad_Teorica", kCurrency, E},
    {"Pagado", kCurrency, E},
    {"Recargado", kCurrency, E},
    {"Recargado_Regalo", kCurrency, E},
    {"Reserva_Ticket", kText, E},
    {"IdLinea", kLong, E},
    {"Factura", kText, E},
    {"Fecha", kDate, E},
    {"Hora", kDate, E},
    {"Cuota_Servicio_Real", kCurrency, E},
    {"Cuota_Servicio", kCurrency, E},
    {"Servicio_Estimado", kCurrency, E},
    {"Servicio", kCurrency, E},
    {"Actualizada", kBoolean, E},
    {"Marca", kBoolean, E},
    {"Tipo_Invitado", kBoolean, E},
    {"Tipo_Invitacion", kLong, E},
    {"Tipo_Invitacion_Tipo_Nombre", kText, E},
    {"Tipo_Invitacion_Tipo", kLong, E, 0, R},
    {"Tipo_Invitacion_Nombre", kText, E},
    {"Tipo_Invitacion_Validar", kBoolean, E},
    {"Tipo_Albaran", kBoolean, E},
    {"Tipo_Para_Llevar", kBoolean, E},
    {"Tipo_Stand_By", kBoolean, E},
    {"Tipo_Cajon", kBoolean, E},
    {"Tipo_Facturado", kBoolean, E},
    {"Tipo_Venta", kBoolean, E},
    {"Tipo_Funcion", kBoolean, E},
    {"Tipo_Alquilable", kBoolean, E},
    {"Unidad", kLong, E},
    {"Numero", kText, E},
    {"Comensales", kLong, E},
    {"Nombre_Persona", kText, E},
    {"Nombre_Cliente", kText, E},
    {"DNI_Cliente", kText, E},
    {"DNI_Persona", kText, E},
    {"Dato_Extra", kText, E},
    {"Dato_T1", kText, E},
    {"Dato_T2", kText, E},
    {"Dato_T3", kText, E},
    {"nfcAllData", kMemo, E},
    {"autLine1", kText, E},
    {"autLine2", kText, E},
    {"autLine3", kText, E},
    {"autLine4", kText, E},
    {"Authorization", kText, E},
    {"TransactionID", kText, E},
    {"TransactionAuthorization", kText, E},
    {"TransactionTerminal", kText, E},
    {"TransactionMerchantID", kText, E},
    {"TurnoProceso", kLong, E},
    {"TurnoCaja", kLong, E},
};

// Declared after the indexes, so an older table that stops half-way still gets its
// indexes first.
constexpr Columna kColumnasDespuesDeIndices[] = {
    {"Almacen1", kText, E},
    {"Almacen2", kText, E},
    {"Id_Proveedor", kLong, E},
    {"Exportado", kBoolean, E},
    {"gtin_full_code", kText, E},
    {"gtin_batch", kText, E},
    {"gtin_serial", kText, E},
    {"gtin_expire", kText, E},
};

constexpr std::string_view kIxTicSubFa[] = {"Ticket", "SubTipo", "familia"};
constexpr std::string_view kIxTicPluAlbFdp[] = {"Ticket", "CodPLU", "Tipo_Albaran", "Forma_De_pago"};
constexpr std::string_view kIxTicAlb[] = {"IDD_Enlace"};
constexpr Indice kIndices[] = {
    {"idx_Tic_Sub_fa", kIxTicSubFa}, {"idx_Tic_PLU_ALBFDP", kIxTicPluAlbFdp}, {"idx_Tic_alb", kIxTicAlb}};

}  // namespace

bool Generar_Tabla_Ventas(cls_Db_Control& db, std::string_view tabla, bool con_id_venta,
                          std::span<const Columna> adicionales) {
    bool ok = true;
    std::vector<Columna> columnas;
    columnas.reserve(1 + std::size(kColumnasAntesDeIndices) + std::size(kColumnasDespuesDeIndices) + adicionales.size());
    if (con_id_venta) columnas.push_back({"Id_Venta", kLong, N(0), kAuto});
    for (const auto& c : kColumnasAntesDeIndices) columnas.push_back(c);
    // A new table is made whole in one step, the columns declared after the indexes and
    // the indexes included: adding a column rewrites the file's schema, once per column,
    // and adding an index reads the table's catalogue again.
    if (!db.TAbla(tabla)) {
        for (const auto& c : kColumnasDespuesDeIndices) columnas.push_back(c);
        for (const auto& c : adicionales) columnas.push_back(c);
        CrearTablaEntera(db, tabla, columnas, nullptr, kIndices);
    }
    ok = DeclararColumnas(db, tabla, columnas) && ok;
    // Tables of older layouts may carry Tipo_Factura, the former name of Tipo_Facturado.
    // Tipo_Facturado exists by now, so the rename (which keeps an existing target) leaves
    // both columns; the invoiced marks are carried over so readers of the new name see
    // them. Only True is copied: a mark set under the new name is never taken away.
    try {
        db.CambiaCampo(tabla, "Tipo_Factura", "Tipo_Facturado", false);
    } catch (...) {
    }
    if (db.CAmpo(db.TAbla(tabla), "Tipo_Factura"))
        db.ExecuteSQL("UPDATE " + std::string(tabla) + " SET Tipo_Facturado = True WHERE Tipo_Factura = True");
    for (const auto& ix : kIndices)
        ok = db.CrearIndice(tabla, ix.nombre, false, std::vector<std::string>(ix.campos.begin(), ix.campos.end())) && ok;
    ok = DeclararColumnas(db, tabla, kColumnasDespuesDeIndices) && ok;
    if (!adicionales.empty()) ok = DeclararColumnas(db, tabla, adicionales) && ok;
    // Documents are stored beside the lines they belong to, in every database that
    // holds a table of this layout.
    const bool documentos = Generar_Documentos_Tickets(db);
    return ok && documentos;
}

}  // namespace Mod_Generar_Bases_Tablas
