/*
 * Holds a text file as a vector of lines with a 1-based cursor m_cur_line. Load reads the whole
 * file in blocks, decodes it and splits it into lines. Save encodes each line and terminator to
 * CP1252 and writes them to a temporary file that is renamed over the target. Errors are reported
 * through ErrorNum/ErrorMsg, which Limpiar resets.
 */
#include "util/clsArchivoTexto.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/os/Paths.h"
#include "platform/vb/CodePage.h"

namespace fs = std::filesystem;

void clsArchivoTexto::Limpiar() {
    ErrorNum = 0;
    ErrorMsg.clear();
}

std::size_t clsArchivoTexto::Bloque() const {
    // A negative BlockSize is treated like 0.
    if (BlockSize <= 0) return 32768;
    return BlockSize > 65535 ? 65535 : static_cast<std::size_t>(BlockSize);
}

void clsArchivoTexto::CreateNew(std::int32_t lLineCount) {
    Limpiar();
    if (lLineCount < 1) {
        ErrorNum = kErrCrear;
        ErrorMsg = "Error";
        return;
    }
    // assign replaces every existing line.
    m_lines.assign(static_cast<std::size_t>(lLineCount), std::string());
}

std::string clsArchivoTexto::Text() const {
    if (m_cur_line < 1 || m_cur_line > LineCount()) return {};
    return m_lines[static_cast<std::size_t>(m_cur_line - 1)];
}

void clsArchivoTexto::Text(std::string_view szText) {
    if (m_cur_line < 1 || m_cur_line > LineCount()) return;
    m_lines[static_cast<std::size_t>(m_cur_line - 1)] = std::string(szText);
}

void clsArchivoTexto::AppendLine(std::string_view text) {
    AddLine();
    Text(text);
}

// Only the upper end is clamped; 0 or a negative value stays, and Text then reads "".
void clsArchivoTexto::CurLine(std::int32_t linea) { m_cur_line = linea > LineCount() ? LineCount() : linea; }

void clsArchivoTexto::AddLine() {
    m_lines.emplace_back();
    m_cur_line = LineCount();
}

void clsArchivoTexto::Load(std::string_view szFileName) {
    Limpiar();
    std::string datos;
    {
        // A missing file leaves the stream failed, so the loop does not run and it is reported
        // like an empty file.
        std::ifstream f(os::ResolveExisting(szFileName), std::ios::binary);
        std::string bloque(Bloque(), '\0');
        while (f) {
            f.read(bloque.data(), static_cast<std::streamsize>(bloque.size()));
            // gcount keeps the bytes of a short final read before the stream fails and ends the
            // loop.
            datos.append(bloque.data(), static_cast<std::size_t>(f.gcount()));
        }
    }
    if (datos.empty()) {
        ErrorNum = kErrNoExiste;
        ErrorMsg = "File Does Not Exist";
        return;
    }
    const std::string texto = vb::FromUtf8OrCp1252(datos);
    m_lines.clear();
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r' && texto[i] != '\n') continue;
        m_lines.push_back(texto.substr(inicio, i - inicio));
        // CR LF counts as one terminator: "a\r\n\nb" gives "a", "", "b".
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size()) m_lines.push_back(texto.substr(inicio));
}

void clsArchivoTexto::Save(std::string_view szFileName, std::string_view tmpEnter) {
    // These checks set the error before Limpiar runs, so they overwrite any earlier error.
    if (m_lines.empty()) {
        ErrorNum = kErrNadaQueGrabar;
        ErrorMsg = "Save: There is nothing to save";
        return;
    }
    if (szFileName.empty()) {
        ErrorNum = kErrSinArchivo;
        ErrorMsg = "Save: No File Specified";
        return;
    }
    Limpiar();
    const fs::path destino = os::ResolveExisting(szFileName);
    // Written beside the target and renamed over it, so that a failed save never leaves
    // a half-written file in place of the old one.
    const fs::path temporal = destino.string() + ".tmp" + std::to_string(::getpid());
    bool ok = false;
    {
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        if (f) {
            const std::size_t bloque = Bloque();
            std::string salida;
            for (const std::string& linea : m_lines) {
                salida += vb::ToCodePage(linea, vb::CodePage::Cp1252);
                salida += vb::ToCodePage(tmpEnter, vb::CodePage::Cp1252);
                // The buffer is flushed once it reaches the block size, so one write may exceed
                // the block by one line.
                if (salida.size() >= bloque) {
                    f.write(salida.data(), static_cast<std::streamsize>(salida.size()));
                    salida.clear();
                }
            }
            f.write(salida.data(), static_cast<std::streamsize>(salida.size()));
            f.close();
            // Closing before the fail test also catches errors that show up when the last buffered
            // bytes are written.
            ok = !f.fail();
        }
    }
    std::error_code ec;
    if (ok) {
        fs::rename(temporal, destino, ec);
        ok = !ec;
    }
    if (!ok) {
        // Removes the temporary file after any failure; an error from the removal itself is
        // ignored.
        fs::remove(temporal, ec);
        ErrorNum = kErrNoSeEscribe;
        ErrorMsg = "Save: Could Not Write File " + std::string(szFileName);
    }
}
