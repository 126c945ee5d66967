#pragma once
// A file path object: one file's folder, name, extension and name without extension,
// kept consistent, plus a retry folder and a replacement extension for the path of a
// copy under a new name. Plain text: the object touches no file. Separators are '/'
// (native) or '\'; folders built here end with the separator they had, or '/'.
#include <cstdint>
#include <string>
#include <string_view>

class clsArchivo {
public:
    // Splits at the last separator: the name goes through Nombre, the folder through
    // Ruta; a text without separator is given whole to both.
    void RutaCompleta(std::string_view valor);
    std::string RutaCompleta() const { return m_ruta + m_nombre; }
    // RutaReintento without one trailing separator + "/" + Nombre.
    std::string RutaCompletaReintento() const;

    void ExtensionRenombrar(std::string_view v) { m_extension_renombrar = v; }
    const std::string& ExtensionRenombrar() const { return m_extension_renombrar; }

    // Every '.' removed; a different value rebuilds Nombre.
    void Prefijo(std::string_view valor);
    const std::string& Prefijo() const { return m_prefijo; }
    // Every '.' removed; taken only when it differs and Prefijo is not empty.
    void Extension(std::string_view valor);
    const std::string& Extension() const { return m_extension; }

    // A numbered variant of Nombre: the numeric end of the part before the first '.' is
    // raised by one (or replaced by useNumber when >= 1). "Cierre7.txt" → "Cierre8.txt".
    // Raises VbError 6 for a number beyond 32 bits.
    std::string AutoIncrementarNombre(bool reset = false, std::int32_t useNumber = 0);

    // A different value is split at its last '.' into Prefijo and Extension; without a
    // '.', Prefijo becomes empty and Extension stays.
    void Nombre(std::string_view valor);
    const std::string& Nombre() const { return m_nombre; }

    // A different value gets a trailing separator unless it ends with '/' or '\' ('\'
    // for a text written with '\' only, '/' otherwise).
    void Ruta(std::string_view valor);
    const std::string& Ruta() const { return m_ruta; }
    void RutaReintento(std::string_view v) { m_ruta_reintento = v; }
    const std::string& RutaReintento() const { return m_ruta_reintento; }

    // nuevaCarpeta (with a trailing separator ensured; Ruta when empty) + Prefijo +
    // "." + (ExtensionRenombrar, or Extension) when there is one.
    std::string RutaCompletaRenombrada(std::string_view nuevaCarpeta = {}) const;

    // Root of a path ("C:/", "//srv/datos/", "/"); the part after it goes to resto. A
    // path without root gives "" and leaves resto unchanged.
    std::string ExtraerRaiz(std::string_view ruta, std::string& resto) const;
    // Puts a new root in front of Ruta: "C:/datos/tpv/" with "D:/" gives "D:/datos/tpv/".
    void CambiarRaizEnPath(std::string_view nuevaRaiz);

private:
    void Reconstruir();
    std::string m_ruta;
    std::string m_ruta_reintento;
    std::string m_nombre;
    std::string m_extension;
    std::string m_prefijo;
    std::string m_extension_renombrar;
    std::string m_base_auto;
    std::string m_numero_auto;
};
