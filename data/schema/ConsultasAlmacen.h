#pragma once
// Stored queries of the stock database. Each generator stores one query (replacing one
// of the same name, whatever the file held) and returns whether it was created. The
// queries read the stock tables and, through the links of the stock database, the
// article tables of the master database; ALMACEN_PREVISION_PROVEEDOR reads a query
// ALMACEN_ESTADO_CID that this schema does not declare, so it fails when opened until
// one exists.
class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas_QRY {

bool Crear_QRY_Almacen_Estado_Ex_Pack(cls_Db_Control& db);  // ALMACEN_ESTADO_EX_PACK
bool Crear_QRY_Almacen_Estado_Ex_Pack_Sin(cls_Db_Control& db);  // ALMACEN_ESTADO_EX_PACK_SIN
bool Crear_QRY_Almacen_Estado(cls_Db_Control& db);  // ALMACEN_ESTADO
bool Crear_QRY_Almacen_Prevision_Proveedor(cls_Db_Control& db);  // ALMACEN_PREVISION_PROVEEDOR
bool Crear_QRY_Almacen_Estado_TRC(cls_Db_Control& db);  // ALMACEN_ESTADO_TRC
bool Crear_QRY_Almacen_Estado_Inmovil(cls_Db_Control& db);  // ALMACEN_ESTADO_INMOVIL
bool Crear_QRY_Almacen_Estado_Inmovil_TRC(cls_Db_Control& db);  // ALMACEN_ESTADO_INMOVIL_TRC
bool Crear_QRY_Almacen_Estado_Inmovil_EUR(cls_Db_Control& db);  // ALMACEN_ESTADO_INMOVIL_EUR
bool Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC(cls_Db_Control& db);  // ALMACEN_ESTADO_INMOVIL_EUR_TRC
bool Crear_QRY_Almacen_Estado_Minimo(cls_Db_Control& db);  // ALMACEN_ESTADO_MINIMO
bool Crear_QRY_Almacen_Estado_Minimo_TRC(cls_Db_Control& db);  // ALMACEN_ESTADO_MINIMO_TRC
bool Crear_QRY_Almacen_Estado_Necesario(cls_Db_Control& db);  // ALMACEN_ESTADO_NECESARIO
bool Crear_QRY_Almacen_Estado_Necesario_TRC(cls_Db_Control& db);  // ALMACEN_ESTADO_NECESARIO_TRC

}  // namespace Mod_Generar_Bases_Tablas_QRY
