#pragma once
// Companion lock files of a database file, on Linux file locks.
//
// The original system told "in use" and "being compacted" by companion files whose
// presence meant something only because Windows refuses to delete a file another
// process holds open. Here a companion means "held" only while some process keeps a
// flock on it; a companion file that nobody locks is a leftover and may be removed.
//  - ".ldb": every database object that holds the file keeps a shared lock on it; an
//    exclusive open keeps an exclusive one. A file whose ".ldb" is locked is in use.
//  - ".CMP": a compaction holds an exclusive lock on it while it runs.
// flock locks belong to the open file, so two objects of one process conflict exactly
// as two processes do.
#include <string>
#include <string_view>

namespace BloqueoBase {

// The database path less its last four characters, followed by extension (".ldb").
std::string Companero(std::string_view ruta_base, std::string_view extension);

// True when the file exists and another open file holds a lock on it.
bool Retenido(std::string_view ruta);
// Removes the file unless someone holds it. True when it is gone (or was never there).
bool BorrarSiLibre(std::string_view ruta);

// One lock held on a companion file for the life of the object (movable, not copyable).
class Bloqueo {
public:
    Bloqueo() = default;
    ~Bloqueo() { Soltar(); }
    Bloqueo(Bloqueo&& other) noexcept;
    Bloqueo& operator=(Bloqueo&& other) noexcept;
    Bloqueo(const Bloqueo&) = delete;
    Bloqueo& operator=(const Bloqueo&) = delete;

    // Creates the file when missing and takes the lock without waiting. False when
    // another holder's lock is in the way (or the file cannot be made); nothing is held then.
    bool Tomar(std::string_view ruta, bool exclusivo);
    // Releases the lock; with borrar the file is removed when no one else holds it.
    void Soltar(bool borrar = false);
    bool Tomado() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::string m_ruta;
};

}  // namespace BloqueoBase
