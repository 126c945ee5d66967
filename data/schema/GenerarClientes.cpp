// Generators of the customer tables and of the tables the sales, open-tables and
// customers databases share: orders, customers, pending collections, kept bottles,
// money cards, payment methods and the archived-closings index.
#include "data/clsPizza.h"
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"
#include "data/schema/Generar_Tabla_Ventas.h"
#include "data/schema/mod_Generar_Bases.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/Servicios.h"
#include "util/modGFArchFunciones.h"

using namespace Esquema;

namespace {

// Columns of an orders table, used by Generar_Pedidos for whatever table name it is given.
// QVX_Aceptado is the only boolean here whose default is -1, which Jet reads as True, so new
// orders start out accepted.
constexpr Columna kPedidos[] = {
    {"Cliente_ACT", kBoolean, N(0)},
    {"Id_Pedido", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Id_TPV_Comandero", kLong, N(0)},
    {"Id_Cliente", kLong, N(0)},
    {"CliGuid", kGuid, E},
    {"Id_Agente", kLong, N(0)},
    {"Id_Agente_Envio", kLong, N(0)},
    {"Fecha", kDate, N(0)},
    {"Hora", kDate, N(0)},
    {"Fecha_Salida", kDate, N(0)},
    {"Hora_Salida", kDate, N(0)},
    {"Fecha_Cierre", kDate, N(0)},
    {"Hora_Cierre", kDate, N(0)},
    {"Tiempo_Hacer", kCurrency, N(0)},
    {"Tiempo_Envio", kCurrency, N(0)},
    {"Ticket", kText, E},
    {"SubTotal", kCurrency, N(0)},
    {"Iva", kCurrency, N(0)},
    {"Total", kCurrency, N(0)},
    {"Efectivo", kCurrency, N(0)},
    {"Cerrado", kBoolean, N(0)},
    {"Enviado", kBoolean, N(0)},
    {"Recoger", kBoolean, N(0)},
    {"Ped_Cliente", kText, E},
    {"Ped_Direccion", kText, E},
    {"Ped_Agente", kText, E},
    {"Ped_Agente_Envio", kText, E},
    {"Ped_Telefono", kText, E},
    {"Ped_CP", kText, E},
    {"Ped_Fecha_Especial", kDate, S(" date() ")},
    {"Ordavista_id", kText, E},
    {"QVX_OrderNumber", kText, E},
    {"Importe_Pagado", kCurrency, N(0)},
    {"QVX_Aceptado", kBoolean, N(-1)},
    {"QVX_Hora_Entrega", kText, E},
    {"QVX_Hora_Entrega_Solicitada", kText, E},
    {"QVX_Pagado", kBoolean, N(0)},
    {"forma_de_pago_generica", kText, E},
    {"id_fdp_generica", kLong, N(0)},
};
// Shared column list: Generar_PedidosCentral gives it to both PedidosCentral and
// PedidosCentralProcesados, and Generar_PedidosCentral_Columnas declares it on any named table, so
// a change here reaches all of them.
constexpr Columna kPedidosCentral[] = {
    {"Id_Pedido", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Id_TPV_Comandero", kLong, N(0)},
    {"Id_Articulo", kLong, N(0)},
    {"Id_Talla", kLong, N(0)},
    {"Id_Color", kLong, N(0)},
    {"Nombre", kText, E},
    {"Talla", kText, E},
    {"Color", kText, E},
    {"Actual", kCurrency, N(0)},
    {"Ventas", kCurrency, N(0)},
    {"Min", kCurrency, N(0)},
    {"Max", kCurrency, N(0)},
    {"EstV", kCurrency, N(0)},
    {"EstM", kCurrency, N(0)},
    {"Pedido", kCurrency, N(0)},
};
// Customer columns. CliGuid is the only column here marked kAuto, and Generar_Clientes builds the
// IX_ID_Cliente1 index on it. Actualizar_Guid_Clientes_Bases then copies that value into the other
// databases by joining on Id_Cliente.
constexpr Columna kClientes[] = {
    {"Id_Cliente", kLong, N(0)},
    {"CliGuid", kGuid, E, kAuto},
    {"Nombre", kText, E},
    {"NIF", kText, E},
    {"veriFactuValid", kBoolean, N(0)},
    {"veriFactuInvalid", kBoolean, N(0)},
    {"customerCountryCode", kText, S("ES")},
    {"customerIDTypeCode", kText, E},
    {"RecEq", kBoolean, N(0)},
    {"customerSellWithoutTaxes", kBoolean, N(0)},
    {"customerTaxRegime", kText, E},
    {"customerCode", kText, E},
    {"Contacto", kText, E},
    {"Direccion", kText, E},
    {"Localidad", kText, E},
    {"CPostal", kText, E},
    {"Provincia", kText, E},
    {"Pais", kText, E},
    {"Telefono", kText, E},
    {"Telefono2", kText, E},
    {"customerMobile", kText, E},
    {"Fax", kText, E},
    {"Email", kText, E},
    {"Descuento", kCurrency, N(0)},
    {"Rango_Descuento", kLong, S("1")},
    {"Tarifa", kLong, S("1")},
    {"Fecha", kLong, N(0)},
    {"Fecha_Alta", kDate, S("date()")},
    {"Hora_Alta", kDate, S("time()")},
    {"Observaciones", kMemo, E},
    {"Dato_Extra", kText, E},
    {"Clave", kText, E},
    {"Tarjeta", kText, E},
    {"tmr_sincro", kLong, N(0)},
    {"PendienteACT", kBoolean, N(0)},
    {"Saldo", kCurrency, N(0)},
    {"PuntosAcumulados", kCurrency, N(0)},
    {"Modificacion_Fecha", kDate, S("date()")},
    {"Modificacion_Hora", kDate, S("time()")},
    {"Grupos_Tornos", kText, E},
    {"Fecha_Caducidad", kDate, S("date()")},
    {"Fecha_Ultimo_Acceso", kDate, S("date()")},
};
// Pending-collection columns. Mover_Pendiente_Cobro copies only the source fields whose names
// appear in the declared table, so a column removed from this list is silently dropped during that
// copy.
constexpr Columna kPendiente_Cobro[] = {
    {"Fecha", kDate, N(0)},
    {"Hora", kDate, N(0)},
    {"Ticket", kText, N(0)},
    {"Id_Cliente", kLong, N(0)},
    {"CliGuid", kGuid, E},
    {"SubTotal", kCurrency, N(0)},
    {"Iva1", kCurrency, N(0)},
    {"Iva2", kCurrency, N(0)},
    {"Iva3", kCurrency, N(0)},
    {"Iva", kCurrency, N(0)},
    {"Total", kCurrency, N(0)},
    {"Pagado", kBoolean, N(0)},
    {"Impreso", kBoolean, N(0)},
    {"Cliente_ACT", kBoolean, N(0)},
};
// Kept-bottle columns. Numero defaults to 1, and the Botellas_Mas_1 query built from kBotellasMas1
// reads Numero + 1 for every row.
constexpr Columna kBotellas[] = {
    {"Numero", kLong, N(1)},
    {"Mesa", kLong, N(0)},
    {"SubTipo", kLong, N(0)},
    {"Id_Cliente", kLong, N(0)},
    {"CliGuid", kGuid, E},
    {"Id_Articulo", kLong, N(0)},
    {"Id_Articulo_Incluido", kLong, N(0)},
    {"Cantidad", kCurrency, N(0)},
    {"Cantidad_Consumida", kCurrency, N(0)},
    {"Fecha", kDate, N(0)},
    {"Hora", kDate, N(0)},
    {"Fecha_Final", kDate, N(0)},
    {"Hora_Final", kDate, N(0)},
    {"Fecha_Caduca", kDate, N(0)},
    {"Baja", kBoolean, N(0)},
};
// Money-card columns. Id is marked kAuto, and there are twelve numbered Puntos_ columns and twelve
// numbered Consumo_ columns beside the running Saldo and Puntos.
constexpr Columna kTarjeta_Dinero[] = {
    {"Id", kLong, N(0), kAuto},
    {"Tipo_Tarjeta", kLong, N(1)},
    {"Tarjeta_Dinero", kText, E},
    {"Saldo", kCurrency, N(0)},
    {"Puntos", kCurrency, N(0)},
    {"Factor_Puntos", kCurrency, N(1)},
    {"Sha", kText, E},
    {"Fecha", kDate, S("date()")},
    {"Hora", kDate, S("time()")},
    {"Fecha_Consumo", kDate, S("date()")},
    {"Hora_Consumo", kDate, S("time()")},
    {"Fecha_Caduca", kDate, S("date()")},
    {"Hora_Caduca", kDate, S("time()")},
    {"Fecha_Uso", kDate, S("date()")},
    {"Hora_Uso", kDate, S("time()")},
    {"Validada", kBoolean, N(0)},
    {"Caducada", kBoolean, N(0)},
    {"InformesPendientes", kBoolean, N(0)},
    {"No_Caduca", kBoolean, N(0)},
    {"En_Curso", kText, E},
    {"Puntos_01", kCurrency, N(0)},
    {"Puntos_02", kCurrency, N(0)},
    {"Puntos_03", kCurrency, N(0)},
    {"Puntos_04", kCurrency, N(0)},
    {"Puntos_05", kCurrency, N(0)},
    {"Puntos_06", kCurrency, N(0)},
    {"Puntos_07", kCurrency, N(0)},
    {"Puntos_08", kCurrency, N(0)},
    {"Puntos_09", kCurrency, N(0)},
    {"Puntos_10", kCurrency, N(0)},
    {"Puntos_11", kCurrency, N(0)},
    {"Puntos_12", kCurrency, N(0)},
    {"Consumo_01", kCurrency, N(0)},
    {"Consumo_02", kCurrency, N(0)},
    {"Consumo_03", kCurrency, N(0)},
    {"Consumo_04", kCurrency, N(0)},
    {"Consumo_05", kCurrency, N(0)},
    {"Consumo_06", kCurrency, N(0)},
    {"Consumo_07", kCurrency, N(0)},
    {"Consumo_08", kCurrency, N(0)},
    {"Consumo_09", kCurrency, N(0)},
    {"Consumo_10", kCurrency, N(0)},
    {"Consumo_11", kCurrency, N(0)},
    {"Consumo_12", kCurrency, N(0)},
    {"Fecha_Act", kDate, S("date()")},
    {"Hora_Act", kDate, S("time()")},
};
// Payment-method columns. Each boolean flags one kind of payment, while Devuelve and
// Autentificacion are numeric rather than flags.
constexpr Columna kFormas_De_Pago[] = {
    {"Id_Forma_De_Pago", kLong, N(0)},
    {"Nombre", kText, N(0)},
    {"Invitacion", kBoolean, N(0)},
    {"Identificados", kBoolean, N(0)},
    {"Efectivo", kBoolean, N(0)},
    {"Tarjeta", kBoolean, N(0)},
    {"Cheque", kBoolean, N(0)},
    {"ChequeEsp", kBoolean, N(0)},
    {"Trasferencia", kBoolean, N(0)},
    {"Cargo", kBoolean, N(0)},
    {"DineroInterno", kBoolean, N(0)},
    {"Devuelve", kLong, N(0)},
    {"Codigo_Barras", kBoolean, N(0)},
    {"Autentificacion", kLong, N(0)},
    {"Compras", kBoolean, N(0)},
};
// Archived-closings index columns. ID_Info is marked kAuto, and Z_Actual is the only column given
// the fifth field R.
constexpr Columna kInfo_Cierres[] = {
    {"ID_Info", kLong, N(0), kAuto},
    {"Pruebas", kBoolean, N(0)},
    {"ID_Tpv_Z", kLong, N(1)},
    {"ID_Tpv", kLong, N(1)},
    {"Id_Tpv_Comandero", kLong, N(1)},
    {"Z_Actual", kText, E, 0, R},
    {"Año", kLong, N(1)},
    {"Tipo", kLong, N(1)},
    {"Serie", kLong, N(1)},
    {"Primero", kLong, N(1)},
    {"Ultimo", kLong, N(1)},
    {"Ticket_Pri", kLong, N(0)},
    {"Ticket_Ult", kLong, N(0)},
    {"Factura_Pri", kLong, N(0)},
    {"Factura_Ult", kLong, N(0)},
    {"Albaran_Pri", kLong, N(0)},
    {"Albaran_Ult", kLong, N(0)},
    {"Archivo_Mide", kLong, N(0)},
    {"Archivo_Fecha_Cre", kText, E},
    {"Archivo_Fecha_Mod", kText, E},
};

// The open-tables file: setting Base_Mesas, by default Mesas.mdb in the data folder.
std::string RutaBaseMesas() {
    std::string ruta = mod_Generar_Bases::RutaBase("Base_Mesas");
    return ruta.empty() ? Servicios::Ruta_Datos() + "Mesas.mdb" : ruta;
}

// For each Botellas row the query returns that row's Numero plus one; for example a row with
// Numero 7 gives 8. Generar_Botellas saves it as the query Botellas_Mas_1.
constexpr const char* kBotellasMas1 = "SELECT Botellas.Numero + 1 AS Numero FROM Botellas";

}  // namespace

// Takes the table name so that one column list can serve several order tables. Each step is
// written as call && ok, so the call still runs after an earlier failure, and the result is false
// if either step failed.
bool Generar_Pedidos(cls_Db_Control& db, std::string_view tabla) {
    // A new table is made with its primary index at once (nothing to set aside yet).
    constexpr std::string_view clave[] = {"Id_Pedido"};
    bool ok = DeclararColumnas(db, tabla, kPedidos, Primario{"IXPedido2", clave});
    // Repeated order numbers stand in the way of the primary key. The extra rows are
    // moved aside (table "<name>_Duplicados") and logged, never deleted.
    ok = IndiceUnicoApartandoDuplicados(db, tabla, "IXPedido2", true, {"Id_Pedido"}) && ok;
    return ok;
}

// Declares only the columns, with no index, on the named table.
bool Generar_PedidosCentral_Columnas(cls_Db_Control& db, std::string_view tabla) {
    return DeclararColumnas(db, tabla, kPedidosCentral);
}

bool Generar_PedidosCentral(cls_Db_Control& db) {
    bool ok = true;
    // The call sits before && ok, so the second table is still generated when the first one fails.
    for (const char* t : {"PedidosCentral", "PedidosCentralProcesados"}) {
        ok = Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(db, t, true, kPedidosCentral) && ok;
    }
    return ok;
}

// The result of the link call is not counted. Only the column declaration and the two index steps
// decide the return value, and each of them runs even when an earlier one fails.
bool Generar_Clientes(cls_Db_Control& db) {
    // A link named clientes goes first, so that the local table can be declared.
    db.VincularTablaExterna(db, db, "clientes", "clientes", false, true);
    bool ok = DeclararColumnas(db, "Clientes", kClientes);
    ok = db.HacerIndice("Clientes", "Id_Cliente", "IX_ID_Cliente", false) && ok;
    ok = db.CrearIndice("Clientes", "IX_ID_Cliente1", true, {"CliGuid"}) && ok;
    return ok;
}

// One-time step guarded by the variable ACT_Clientes_Quita_Direcciones. The UPDATE uses an inner
// join, so only customers whose Id_Direccion_Def matches a Direcciones row get that address copied
// in. Those customers are marked PendienteACT = -1, which is True.
bool Quitar_Direcciones_Clientes(cls_Db_Control& db) {
    if (TextoVariable(db, "ACT_Clientes_Quita_Direcciones") == "SI") return true;
    if (db.ExisteTabla("Direcciones")) {
        db.ExecuteSQL(
            "UPDATE Clientes INNER JOIN Direcciones ON Clientes.Id_Direccion_Def = Direcciones.Id_Direccion SET "
            "Clientes.Telefono = Direcciones.Telefono ,Clientes.Direccion = Direcciones.Direccion ,Clientes.CPostal = "
            "Direcciones.CPostal ,Clientes.Localidad = Direcciones.Localidad ,Clientes.Provincia = Direcciones.Provincia "
            ",Clientes.Dato_Extra = Direcciones.Dato_Extra ,Clientes.Fax = Direcciones.Fax ,Clientes.Contacto = "
            "Direcciones.Contacto ,Clientes.Email = Direcciones.Email ,Clientes.PendienteACT = -1");
    }
    // The step is marked done even when Direcciones is missing, and the UPDATE's result is not
    // checked, so the copy is never tried again. The function returns true on every path.
    db.ValorVariable("ACT_Clientes_Quita_Direcciones", vb::Variant(std::string("SI")));
    return true;
}

// Fills CliGuid, and for sales lines the customer name, NIF and extra data, in every table keyed
// by Id_Cliente across the sales, test-sales and open-tables databases. It joins each table on the
// Clientes table of the customers database through temporary links, and it is guarded by
// ACT_Clientes_Guid_Bases in that database.
bool Actualizar_Guid_Clientes_Bases(cls_Db_Control& clientes, cls_Db_Control& ventas, cls_Db_Control& ventas_modo,
                                    cls_Db_Control& mesas) {
    // The destructor calls WizInfoCerrar on every way out, including the early return when the
    // step is already done.
    struct CerrarInfo {
        ~CerrarInfo() { WizInfoCerrar(); }
    } cerrar_info;
    auto info = [](const char* n) { Servicios::Info(std::string("Actualizando datos antiguos  ") + n, 3000); };
    if (TextoVariable(clientes, "ACT_Clientes_Guid_Bases") == "SI") return true;
    info("1");
    // The joins below need a Clientes table in each database they run on, so the customers table
    // is linked into the sales and open-tables databases first.
    ventas.VincularTablaExterna(clientes, ventas, "Clientes", "Clientes", true, false);
    mesas.VincularTablaExterna(clientes, mesas, "Clientes", "Clientes", true, false);
    info("2");
    const std::string venta =
        "UPDATE Ventadia INNER JOIN Clientes ON Ventadia.Id_Cliente = Clientes.Id_Cliente SET  Ventadia.CliGuid = "
        "Clientes.CliGuid , Ventadia.Nombre_Persona = Clientes.Contacto , Ventadia.Nombre_Cliente = Clientes.Nombre , "
        "Ventadia.DNI_Cliente = Clientes.NIF, Ventadia.Dato_Extra  = Clientes.Dato_Extra  ";
    ventas_modo.ExecuteSQL(venta);
    info("3");
    for (const char* t : {"Compradia", "Inventariodia", "Traspasodia", "Operacionesdia"})
        ventas_modo.ExecuteSQL(vb::Replace(vb::UCase(venta), "VENTADIA", t));
    info("4");
    const std::string pendiente =
        "UPDATE Pendiente_Cobro INNER JOIN Clientes ON Pendiente_Cobro.Id_Cliente = Clientes.Id_Cliente SET "
        "Pendiente_Cobro.CliGuid=Clientes.Cliguid";
    // Pendiente_Cobro is updated in all three databases, because each of them can hold a copy of
    // that table.
    clientes.ExecuteSQL(pendiente);
    ventas_modo.ExecuteSQL(pendiente);
    mesas.ExecuteSQL(pendiente);
    info("5");
    mesas.ExecuteSQL(
        "UPDATE Mesas_Estado INNER JOIN Clientes ON Mesas_Estado.Id_Cliente = Clientes.Id_Cliente SET "
        "Mesas_Estado.CliGuid=Clientes.Cliguid");
    info("6");
    const std::string pedidos =
        "UPDATE Pedidos INNER JOIN Clientes ON Pedidos.Id_Cliente = Clientes.Id_Cliente SET Pedidos.CliGuid=Clientes.Cliguid";
    mesas.ExecuteSQL(pedidos);
    info("6");
    for (const char* t : {"PedidosCentral", "PedidosCentralProcesados", "Pendientes"})
        mesas.ExecuteSQL(vb::Replace(vb::UCase(pedidos), "PEDIDOS", t));
    info("8");
    // Only links go: a local customers table is never dropped here. The link made in the
    // sales database goes too when the statements ran on the test sales database.
    ventas_modo.VincularTablaExterna(ventas_modo, ventas_modo, "Clientes", "Clientes", true, true);
    mesas.VincularTablaExterna(mesas, mesas, "Clientes", "Clientes", true, true);
    // Test mode means both sales controls have a database open on different files. If either
    // control has none, the run counts as a normal run.
    const bool modo_pruebas = ventas.DBActual() && ventas_modo.DBActual() &&
                              ventas.DBActual()->File() != ventas_modo.DBActual()->File();
    if (modo_pruebas) {
        ventas.VincularTablaExterna(ventas, ventas, "Clientes", "Clientes", true, true);
        // The sales lines of the sales database were not reached: the conversion stays
        // pending and runs whole at the next start outside test mode.
        Registro("Conversión de clientes en modo de pruebas: queda pendiente para la base de ventas");
        return true;
    }
    // Reached only outside test mode, so the sales database is converted in full before the step
    // is marked done.
    clientes.ValorVariable("ACT_Clientes_Guid_Bases", vb::Variant(std::string("SI")));
    info("9");
    return true;
}

// Entry point that uses the global databases. If any of the four is missing it only closes the
// info display and leaves the flag unset, so the conversion is tried again on a later call.
void Actualizar_Guid_Clientes_Bases() {
    auto pizza = PizzaGlobal();
    if (!pizza || !pizza->DBClientes() || !pizza->DBVentas() || !pizza->DBVentasModo() || !pizza->DBMesas()) {
        WizInfoCerrar();
        return;
    }
    Actualizar_Guid_Clientes_Bases(*pizza->DBClientes(), *pizza->DBVentas(), *pizza->DBVentasModo(), *pizza->DBMesas());
}

// Botellas is declared along with Pendiente_Cobro and is generated even when the Pendiente_Cobro
// declaration fails. The result is false if either step failed.
bool Generar_Pendiente_Cobro(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Pendiente_Cobro", kPendiente_Cobro);
    return Generar_Botellas(db) && ok;
}

// One-time move guarded by Actualizado_Pendientes_Cobro = "-1". It replaces the customers
// database's Pendiente_Cobro with the rows from the open-tables file, then declares the tables and
// sets the flag.
bool Mover_Pendiente_Cobro(cls_Db_Control& db) {
    if (TextoVariable(db, "Actualizado_Pendientes_Cobro") == "-1") return true;
    const std::string ruta = RutaBaseMesas();
    // The rows move from the open-tables file, which is only read: a missing file is
    // not created, and a customers table that already holds rows keeps them when the
    // open-tables file has none to give.
    if (!ruta.empty() && modGFArchFunciones::gfArch_ExisteArchivo(ruta)) {
        cls_Db_Control mesas;
        mesas.OpenDatabase(ruta, 0, nullptr, false);
        auto origen = mesas.DBActual();
        if (origen && mesas.ExisteTabla("Pendiente_Cobro")) {
            // The destination is declared first so that its column list can be read below.
            if (!db.ExisteTabla("Pendiente_Cobro")) Generar_Pendiente_Cobro(db);
            std::int64_t filas = 0;
            auto rs = origen->OpenRecordset("SELECT Count(*) FROM Pendiente_Cobro", jet::RecordsetType::Snapshot);
            if (!rs->Eof()) filas = vb::CLng(rs->Value(0));
            rs->Close();
            if (filas > 0) {
                auto destino = db.DBActual();
                // Destination column names, used to skip any source field the customers table does
                // not declare.
                auto campos = destino->Cat().Table("Pendiente_Cobro");
                // Existing rows are deleted only here, after the count showed the source has rows
                // to replace them.
                destino->Execute("DELETE * FROM Pendiente_Cobro");
                auto ls = origen->OpenRecordset("SELECT * FROM Pendiente_Cobro", jet::RecordsetType::Snapshot);
                auto ds = destino->OpenRecordset("Pendiente_Cobro", jet::RecordsetType::Dynaset);
                std::int64_t copiadas = 0;
                while (!ls->Eof()) {
                    ds->AddNew();
                    for (const auto& f : ls->Fields())
                        if (campos && campos->Column(f->Name())) ds->SetValue(f->Name(), f->Value());
                    ds->Update();
                    ++copiadas;
                    ls->MoveNext();
                }
                // The log compares the counted rows with the copied rows. For example, 5 counted
                // and 5 copied logs "[5/5] [ OK  ]", and any mismatch logs [ERROR].
                Registro("Tabla:Pendiente_Cobro [" + std::to_string(filas) + "/" + std::to_string(copiadas) + "]" +
                         (filas == copiadas ? " [ OK  ]" : " [ERROR]"));
            } else {
                Registro("Tabla:Pendiente_Cobro [0/0] Sin Datos");
            }
        }
    }
    // Runs on every path, so Pendiente_Cobro and Botellas exist even when there was no file or no
    // source table. The flag is set whatever the result.
    const bool ok = Generar_Pendiente_Cobro(db);
    db.ValorVariable("Actualizado_Pendientes_Cobro", vb::Variant(std::string("-1")));
    return ok;
}

bool Generar_Botellas(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Botellas", kBotellas);
    // The query is saved after the table is declared, and the result is false if either step
    // failed.
    return db.CrearQueryDef(kBotellasMas1, "Botellas_Mas_1", true, true) && ok;
}

bool Generar_Tarjeta_Dinero(cls_Db_Control& db) { return DeclararColumnas(db, "Tarjeta_Dinero", kTarjeta_Dinero); }

bool Generar_Formas_De_Pago(cls_Db_Control& db) { return DeclararColumnas(db, "Formas_De_Pago", kFormas_De_Pago); }

bool Generar_Info_Cierres(cls_Db_Control& db) { return DeclararColumnas(db, "Info_Cierres", kInfo_Cierres); }
