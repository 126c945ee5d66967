#pragma once
// Schema operations the generators need beyond those of the database object: linked
// tables and the apostrophe clean-up of a text column.
#include <string_view>

class cls_Db_Control;

namespace OperacionesBase {

// Makes in destino a linked table named en_destino (tabla when empty) whose rows live in
// tabla of origen's file. An existing table of that name stays when !modificar_si_existe;
// with it, a link that already names origen's file stays and any other table of that
// name is replaced (a local table that holds rows is kept aside under "_Antigua", never
// dropped). With borrar_vinculo an existing link of that name is removed instead.
// False when origen (or destino) has no open database or the link could not be made.
bool VincularTablaExterna(cls_Db_Control& origen, cls_Db_Control& destino, std::string_view tabla,
                          std::string_view en_destino = {}, bool modificar_si_existe = true,
                          bool borrar_vinculo = false);

// Every apostrophe in tabla.campo becomes an acute accent. True when the table and
// column exist and every row was written (or nothing needed it).
bool ArreglarComitaEnTabla(cls_Db_Control& db, std::string_view tabla, std::string_view campo);

}  // namespace OperacionesBase
