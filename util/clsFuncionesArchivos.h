#pragma once
// Two path functions and the in-use test as methods of an object.
#include <string>
#include <string_view>

#include "util/clsArchivo.h"

class clsFuncionesArchivos {
public:
    // modGFArchFunciones::gfArch_CrearCarpetas.
    bool MakePath(std::string_view strDirName, bool BorrarArchivoTerminal = false);
    // modGFArch::gfArch_UnirRuta.
    std::string AñadirArchivoARuta(std::string_view carpeta, std::string_view nombre);
    // modGFArch::gfArch_SoloLectura: in use elsewhere or read-only.
    bool Bloqueado(std::string_view Archivo);

private:
    // Made with the object; none of the methods uses them.
    clsArchivo m_archivo1;
    clsArchivo m_archivo2;
};
