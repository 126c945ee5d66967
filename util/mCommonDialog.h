#pragma once
// The open-file and save-file dialogs with a compact call. The request and the answer
// travel in PeticionDialogo; the dialog itself is shown by whoever owns the windows
// (SetMostrarDialogo). Without one installed every dialog answers as cancelled.
#include <cstdint>
#include <functional>
#include <string>

namespace mCommonDialog {

// Flag bits of the request.
inline constexpr std::int32_t OFN_READONLY = 0x1;
inline constexpr std::int32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::int32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::int32_t OFN_ENABLEHOOK = 0x20;
inline constexpr std::int32_t OFN_ENABLETEMPLATE = 0x40;
inline constexpr std::int32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::int32_t OFN_SHAREAWARE = 0x4000;
inline constexpr std::size_t kLargoBuffer = 260;

// The dialog request record. The dialog writes the chosen path into archivo, the name
// without folder into tituloArchivo (both NUL-padded buffers of 260 characters), and
// sets flags and indiceFiltro.
struct PeticionDialogo {
    bool guardar = false;            // save dialog (else open)
    std::int64_t propietario = 0;    // owner window; 0 for none
    std::string filtro;              // description NUL pattern NUL ... NUL NUL
    std::int32_t indiceFiltro = 0;   // 1-based
    std::string archivo;
    std::string tituloArchivo;
    std::string carpetaInicial;
    std::string titulo;
    std::int32_t flags = 0;
    std::string extensionDefecto;
};
// Shows the dialog modally; true when the user chose a file.
using MostrarDialogoFn = std::function<bool(PeticionDialogo&)>;
void SetMostrarDialogo(MostrarDialogoFn fn);

// "Text|*.txt|All|*.*" (or with ':') → "Text\0*.txt\0All\0*.*\0\0".
std::string ConvertirFiltro(const std::string& filtro);

// Open dialog. On a choice: archivo = chosen path, tituloArchivo = its name, filtro = the
// chosen pair ("description\0pattern", "" for index 0 or beyond the pairs), indice and
// flags as the dialog gave them, soloLectura set when the read-only bit came back. On
// cancel: archivo, tituloArchivo and filtro "", flags 0, indiceFiltro -1. Hook and
// template bits of the caller's flags are dropped. propietario -1: no owner window.
bool Dialogo_Abrir_Archivo(std::string& archivo, std::string& tituloArchivo, bool debeExistir, bool multiples,
                           bool& soloLectura, bool ocultarSoloLectura, std::string& filtro,
                           std::int32_t& indiceFiltro, const std::string& carpetaInicial,
                           const std::string& titulo, const std::string& extensionDefecto,
                           std::int64_t propietario, std::int32_t& flags);

// Save dialog; as the open dialog, but a cancel sets indiceFiltro to 0.
bool Dialogo_Guardar_Archivo(std::string& archivo, std::string& tituloArchivo, bool preguntarSobrescribir,
                             std::string& filtro, std::int32_t& indiceFiltro, const std::string& carpetaInicial,
                             const std::string& titulo, const std::string& extensionDefecto,
                             std::int64_t propietario, std::int32_t& flags);

}  // namespace mCommonDialog
