#pragma once
// Set-menu tables and the small tables of several database kinds: the function
// catalogue, icons, cashless cards, the kitchen monitor, and the links that let the
// stock database read the article tables of the master database. Each generator
// declares its columns in order and then its index, and returns the AND of every step;
// a failed step does not stop the rest.
class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

bool Generar_Menus(cls_Db_Control& db);                // Menus: components of each set menu
bool Generar_Menus_Grupos_Nombre(cls_Db_Control& db);  // Menus_Grupos_Nombre: its groups
bool Generar_FuncionesTPV(cls_Db_Control& db);
bool Generar_Iconos(cls_Db_Control& db);
bool Generar_Cashless(cls_Db_Control& db);
// Monitor_Cocina; its Fecha defaults to the day of the run.
bool Generar_Monitor_Cocina(cls_Db_Control& db);
// Links the fourteen article, family, type, size and colour tables of origen (the
// master database) into destino (the stock database) under their own names; a link
// naming another file, or a local table of that name, is replaced. False for each link
// when origen has no open database.
bool Vincular_Tablas_Articulos(cls_Db_Control& origen, cls_Db_Control& destino);

}  // namespace Mod_Generar_Bases_Tablas
