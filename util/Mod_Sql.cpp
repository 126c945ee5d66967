#include "util/Mod_Sql.h"

namespace Mod_Sql {

// Both arguments are whole numbers written in decimal, so nothing from outside can
// change the statement.
std::string Sql_Mesa_Reimprimir(std::int32_t numero, std::int32_t subTipo) {
    return "Update Mesas set impreso=0,Tipo_BorrarDespuesDeImprimir=-1 where Numero='" + std::to_string(numero) +
           "' and SubTipo=" + std::to_string(subTipo);
}

std::string Sql_Borrar_Linea(std::int32_t idd) { return "DELETE * from Mesas WHERE idd=" + std::to_string(idd); }

}  // namespace Mod_Sql
