#pragma once
// The private-profile engine under every INI file of the program: one key of one
// file per call, as the Windows profile calls worked, with their matching rules.
//
//  - Section and key names match without regard to case (Spanish letters too) and
//    with surrounding blanks ignored; the first section and the first key of that
//    name win.
//  - Values are trimmed, and one pair of surrounding quotes ("..." or '...') is removed.
//  - Files are read as UTF-8, or as CP1252 when they are not valid UTF-8, and are
//    written as UTF-8. Comments, blank lines and unknown keys survive every write.
//  - A write replaces the key's line in place; a missing key is added at the end of
//    its section, a missing section at the end of the file, a missing file is created
//    (with its folder).
//  - Nothing stale is served: a read parses the file again whenever it changed on disk
//    since the last parse (identity, size and modification time), so whatever another
//    process wrote is what the next read sees; an unchanged file is not parsed again,
//    which keeps a start-up that reads hundreds of keys linear in the file size.
//  - A write takes an exclusive lock (a ".lock" file beside the INI file) for its
//    read-modify-write and replaces the file through a temporary file and rename, so
//    two processes writing different keys lose nothing and a reader never sees half
//    a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PerfilINI {

// The value of the key, or nothing when the file, the section or the key is missing.
std::optional<std::string> Leer(const std::filesystem::path& archivo, std::string_view seccion,
                                std::string_view clave);

// Writes the key (see above). False when the file could not be written.
bool Escribir(const std::filesystem::path& archivo, std::string_view seccion, std::string_view clave,
              std::string_view valor);

// Removes the key's line. True when the file holds no such key afterwards.
bool Borrar(const std::filesystem::path& archivo, std::string_view seccion, std::string_view clave);

// Removes the whole section with its keys. True when the file holds no such section afterwards.
bool BorrarSeccion(const std::filesystem::path& archivo, std::string_view seccion);

// True when the file holds a section of that name.
bool ExisteSeccion(const std::filesystem::path& archivo, std::string_view seccion);

// The key names of a section, in file order (empty when the section is missing).
std::vector<std::string> Claves(const std::filesystem::path& archivo, std::string_view seccion);

// Permission bits given to a file this engine creates (0644 unless set, e.g. 0600
// for the secrets file). Existing files keep their own mode.
bool EscribirConModo(const std::filesystem::path& archivo, std::string_view seccion, std::string_view clave,
                     std::string_view valor, unsigned modo);

// The name matching rule (upper case of the trimmed name), shared with the callers
// that match section and key names themselves.
std::string NombreClave(std::string_view nombre);

}  // namespace PerfilINI
