// Generators of the open-tables tables: the lines of open tickets, their state rows
// and the small tables about tables.
#include <string_view>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"

using namespace Esquema;

namespace {

// These are the lines of open tickets. IDD heads the list, and Generar_Mesas uses it in every
// index it asks for: alone, after IDD_Enlace, and as the last key of Principal.
constexpr Columna kMesas[] = {
    {"IDD", kLong, N(0), kAuto},
    {"IDD_Enlace", kLong, N(0)},
    {"IDTIPO", kLong, N(0)},
    {"Informativo", kBoolean, N(0)},
    {"IDPedidoCocina", kLong, N(0)},
    {"SubTipo", kLong, N(0)},
    {"Numero", kText, E},
    {"Id_Tpv", kLong, N(0)},
    {"Id_Tpv_Comandero", kLong, N(0)},
    {"Id_Articulo", kLong, N(0)},
    {"Id_Talla", kLong, N(0)},
    {"Id_Color", kLong, N(0)},
    {"Id_Dosificador", kLong, N(0)},
    {"DTO", kCurrency, N(0), 0, R},
    {"DTO1", kCurrency, N(0), 0, R},
    {"DTO2", kCurrency, N(0), 0, R},
    {"DTO3", kCurrency, N(0), 0, R},
    {"CodPLU", kText, E},
    {"Camarero", kText, E},
    {"CodCamarero", kText, E},
    {"Personas", kLong, N(0)},
    {"Turno", kText, E},
    {"Familia", kText, E},
    {"ArtNombre", kText, E},
    {"ArtNombreP", kText, E},
    {"PrecioUnitario", kCurrency, N(0)},
    {"PrecioUnitarioADD", kCurrency, N(0)},
    {"PrecioUnitarioSinDTO", kCurrency, N(0)},
    {"PrecioUnitarioSinOFERTA", kCurrency, N(0)},
    {"Cantidad", kCurrency, N(0)},
    {"PrecioTotal", kCurrency, N(0)},
    {"PrecioCoste", kCurrency, N(0)},
    {"PrecioCosteTotal", kCurrency, N(0)},
    {"IVA", kCurrency, N(0)},
    {"IVA1", kCurrency, N(0)},
    {"IVA2", kCurrency, N(0)},
    {"IVA3", kCurrency, N(0)},
    {"IvaServicio", kCurrency, N(0)},
    {"RecEq", kBoolean, N(0)},
    {"IVARecEq", kCurrency, N(0)},
    {"IVA_Incluido", kBoolean, N(-1)},
    {"Fecha", kDate, E},
    {"Fecha_Entrega", kDate, E},
    {"Fecha_Finalizada", kDate, E},
    {"Hora", kDate, E},
    {"Tipo_Pago", kBoolean, N(0)},
    {"Tipo_Recarga", kBoolean, N(0)},
    {"Tipo_Varios", kBoolean, N(0)},
    {"Tipo_Venta_Borrada", kBoolean, N(0)},
    {"Tipo_Para_Llevar", kBoolean, N(0)},
    {"Tipo_Stand_By", kBoolean, N(0)},
    {"Tipo_Invitado", kBoolean, N(0)},
    {"Tipo_Marcado", kBoolean, N(0)},
    {"Tipo_Invitacion", kLong, N(0)},
    {"Tipo_Invitacion_Nombre", kText, E},
    {"Tipo_Invitacion_Validar", kBoolean, N(0)},
    {"Tipo_Invitacion_Tipo", kLong, N(0), 0, R},
    {"Tipo_Invitacion_Tipo_Nombre", kText, E},
    {"Tipo_Anulado", kBoolean, N(0)},
    {"Tipo_BorrarDespuesDeImprimir", kBoolean, N(0)},
    {"Tipo_Alquilable", kBoolean, N(0)},
    {"Tipo_Botella", kBoolean, N(0)},
    {"Id_Botella", kLong, N(0)},
    {"Unidad", kLong, N(0)},
    {"Impreso", kBoolean, N(0)},
    {"Entradas_Impresas", kBoolean, N(0)},
    {"TextoAditivos", kText, E},
    {"sid", kText, E},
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
    {"Reserva_Ticket", kText, E},
    {"gtin_full_code", kText, E},
    {"gtin_batch", kText, E},
    {"gtin_serial", kText, E},
    {"gtin_expire", kText, E},
};
// These columns are shared by every table passed to Generar_Mesas_Estado, so all those tables get
// the same columns.
constexpr Columna kMesas_Estado[] = {
    {"Numero", kText, N(1)},
    {"SubTipo", kLong, N(0)},
    {"Proforma", kBoolean, N(0)},
    {"Pedidos_Despues_de_Proforma", kBoolean, N(0)},
    {"Fecha", kDate, N(0)},
    {"Hora", kDate, N(0)},
    {"Kolmet", kBoolean, N(0)},
    {"Descuento", kCurrency, N(0)},
    {"DesActivada", kBoolean, N(0)},
    {"Id_Cliente", kLong, N(0)},
    {"CliGuid", kGuid, E},
    {"RecEq", kBoolean, N(0)},
    {"Nombre", kText, E},
    {"Telefono", kText, E},
    {"Id_Tpv", kLong, N(0)},
    {"Id_Tpv_Comandero", kLong, N(0)},
    {"Id_Origen", kLong, N(0)},
    {"Id_Destino", kLong, N(0)},
    {"Id_Proveedor", kLong, N(0)},
    {"Id_Camarero", kLong, N(0)},
    {"Personas", kLong, N(0)},
    {"Albaran", kText, E},
    {"Factura", kText, E},
    {"Pagado", kBoolean, N(0)},
    {"Forma_De_Pago", kText, E},
    {"Ticket", kLong, N(0)},
    {"Documento_Nombre", kText, E},
    {"Subtotal", kCurrency, N(0)},
    {"Iva", kCurrency, N(0)},
    {"Total", kCurrency, N(0)},
    {"No_Imprimir", kBoolean, N(0)},
    {"Tipo_Para_Llevar", kBoolean, N(0)},
    {"Tipo_Stand_By", kBoolean, N(0)},
    {"SMS", kBoolean, N(0)},
    {"SMSNumero", kText, E},
    {"SMSTexto", kText, E},
    {"SMSId", kText, E},
    {"SMSEstado", kText, E},
    {"SMSEnviado", kText, E},
    {"SMSCoste", kText, E},
};
constexpr Columna kMesas_Pagos[] = {
    {"Numero", kText, N(1)},
    {"SubTipo", kLong, N(0)},
    {"Id_Tipo", kLong, N(0)},
    {"Texto", kText, E},
    {"Fecha", kDate, N(0)},
    {"Hora", kDate, N(0)},
    {"Cantidad", kCurrency, N(0)},
};
constexpr Columna kMesas_Nombres[] = {
    {"Numero", kLong, N(0)},
    {"Nombre", kText, E},
    {"Manual", kBoolean, N(0)},
};
// Pendientes carries both an Id_Cliente number and a CliGuid, as the state rows in kMesas_Estado
// do.
constexpr Columna kPendientes[] = {
    {"Id_P", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Id_Cliente", kLong, N(0)},
    {"CliGuid", kGuid, E},
    {"SubTotal", kCurrency, N(0)},
    {"IVA", kCurrency, N(0)},
    {"Total", kCurrency, N(0)},
    {"Fecha", kDate, N(0)},
    {"Hora", kDate, N(0)},
};
constexpr Columna kTurnosEspeciales[] = {
    {"id", kLong, N(0), kAuto},
    {"Subtipo", kLong, N(0)},
    {"Id_Zona", kLong, N(1)},
    {"Nombre", kText, E},
    {"HastaMesa", kLong, N(0)},
    {"Turno", kLong, N(0)},
    {"Proforma_Laser", kLong, N(0)},
    {"Proforma_Laser_C_L", kBoolean, N(0)},
    {"Proforma_Laser_C_P", kBoolean, N(0)},
    {"Proforma_Laser_C_S", kBoolean, N(0)},
    {"Proforma_Laser_D", kLong, N(0)},
    {"Proforma_Laser_F", kLong, N(1)},
    {"Proforma_Laser_F_C", kLong, N(1)},
    {"Proforma_Laser_Imprimir_Si_Impresa", kLong, N(-1)},
    {"Total_Laser", kLong, N(0)},
    {"Total_Laser_C_L", kBoolean, N(0)},
    {"Total_Laser_C_P", kBoolean, N(0)},
    {"Total_Laser_C_S", kBoolean, N(0)},
    {"Total_Laser_D", kLong, N(0)},
    {"Total_Laser_F", kLong, N(1)},
    {"Total_Laser_F_C", kLong, N(1)},
};

}  // namespace

bool Generar_Mesas(cls_Db_Control& db) {
    {
        // A new table is made whole, with the indexes asked for below.
        constexpr std::string_view principal[] = {"Numero", "sid", "IDD"}, idd[] = {"IDD"},
                                   enlace[] = {"IDD_Enlace", "IDD"}, impreso[] = {"Numero", "Impreso"};
        // Principal covers Numero, sid and IDD, in that order. The same three columns are
        // requested again below as a unique index of the same name.
        const Primario primario{"Principal", principal};
        // There are three further indexes. Their names and column lists match the non-unique
        // CrearIndice calls that follow.
        const Indice indices[] = {{"IDD", idd}, {"IDD_Enlace", enlace}, {"Impreso", impreso}};
        // The enclosing block limits the lifetime of these arrays to this call; none of them is
        // visible after it.
        CrearTablaEntera(db, "Mesas", kMesas, &primario, indices);
    }
    // ok is fixed here, before any index request, and is not changed afterwards.
    const bool ok = DeclararColumnas(db, "Mesas", kMesas);
    // The index requests do not count: the result reflects the columns only.
    db.CrearIndice("Mesas", "Principal", true, {"Numero", "sid", "IDD"});
    // These requests run on every generation, whether or not CrearTablaEntera made the indexes. So
    // they also reach a Mesas table that existed before this run.
    db.CrearIndice("Mesas", "IDD", false, {"IDD"});
    db.CrearIndice("Mesas", "IDD_Enlace", false, {"IDD_Enlace", "IDD"});
    db.CrearIndice("Mesas", "Impreso", false, {"Numero", "Impreso"});
    return ok;
}

// The table name is a parameter, so this one definition serves each state table a caller names.
// Each of them gets the columns of kMesas_Estado.
bool Generar_Mesas_Estado(cls_Db_Control& db, std::string_view tabla) { return DeclararColumnas(db, tabla, kMesas_Estado); }
bool Generar_Mesas_Pagos(cls_Db_Control& db) { return DeclararColumnas(db, "Mesas_Pagos", kMesas_Pagos); }
bool Generar_Mesas_Nombres(cls_Db_Control& db) { return DeclararColumnas(db, "Mesas_Nombres", kMesas_Nombres); }
bool Generar_Pendientes(cls_Db_Control& db) { return DeclararColumnas(db, "Pendientes", kPendientes); }
bool Generar_TurnosEspeciales(cls_Db_Control& db) { return DeclararColumnas(db, "TurnosEspeciales", kTurnosEspeciales); }
