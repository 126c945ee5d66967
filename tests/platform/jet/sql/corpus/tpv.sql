-- Statements the till writes, run in order against the small fixture below.
-- A block ends with a line holding only ';'. A block without '==>' prepares the
-- fixture. After '==>': "changed N" for statements that change rows, or the rows
-- expected, cells separated by ' | ', in the order the statement returns them.
CREATE TABLE Mesas (IDD COUNTER PRIMARY KEY, Numero TEXT(10), SubTipo LONG, Id_Articulo LONG, ArtNombre TEXT(40), Cantidad DOUBLE, PrecioUnitario CURRENCY, PrecioTotal CURRENCY, Iva DOUBLE, IDD_Enlace LONG, Tipo_Marcado YESNO, Tipo_Para_Llevar YESNO, Tipo_Stand_By YESNO)
;
CREATE TABLE AditivosPorMesa (IDD LONG, Id_Aditivo LONG, Precio CURRENCY)
;
CREATE TABLE Articulos (Id_Articulo LONG PRIMARY KEY, PLU TEXT(10), Nombre TEXT(40), PrecioBaseCompra CURRENCY, IVACompra DOUBLE, Tipo_Recarga_Cantidad LONG)
;
CREATE TABLE Articulos_Familias_Nombres (Id_Familia LONG PRIMARY KEY, Nombre TEXT(40))
;
CREATE TABLE Articulos_Familias (Id_Articulo LONG, Id_Familia LONG)
;
CREATE TABLE Familias_Orden_TPV (Id_Familia LONG, Orden LONG)
;
CREATE TABLE Teclado (Id_Codigo LONG, PluCod TEXT(10), TipoFuncion LONG)
;
CREATE TABLE VentaDia (Id_Venta COUNTER PRIMARY KEY, Fecha DATETIME, Hora DATETIME, Familia TEXT(30), ArtNombre TEXT(40), Camarero TEXT(30), CodCamarero TEXT(10), Cantidad DOUBLE, PrecioUnitario CURRENCY, PrecioTotal CURRENCY, PrecioTotalADD CURRENCY, Iva DOUBLE, Ticket LONG, Factura LONG, Anula_Ticket TEXT(20), Tipo_Anulado LONG, TurnoCaja LONG, TurnoProceso LONG, Id_Cliente LONG, CliGuid TEXT(38), Nombre_Cliente TEXT(40), Id_Tpv LONG DEFAULT 4)
;
CREATE TABLE Clientes (Id_Cliente LONG PRIMARY KEY, CliGuid GUID, Nombre TEXT(40))
;
CREATE TABLE Pedidos (Id_Pedido LONG PRIMARY KEY, Id_Cliente LONG, CliGuid TEXT(38))
;
CREATE TABLE Ofertas (Id_Oferta LONG, Fecha_Final DATETIME)
;
CREATE TABLE Almacen_Estado (Articulo TEXT(40), Nombre TEXT(20), Cantidad_Actual DOUBLE)
;
CREATE TABLE Agentes_Tipos (Id_Tipo LONG, Nombre TEXT(30), Invitaciones LONG, Orden LONG)
;
INSERT INTO Articulos VALUES (1, '101', 'Caña', 0.5, 10, 0)
;
INSERT INTO Articulos VALUES (2, '102', 'Vino tinto', 1, 10, 0)
;
INSERT INTO Articulos VALUES (3, '200', 'Chuletón', 8, 10, 2)
;
INSERT INTO Articulos_Familias_Nombres VALUES (10, 'Bebidas')
;
INSERT INTO Articulos_Familias_Nombres VALUES (20, 'Carnes')
;
INSERT INTO Articulos_Familias VALUES (1, 10)
;
INSERT INTO Articulos_Familias VALUES (2, 10)
;
INSERT INTO Articulos_Familias VALUES (3, 20)
;
INSERT INTO Familias_Orden_TPV VALUES (20, 1)
;
INSERT INTO Familias_Orden_TPV VALUES (10, 2)
;
INSERT INTO Teclado VALUES (1, '101', 0)
;
INSERT INTO Teclado VALUES (2, '999', 0)
;
INSERT INTO Teclado VALUES (3, '200', 0)
;
INSERT INTO Mesas (Numero, SubTipo, Id_Articulo, ArtNombre, Cantidad, PrecioUnitario, Iva, IDD_Enlace, Tipo_Marcado, Tipo_Para_Llevar, Tipo_Stand_By) VALUES ('5', 0, 1, 'Caña', 3, 1.2, 10, 0, 0, 0, 0)
;
INSERT INTO Mesas (Numero, SubTipo, Id_Articulo, ArtNombre, Cantidad, PrecioUnitario, Iva, IDD_Enlace, Tipo_Marcado, Tipo_Para_Llevar, Tipo_Stand_By) VALUES ('5', 0, 3, 'Chuletón', 1, 18.5, 10, 0, 0, -1, 0)
;
INSERT INTO Mesas (Numero, SubTipo, Id_Articulo, ArtNombre, Cantidad, PrecioUnitario, Iva, IDD_Enlace, Tipo_Marcado, Tipo_Para_Llevar, Tipo_Stand_By) VALUES ('12', 1, 2, 'Vino tinto', 0, 2.5, 10, 1, 0, 0, 0)
;
INSERT INTO AditivosPorMesa VALUES (1, 7, 0.3)
;
INSERT INTO AditivosPorMesa VALUES (1, 8, 0.2)
;
INSERT INTO AditivosPorMesa VALUES (40, 9, 1)
;
INSERT INTO VentaDia (Fecha, Hora, Familia, ArtNombre, Camarero, CodCamarero, Cantidad, PrecioUnitario, PrecioTotal, PrecioTotalADD, Iva, Ticket, Factura, Tipo_Anulado, TurnoCaja, TurnoProceso, Id_Cliente) VALUES (#2024/03/01#, #10:15:00#, 'BEBIDAS', 'Caña', 'Ana', '01', 2, 1.2, 2.4, 2.4, 10, 1, 7, 0, 1, 1, 1)
;
INSERT INTO VentaDia (Fecha, Hora, Familia, ArtNombre, Camarero, CodCamarero, Cantidad, PrecioUnitario, PrecioTotal, PrecioTotalADD, Iva, Ticket, Factura, Tipo_Anulado, TurnoCaja, TurnoProceso, Id_Cliente) VALUES (#2024/03/01#, #10:20:00#, 'CARNES', 'Chuletón', 'Ana', '01', 1, 18.5, 18.5, 18.5, 10, 1, 7, 0, 1, 1, 1)
;
INSERT INTO VentaDia (Fecha, Hora, Familia, ArtNombre, Camarero, CodCamarero, Cantidad, PrecioUnitario, PrecioTotal, PrecioTotalADD, Iva, Ticket, Factura, Anula_Ticket, Tipo_Anulado, TurnoCaja, TurnoProceso, Id_Cliente) VALUES (#2024/03/01#, #11:00:00#, 'BEBIDAS', 'Vino tinto', 'Luis', '02', 1, 2.5, 2.5, 2.5, 21, 2, Null, 'T1', 0, 1, 2, 2)
;
INSERT INTO VentaDia (Fecha, Hora, Familia, ArtNombre, Camarero, CodCamarero, Cantidad, PrecioUnitario, PrecioTotal, PrecioTotalADD, Iva, Ticket, Tipo_Anulado, TurnoCaja, TurnoProceso) VALUES (#2024/03/02#, #23:59:00#, 'FUNCION', 'FECHACIERRE', 'Sistema', '00', 0, 0, 0, 0, 0, 0, 0, -1, 0)
;
INSERT INTO VentaDia (Fecha, Familia, ArtNombre, Camarero, CodCamarero, Cantidad, PrecioUnitario, PrecioTotal, PrecioTotalADD, Iva, Ticket, Tipo_Anulado, TurnoCaja, TurnoProceso) VALUES (#2024/03/02#, 'FUNCION', 'ZRESET', 'Sistema', '00', 0, 0, 0, 0, 0, 0, 0, 1, 0)
;
INSERT INTO Clientes VALUES (1, {guid {6F9619FF-8B86-D011-B42D-00C04FC964FF}}, 'Bar Pepe')
;
INSERT INTO Clientes VALUES (2, '{11111111-2222-3333-4444-555555555555}', 'Ñoquis SL')
;
INSERT INTO Pedidos VALUES (1, 2, Null)
;
INSERT INTO Pedidos VALUES (2, 1, Null)
;
INSERT INTO Ofertas VALUES (1, #2024/01/31#)
;
INSERT INTO Ofertas VALUES (2, #2024/12/31#)
;
INSERT INTO Almacen_Estado VALUES ('Caña', 'Bodega', 10)
;
INSERT INTO Almacen_Estado VALUES ('Caña', 'Barra', 4)
;
INSERT INTO Almacen_Estado VALUES ('Vino tinto', 'Bodega', 6)
;
INSERT INTO Agentes_Tipos VALUES (1, 'Relaciones', 1, 2)
;
INSERT INTO Agentes_Tipos VALUES (2, 'Animador', 0, 1)
;
INSERT INTO Agentes_Tipos VALUES (3, 'Azafata', 5, 1)
;
-- Reading a table.
SELECT Mesas.* From Mesas Where (Mesas.Numero = '5') ORDER BY IDD
==>
1 | 5 | 0 | 1 | Caña | 3 | 1.2 | Null | 10 | 0 | 0 | 0 | 0
2 | 5 | 0 | 3 | Chuletón | 1 | 18.5 | Null | 10 | 0 | 0 | -1 | 0
;
SELECT Max(Pedidos.Id_Pedido) +1 AS Id_Pedido FROM Pedidos
==>
3
;
SELECT Count(PRGTactil1.Id_Articulo) AS  cuenta From Articulos AS PRGTactil1 WHERE (((PRGTactil1.Id_Articulo)<>0));
==>
3
;
SELECT Mesas.Cantidad, Mesas.ArtNombre, Mesas.Tipo_Para_Llevar as Llevar, Mesas.Tipo_Stand_By as STBY ,Mesas.IDD, Mesas.Numero FROM Mesas WHERE Mesas.Numero='5' AND Mesas.Tipo_Para_Llevar = True
==>
1 | Chuletón | -1 | 0 | 2 | 5
;
SELECT Nombre FROM Articulos WHERE id_Articulo IN (1, 3) ORDER BY Nombre
==>
Caña
Chuletón
;
SELECT PrecioBaseCompra,iVAcOMPRA From Articulos WHERE Id_Articulo=2
==>
1 | 10
;
-- Joins, nested and on several conditions.
SELECT Familias_Orden_TPV.Id_Familia, Familias_Orden_TPV.Orden, Articulos_Familias_Nombres.Nombre FROM Articulos_Familias_Nombres INNER JOIN Familias_Orden_TPV ON Articulos_Familias_Nombres.Id_Familia = Familias_Orden_TPV.Id_Familia ORDER BY Familias_Orden_TPV.Orden
==>
20 | 1 | Carnes
10 | 2 | Bebidas
;
SELECT Teclado.Id_Codigo FROM Teclado INNER JOIN Articulos ON (Articulos.Id_Articulo = Teclado.Id_Codigo) AND (Teclado.PluCod <> Articulos.PLU);
==>
2
;
SELECT Mesas.Numero, Sum(AditivosPorMesa.Precio) AS Total_add, Sum(0) AS Total FROM Mesas INNER JOIN AditivosPorMesa ON Mesas.IDD = AditivosPorMesa.IDD GROUP BY Mesas.Numero
==>
5 | 0.5 | 0
;
SELECT Articulos.Nombre, Articulos_Familias_Nombres.Nombre AS Familia FROM (Articulos INNER JOIN Articulos_Familias ON Articulos.Id_Articulo = Articulos_Familias.Id_Articulo) INNER JOIN Articulos_Familias_Nombres ON Articulos_Familias.Id_Familia = Articulos_Familias_Nombres.Id_Familia WHERE Articulos_Familias_Nombres.Nombre = 'BEBIDAS' ORDER BY Articulos.Nombre DESC
==>
Vino tinto | Bebidas
Caña | Bebidas
;
-- Sums, groups and the text the reports build.
SELECT DISTINCTROW  'TTL: ' & VentaDia.Camarero as Camarero, ccur(format(Sum(Ventadia.PrecioUnitario),'0.00' )) AS SumaDePrecioTotal,sum(Ventadia.PrecioUnitario) as Coste, 'TTL: ' & VentaDia.CodCamarero as CodCamarero, Count(ticket) as Cuenta ,Count(ticket) as SUMcANTIDAD From VentaDia WHERE VentaDia.Familia <> 'FUNCION' GROUP BY VentaDia.Camarero, VentaDia.CodCamarero ORDER BY VentaDia.Camarero
==>
TTL: Ana | 19.7 | 19.7 | TTL: 01 | 2 | 2
TTL: Luis | 2.5 | 2.5 | TTL: 02 | 1 | 1
;
SELECT  VentaDia.Camarero & ' T:' &  VentaDia.TurnoProceso  & ' C:' & VentaDia.TurnoCaja as [Cierre] ,VentaDia.Camarero, VentaDia.TurnoProceso, VentaDia.TurnoCaja, VentaDia.CodCamarero From VentaDia GROUP BY VentaDia.Camarero, VentaDia.TurnoProceso, VentaDia.TurnoCaja, VentaDia.CodCamarero HAVING (((VentaDia.TurnoCaja)>=0)) ORDER BY VentaDia.Camarero;
==>
Ana T:1 C:1 | Ana | 1 | 1 | 01
Luis T:2 C:1 | Luis | 2 | 1 | 02
Sistema T:0 C:1 | Sistema | 0 | 1 | 00
;
SELECT DISTINCT  VentaDia.Ticket ,VentaDia.id_tpv, VentaDia.Anula_Ticket  From VentaDia WHERE ((('' & [VentaDia].[Anula_Ticket])<>'')) and tipo_anulado=0 ORDER BY VentaDia.Ticket;
==>
2 | 4 | T1
;
SELECT Format(VENTAdia.Factura,'000000') AS Factura, Sum(VENTAdia.PrecioUnitario*VENTAdia.Cantidad) AS Total, Sum((Ventadia.PrecioTotal)-(Ventadia.PrecioTotal)/((1+ventadia.iva/100))) AS IVA From VentaDia GROUP BY VENTAdia.Factura Having ((([VentaDia].[Factura]) Is Not Null)) ORDER BY VENTAdia.Factura DESC
==>
000007 | 20.9 | 1.9
;
SELECT VentaDia.Familia, Count(VentaDia.Familia) AS Cuenta From VentaDia Where (((VentaDia.CodCamarero) = '01')) GROUP BY VentaDia.Familia ORDER BY VentaDia.Familia
==>
BEBIDAS | 1
CARNES | 1
;
SELECT Ventadia.artnombre From VentaDia where familia='FUNCION' and artnombre LIKE 'ZR*'
==>
ZRESET
;
SELECT Ventadia.Fecha, Format(VentaDia.hora, 'hh:nn'), Ventadia.PrecioTotal From VentaDia where familia='funcion' and artnombre='FECHACIERRE'
==>
45353 | 23:59 | 0
;
SELECT Agentes_Tipos.Id_Tipo, Agentes_Tipos.Nombre From Agentes_Tipos Where (((Agentes_Tipos.Invitaciones) <> 0)) ORDER BY Agentes_Tipos.Orden, Agentes_Tipos.Nombre;
==>
3 | Azafata
1 | Relaciones
;
SELECT  Count(*) AS [Cuenta] From Agentes_Tipos GROUP BY Agentes_Tipos.Invitaciones HAVING (((Agentes_Tipos.Invitaciones)=0));
==>
1
;
SELECT TOP 1 VentaDia.Camarero, Sum(VentaDia.PrecioTotal) AS Total FROM VentaDia GROUP BY VentaDia.Camarero ORDER BY Sum(VentaDia.PrecioTotal) DESC
==>
Ana | 20.9
;
TRANSFORM Sum(Almacen_Estado.Cantidad_Actual) AS [El Valor] SELECT Almacen_Estado.Articulo AS Articulo, Sum(Almacen_Estado.Cantidad_Actual) AS Total From Almacen_Estado GROUP BY Almacen_Estado.Articulo PIVOT Almacen_Estado.Nombre
==>
Caña | 14 | 4 | 10
Vino tinto | 6 | Null | 6
;
PARAMETERS Fecha1 DateTime, Fecha2 DateTime;SELECT VentaDia.Familia, Sum(VentaDia.PrecioTotal) AS Total FROM VentaDia WHERE VentaDia.Fecha Between #2024/03/01# And #2024/03/01# GROUP BY VentaDia.Familia ORDER BY VentaDia.Familia
==>
BEBIDAS | 4.9
CARNES | 18.5
;
-- Changes.
UPDATE Mesas set Preciototal=PrecioUnitario * cantidad WHERE (numero ='5')
==>
changed 2
;
UPDATE Mesas set PrecioUnitario=0 , Cantidad = Cantidad - 1 WHERE IDD = 1
==>
changed 1
;
UPDATE Mesas INNER JOIN Mesas AS Mesas_1 ON Mesas.IDD_Enlace = Mesas_1.IDD SET Mesas.Tipo_Marcado=-1
==>
changed 1
;
SELECT IDD, Cantidad, PrecioUnitario, PrecioTotal, Tipo_Marcado FROM Mesas ORDER BY IDD
==>
1 | 2 | 0 | 3.6 | 0
2 | 1 | 18.5 | 18.5 | 0
3 | 0 | 2.5 | Null | -1
;
UPDATE Pedidos INNER JOIN Clientes ON Pedidos.Id_Cliente = Clientes.Id_Cliente SET Pedidos.CliGuid=Clientes.Cliguid
==>
changed 2
;
SELECT Id_Pedido, CliGuid FROM Pedidos ORDER BY Id_Pedido
==>
1 | {11111111-2222-3333-4444-555555555555}
2 | {6F9619FF-8B86-D011-B42D-00C04FC964FF}
;
UPDATE Ventadia INNER JOIN Clientes ON Ventadia.Id_Cliente = Clientes.Id_Cliente SET  Ventadia.CliGuid = Clientes.CliGuid , Ventadia.Nombre_Cliente = Clientes.Nombre
==>
changed 3
;
SELECT DISTINCT Nombre_Cliente FROM VentaDia WHERE Nombre_Cliente Is Not Null ORDER BY Nombre_Cliente
==>
Bar Pepe
Ñoquis SL
;
UPDATE TECLADO Left  JOIN Articulos ON TECLADO.Id_Codigo = Articulos.Id_Articulo SET TipoFuncion=-1 where Articulos.Tipo_Recarga_Cantidad=2
==>
changed 1
;
SELECT Id_Codigo FROM Teclado WHERE TipoFuncion = True
==>
3
;
DELETE * from AditivosPorMesa where IDD in (select idd from Mesas Where  SubTipo=0)
==>
changed 2
;
DELETE * From aDITIVOSPORMESA WHERE aDITIVOSPORMESA.IDD NOT IN (SELECT IDD FROM MESAS)
==>
changed 1
;
DELETE * FROM Ofertas where Fecha_Final <#2024/06/30#
==>
changed 1
;
DELETE * from Mesas WHERE cantidad=0 and (numero ='12')
==>
changed 1
;
INSERT INTO AditivosPorMesa (IDD, Id_Aditivo, Precio) SELECT IDD, 1, PrecioTotal FROM Mesas WHERE Numero = '5'
==>
changed 2
;
SELECT Sum(Precio) FROM AditivosPorMesa
==>
22.1
;
-- A union sorted by the first member's qualified name.
SELECT Mesas.Numero, Sum(Mesas.PrecioTotal) AS Total, 0 AS Aditivo FROM Mesas GROUP BY Mesas.Numero UNION SELECT Mesas.Numero, Sum(AditivosPorMesa.Precio) AS Total, -1 AS Aditivo FROM Mesas INNER JOIN AditivosPorMesa ON Mesas.IDD = AditivosPorMesa.IDD GROUP BY Mesas.Numero ORDER BY Mesas.Numero, Aditivo;
==>
5 | 22.1 | -1
5 | 22.1 | 0
;
-- The language chooser names a column with a quoted text.
CREATE TABLE Idiomas (id COUNTER PRIMARY KEY, iso6392 TEXT(3), Extendido TEXT(30), Mini TEXT(2), orden LONG)
;
INSERT INTO Idiomas (iso6392, Extendido, Mini, orden) VALUES ('spa', 'Español', 'ES', 1)
;
INSERT INTO Idiomas (iso6392, Extendido, Mini, orden) VALUES ('eng', 'Inglés', 'EN', 2)
;
SELECT 'lang_' & iso6392 as 'ICO', Extendido as Lang,Mini as LangM ,id  FROM Idiomas order by orden,Extendido
==>
lang_spa | Español | ES | 1
lang_eng | Inglés | EN | 2
;
-- Which terminal a rule applies to, written with Switch.
SELECT DISTINCT 'desde' & ' ' & SWITCH(id_tpv=0,'cualquier TPV',id_tpv=4,'este TPV',0=0,'TPV' & Id_Tpv) as Directriz FROM VentaDia WHERE Ticket = 1
==>
desde este TPV
