#pragma once
// Statistics tables of the sales databases and the price-change log. Each generator
// declares its columns in order (additive, no index) and returns the AND of the
// declarations; a failed one does not stop the rest.
class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

bool Generar_Act_Precios(cls_Db_Control& db);        // Act_Precios, numbered by Orden
bool Generar_Ventas_Consumos(cls_Db_Control& db);
bool Generar_Comensales(cls_Db_Control& db);         // only the yearly totals database
bool Generar_VentasHoras(cls_Db_Control& db);        // 15 columns and 4 x 24 hourly ones
bool Generar_Consumos_Producto(cls_Db_Control& db);
bool Generar_Consumos_Real(cls_Db_Control& db);
bool Generar_Ventas_Totales(cls_Db_Control& db);

}  // namespace Mod_Generar_Bases_Tablas
