// Stored queries of the sales, open-tables and master databases. They are kept in the
// file as Jet SQL (the Jet layer's stored queries) and read by name like tables; every
// generation run drops each one and stores it again with the current text.
#include "data/schema/ConsultasVentas.h"

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/jet/QueryDef.h"

namespace Mod_Generar_Bases_Tablas_QRY {

namespace {

// Flags of CrearQueryDef: drop a query of the same name, and replace it when it
// differs. Every query here sets at least one, so it always carries today's text.
constexpr bool kBorrar = true;
constexpr bool kActualizar = true;

// Forwards to CrearQueryDef with the same argument order and returns its result.
bool Crear(cls_Db_Control& db, std::string_view sql, std::string_view nombre, bool borrar_otro, bool actualiza) {
    return db.CrearQueryDef(sql, nombre, borrar_otro, actualiza);
}

// --- audit trail of tables --------------------------------------------------------------
// One branch per event; the first names the columns. TicektActual is spelled as the
// listings that read it expect.
constexpr std::string_view kColumnasMarca =
    "SELECT subtipo, id_venta, camarero, '' & VentaDia.Ticket AS TicektActual, ([Fecha] & ' ' & [Hora]) AS FechaHora, ";

// Builds one branch for a marker row of VentaDia: the shared leading columns, the label
// expression, an empty article and zeroed quantities. It keeps the 15 columns in the order every
// branch must match.
std::string Marca(std::string_view operacion, std::string_view condicion, bool con_importe) {
    std::string s(kColumnasMarca);
    s += std::string(operacion) + " AS Operacion, '' as Articulo, ";
    // With con_importe set, the ticket total fills both price columns; otherwise both are 0, as
    // for openings.
    if (con_importe)
        s += "VentaDia.PrecioTotal AS PrecioTotal, VentaDia.PrecioTotal AS precioTotalADD, ";
    else
        s += "0 AS PrecioTotal, 0 AS precioTotalADD, ";
    s += "0 AS Cantidad, 0 AS precio, 0 AS subtotal, VentaDia.Tipo_Invitado AS Tipo_Invitado, VentaDia.Numero AS Numero, "
         "ventadia.Cantidad_Teorica AS Cantidad_Teorica FROM VentaDia WHERE ";
    // condicion is appended as written after WHERE, so it must be a complete Jet expression.
    s += condicion;
    return s;
}

// Grouped branch giving one row per ticket group. agrupacion supplies GROUP BY and HAVING with no
// WHERE, and the lowest id_venta and the smallest date-time text stand for the first line.
// precio_total is an SQL expression such as 0 or a sum.
std::string PrimeraLinea(std::string_view operacion, std::string_view precio_total, std::string_view agrupacion) {
    return "SELECT subtipo,min(id_venta),camarero,VentaDia.Ticket, Min([Fecha] & ' ' & [Hora]) AS FechaHora, " +
           std::string(operacion) + " AS Operacion, '' as Articulo, " + std::string(precio_total) +
           " AS PrecioTotal, 0 AS precioTotalADD, 0 AS Cantidad, 0 AS precio, 0 AS subtotal, VentaDia.Tipo_Invitado, "
           "VentaDia.Numero, 0 as Cantidad_Teorica FROM VentaDia " +
           std::string(agrupacion);
}

// Line-level branch: article name, quantity, unit price and both totals come from the line, and
// subtotal is the caller's expression.
std::string Linea(std::string_view operacion, std::string_view condicion, std::string_view subtotal) {
    return std::string(kColumnasMarca) + std::string(operacion) +
           " AS Operacion, ArtNombre as Articulo, VentaDia.PrecioTotal, ventadia.precioTotalADD, "
           "VentaDia.Cantidad as Cantidad, PrecioUnitario as precio, " +
           std::string(subtotal) +
           " AS subtotal, VentaDia.Tipo_Invitado, VentaDia.Numero, ventadia.Cantidad_Teorica FROM VentaDia WHERE " +
           std::string(condicion);
}

// Joins 20 branches with UNION, which drops rows equal in every column, so a line meeting two
// conditions shows once per label. mid(ArtNombre,14) skips the 13 letters of APERTURANUEVA, so
// APERTURANUEVAMESA gives '1.-Apertura de MESA'. 21 and 11 skip PROFORMAOPERACIONFIN and
// ANULACION_ the same way.
std::string TextoMovimientos() {
    constexpr std::string_view kCantidadPorPrecio = "VentaDia.Cantidad *PrecioUnitario";
    // Branches 2 and 3 split tickets by Tipo_Invitado 0 or -1 (Jet's True). Branch 3 also groups
    // by preciototal, giving one row per distinct line total of a ticket.
    const std::string ramas[] = {
        Marca("'1.-Apertura de ' & mid(VentaDia.ArtNombre,14)", "(((VentaDia.ArtNombre) like 'APERTURANUEVA*'))", false),
        PrimeraLinea("'2.-Primera linea de ticket'", "0",
                     "GROUP BY subtipo,camarero,VentaDia.Ticket, VentaDia.Tipo_Invitado, VentaDia.Numero HAVING "
                     "(((VentaDia.Ticket)>'0')) and Numero<>'' and Tipo_Invitado=0"),
        PrimeraLinea("'3.-Ticket con invitaciones'", "sum(ventadia.preciototal)",
                     "GROUP BY  subtipo,camarero,VentaDia.Ticket, ventadia.preciototal,VentaDia.Tipo_Invitado, "
                     "VentaDia.Numero HAVING (((VentaDia.Ticket)>'0')) and Numero<>'' and Tipo_Invitado=-1"),
        Marca("'7.-Peticion cocina'", "(((VentaDia.ArtNombre)='SALIDADEMESA'))", true),
        Marca("'8.-Peticion de la cuenta'", "(((VentaDia.ArtNombre)='PROFORMA'))", true),
        Marca("'9.-Cierre de ' & mid(VentaDia.ArtNombre,21)", "(((VentaDia.ArtNombre) like 'PROFORMAOPERACIONFIN*'))", true),
        Marca("'9.-Cierre de Pedido'", "(((VentaDia.ArtNombre)='CIERREPEDIDODOMICILIO'))", true),
        Marca("'9.-Cierre de mesa'", "(((VentaDia.ArtNombre)='PROFORMAMESAFIN'))", true),
        Marca("'9.-Cierre en albaran'", "(((VentaDia.ArtNombre)='PROFORMAMESAPENDIENTE'))", true),
        Marca("'9.-Cierre en albaran'", "(((VentaDia.ArtNombre)='PROFORMABARRAPENDIENTE'))", true),
        Marca("'10.-Cierre ' & mid(VentaDia.ArtNombre,11) & ' anulacion'", "(((VentaDia.ArtNombre) like 'ANULACION_*'))", true),
        Linea("'4.-Cambio de cantidad'", "(((VentaDia.Familia) like 'MODIFICACION_CANTIDAD*'))", kCantidadPorPrecio),
        Linea("'5.-Cambio de precio'", "(((VentaDia.Familia)='MODIFICACION_PRECIO'))",
              "VentaDia.PrecioTotaladd - ventadia.precioTotal"),
        Linea("'6.0-Anulación linea origen'", "(((VentaDia.Familia)='MODIFICACION_MESA_LINEA_ORIGEN'))",
              kCantidadPorPrecio),
        Linea("'6.1-Anulación linea'", "(((VentaDia.Familia)='MODIFICACION_MESA_LINEA'))", kCantidadPorPrecio),
        Linea("'A.-Mesa hacia'", "(((VentaDia.ArtNombre) like 'INTERCAMBIOMESAHACIA*'))", kCantidadPorPrecio),
        Linea("'B.-Mesa desde'", "(((VentaDia.ArtNombre) like 'INTERCAMBIOMESADESDE*'))", kCantidadPorPrecio),
        Linea("'11.-Articulo nuevo'", "Ventadia.idlinea>0", "VentaDia.PrecioTotaladd"),
        Linea("'12.-Aditivo nuevo'", "Ventadia.CodPLU='ADD'", "VentaDia.PrecioTotaladd"),
        Marca("'0.-Forma de pago'", "(((VentaDia.Familia)='FORMA DE PAGO'))", true),
    };
    std::string s;
    // Puts UNION only between branches, never before the first.
    for (const auto& r : ramas) s += (s.empty() ? "" : " UNION ") + r;
    // The single ORDER BY at the end sorts the whole union by Numero, then date-time text, then
    // id_venta.
    return s + " Order by numero,FechaHora,id_venta";
}

}  // namespace

// Assigning another function before a run changes the masks stored from then on, since ConMascara
// calls it each time.
std::function<std::string()> Mascara_Importes = [] { return std::string("0.00"); };

std::string ConMascara(std::initializer_list<std::string_view> trozos) {
    // An empty function object falls back to 0.00. The mask is read once, so every gap in one
    // query gets the same text.
    const std::string mascara = Mascara_Importes ? Mascara_Importes() : std::string("0.00");
    std::string s;
    bool primero = true;
    // Puts the mask before each piece but the first, so n pieces get n-1 masks. {"Format(x,'",
    // "')"} with 0.00 gives Format(x,'0.00'), and an empty list gives an empty string.
    for (auto t : trozos) {
        if (!primero) s += mascara;
        s += t;
        primero = false;
    }
    return s;
}

// A transfer whose article or warehouse row is missing drops out through the inner joins.
// Confirmado False selects the unconfirmed ones.
bool Crear_QRY_Articulos_Pendientes_De_Confirmar(cls_Db_Control& db) {
    return Crear(db, R"sql(SELECT Articulos.Nombre, T_Almacenes.Nombre AS Almacen, Almacenes_Traspasos.Cantidad, Almacenes_Traspasos.Fecha, T_Almacenes.Id_Almacen, Almacenes_Traspasos.Id_Compra, Almacenes_Traspasos.ID_Articulos, Almacenes_Traspasos.Precio_Compra, Almacenes_Traspasos.ID_Talla, Almacenes_Traspasos.ID_Color FROM Articulos INNER JOIN (T_Almacenes INNER JOIN Almacenes_Traspasos ON T_Almacenes.Id_Almacen = Almacenes_Traspasos.Id_Almacen) ON Articulos.Id_Articulo = Almacenes_Traspasos.ID_Articulos WHERE (((Almacenes_Traspasos.Confirmado)=False)))sql", "ARTICULOS_PENDIENTES_DE_CONFIRMAR_ALMACEN", kBorrar, kActualizar);
}

bool Crear_QRY_Movimientos(cls_Db_Control& db) {
    // Seguimiento, stored next, reads Movimientos.
    bool ok = Crear(db, TextoMovimientos(), "Movimientos", false, kActualizar);
    // The store is called before && ok so it always runs, whereas ok && Crear(...) would skip it
    // after a failure. The result is true only if both stores succeeded.
    ok = Crear(db, R"sql(SELECT Movimientos.*, * From Movimientos ORDER BY Movimientos.Numero,Movimientos.Fechahora,id_venta;)sql", "Seguimiento", false, kActualizar) && ok;
    return ok;
}

bool Crear_QRY_Tickets_Anulados(cls_Db_Control& db) {
    // Lists tickets named in Anula_Ticket that exist in VentaDia. DISTINCT collapses repeats from
    // the join, and empty or Null values are excluded.
    bool ok = Crear(db, R"sql( SELECT DISTINCT ('' & VentaDia.Anula_Ticket) AS Ticket FROM VentaDia AS VentaDia_1 INNER JOIN VentaDia ON VentaDia_1.Ticket = VentaDia.Anula_Ticket WHERE (((([VentaDia].[Anula_Ticket]))<>''));)sql", "Tickets_anulados_anular", false, kActualizar);
    // Keeps those with an ANULACION line and Tipo_Albaran 0. The next query also requires
    // Tipo_Venta -1.
    ok = Crear(db, R"sql( SELECT DISTINCT VentaDia.Ticket FROM VentaDia INNER JOIN Tickets_anulados_anular ON VentaDia.Ticket = Tickets_anulados_anular.Ticket WHERE (((VentaDia.Familia)='ANULACION') AND ((VentaDia.Tipo_Albaran)=0));)sql", "TicketAnulaNoAlbaran", false, kActualizar) && ok;
    ok = Crear(db, R"sql( SELECT DISTINCT VentaDia.Ticket FROM VentaDia INNER JOIN Tickets_anulados_anular ON VentaDia.Ticket = Tickets_anulados_anular.Ticket WHERE (((VentaDia.Tipo_Venta)=-1) AND ((VentaDia.Familia)='ANULACION') AND ((VentaDia.Tipo_Albaran)=0));)sql", "TicketAnulaNoAlbarancVenta", false, kActualizar) && ok;
    // True only if all three stores succeeded.
    return ok;
}

bool Crear_QRY_Formas_De_Pago(cls_Db_Control& db) {
    // Payments are matched on both ticket number and TPV.
    bool ok = Crear(db, R"sql( SELECT Tickets.Id_TPV, Tickets.Fecha, Tickets.FechaZ, FormaDePago.FormaDePago, FormaDePago.Pagado FROM Tickets INNER JOIN FormaDePago ON (Tickets.Ticket = FormaDePago.Ticket) AND (Tickets.Id_TPV = FormaDePago.ID_Tpv) WHERE tickets.invitado=0)sql", "Ticket_FDP_ESP", false, kActualizar);
    // For each TPV, date and Z date, unites minus the recorded payments with the ticket totals, so
    // their sum is what no payment method covers.
    ok = Crear(db, R"sql(SELECT Ticket_FDP_ESP.Id_TPV, Ticket_FDP_ESP.Fecha, Ticket_FDP_ESP.FechaZ, -1*Sum(Ticket_FDP_ESP.Pagado) AS SumaDePagado From Ticket_FDP_ESP GROUP BY Ticket_FDP_ESP.Id_TPV, Ticket_FDP_ESP.Fecha, Ticket_FDP_ESP.FechaZ UNION SELECT Tickets.id_tpv,Tickets.Fecha, Tickets.FechaZ, Sum(Tickets.Total) AS SumaDeTotal From Tickets GROUP BY Tickets.id_tpv,Tickets.Fecha, Tickets.FechaZ;)sql", "Ticket_FDP_ESP_SA", false, kActualizar) && ok;
    // Labels that sum EFECTIVO: totals 100 with 70 paid give 30.
    ok = Crear(db, R"sql( SELECT Ticket_FDP_ESP_SA.Id_TPV, Ticket_FDP_ESP_SA.Fecha, Ticket_FDP_ESP_SA.FechaZ, 'EFECTIVO' AS Formadepago, Sum(Ticket_FDP_ESP_SA.SumaDePagado) AS Pagado From Ticket_FDP_ESP_SA GROUP BY Ticket_FDP_ESP_SA.Id_TPV, Ticket_FDP_ESP_SA.Fecha, Ticket_FDP_ESP_SA.FechaZ;)sql", "Tickets_FDP_ESP_EFE", false, kActualizar) && ok;
    // Unites per-method sums with the EFECTIVO remainder.
    ok = Crear(db, R"sql(SELECT Tickets.Id_TPV, Tickets.Fecha, Tickets.FechaZ, FormaDePago.FormaDePago, Sum(FormaDePago.Pagado) AS SumaDePagado FROM Tickets INNER JOIN FormaDePago ON (Tickets.Ticket = FormaDePago.Ticket) AND (Tickets.Id_TPV = FormaDePago.ID_Tpv) Where tickets.Invitado = 0 GROUP BY Tickets.Id_TPV, Tickets.Fecha, Tickets.FechaZ, FormaDePago.FormaDePago UNION SELECT Id_TPV, Fecha, FechaZ, FormaDePago, Pagado From Tickets_FDP_ESP_EFE )sql", "FDP_FECHA_EX", false, kActualizar) && ok;
    return ok;
}

// Selects lines with Pagado 0 whose payment method begins with ESPECIAL; Jet's * matches any rest.
bool Crear_QRY_Tickets_FDP(cls_Db_Control& db) {
    return Crear(db,
                 "SELECT VentaDia.Ticket, VentaDia.Forma_De_Pago From VentaDia WHERE (((VentaDia.Pagado)=0) AND "
                 "((VentaDia.Forma_De_Pago) Like 'ESPECIAL*'))",
                 "TICKETS_FDP", kBorrar, kActualizar);
}

bool Crear_QRY_IVA_Subtotales(cls_Db_Control& db) {
    // Net amount per line: PrecioTotal 121 at iva 21 gives 121/1.21 = 100. Invoice 42 reads
    // 000042.
    bool ok = Crear(db, R"sql(SELECT Format(VENTAdia.Factura,'000000') AS Factura, VENTAdia.Familia AS Familia, ([Ventadia].[PrecioTotal])/((1+[ventadia].[iva]/100)) AS Subtotal From VentaDia Where ((([VentaDia].[Factura]) Is Not Null)) ORDER BY VENTAdia.Factura DESC)sql", "IVA_Subtotales", kBorrar, kActualizar);
    // Per invoice, IVA sums PrecioTotal minus its net, Total sums unit price times quantity, and
    // Subtotal is their difference. Two units at 60.5 with PrecioTotal 121 and iva 21 give Total
    // 121, IVA 21, Subtotal 100.
    ok = Crear(db, R"sql(SELECT Format(VENTAdia.Factura,'000000') AS Factura, Sum(VENTAdia.PrecioUnitario*VENTAdia.Cantidad)-Sum((Ventadia.PrecioTotal)-(Ventadia.PrecioTotal)/((1+ventadia.iva/100))) AS Subtotal, Sum((Ventadia.PrecioTotal)-(Ventadia.PrecioTotal)/((1+ventadia.iva/100))) AS IVA, Sum(VENTAdia.PrecioUnitario*VENTAdia.Cantidad) AS Total From VentaDia GROUP BY VENTAdia.Factura Having ((([VentaDia].[Factura]) Is Not Null)) ORDER BY VENTAdia.Factura DESC)sql", "iva_subtotales_totales", kBorrar, kActualizar) && ok;
    // The crosstabs keep the amount mask of the run that stored them. iva_subtotales_trc
    // reads the crosstab stored right after it: at the first run it names a query not
    // stored yet and is kept unchecked.
    ok = Crear(db,
               ConMascara({"PARAMETERS Valor Currency; SELECT IVA_SUBTotales_TRC_1.*, Format(IVA_SUBTOTALES_TOTALES.Subtotal,'",
                           "') AS Subtotal, Format(IVA_SUBTOTALES_TOTALES.IVA,'",
                           "') AS Iva, Format(IVA_SUBTOTALES_TOTALES.Total,'",
                           "') AS Total From IVA_SUBTotales_TRC_1, IVA_SUBTOTALES_TOTALES Where "
                           "(((Val([IVA_SUBTOTALES_TOTALES].[Factura])) > [Valor])) ORDER BY "
                           "Val([IVA_SUBTOTALES_TOTALES].[Factura])"}),
               "iva_subtotales_trc", kBorrar, false) &&
         ok;
    // Gives one text column per family name with its net sum per invoice.
    ok = Crear(db,
               ConMascara({"TRANSFORM Format(Sum(IVA_SUBTotales.Subtotal),'",
                           "') AS [El Valor] SELECT IVA_SUBTotales.Factura AS Factura From IVA_SUBTotales GROUP BY "
                           "IVA_SUBTotales.Factura PIVOT IVA_SUBTotales.Familia"}),
               "iva_subtotales_trc_1", kBorrar, false) &&
         ok;
    // Gives one row per pending line, so a ticket with three such lines repeats three times.
    ok = Crear(db, R"sql(SELECT VentaDia.Ticket From VentaDia WHERE (((VentaDia.Forma_De_Pago)='PENDIENTECOBRO')))sql", "Tickets_Pendientes", kBorrar, false) && ok;
    // The grouping keeps only the True group, so with no such row the query returns no row rather
    // than a count of 0.
    ok = Crear(db, R"sql(SELECT DISTINCTROW Count(*) AS [Cuenta De VentaDia] From VentaDia GROUP BY VentaDia.Tipo_Cajon HAVING (((VentaDia.Tipo_Cajon)=True)))sql", "CAJON", kBorrar, false) && ok;
    // Between includes both dates. SumaDePrecioTotal sums PrecioTotal minus its net, so 121 at 21
    // gives 21. Grouping by Fecha and Tipo_Venta yields one row per day for each family and rate.
    ok = Crear(db, R"sql(PARAMETERS Fecha1 DateTime, Fecha2 DateTime;SELECT Ventas.Familia, Sum( (Ventas.PrecioTotal)-(Ventas.PrecioTotal)/((1+ventas.iva/100))) AS SumaDePrecioTotal, Ventas.IVA From Ventas GROUP BY Ventas.Familia, Ventas.IVA, Ventas.Fecha, Ventas.Tipo_Venta HAVING (((Ventas.Fecha) Between [FECHA1] And [fecha2]) AND ((Ventas.Tipo_Venta)=True)))sql", "Mis_Ivas", kBorrar, false) && ok;
    // Mis_Ivas reads a table Ventas that no generator declares: the crosstab over it is
    // stored all the same and opens once the table exists.
    ok = Crear(db,
               ConMascara({"TRANSFORM Format(Sum(Mis_Ivas.SumaDePrecioTotal),'",
                           "') AS [El Valor] SELECT Mis_Ivas.Familia, Format(Sum(Mis_Ivas.SumaDePrecioTotal),'",
                           "') AS [Total de SumaDePrecioTotal] From Mis_Ivas GROUP BY Mis_Ivas.Familia PIVOT Mis_Ivas.IVA"}),
               "Mis_Ivas_TRC", kBorrar, false) &&
         ok;
    // True only if all eight stores succeeded.
    return ok;
}

// TotalesPorMesas sums each table's lines with Aditivo 0 and its additives with Aditivo -1. The
// first branch left-joins Mesas_Estado, and val(0 & Id_Cliente) turns a Null client into 0 and 15
// into 15. The additive branch keeps only tables with a state row.
bool Crear_QRY_Totales_Por_Mesas(cls_Db_Control& db) {
    // Reported as done whatever the store said: the open-tables database is usable
    // without these two listings.
    Crear(db, R"sql(SELECT Mesas.Numero, Mesas.SubTipo, val(0 & Mesas_Estado.Id_Cliente) AS Id_Cliente ,  Mesas_Estado.CLIGUID AS Cliguid ,Sum(Mesas.PrecioTotal) AS Total, 0 AS Aditivo,Mesas_Estado.Fecha AS Fecha,Mesas_Estado.Hora AS Hora FROM Mesas LEFT JOIN Mesas_Estado ON (Mesas.Numero = Mesas_Estado.Numero) AND (Mesas.SubTipo = Mesas_Estado.SubTipo) GROUP BY Mesas.Numero, Mesas.SubTipo, Mesas_Estado.Id_Cliente,Mesas_Estado.CLIGUID ,Mesas_Estado.Fecha ,Mesas_Estado.Hora UNION SELECT Mesas.Numero, Mesas.SubTipo, Mesas_Estado.Id_Cliente ,  Mesas_Estado.CLIGUID AS Cliguid ,  Sum(AditivosPorMesa.Precio) AS Total, -1 AS Aditivo,Mesas_Estado.Fecha AS Fecha,Mesas_Estado.Hora AS Hora FROM (Mesas INNER JOIN AditivosPorMesa ON Mesas.IDD = AditivosPorMesa.IDD) INNER JOIN Mesas_Estado ON (Mesas.SubTipo = Mesas_Estado.SubTipo) AND (Mesas.Numero = Mesas_Estado.Numero) GROUP BY Mesas.Numero, Mesas.SubTipo, Mesas_Estado.Id_Cliente,Mesas_Estado.CLIGUID, Mesas_Estado.Fecha ,Mesas_Estado.Hora ORDER BY Mesas.Numero;)sql", "TotalesPorMesas", kBorrar, false);
    // Covers Subtipo 6 lines with a turno, counted as Pendiente when Fecha_Finalizada is empty and
    // Realizada otherwise. Dates are the delivery date, falling back to Fecha, so one date can
    // show both rows.
    Crear(db, R"sql(SELECT  (IIf('' & Mesas.Fecha_Entrega='',Mesas.Fecha,Mesas.Fecha_Entrega)) AS Fecha_Entrega , Sum(Mesas.Cantidad) AS [Pendiente] ,0 as Realizada, Count(Mesas.Numero) AS Cuenta From Mesas WHERE ((('' & [Mesas].[turno])<>'')) and '' & Mesas.Fecha_Finalizada='' GROUP BY Mesas.SubTipo, IIf('' & Mesas.Fecha_Entrega='',Mesas.Fecha,Mesas.Fecha_Entrega) Having (((Mesas.Subtipo) = 6)) UNION SELECT  (IIf('' & Mesas.Fecha_Entrega='',Mesas.Fecha,Mesas.Fecha_Entrega)) AS Fecha_Entrega , 0 AS [Pendiente] , Sum(Mesas.Cantidad)  as Realizada, Count(Mesas.Numero) AS Cuenta From Mesas WHERE ((('' & [Mesas].[turno])<>'')) and '' & Mesas.Fecha_Finalizada<>'' GROUP BY Mesas.SubTipo, IIf('' & Mesas.Fecha_Entrega='',Mesas.Fecha,Mesas.Fecha_Entrega) Having (((Mesas.Subtipo) = 6)) ORDER BY Fecha_Entrega;)sql", "Composturas_todo", kBorrar, false);
    return true;
}

// An article in two families gives two rows; DISTINCT collapses only exact repeats.
bool Crear_QRY_Id_Articulo_Menu(cls_Db_Control& db) {
    return Crear(db, R"sql(SELECT DISTINCT Articulos_Familias.Id_Articulo, Articulos_Familias_Nombres.Nombre, (Articulos_Familias.Id_Familia) AS Id_Familia, MENUS.Id_Menu, MENUS.Id_Grupo, MENUS.Automatico, MENUS.orden FROM Articulos_Familias_Nombres INNER JOIN (MENUS INNER JOIN Articulos_Familias ON MENUS.Id_Articulo = Articulos_Familias.Id_Articulo) ON Articulos_Familias_Nombres.Id_Familia = Articulos_Familias.Id_Familia;)sql", "Id_Articulo_Menu", false, kActualizar);
}

bool Crear_QRY_Id_Familias_Menus(cls_Db_Control& db) {
    // Takes the highest type per article, so types 1 and 6 give 6. This result and the next are
    // not checked; only the last store's result is returned.
    Crear(db, R"sql(SELECT Articulos_Tipos.Id_Articulo, Max(Articulos_Tipos.Id_Tipo) AS Id_Tipo From Articulos_Tipos GROUP BY Articulos_Tipos.Id_Articulo)sql", "id_tipo_id_articulo", kBorrar, false);
    // Gives one row per article having type 1, whatever other types it has.
    Crear(db, R"sql(SELECT Articulos_Tipos.Id_Articulo From Articulos_Tipos Where (((Articulos_Tipos.Id_Tipo) = 1)) GROUP BY Articulos_Tipos.Id_Articulo;)sql", "id_tipo_id_articulo_compra", kBorrar, false);
    // Families not in PRGTACTIL1Arbol drop out, and one with several tree rows repeats per
    // Id_Actual.
    return Crear(db, R"sql( SELECT DISTINCT Articulos_Familias_Nombres.Nombre, (Articulos_Familias.Id_Familia) AS Id_Familia, MENUS.Id_Menu, MENUS.Id_Grupo, PRGTACTIL1Arbol.Id_Actual FROM (Articulos_Familias_Nombres INNER JOIN (MENUS INNER JOIN Articulos_Familias ON MENUS.Id_Articulo = Articulos_Familias.Id_Articulo) ON Articulos_Familias_Nombres.Id_Familia = Articulos_Familias.Id_Familia) INNER JOIN PRGTACTIL1Arbol ON Articulos_Familias.Id_Familia = PRGTACTIL1Arbol.Id_Familia)sql", "Id_Familias_Menus", false, kActualizar);
}

bool Crear_Tabla_Id_Familias_Menus_Totales(cls_Db_Control& db) {
    using namespace Esquema;
    // The five columns follow Id_Familias_Menus in count and order, which the Select * insert
    // below relies on.
    const bool ok = DeclararColumnas(db, "Id_Familias_Menus_Totales",
                                     {{"Nombre", kText, E},
                                      {"ID_Familia", kLong, E},
                                      {"ID_Menu", kLong, E},
                                      {"ID_Grupo", kLong, E},
                                      {"ID_Actual", kLong, E}});
    // A snapshot of the query at this run; failures are logged by the database object
    // and do not count.
    db.ExecuteSQL("Delete * from Id_Familias_Menus_Totales");
    // Runs after the delete, so the table holds only this run's rows.
    db.ExecuteSQL("Insert Into Id_Familias_Menus_Totales Select * from Id_Familias_Menus");
    // Only Id_Actual differs from the query's values after this.
    db.ExecuteSQL("Update Id_Familias_Menus_Totales SEt id_actual=0");
    return ok;
}

}  // namespace Mod_Generar_Bases_Tablas_QRY
