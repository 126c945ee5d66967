/*
 * Answers one-question lookups against the role databases of the global data context, each with a
 * recordset opened for that call. Base and Pizza raise a VB-style error when the context or a
 * role's database is missing, so every lookup runs inside one of two wrappers. Atrapar stores the
 * error's description and number in the last-error globals and quietly returns the fallback.
 * ConMensaje shows the database error message and returns the fallback. Existe_Ticket_En_Ventas
 * and Dime_PLU2 keep their recordset in the shared g_rs, which stays open until the next such call
 * or Liberar_Recordset.
 */
#include "data/Dime_Valores.h"

#include "data/clsPizza.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"
#include "util/Control_Errores.h"
#include "util/Servicios.h"

namespace {

// Raises rather than returning null, so no lookup dereferences an unloaded role; the wrapper
// around the lookup catches the raise.
jet::DatabaseRef Base(const std::shared_ptr<cls_Db_Control>& rol) {
    if (!rol || !rol->DBActual()) jet::Raise(jet::err::kObjectInvalidOrNotSet, "base de datos no cargada");
    return rol->DBActual();
}
// A missing data context raises the same "object not set" error, caught by the wrapper like any
// database failure.
clsPizza& Pizza() {
    auto& p = PizzaGlobal();
    if (!p) jet::Raise(jet::err::kObjectInvalidOrNotSet, "sin contexto de datos");
    return *p;
}

// The number is kept as text in the last-error globals.
void Recordar(const vb::VbError& e) {
    g_UltimoErrorDescripcion = e.Description();
    g_UltimoErrorNumero = std::to_string(e.Number());
}

// -1 means no article was chosen. It shows a message box that closes after 10 seconds and makes
// the caller return its zero or do nothing, without touching the database.
bool SinArticulo(std::int32_t articulo) {
    if (articulo != -1) return false;
    Servicios::PeticionMsgBox q;
    q.texto = "No se ha seleccionado correctamente un artículo";
    q.estilo = 48;
    q.timeout_segundos = 10;
    Servicios::MsgBox(q);
    return true;
}

// Only vb::VbError is trapped; any other exception passes through to the caller.
template <class T, class F>
T Atrapar(T fallo, F&& body) {
    try {
        return body();
    } catch (const vb::VbError& e) {
        Recordar(e);
    }
    return fallo;
}

// Like Atrapar, but the error is shown to the user instead of being stored.
template <class T, class F>
T ConMensaje(T fallo, F&& body) {
    try {
        return body();
    } catch (const vb::VbError& e) {
        Control_Errores::Mensaje_Error_BaseDatos(e);
    }
    return fallo;
}

// The shared recordset Existe_Ticket_En_Ventas and Dime_PLU2 leave open until the next use.
jet::RecordsetRef g_rs;

}  // namespace

namespace Mod_Dime_Valores {

// A terminal missing from T_Tpv but present in the day's sales gets a made-up name. For example,
// id 3 absent from T_Tpv but found in ventadia gives "TPV 3". An error gives defecto.
std::string Dime_Nombre_Terminal(std::int32_t id, std::string_view defecto) {
    return Atrapar(std::string(defecto), [&] {
        auto rs = Base(Pizza().DBTPV())->OpenRecordset("SELECT Nombre from T_Tpv where Id_Tpv=" + std::to_string(id),
                                                       jet::RecordsetType::Dynaset);
        if (!rs->Eof()) return vb::NzStr(rs->Value(0));
        auto ventas = Base(Pizza().DBVentasModo())
                          ->OpenRecordset("SELECT id_tpv from ventadia where id_tpv=" + std::to_string(id));
        if (!ventas->Eof()) return "TPV " + std::to_string(id);
        return std::string(defecto);
    });
}

std::string Dime_Nombre_Forma_Pago(std::int32_t id, std::string_view defecto) {
    // An error gives an empty string, while a missing row gives defecto.
    return Atrapar(std::string(), [&] {
        auto rs = Base(Pizza().DBTPV())->OpenRecordset(
            "SELECT Nombre from Formas_De_Pago where Id_Forma_de_pago=" + std::to_string(id), jet::RecordsetType::Dynaset);
        return rs->Eof() ? std::string(defecto) : vb::NzStr(rs->Value(0));
    });
}

vb::Currency Dime_IVA_Compra(std::int32_t articulo) {
    if (SinArticulo(articulo)) return vb::Currency(0);
    return Atrapar(vb::Currency(0), [&] {
        auto rs = Base(Pizza().DBTPV())->OpenRecordset("SELECT IVACompra From Articulos WHERE Id_articulo=" +
                                                       std::to_string(articulo));
        return rs->Eof() ? vb::Currency(0) : vb::CCur(rs->Value(0));
    });
}

void Grabar_Precio_Compra(std::int32_t articulo, vb::Currency precio) {
    if (SinArticulo(articulo)) return;
    // Atrapar needs a result type, so the body returns a dummy 0. A missing article row changes
    // nothing and reports nothing.
    Atrapar(0, [&] {
        auto rs = Base(Pizza().DBTPV())->OpenRecordset(
            "SELECT PrecioBaseCompra From Articulos WHERE Id_Articulo=" + std::to_string(articulo), jet::RecordsetType::Dynaset);
        if (!rs->Eof()) {
            rs->Edit();
            rs->SetValue("PrecioBaseCompra", vb::Variant(precio));
            rs->Update();
        }
        return 0;
    });
}

vb::Currency Dime_Precio_Compra_Con_IVA(std::int32_t articulo, bool con_iva) {
    if (SinArticulo(articulo)) return vb::Currency(0);
    return Atrapar(vb::Currency(0), [&] {
        auto rs = Base(Pizza().DBTPV())->OpenRecordset("SELECT PrecioBaseCompra,iVAcOMPRA From Articulos WHERE Id_Articulo=" +
                                                       std::to_string(articulo));
        if (rs->Eof()) return vb::Currency(0);
        const vb::Currency base = vb::CCur(rs->Value(0));
        if (!con_iva) return base;
        // For example, base 10.00 with IVA 21 gives 10 × 1.21 = 12.1. That value is formatted with
        // the active currency mask and converted back, so the result carries the mask's rounding.
        const double v = base.ToDouble() * (1.0 + vb::CDbl(rs->Value(1)) / 100.0);
        return vb::CCur(vb::Variant(vb::Format(vb::Variant(v), clsPizza::MascaraMonedaActiva)));
    });
}

}  // namespace Mod_Dime_Valores

namespace Dime_Valores {

// Level 0 always answers false and a negative level always true, whatever a is. Otherwise a waiter
// whose group is at least n gets a, and any other waiter gets !a, including one missing from
// TCamarero. For example, level 3 and group 4: Camarero_Permitido is true. Level 3 and group 2:
// Camarero_Bloqueado is true. No error is trapped here.
bool Comprobar_Nivel_Camarero(bool a, std::int32_t n, std::int32_t w) {
    if (n == 0) return false;
    if (n < 0) return true;
    auto rs = Pizza().DBTPV() ? Pizza().DBTPV()->OpenRSDAO("Select id_grupo from TCamarero where ID_camarero=" +
                                                            std::to_string(w))
                              : nullptr;
    if (!rs) jet::Raise(jet::err::kNoSuchTableOrQuery, "TCamarero");
    if (!rs->Eof() && vb::CLng(rs->Value(0)) >= n) return a;
    return !a;
}

bool Camarero_Permitido(std::int32_t nivel, std::int32_t camarero) { return Comprobar_Nivel_Camarero(true, nivel, camarero); }
bool Camarero_Bloqueado(std::int32_t nivel, std::int32_t camarero) { return Comprobar_Nivel_Camarero(false, nivel, camarero); }

// Keys are text: "-1", "0", then "1" to "6". actual selects by key, so actual 3 selects "3 nivel
// Mínimo".
std::shared_ptr<CollEx> Lista_Niveles(bool p, std::int32_t actual) {
    auto col = std::make_shared<CollEx>();
    col->Add(vb::Variant(p ? "Permitir" : "Bloqueo total"), vb::Variant("-1"));
    col->Add(vb::Variant(p ? "No Permitir" : "No bloquear"), vb::Variant("0"));
    for (int i = 1; i <= 6; ++i) col->Add(vb::Variant(std::to_string(i) + " nivel Mínimo"), vb::Variant(std::to_string(i)));
    col->SwitchSelectedKey(vb::Variant(std::to_string(actual)));
    return col;
}
std::shared_ptr<CollEx> Lista_Niveles_Permiso(std::int32_t actual) { return Lista_Niveles(true, actual); }
std::shared_ptr<CollEx> Lista_Niveles_Bloqueo(std::int32_t actual) { return Lista_Niveles(false, actual); }

// Any exception, not just VbError, gives 0; a Null or empty Forma_De_Pago also gives 0.
std::int32_t Dime_Forma_Pago_Ingreso(std::string_view nombre) {
    try {
        auto rs = Base(Pizza().DBTPV())->OpenRecordset("Select * from TIngreso where NombreIngreso=" +
                                                       jet::QuoteLiteral(nombre), jet::RecordsetType::Dynaset);
        if (rs->Eof()) return 0;
        const vb::Variant v = rs->Value("Forma_De_Pago");
        return v.IsNull() || vb::CStr(v).empty() ? 0 : vb::CLng(v);
    } catch (...) {
        return 0;
    }
}

// Sums price × quantity for the ticket's lines, leaving out PLU "-1" rows and invited lines. No
// rows or a Null sum gives 0.
vb::Currency Dime_Total_Ticket(std::string_view ticket) {
    return ConMensaje(vb::Currency(0), [&] {
        auto rs = Base(Pizza().DBVentasModo())->OpenRecordset(
            "SELECT Sum(VentaDia.PrecioUnitario * VentaDia.Cantidad) AS SumaDePrecioTotal From VentaDia WHERE "
            "(VentaDia.CodPLU Not Like '-1')AND (VentaDia.Tipo_Invitado=0) GROUP BY VentaDia.Ticket HAVING "
            "(((VentaDia.Ticket)=" + jet::QuoteLiteral(ticket) + ")) ");
        return rs->Eof() || rs->Value(0).IsNull() ? vb::Currency(0) : vb::CCur(rs->Value(0));
    });
}

// The ticket's lines are left open in g_rs for the caller to read.
bool Existe_Ticket_En_Ventas(std::string_view ticket) {
    return ConMensaje(false, [&] {
        g_rs = Base(Pizza().DBVentasModo())
                   ->OpenRecordset("SELECT VentaDia.*  From VentaDia WHERE VentaDia.Ticket =" + jet::QuoteLiteral(ticket));
        return !g_rs->Eof();
    });
}

// Searches the whole PLU_PLU2 table; Articulo is compared with -1 or 0, Jet's True and False. With
// no match the PLU itself is returned.
std::string Dime_PLU2(std::string_view plu, bool articulo) {
    return ConMensaje(std::string(), [&] {
        g_rs = Base(Pizza().DBTPV())->OpenRecordset("PLU_PLU2", jet::RecordsetType::Dynaset);
        g_rs->FindFirst("PLU =" + jet::QuoteLiteral(plu) + " and Articulo=" + (articulo ? "-1" : "0"));
        return g_rs->NoMatch() ? std::string(plu) : vb::NzStr(g_rs->Value("PLU2"));
    });
}

// Grouping by Iva gives one row per VAT rate of the line's modifiers.
std::string SQL_Suma_Aditivos_Linea(std::int32_t idd) {
    return "SELECT AditivosPorMesa.IDD, Sum(AditivosPorMesa.Precio) AS SumaDePrecio, AditivosPorMesa.Iva From "
           "AditivosPorMesa GROUP BY AditivosPorMesa.IDD, AditivosPorMesa.Iva HAVING (((AditivosPorMesa.IDD)=" +
           std::to_string(idd) + "))";
}

// Adds the per-rate rows; Null prices count as 0. For example, rows of 1.50 and 0.80 give 2.30.
// suma is captured by reference, so an error midway returns what was summed so far.
vb::Currency Suma_Aditivos_Linea(std::int32_t idd) {
    vb::Currency suma(0);
    ConMensaje(0, [&] {
        auto rs = Base(Pizza().DBMesas())->OpenRecordset(SQL_Suma_Aditivos_Linea(idd));
        while (!rs->Eof()) {
            suma = suma + vb::CCur(vb::Variant(vb::NzDbl(rs->Value("SumadePrecio"))));
            rs->MoveNext();
        }
        return 0;
    });
    return suma;
}

// A failing Close is ignored and the reference dropped anyway, so g_rs is always empty afterwards.
void Liberar_Recordset() {
    if (g_rs) {
        try {
            g_rs->Close();
        } catch (...) {
        }
        g_rs.reset();
    }
}

}  // namespace Dime_Valores
