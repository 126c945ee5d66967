#pragma once
// Guided-sale questions, remote orders, the tax tables and the promotions. Each
// generator declares its columns in order (additive, no index) and returns the AND of
// the declarations; a failed one does not stop the rest.
class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

bool Generar_VentaGuiada(cls_Db_Control& db);  // VentaGuiada (master database)
// Ordavista (sales databases); fecha and hora default to the day of the run.
bool Generar_Ordavista(cls_Db_Control& db);
bool Generar_IVAS_REQ(cls_Db_Control& db);     // IVAS_REQ, then taxes (master database)
// Promociones; Fecha_Inicio and Fecha_Final default to the day of the run.
bool Generar_Promociones(cls_Db_Control& db);

}  // namespace Mod_Generar_Bases_Tablas
