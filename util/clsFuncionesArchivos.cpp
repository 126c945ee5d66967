/*
 * Thin wrappers that forward each call to modGFArch or modGFArchFunciones and return their result
 * unchanged.
 */
#include "util/clsFuncionesArchivos.h"

#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

bool clsFuncionesArchivos::MakePath(std::string_view strDirName, bool BorrarArchivoTerminal) {
    return modGFArchFunciones::gfArch_CrearCarpetas(strDirName, BorrarArchivoTerminal);
}

std::string clsFuncionesArchivos::AñadirArchivoARuta(std::string_view carpeta, std::string_view nombre) {
    return modGFArch::gfArch_UnirRuta(carpeta, nombre);
}

bool clsFuncionesArchivos::Bloqueado(std::string_view Archivo) { return modGFArch::gfArch_SoloLectura(Archivo); }
