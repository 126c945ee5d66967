#pragma once
// The table generators of this library. Each takes the database object of the file
// being created or upgraded and returns true when every step it counts succeeded (see
// Esquema.h); errors of the database object pass to the caller. The driver reaches
// them by name through the registry (Esquema::RegistrarPropios).
#include <string_view>

class cls_Db_Control;

// Articles (kinds 7 and 21).
bool Generar_Articulos(cls_Db_Control& db);
bool Generar_Articulos_Botellas(cls_Db_Control& db);
bool Generar_Contadores(cls_Db_Control& db);

// Prices, rates and offers (kinds 7 and 21; Tarifas by the article master-data object).
bool Generar_T_Precios(cls_Db_Control& db);
bool Generar_Ofertas(cls_Db_Control& db);
bool Generar_Ofertas_Nombres(cls_Db_Control& db);
bool Generar_Tarifas(cls_Db_Control& db);

// Open tables (kind 6; the state layout also in kinds 5 and 10).
bool Generar_Mesas(cls_Db_Control& db);
bool Generar_Mesas_Estado(cls_Db_Control& db, std::string_view tabla);
bool Generar_Mesas_Pagos(cls_Db_Control& db);
bool Generar_Mesas_Nombres(cls_Db_Control& db);
bool Generar_Pendientes(cls_Db_Control& db);
bool Generar_TurnosEspeciales(cls_Db_Control& db);
