#pragma once
// One-question lookups on the role databases of the program's data context
// (PizzaGlobal): terminal and payment names, purchase VAT and prices, waiter levels and
// their choice lists, the payment method of an income type, ticket totals, alternative
// PLUs and the sum of a line's modifiers. Every text value goes into SQL quoted with its
// quotes doubled.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Currency.h"

class CollEx;

namespace Mod_Dime_Valores {

// These trap every error into the last-error texts and return the fallback.
std::string Dime_Nombre_Terminal(std::int32_t id, std::string_view defecto);
std::string Dime_Nombre_Forma_Pago(std::int32_t id, std::string_view defecto);
vb::Currency Dime_IVA_Compra(std::int32_t articulo);
void Grabar_Precio_Compra(std::int32_t articulo, vb::Currency precio);
vb::Currency Dime_Precio_Compra_Con_IVA(std::int32_t articulo, bool con_iva);

}  // namespace Mod_Dime_Valores

namespace Dime_Valores {

// Database errors of these reach the caller.
bool Camarero_Permitido(std::int32_t nivel, std::int32_t camarero);
bool Camarero_Bloqueado(std::int32_t nivel, std::int32_t camarero);
bool Comprobar_Nivel_Camarero(bool respuesta, std::int32_t nivel, std::int32_t camarero);
std::shared_ptr<CollEx> Lista_Niveles_Permiso(std::int32_t actual);
std::shared_ptr<CollEx> Lista_Niveles_Bloqueo(std::int32_t actual);
std::shared_ptr<CollEx> Lista_Niveles(bool permiso, std::int32_t actual);
std::int32_t Dime_Forma_Pago_Ingreso(std::string_view nombre);
vb::Currency Dime_Total_Ticket(std::string_view ticket);
bool Existe_Ticket_En_Ventas(std::string_view ticket);
std::string Dime_PLU2(std::string_view plu, bool articulo);
std::string SQL_Suma_Aditivos_Linea(std::int32_t idd);
vb::Currency Suma_Aditivos_Linea(std::int32_t idd);
void Liberar_Recordset();

}  // namespace Dime_Valores
