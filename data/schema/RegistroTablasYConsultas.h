#pragma once
// The names under which the driver reaches the table generators and stored-query
// generators of the sale-line layout, tickets, taxes, payments, statistics, closings,
// rentals, touch keyboards, set menus, sizes and colours, function catalogue, cashless
// cards, kitchen monitor, article links and the stored queries. Where the driver's
// step list and the generator's own name differ, both names are registered.
namespace Esquema {

// Idempotent; call before the driver's first run (RegistrarPropios does).
void RegistrarTablasYConsultas();

}  // namespace Esquema
