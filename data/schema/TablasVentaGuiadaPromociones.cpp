// Guided-sale questions, remote orders, tax tables and promotions.
#include "data/schema/TablasVentaGuiadaPromociones.h"

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/vb/OleDate.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// The date columns default to the day of the run, so a run on a later day rewrites
// the stored default.
Defecto Hoy() { return Defecto{Defecto::Numero, vb::Date().Serial(), ""}; }

// A question with two PLU text columns, plu_si and plu_no, and orden for its place among the
// questions.
constexpr Columna kVentaGuiada[] = {
    {"Id", kLong, E, kAuto},
    {"pregunta", kText, E},
    {"plu_si", kText, E},
    {"plu_no", kText, E},
    {"orden", kLong, E},
};

// Pairs of an IVA and a REQ rate, both Currency, under an autonumber Id.
constexpr Columna kIvasReq[] = {
    {"Id", kLong, E, kAuto},
    {"IVA", kCurrency, E},
    {"REQ", kCurrency, E},
};

// Id comes with the data: not an autonumber.
constexpr Columna kTaxes[] = {
    {"Id", kLong, E},
    {"Name", kText, S("\"IVA\"")},
    {"quantity", kCurrency, E},
    {"quantity2", kCurrency, E},
    {"quantity3", kCurrency, E},
};

}  // namespace

bool Generar_VentaGuiada(cls_Db_Control& db) { return DeclararColumnas(db, "VentaGuiada", kVentaGuiada); }

// The columns are built at each call rather than as a constant because their date default comes
// from Hoy; fecha and hora both default to the same day serial.
bool Generar_Ordavista(cls_Db_Control& db) {
    const Defecto hoy = Hoy();
    const Columna columnas[] = {
        {"Id", kLong, E, kAuto},
        {"tipo", kLong, E},
        {"qvx_id", kLong, E},
        {"pedido_numero", kText, E},
        {"mesa", kText, E},
        {"cliente", kText, E},
        {"total", kText, E},
        {"fecha", kDate, hoy},
        {"hora", kDate, hoy},
        {"texto", kText, E},
        {"procesado_ok", kBoolean, E},
        {"reimpreso", kLong, E},
    };
    return DeclararColumnas(db, "Ordavista", columnas);
}

// Declares IVAS_REQ and then taxes. Taxes is declared even when IVAS_REQ fails, and the result is
// false if either declaration failed.
bool Generar_IVAS_REQ(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "IVAS_REQ", kIvasReq);
    ok = DeclararColumnas(db, "taxes", kTaxes) && ok;
    return ok;
}

// Promocion_Modificada defaults to -1 (True), so a row inserted without it counts as modified.
// Fecha_Inicio and Fecha_Final default to the day of the latest run, so a row inserted without
// them starts and ends on that day.
bool Generar_Promociones(cls_Db_Control& db) {
    const Defecto hoy = Hoy();
    // Every condition and amount is text, as the sources that fill the table send it.
    const Columna columnas[] = {
        {"Id_Promocion", kLong, E},
        {"Promocion_Modificada_Fecha", kText, E},
        {"Promocion_Modificada", kBoolean, N(-1)},
        {"Promocion_Codigo_Unico", kText, E},
        {"Promocion_Barras", kText, E},
        {"Promocion_Codigo", kText, E},
        {"Promocion_Descripcion", kText, E},
        {"Promocion_Orden", kText, E},
        {"Empresa_Codigo", kText, E},
        {"Empresa_Nombre", kText, E},
        {"Origen_Codigo", kText, E},
        {"Origen_Nombre", kText, E},
        {"Fecha_Inicio", kDate, hoy},
        {"Fecha_Final", kDate, hoy},
        {"Condicion_PLU", kText, E},
        {"Condicion_Cantidad_Minima", kText, E},
        {"Promocion_Cantidad", kText, E},
        {"Promocion_PLU", kText, E},
        {"Promocion_DTO", kText, E},
        {"Promocion_DTO_Importe", kText, E},
        {"Promocion_Importe_Final", kText, E},
        {"Promocion_Cliente_guid", kText, E},
        {"Promocion_Cliente_Codigo", kText, E},
    };
    return DeclararColumnas(db, "Promociones", columnas);
}

}  // namespace Mod_Generar_Bases_Tablas
