#pragma once
// Several writes to one INI file that land together or not at all.
//
// While the object lives it holds the INI engine's write lock of the file (the ".lock"
// file beside it, see app/config/PerfilINI.h), so no other writer of this or another
// process changes the file meanwhile, and the INI object it was given reads and writes
// a private copy instead. Confirmar puts the copy in place with one rename; an object
// that ends without Confirmar (an error on the way) throws the copy away, and the file
// is as it was. Readers never see a half-written group.
//
// Not copyable. One group per INI object at a time; the INI object must outlive it.
#include <filesystem>
#include <string>

class ArchivoINI;

class GrupoINI {
public:
    // Raises vb::VbError 75 when the lock or the copy cannot be made.
    explicit GrupoINI(ArchivoINI& ini);
    ~GrupoINI();
    GrupoINI(const GrupoINI&) = delete;
    GrupoINI& operator=(const GrupoINI&) = delete;

    // Replaces the file by the copy and points the INI object back at it. Raises
    // vb::VbError 75 (file untouched) when the copy cannot take its place.
    void Confirmar();

private:
    void Terminar();

    ArchivoINI& m_ini;
    std::string m_nombre;            // the INI object's name, given back at the end
    std::filesystem::path m_archivo;  // the file itself
    std::filesystem::path m_copia;    // the private copy the writes go to
    int m_cerrojo = -1;
    bool m_terminado = false;
};
