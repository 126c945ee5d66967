#pragma once
// A small stock in a master database: two warehouses, three articles and a pack of six
// of one of them, with the article tables the stock queries read.

inline constexpr const char* kExistenciasPequenas[] = {
    "CREATE TABLE T_Almacenes (Id_Almacen LONG, Nombre TEXT(50))",
    "CREATE TABLE Almacenes (Id_Almacen LONG, Id_Articulo LONG, ID_Talla LONG, ID_Color LONG, "
    "Cantidad_Actual DOUBLE, Cantidad_Maxima DOUBLE, Cantidad_Minima DOUBLE, Precio_Medio DOUBLE)",
    "CREATE TABLE Articulos (Id_Articulo LONG, PLU TEXT(20), Nombre TEXT(50), PrecioBaseCompra CURRENCY, "
    "IvaCompra CURRENCY)",
    "CREATE TABLE Articulos_Familias (Id_Articulo LONG, Id_Familia LONG)",
    "CREATE TABLE Articulos_Familias_Nombres (Id_Familia LONG, Nombre TEXT(50))",
    "CREATE TABLE Articulos_Tipos (Id_Articulo LONG, Id_Tipo LONG)",
    "CREATE TABLE Articulos_Con_Articulos (Id_Articulo LONG, Id_Articulo_Relacion LONG, Cantidad CURRENCY)",
    "CREATE TABLE T_Articulos_Almacen (Id_Almacen LONG, Id_Articulo LONG)",
    "CREATE TABLE Tallas (Id_Talla LONG, Nombre TEXT(20), Cod_Talla LONG)",
    "CREATE TABLE Colores (Id_Color LONG, Nombre TEXT(20), Cod_Color LONG)",
    "INSERT INTO T_Almacenes VALUES (1, 'CENTRAL')",
    "INSERT INTO T_Almacenes VALUES (2, 'BARRA')",
    "INSERT INTO Articulos VALUES (10, 'A10', 'AGUA', 1, 25)",
    "INSERT INTO Articulos VALUES (11, 'V11', 'VINO', 2, 25)",
    "INSERT INTO Articulos VALUES (12, 'S12', 'SERVICIO', 1, 0)",
    "INSERT INTO Articulos VALUES (20, 'P20', 'PACK', 4, 25)",
    "INSERT INTO Articulos_Familias_Nombres VALUES (1, 'BEBIDAS')",
    "INSERT INTO Articulos_Familias (Id_Articulo, Id_Familia) SELECT Id_Articulo, 1 FROM Articulos",
    "INSERT INTO Articulos_Tipos VALUES (10, 1)",
    "INSERT INTO Articulos_Tipos VALUES (11, 1)",
    "INSERT INTO Articulos_Tipos VALUES (11, 6)",
    "INSERT INTO Articulos_Tipos VALUES (12, 3)",
    "INSERT INTO Articulos_Con_Articulos VALUES (20, 10, 6)",
    // warehouse, article, size, colour, current, maximum, minimum, average price
    "INSERT INTO Almacenes VALUES (1, 10, 0, 0, 12, 24, 12, 0.5)",
    "INSERT INTO Almacenes VALUES (2, 10, 0, 0, 6, 0, 8, 0.5)",
    "INSERT INTO Almacenes VALUES (1, 11, 0, 0, 10, 10, 10, 4)",
    "INSERT INTO Almacenes VALUES (1, 12, 0, 0, 0, 5, 1, 2)",
    "INSERT INTO T_Articulos_Almacen (Id_Almacen, Id_Articulo) SELECT Id_Almacen, Id_Articulo FROM Almacenes",
};
