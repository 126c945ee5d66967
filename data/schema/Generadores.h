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
bool Generar_Articulos_Codigos(cls_Db_Control& db);
bool Generar_Articulos_Con_Articulos(cls_Db_Control& db);
bool Generar_Articulos_Tipos(cls_Db_Control& db);
bool Generar_Articulos_Tipos_Nombres(cls_Db_Control& db);
bool Generar_Familias_Orden_TPV(cls_Db_Control& db);
bool Generar_Articulos_Orden_TPV(cls_Db_Control& db);
bool Generar_Articulos_Invisibles_TPV(cls_Db_Control& db);
bool Generar_Familias_Invisibles_TPV(cls_Db_Control& db);
bool Generar_Articulos_Familias(cls_Db_Control& db);
bool Generar_Articulos_Familias_Grupos(cls_Db_Control& db);
bool Generar_Articulos_Familias_Nombres(cls_Db_Control& db);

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

// Orders (kinds 5, 6 and 10).
bool Generar_Pedidos(cls_Db_Control& db, std::string_view tabla);
bool Generar_PedidosCentral(cls_Db_Control& db);
bool Generar_PedidosCentral_Columnas(cls_Db_Control& db, std::string_view tabla);

// Customers (kinds 5 and 12) and their one-time conversions.
bool Generar_Clientes(cls_Db_Control& db);
bool Quitar_Direcciones_Clientes(cls_Db_Control& db);
// Writes customer GUIDs into the sales and open-tables tables once (variable
// ACT_Clientes_Guid_Bases of the customers database). The customers table is linked
// into ventas and mesas for the statements; the sales-line statements run on
// ventas_modo (the test sales database in test mode, else ventas itself); the links
// are removed afterwards. In test mode the conversion is not marked done, so it runs
// again at the next start outside it. Closes the information box on every way out.
bool Actualizar_Guid_Clientes_Bases(cls_Db_Control& clientes, cls_Db_Control& ventas, cls_Db_Control& ventas_modo,
                                    cls_Db_Control& mesas);
// The same on the role databases of the data context (PizzaGlobal()); the start-up
// loader runs it once the role databases are open. Nothing without them.
void Actualizar_Guid_Clientes_Bases();
bool Generar_Pendiente_Cobro(cls_Db_Control& db);
bool Mover_Pendiente_Cobro(cls_Db_Control& db);
bool Generar_Botellas(cls_Db_Control& db);
bool Generar_Tarjeta_Dinero(cls_Db_Control& db);

// Payment methods (kinds 7 and 21) and the archived-closings index (kind 20).
bool Generar_Formas_De_Pago(cls_Db_Control& db);
bool Generar_Info_Cierres(cls_Db_Control& db);

// Stock (kinds 3, 7, 13 and 21; some by the article editor).
bool Generar_Almacenes(cls_Db_Control& db);
bool Generar_Almacenes_Traspasos(cls_Db_Control& db);
bool Generar_T_Almacenes(cls_Db_Control& db);
bool Generar_T_Articulos_Almacen(cls_Db_Control& db);
bool Generar_T_Escandallo(cls_Db_Control& db);

// Agents, waiters and functions (kinds 7 and 21; coordinators in kind 6). autonumerico:
// kind 7 (true) or the article-update copy (false).
bool Generar_Agentes(cls_Db_Control& db);
bool Generar_Agentes_Tipos(cls_Db_Control& db);
bool Generar_TCamarero(cls_Db_Control& db, bool autonumerico);
bool Generar_Funciones(cls_Db_Control& db);
bool Generar_Coordinadores(cls_Db_Control& db);

// Keyboards and article codes.
bool Generar_Teclado(cls_Db_Control& db, std::string_view tabla);
bool Generar_PLUAnadir(cls_Db_Control& db);
bool Generar_PLU_PLU2(cls_Db_Control& db);

// Terminals, document layouts, cash entries and suppliers.
bool Generar_T_TPV(cls_Db_Control& db);
bool Generar_T_Facturas(cls_Db_Control& db);
bool Generar_T_Facturas_Datos(cls_Db_Control& db);
bool Generar_TIngreso(cls_Db_Control& db);
bool Generar_TProveedor(cls_Db_Control& db);

// Modifiers and recommendations.
bool Generar_AditivosPorFamilia(cls_Db_Control& db, bool autonumerico);
bool Generar_AditivosPorMesa(cls_Db_Control& db);
bool Generar_AditivosRangos(cls_Db_Control& db);
bool Generar_AditivosPreciosTurnos(cls_Db_Control& db);
bool Generar_ArticulosFamiliasDeAditivos(cls_Db_Control& db);
bool Generar_ArticulosRecomendaciones(cls_Db_Control& db);
bool Generar_FamiliasDeAditivos(cls_Db_Control& db, bool autonumerico);
bool Generar_FamiliasRecomendaciones(cls_Db_Control& db);

// Drink dispensers.
bool Generar_Dosificadores(cls_Db_Control& db);
bool Generar_Dosificadores_articulos(cls_Db_Control& db);

// Kitchen-routing configuration (kind 3).
bool Generar_Tablas_Router(cls_Db_Control& db);
// Drops the synchronisation columns once (variable SyncVer above 0); always true.
bool Borrar_Campos_Sync(cls_Db_Control& db);

// Reports database (kind 10): the tables and queries of other groups, then the link of
// a shared customers database (setting Base_Clientes naming "CLIENTESG").
bool Generar_Base_Informes(cls_Db_Control& db, std::string_view ruta);
bool Vincular_Clientes(cls_Db_Control& db);

// The eleven touch-keyboard image databases beside db's file, each brought to its
// version by "Actualizar_Base_Logos" (registered by its own group with the file path
// as its one argument).
bool Generar_Bases_Tactil(cls_Db_Control& db);
