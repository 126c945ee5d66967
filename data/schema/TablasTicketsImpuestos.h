#pragma once
// Ticket, tax-breakdown and payment tables of the sales databases. Each generator
// declares its columns in order (additive, no index) and returns the AND of the
// declarations; a failed one does not stop the rest.
class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

bool Generar_Tickets(cls_Db_Control& db);      // Tickets: one row per closed ticket
bool Generar_Impuestos(cls_Db_Control& db);    // Impuestos: one row per tax rate of a ticket
bool Generar_FormaDePago(cls_Db_Control& db);  // FormaDePago: one row per payment

}  // namespace Mod_Generar_Bases_Tablas
