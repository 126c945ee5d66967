#pragma once
// The rooms database: rooms, zones, seats, sessions, reservations and their states,
// with the conversion of the older room layout (Salones and Salon).
class cls_Db_Control;

namespace Mod_Generar_Bases_Tablas {

// Converts an older layout (Salones -> Salas, Salon -> Zonas, keeping their rows),
// declares the eight tables in order, and sets the image folders of every room to the
// defaults under the application folder. The AND of the renames and declarations; a
// failed step does not stop the rest.
bool Generar_Salones(cls_Db_Control& db);

}  // namespace Mod_Generar_Bases_Tablas
