// Stored queries of the stock database: stock per warehouse with its valuation, packs
// seen through their components, immobilised value, rows at their minimum, quantities
// needed, and crosstabs of them with one column per warehouse.
#include "data/schema/ConsultasAlmacen.h"

#include "data/cls_Db_Control.h"
#include "data/schema/ConsultasVentas.h"

namespace Mod_Generar_Bases_Tablas_QRY {

// Reports each component's stock in a warehouse in units of every pack that contains it. The stock
// row joins Articulos_Con_Articulos on the component (Id_Articulo_Relacion); Articulos is the pack
// and Articulos_1 the component. Quantities are divided by the pack's cantidad. Example: component
// stock 12, maximum 30 and cantidad 6 give Cantidad_Actual 2 and Necesario (30-12)/6 = 3. At
// preciobasecompra 10 and ivacompra 21, that gives Coste_Ultima_Compra 30 and
// Coste_Ultima_Compra_IVA 36.3.
bool Crear_QRY_Almacen_Estado_Ex_Pack(cls_Db_Control& db) {
    // Articulo is the component name, a space and the pack name. Talla and Color are empty text,
    // H24 is the constant 2 and both dates are today's. A pack with no Articulos_Familias row
    // gives no row. The flags (false, true) ask only for a differing query to be replaced, not for
    // a drop.
    return db.CrearQueryDef(
        R"sql( SELECT T_Almacenes.Nombre AS Almacen, ([Almacenes].[Cantidad_maxima]-[Almacenes].[Cantidad_Actual])/([articulos_con_articulos].[cantidad]) AS Necesario, (articulos.preciobasecompra) AS Precio_Ultima_Compra, (Almacenes.precio_medio) AS Precio_Medio_Almacen,  (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)/([articulos_con_articulos].[cantidad])*articulos.preciobasecompra AS Coste_Ultima_Compra , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)/([articulos_con_articulos].[cantidad])*articulos.preciobasecompra*(1+articulos.ivacompra/100) AS Coste_Ultima_Compra_IVA , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)*Almacenes.precio_medio AS Coste_Medio_Compra , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)*Almacenes.precio_medio*(1+articulos.ivacompra/100) AS Coste_Medio_Compra_IVA , (Almacenes.Cantidad_Actual)/([articulos_con_articulos].[cantidad])*articulos.preciobasecompra AS Valoracion_Ultima_Compra , (Almacenes.Cantidad_Actual)/([articulos_con_articulos].[cantidad])*articulos.preciobasecompra*(1+articulos.ivacompra/100) AS Valoracion_Ultima_Compra_IVA , (Almacenes.Cantidad_Actual)*Almacenes.precio_medio AS Valoracion_Medio_Compra , (Almacenes.Cantidad_Actual)*Almacenes.precio_medio*(1+articulos.ivacompra/100) AS Valoracion_Medio_Compra_IVA , Articulos.PLU, Articulos_Familias_Nombres.Nombre AS Familia, Articulos_1.nombre & ' ' & Articulos.Nombre AS Articulo ,'' as Talla, '' as Color , 2 AS H24, Date() AS Fecha, Date() AS Fecha2, Articulos_Con_Articulos.Id_Articulo AS ID_ART , Almacenes.Id_Almacen AS ID_ALM ,Almacenes.Cantidad_Actual/articulos_con_articulos.cantidad as Cantidad_Actual,Almacenes.Cantidad_maxima/articulos_con_articulos.cantidad as CAntidad_Maxima, Almacenes.Cantidad_minima/articulos_con_articulos.cantidad as CAntidad_Minima FROM Articulos AS Articulos_1 INNER JOIN (((Almacenes INNER JOIN T_Almacenes ON Almacenes.Id_Almacen = T_Almacenes.Id_Almacen) INNER JOIN Articulos_Con_Articulos ON Almacenes.Id_Articulo = Articulos_Con_Articulos.Id_Articulo_Relacion) INNER JOIN (Articulos INNER JOIN (Articulos_Familias INNER JOIN Articulos_Familias_Nombres ON Articulos_Familias.Id_Familia = Articulos_Familias_Nombres.Id_Familia) ON Articulos.Id_Articulo = Articulos_Familias.Id_Articulo) ON Articulos_Con_Articulos.Id_Articulo = Articulos.Id_Articulo) ON Articulos_1.Id_Articulo = Articulos_Con_Articulos.Id_Articulo_Relacion )sql",
        "ALMACEN_ESTADO_EX_PACK", false, true);
}

// Has the same 25 columns in the same order as ALMACEN_ESTADO_EX_PACK, but for the stock row's own
// article with no pack division. Maximum 30 and actual 12 give Necesario 18, and at price 10 with
// ivacompra 21, Coste_Ultima_Compra_IVA is 18*10*1.21 = 217.8.
bool Crear_QRY_Almacen_Estado_Ex_Pack_Sin(cls_Db_Control& db) {
    // Tallas and Colores are left-joined, so stock rows with no size or colour stay, and Nombre &
    // '' gives them empty text instead of Null.
    return db.CrearQueryDef(
        R"sql(SELECT T_Almacenes.Nombre AS Almacen , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual) AS Necesario , (articulos.preciobasecompra) AS Precio_Ultima_Compra , (Almacenes.precio_medio) AS Precio_Medio_Almacen , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)*articulos.preciobasecompra AS Coste_Ultima_Compra , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)*articulos.preciobasecompra*(1+articulos.ivacompra/100) AS Coste_Ultima_Compra_IVA , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)*Almacenes.precio_medio AS Coste_Medio_Compra , (Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual)*Almacenes.precio_medio*(1+articulos.ivacompra/100) AS Coste_Medio_Compra_IVA , (Almacenes.Cantidad_Actual)*articulos.preciobasecompra AS Valoracion_Ultima_Compra , (Almacenes.Cantidad_Actual)*articulos.preciobasecompra*(1+articulos.ivacompra/100) AS Valoracion_Ultima_Compra_IVA , (Almacenes.Cantidad_Actual)*Almacenes.precio_medio AS Valoracion_Medio_Compra , (Almacenes.Cantidad_Actual)*Almacenes.precio_medio*(1+articulos.ivacompra/100) AS Valoracion_Medio_Compra_IVA , Articulos.PLU, Articulos_Familias_Nombres.Nombre as Familia, Articulos.Nombre AS Articulo , Tallas.Nombre & '' as Talla, Colores.Nombre & '' as Color , 2 AS H24, Date() AS Fecha, Date() AS Fecha2, Almacenes.Id_Articulo as ID_ART ,Almacenes.id_almacen as ID_ALM  ,Almacenes.Cantidad_Actual,Almacenes.Cantidad_maxima, Almacenes.Cantidad_minima FROM ((((Almacenes INNER JOIN T_Almacenes ON Almacenes.Id_Almacen = T_Almacenes.Id_Almacen) INNER JOIN Articulos ON Almacenes.Id_Articulo = Articulos.Id_Articulo) INNER JOIN (Articulos_Familias INNER JOIN Articulos_Familias_Nombres ON Articulos_Familias.Id_Familia = Articulos_Familias_Nombres.Id_Familia) ON Articulos.Id_Articulo = Articulos_Familias.Id_Articulo) LEFT JOIN Tallas ON Almacenes.ID_Talla = Tallas.Id_Talla) LEFT JOIN Colores ON Almacenes.ID_Color = Colores.Id_Color;)sql",
        "ALMACEN_ESTADO_EX_PACK_SIN", false, true);
}

// Gives one row per stock row whose article has type 1 or 6 and has a T_Articulos_Almacen entry
// for the same warehouse and article. Nombre is the warehouse name that ALMACEN_ESTADO_TRC pivots
// on. An article with both types, or in two families, yields one row per match.
bool Crear_QRY_Almacen_Estado(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(SELECT T_Almacenes.Nombre, Articulos.PLU & ' ' & Articulos.Nombre AS Articulo, Almacenes.Cantidad_Actual, Almacenes.Cantidad_Minima, Almacenes.Cantidad_Maxima, T_Articulos_Almacen.Id_Almacen, Articulos_Familias_Nombres.Nombre AS FAmilia , Almacenes.ID_Talla, Almacenes.ID_Color,articulos.id_articulo FROM (Articulos_Familias_Nombres INNER JOIN ((((T_Almacenes INNER JOIN Almacenes ON T_Almacenes.Id_Almacen = Almacenes.Id_Almacen) INNER JOIN T_Articulos_Almacen ON (Almacenes.Id_Almacen = T_Articulos_Almacen.Id_Almacen) AND (Almacenes.Id_Articulo = T_Articulos_Almacen.Id_Articulo)) INNER JOIN Articulos ON Almacenes.Id_Articulo = Articulos.Id_Articulo) INNER JOIN Articulos_Familias ON Articulos.Id_Articulo = Articulos_Familias.Id_Articulo) ON Articulos_Familias_Nombres.Id_Familia = Articulos_Familias.Id_Familia) INNER JOIN Articulos_Tipos ON Articulos.Id_Articulo = Articulos_Tipos.id_Articulo WHERE (((Articulos_Tipos.ID_TIPO)=1 Or (Articulos_Tipos.ID_TIPO)=6)))sql",
        "ALMACEN_ESTADO", true, true);
}

// Each row of ALMACEN_ESTADO_CID repeats once per code and supplier pair, so an article with two
// codes and two suppliers appears four times. Articles with no code or no supplier drop out.
bool Crear_QRY_Almacen_Prevision_Proveedor(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(SELECT ALMACEN_ESTADO_CID.*, Articulos_codigos.Codigo, TProveedor.NombreProveedor  FROM ALMACEN_ESTADO_CID INNER JOIN (Articulos_codigos INNER JOIN (TProveedor INNER JOIN Articulos_Compra_Prov ON TProveedor.Id_Proveedor = Articulos_Compra_Prov.Id_Proveedor) ON Articulos_codigos.Id_Articulo = Articulos_Compra_Prov.Id_Articulo) ON ALMACEN_ESTADO_CID.id_articulo = Articulos_Compra_Prov.Id_Articulo;)sql",
        "ALMACEN_PREVISION_PROVEEDOR", true, true);
}

// Gives one row per Articulo text and one column per warehouse name, with Total across them.
// Example: 5 units in A and 3 in B give A 5, B 3, Total 8. Sizes and colours of one article share
// the Articulo text, so they are summed together.
bool Crear_QRY_Almacen_Estado_TRC(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(TRANSFORM Sum(Almacen_Estado.Cantidad_Actual) AS [El Valor] SELECT Almacen_Estado.Articulo AS Articulo, Sum(Almacen_Estado.Cantidad_Actual) AS Total From Almacen_Estado GROUP BY Almacen_Estado.Articulo PIVOT Almacen_Estado.Nombre)sql",
        "ALMACEN_ESTADO_TRC", true, true);
}

// Quantity times average price per stock row. Rows where that product is zero are left out, and so
// are rows where either value is Null, since the comparison is then unknown. Negative values stay.
bool Crear_QRY_Almacen_Estado_Inmovil(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(SELECT T_Almacenes.Nombre, [Almacenes].[Cantidad_Actual]*[Almacenes].[Precio_Medio] AS Total, Articulos.Nombre AS Nombre_Ticket FROM (Almacenes INNER JOIN T_Almacenes ON Almacenes.Id_Almacen = T_Almacenes.Id_Almacen) INNER JOIN Articulos ON Almacenes.Id_Articulo = Articulos.Id_Articulo Where ((([Almacenes].[Cantidad_Actual] * [Almacenes].[Precio_Medio]) <> 0)) ORDER BY T_Almacenes.Nombre)sql",
        "ALMACEN_ESTADO_INMOVIL", true, true);
}

// Format with '0' rounds each sum to whole units and returns text, so 12.6 shows as 13. Rows are
// grouped by article name, so articles sharing a name merge.
bool Crear_QRY_Almacen_Estado_Inmovil_TRC(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(TRANSFORM Format(Sum(ALMACEN_ESTADO_INMOVIL.Total),'0') AS [El Valor] SELECT ALMACEN_ESTADO_INMOVIL.Nombre_Ticket AS Nombre, Format(Sum(ALMACEN_ESTADO_INMOVIL.Total),'0') AS [Total Inmovilizado] From ALMACEN_ESTADO_INMOVIL GROUP BY ALMACEN_ESTADO_INMOVIL.Nombre_Ticket PIVOT ALMACEN_ESTADO_INMOVIL.Nombre; )sql",
        "ALMACEN_ESTADO_INMOVIL_TRC", true, true);
}

// Holds the rows of ALMACEN_ESTADO_INMOVIL with the value divided by 166.386: 10 units at an
// average price of 16.6386 give 1. Nombre_Ticket here comes before Total.
bool Crear_QRY_Almacen_Estado_Inmovil_EUR(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(SELECT T_Almacenes.Nombre, Articulos.Nombre AS Nombre_Ticket, [Almacenes].[Cantidad_Actual]*[Almacenes].[Precio_Medio]/166.386 AS Total FROM (Almacenes INNER JOIN T_Almacenes ON Almacenes.Id_Almacen = T_Almacenes.Id_Almacen) INNER JOIN Articulos ON Almacenes.Id_Articulo = Articulos.Id_Articulo Where ((([Almacenes].[Cantidad_Actual] * [Almacenes].[Precio_Medio]) <> 0)) ORDER BY T_Almacenes.Nombre;)sql",
        "ALMACEN_ESTADO_INMOVIL_EUR", true, true);
}

// ConMascara fills the two gaps between the three pieces with the current amount mask, so by
// default both sums read Format(...,'0.00'). The mask is fixed into the stored text at this call.
bool Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC(cls_Db_Control& db) {
    return db.CrearQueryDef(
        ConMascara({"TRANSFORM Format(Sum(ALMACEN_ESTADO_INMOVIL_EUR.Total),'",
                           "') AS [El Valor] SELECT ALMACEN_ESTADO_INMOVIL_EUR.Nombre_Ticket AS Nombre, "
                           "Format(Sum(ALMACEN_ESTADO_INMOVIL_EUR.Total),'",
                           "') AS [Total Inmovilizado] From ALMACEN_ESTADO_INMOVIL_EUR GROUP BY "
                           "ALMACEN_ESTADO_INMOVIL_EUR.Nombre_Ticket PIVOT ALMACEN_ESTADO_INMOVIL_EUR.Nombre;"}),
        "ALMACEN_ESTADO_INMOVIL_EUR_TRC", true, true);
}

// Lists rows at or below their minimum, equality included: a minimum of 0 lists every row with
// zero or negative stock. A Null minimum fails the comparison.
bool Crear_QRY_Almacen_Estado_Minimo(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(SELECT T_Almacenes.Nombre, Almacenes.Cantidad_Actual, Articulos.Nombre AS Nombre_Ticket FROM (Almacenes INNER JOIN T_Almacenes ON Almacenes.Id_Almacen = T_Almacenes.Id_Almacen) INNER JOIN Articulos ON Almacenes.Id_Articulo = Articulos.Id_Articulo Where (((Almacenes.Cantidad_Actual) <= [Almacenes].[Cantidad_Minima])) ORDER BY T_Almacenes.Nombre, Articulos.Nombre)sql",
        "ALMACEN_ESTADO_MINIMO", true, true);
}

// Sums the current quantity per article name and warehouse, with Total across warehouses.
bool Crear_QRY_Almacen_Estado_Minimo_TRC(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(TRANSFORM Sum(ALMACEN_ESTADO_MINIMO.Cantidad_Actual) AS [El Valor] SELECT ALMACEN_ESTADO_MINIMO.Nombre_Ticket AS Nombre, Sum(ALMACEN_ESTADO_MINIMO.Cantidad_Actual) AS Total From ALMACEN_ESTADO_MINIMO GROUP BY ALMACEN_ESTADO_MINIMO.Nombre_Ticket PIVOT ALMACEN_ESTADO_MINIMO.Nombre; )sql",
        "ALMACEN_ESTADO_MINIMO_TRC", true, true);
}

// Lists the quantity needed to reach the maximum, only for rows at or below their minimum that
// have a positive maximum and still differ from it. Maximum 20, minimum 5 and actual 3 give 17;
// actual 5 still qualifies with 15; a maximum of 0 excludes the row.
bool Crear_QRY_Almacen_Estado_Necesario(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(SELECT T_Almacenes.Nombre, Almacenes.Cantidad_maxima-Almacenes.Cantidad_Actual AS Necesario, Articulos.Nombre AS Nombre_Ticket FROM (Almacenes INNER JOIN T_Almacenes ON Almacenes.Id_Almacen = T_Almacenes.Id_Almacen) INNER JOIN Articulos ON Almacenes.Id_Articulo = Articulos.Id_Articulo Where ((([Almacenes].[Cantidad_Maxima] - [Almacenes].[Cantidad_Actual]) <> 0) And ((Almacenes.Cantidad_Actual) <= [Almacenes].[Cantidad_Minima]) And ((Almacenes.Cantidad_Maxima) > 0)) ORDER BY T_Almacenes.Nombre; )sql",
        "ALMACEN_ESTADO_NECESARIO", true, true);
}

// Sums needed quantities per article name and warehouse, with [Total necesario] across warehouses.
bool Crear_QRY_Almacen_Estado_Necesario_TRC(cls_Db_Control& db) {
    return db.CrearQueryDef(
        R"sql(TRANSFORM Sum(ALMACEN_ESTADO_NECESARIO.Necesario) AS [El Valor] SELECT ALMACEN_ESTADO_NECESARIO.Nombre_Ticket AS Nombre, Sum(ALMACEN_ESTADO_NECESARIO.Necesario) AS [Total necesario] From ALMACEN_ESTADO_NECESARIO GROUP BY ALMACEN_ESTADO_NECESARIO.Nombre_Ticket PIVOT ALMACEN_ESTADO_NECESARIO.Nombre)sql",
        "ALMACEN_ESTADO_NECESARIO_TRC", true, true);
}

}  // namespace Mod_Generar_Bases_Tablas_QRY
