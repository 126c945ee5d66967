// The names under which the driver finds this library's generators.
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"
#include "platform/vb/Convert.h"

namespace Esquema {

namespace {

using Simple = bool (*)(cls_Db_Control&);

void Sin(std::string_view nombre, Simple g) {
    Registrar(nombre, [g](cls_Db_Control& db, std::span<const vb::Variant>) { return g(db); });
}

std::string TextoArg(std::span<const vb::Variant> a, std::size_t i) {
    return i < a.size() ? vb::CStr(a[i]) : std::string();
}

bool BoolArg(std::span<const vb::Variant> a, std::size_t i, bool defecto) {
    return i < a.size() ? vb::CBool(a[i]) : defecto;
}

}  // namespace

void RegistrarPropios() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    Sin("Generar_Articulos", Generar_Articulos);
    Sin("Generar_Articulos_Botellas", Generar_Articulos_Botellas);
    Sin("Generar_Contadores", Generar_Contadores);
    Sin("Generar_T_Precios", Generar_T_Precios);
    Sin("Generar_Ofertas", Generar_Ofertas);
    Sin("Generar_Ofertas_Nombres", Generar_Ofertas_Nombres);
    Sin("Generar_Tarifas", Generar_Tarifas);
    Sin("Generar_Mesas", Generar_Mesas);
    Registrar("Generar_Mesas_Estado", [](cls_Db_Control& db, std::span<const vb::Variant> a) {
        return Generar_Mesas_Estado(db, TextoArg(a, 0));
    });
    Sin("Generar_Mesas_Pagos", Generar_Mesas_Pagos);
    Sin("Generar_Mesas_Nombres", Generar_Mesas_Nombres);
    Sin("Generar_Pendientes", Generar_Pendientes);
    Sin("Generar_TurnosEspeciales", Generar_TurnosEspeciales);
    (void)BoolArg;
}

}  // namespace Esquema
