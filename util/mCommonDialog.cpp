/*
 * Builds a PeticionDialogo from the caller's strings and flags, passes it to the installed display
 * function, and copies the answer back into the caller's references. Filters are converted to the
 * NUL-separated form before showing, and the chosen pair is cut out again by index afterwards.
 * Text buffers are fixed at kLargoBuffer characters and trimmed at the first NUL on return; a
 * failed or cancelled dialog clears the outputs instead.
 */
#include "util/mCommonDialog.h"

#include <utility>

namespace mCommonDialog {

namespace {

MostrarDialogoFn& Mostrar() {
    static MostrarDialogoFn fn;
    return fn;
}

// For "a.txt" the buffer holds those 5 characters and 255 NULs; longer text is cut to 260.
std::string Buffer(const std::string& inicial) {
    std::string b = inicial.substr(0, kLargoBuffer);
    b.resize(kLargoBuffer, '\0');
    return b;
}

// Text with no NUL comes back whole.
std::string HastaNul(const std::string& b) { return b.substr(0, b.find('\0')); }

// The index-th "description\0pattern" pair of a converted filter; "" when absent.
std::string Par(const std::string& convertido, std::int32_t indice) {
    // For index 2 of Text\0*.txt\0All\0*.*\0\0 the loop skips two NULs for the first pair, lands
    // on All, and the function returns All\0*.*.
    if (indice < 1) return {};
    std::size_t inicio = 0;
    for (std::int32_t i = 1; i < indice; ++i) {
        for (int k = 0; k < 2; ++k) {
            std::size_t nul = convertido.find('\0', inicio);
            if (nul == std::string::npos) return {};
            inicio = nul + 1;
        }
    }
    std::size_t nul1 = convertido.find('\0', inicio);
    // A NUL right at the start is the closing pair of NULs, so an index past the pairs yields "".
    if (nul1 == std::string::npos || nul1 == inicio) return {};
    std::size_t nul2 = convertido.find('\0', nul1 + 1);
    if (nul2 == std::string::npos) return {};
    return convertido.substr(inicio, nul2 - inicio);
}

bool Mostrar(PeticionDialogo& p) {
    try {
        // With no function installed the answer is false, as for a cancel.
        return Mostrar() && Mostrar()(p);
    } catch (...) {
        return false;  // a dialog that fails is a cancel
    }
}

PeticionDialogo Peticion(bool guardar, const std::string& archivo, const std::string& tituloArchivo,
                         const std::string& filtro, std::int32_t indice, const std::string& carpeta,
                         const std::string& titulo, const std::string& extension, std::int64_t propietario) {
    PeticionDialogo p;
    p.guardar = guardar;
    // -1 and 0 both mean no owner window.
    p.propietario = propietario == -1 ? 0 : propietario;
    p.filtro = ConvertirFiltro(filtro);
    p.indiceFiltro = indice;
    p.archivo = Buffer(archivo);
    p.tituloArchivo = Buffer(tituloArchivo);
    p.carpetaInicial = carpeta;
    p.titulo = titulo;
    p.extensionDefecto = extension;
    return p;
}

void Respuesta(const PeticionDialogo& p, std::string& archivo, std::string& tituloArchivo, std::string& filtro,
               std::int32_t& indice, std::int32_t& flags) {
    archivo = HastaNul(p.archivo);
    tituloArchivo = HastaNul(p.tituloArchivo);
    flags = p.flags;
    indice = p.indiceFiltro;
    filtro = Par(p.filtro, p.indiceFiltro);
}

// This mask clears the hook and template bits and keeps every other caller flag.
constexpr std::int32_t kSinGancho = ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);

}  // namespace

void SetMostrarDialogo(MostrarDialogoFn fn) { Mostrar() = std::move(fn); }

std::string ConvertirFiltro(const std::string& filtro) {
    std::string out = filtro;
    // A ':' inside a description splits it too, shifting the pairs.
    for (auto& c : out)
        if (c == '|' || c == ':') c = '\0';
    // The pair of NULs closes the list even when the input is empty.
    out.append(2, '\0');
    return out;
}

bool Dialogo_Abrir_Archivo(std::string& archivo, std::string& tituloArchivo, bool debeExistir, bool multiples,
                           bool& soloLectura, bool ocultarSoloLectura, std::string& filtro,
                           std::int32_t& indiceFiltro, const std::string& carpetaInicial,
                           const std::string& titulo, const std::string& extensionDefecto,
                           std::int64_t propietario, std::int32_t& flags) {
    PeticionDialogo p = Peticion(false, archivo, tituloArchivo, filtro, indiceFiltro, carpetaInicial, titulo,
                                 extensionDefecto, propietario);
    // Share-aware is always requested for opening.
    p.flags = OFN_SHAREAWARE | (flags & kSinGancho);
    if (debeExistir) p.flags |= OFN_FILEMUSTEXIST;
    if (multiples) p.flags |= OFN_ALLOWMULTISELECT;
    if (soloLectura) p.flags |= OFN_READONLY;
    if (ocultarSoloLectura) p.flags |= OFN_HIDEREADONLY;
    if (!Mostrar(p)) {
        archivo.clear();
        tituloArchivo.clear();
        filtro.clear();
        flags = 0;
        indiceFiltro = -1;
        return false;
    }
    Respuesta(p, archivo, tituloArchivo, filtro, indiceFiltro, flags);
    // soloLectura is only ever set here, never cleared.
    if (flags & OFN_READONLY) soloLectura = true;
    return true;
}

bool Dialogo_Guardar_Archivo(std::string& archivo, std::string& tituloArchivo, bool preguntarSobrescribir,
                             std::string& filtro, std::int32_t& indiceFiltro, const std::string& carpetaInicial,
                             const std::string& titulo, const std::string& extensionDefecto,
                             std::int64_t propietario, std::int32_t& flags) {
    PeticionDialogo p = Peticion(true, archivo, tituloArchivo, filtro, indiceFiltro, carpetaInicial, titulo,
                                 extensionDefecto, propietario);
    // The save dialog always hides the read-only box.
    p.flags = OFN_HIDEREADONLY | (flags & kSinGancho);
    if (preguntarSobrescribir) p.flags |= OFN_OVERWRITEPROMPT;
    if (!Mostrar(p)) {
        archivo.clear();
        tituloArchivo.clear();
        filtro.clear();
        flags = 0;
        indiceFiltro = 0;
        return false;
    }
    Respuesta(p, archivo, tituloArchivo, filtro, indiceFiltro, flags);
    return true;
}

}  // namespace mCommonDialog
