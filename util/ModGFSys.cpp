/*
 * Implements the operating-system helpers on Linux by reading /proc and calling POSIX process
 * functions directly. Process search lists the numeric /proc entries, skips ended ones, derives
 * each executable name, matches it and signals through gfSys_TerminarProcesoId. Starting a program
 * splits a Windows-style command line into an argument vector and spawns it, and waiting polls
 * gfSys_ProcesoTerminado while running the installed message hook. The message hook, the screen
 * saver switch and the window tree are function-local statics that stay empty, and so do nothing,
 * until the user interface installs them through the setters.
 */
#include "util/ModGFSys.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/os/Paths.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "util/Servicios.h"
#include "util/modGFArchFunciones.h"

// The started programs inherit this process's environment through this array.
extern char** environ;

namespace ModGFSys {

namespace fs = std::filesystem;

namespace {

// Function-local statics are built on first use, so a setter called while another file is being
// initialised still finds a constructed object.
std::function<void()>& ProcesarMensajes() {
    static std::function<void()> fn;
    return fn;
}

std::function<void(bool)>& Salvapantallas() {
    static std::function<void(bool)> fn;
    return fn;
}

ArbolVentanas& Arbol() {
    static ArbolVentanas arbol;
    return arbol;
}

std::string Minusculas(std::string_view t) { return vb::LCase(t); }

// An empty fin always matches, and a fin longer than t never does.
bool TerminaEn(std::string_view t, std::string_view fin) {
    return t.size() >= fin.size() && t.substr(t.size() - fin.size()) == fin;
}

// A /proc file of a process that may end while it is read: a read that fails (ESRCH
// once the process is gone) gives what was read so far, never an exception.
std::string LeerArchivo(const fs::path& p) {
    std::string texto;
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives "", just like a file of a process that is already gone.
    if (fd < 0) return texto;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n > 0) {
            texto.append(bloque, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            // A read interrupted by a signal is retried rather than ending the text early.
            continue;
        } else {
            // Zero is end of file, and any other failure keeps the partial text.
            break;
        }
    }
    ::close(fd);
    return texto;
}

bool EsZombi(const std::string& pid) {
    // The state follows the last ')' of the command name in /proc/<pid>/stat.
    const std::string stat = LeerArchivo(fs::path("/proc") / pid / "stat");
    // Example: for "1234 (a) b) S 1 ..." the last ')' is the one after "b", and two places on is
    // 'S'. A stat that cannot be read or is cut short counts as ended, so vanished processes are
    // skipped.
    const auto cierre = stat.rfind(')');
    return cierre == std::string::npos || cierre + 2 >= stat.size() || stat[cierre + 2] == 'Z' ||
           stat[cierre + 2] == 'X';
}

// The executable's file name: from the link to it, else the first word of its command
// line, else the kernel's (shortened) name.
std::string NombreEjecutable(const std::string& pid) {
    const fs::path dir = fs::path("/proc") / pid;
    std::error_code ec;
    // When the link cannot be read, ec is set and the name comes from the command line instead.
    std::string nombre = fs::read_symlink(dir / "exe", ec).filename().string();
    if (!ec && !nombre.empty()) {
        constexpr std::string_view kBorrado = " (deleted)";
        // The kernel appends " (deleted)" to the link target of a removed or replaced file;
        // cutting it lets the name still match.
        if (TerminaEn(nombre, kBorrado)) nombre.resize(nombre.size() - kBorrado.size());
        return nombre;
    }
    const std::string linea = LeerArchivo(dir / "cmdline");
    // cmdline holds NUL-separated arguments, so the text up to the first NUL is argv[0]; an empty
    // cmdline leads on to comm.
    const std::string primero = linea.substr(0, linea.find('\0'));
    if (!primero.empty()) return fs::path(primero).filename().string();
    std::string comm = LeerArchivo(dir / "comm");
    while (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

std::vector<std::int32_t> Procesos() {
    std::vector<std::int32_t> pids;
    std::error_code ec;
    // When /proc cannot be opened, ec is set, the loop yields nothing and no process is ever
    // found.
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string n = e.path().filename().string();
        if (n.empty() || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        // Longer names are skipped so std::stoi cannot leave the int range.
        if (n.size() > 9) continue;
        pids.push_back(std::stoi(n));
    }
    // Ascending order makes "the first match" in gfSys_BuscarProceso the lowest process id.
    std::sort(pids.begin(), pids.end());
    return pids;
}

// Windows command-line rules: blanks separate, double quotes group, 2n backslashes
// before a quote are n backslashes and the quote toggles, 2n+1 give n and a quote.
std::vector<std::string> PartirLinea(std::string_view linea) {
    std::vector<std::string> args;
    std::string actual;
    bool hay = false, comillas = false;
    for (std::size_t i = 0; i < linea.size(); ++i) {
        const char c = linea[i];
        // A run of backslashes is counted as a whole: three backslashes then a quote give one
        // backslash and a literal quote, while two backslashes then a quote give one backslash and
        // the quote opens or closes a group.
        if (c == '\\') {
            std::size_t n = 0;
            while (i < linea.size() && linea[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < linea.size() && linea[i] == '"') {
                actual.append(n / 2, '\\');
                if (n % 2 == 1) {
                    actual += '"';
                } else {
                    comillas = !comillas;
                }
            } else {
                actual.append(n, '\\');
                // The inner loop stopped on the character after the run; stepping back lets the
                // for's ++i read it next.
                --i;
            }
            hay = true;
        } else if (c == '"') {
            comillas = !comillas;
            // hay marks an argument as begun even while it is empty, so "" between blanks yields
            // one empty argument.
            hay = true;
        } else if ((c == ' ' || c == '\t') && !comillas) {
            // Blanks outside quotes end the current argument; repeated blanks add nothing because
            // hay is already false.
            if (hay) args.push_back(std::move(actual));
            actual.clear();
            hay = false;
        } else {
            actual += c;
            hay = true;
        }
    }
    if (hay) args.push_back(std::move(actual));
    return args;
}

int Nice(std::int32_t flags) {
    // The strongest class present wins: flags holding both the high and the idle class give -10.
    if (flags & kPrioridadTiempoReal) return -20;
    if (flags & kPrioridadAlta) return -10;
    if (flags & kPrioridadSobreNormal) return -5;
    if (flags & kPrioridadBajoNormal) return 10;
    if (flags & kPrioridadInactiva) return 19;
    return 0;
}

// A program path as the program writes it ("C:\FEROLT\x.exe") made native; a bare name
// is left for the PATH search.
std::string Programa(std::string_view nombre) {
    // A name with no slash, no backslash and no drive letter is returned as it stands, so
    // gfSys_EjecutarProceso later searches PATH for it; anything else goes through
    // os::ResolveExisting.
    if (nombre.find('/') == std::string_view::npos && nombre.find('\\') == std::string_view::npos &&
        !(nombre.size() >= 2 && nombre[1] == ':')) {
        return std::string(nombre);
    }
    return os::ResolveExisting(nombre).string();
}

}  // namespace

void gfSys_FirewallAutorizar(std::string_view) {}

std::int32_t gfSys_BuscarProceso(std::string_view nombre, std::int32_t id, std::int32_t modo, bool contiene) {
    std::int32_t resultado = 0;
    // An empty name would end-match every process, so 0 is returned first.
    if (nombre.empty()) return 0;
    const std::string buscado = Minusculas(nombre);
    // Example: "Caja.EXE" gives buscado "caja.exe" and sin_exe "caja", so an executable "caja"
    // matches through the second form, and so does "micaja" when only the ending is compared.
    const std::string sin_exe = TerminaEn(buscado, ".exe") ? buscado.substr(0, buscado.size() - 4) : buscado;
    for (const std::int32_t pid : Procesos()) {
        const std::string texto_pid = std::to_string(pid);
        // A zombie has already exited, so it is neither counted nor ended.
        if (EsZombi(texto_pid)) continue;
        const std::string ejecutable = Minusculas(NombreEjecutable(texto_pid));
        if (ejecutable.empty()) continue;
        const bool coincide =
            contiene ? (ejecutable.find(buscado) != std::string::npos ||
                        (!sin_exe.empty() && ejecutable.find(sin_exe) != std::string::npos))
                     : (TerminaEn(ejecutable, buscado) || (!sin_exe.empty() && TerminaEn(ejecutable, sin_exe)));
        if (!coincide) continue;
        // Modes 1 and 4 leave at the first match (the lowest id); the others go on through the
        // whole list.
        switch (modo) {
            case 1:
                gfSys_TerminarProcesoId(pid);
                return pid;
            case 4:
                return pid;
            case 2:
                if (pid != id) gfSys_TerminarProcesoId(pid);
                break;
            case 3:
                if (pid == id) gfSys_TerminarProcesoId(pid);
                break;
            default:
                gfSys_TerminarProcesoId(pid);
                break;
        }
        // Reached in the scanning modes whether or not this match was ended, so mode 3 returns -1
        // even when id was not among the matches.
        resultado = -1;
    }
    return resultado;
}

bool gfSys_TerminarProcesoId(std::int32_t id, std::int32_t) {
    // 0 and negative ids would signal whole process groups: never.
    if (id < 1) return false;
    // kill fails for a process that has gone or that may not be signalled, and both give false. A
    // killed child stays a zombie until gfSys_ProcesoTerminado collects it.
    return ::kill(id, SIGKILL) == 0;
}

void gfSys_TerminarProceso(std::int32_t proceso) { gfSys_TerminarProcesoId(proceso); }

bool gfSys_ProcesoTerminado(std::int32_t& proceso) {
    // An id already cleared counts as ended, so polls after the end keep returning true.
    if (proceso < 1) {
        proceso = 0;
        return true;
    }
    int estado = 0;
    // With WNOHANG a running child gives 0 at once, and an ended child is collected so no zombie
    // is left.
    const pid_t r = ::waitpid(proceso, &estado, WNOHANG);
    if (r == 0) return false;
    // ECHILD means the id is not a child of this process or was already collected. It then counts
    // as running only while it can be signalled and is not a zombie, and any other outcome counts
    // as ended.
    if (r < 0 && errno == ECHILD && ::kill(proceso, 0) == 0 && !EsZombi(std::to_string(proceso))) return false;
    proceso = 0;
    return true;
}

InformacionProceso gfSys_EjecutarProceso(std::string_view aplicacion, std::string_view linea, std::int32_t modo,
                                         bool comspec, std::int32_t flags, std::string_view titulo) {
    // The line re-enters as linea with no separate program, so its first word becomes the program,
    // at normal priority.
    if (comspec) return gfSys_EjecutarProceso({}, aplicacion, modo, false, kPrioridadNormal, titulo);
    std::vector<std::string> args = PartirLinea(linea);
    std::string programa;
    if (!aplicacion.empty()) {
        programa = Programa(aplicacion);
        // With no arguments, argv[0] is the program name as given.
        if (args.empty()) args.emplace_back(aplicacion);
    } else {
        // An empty or all-blank line names no program, so the result is all zero.
        if (args.empty()) return {};
        programa = Programa(args[0]);
    }
    std::vector<char*> argv;
    // argv points into the strings held by args, which stay alive until after the spawn call.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The program starts with a clean signal state and only the standard input, output
    // and error: the files, databases and sockets this program holds open stay ours
    // (a listening socket kept by a child would outlive us and block the port).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t vacio, todas;
    sigemptyset(&vacio);
    sigfillset(&todas);
    posix_spawnattr_setsigmask(&attr, &vacio);
    posix_spawnattr_setsigdefault(&attr, &todas);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addclosefrom_np(&acciones, 3);
    pid_t pid = 0;
    // A name without '/' is searched in PATH by posix_spawnp; any path is used as it is.
    const bool buscar_en_path = programa.find('/') == std::string::npos;
    const int r = buscar_en_path ? ::posix_spawnp(&pid, programa.c_str(), &acciones, &attr, argv.data(), environ)
                                 : ::posix_spawn(&pid, programa.c_str(), &acciones, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns an error number instead of setting errno; any failure gives the all-zero
    // result, which callers test through dwProcessId.
    if (r != 0 || pid <= 0) return {};
    // The priority is changed only after the start, so the child briefly runs at normal priority;
    // a failing setpriority leaves the program running.
    if (const int nice = Nice(flags); nice != 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice);
    InformacionProceso info;
    info.hProcess = info.hThread = info.dwProcessId = info.dwThreadId = pid;
    return info;
}

bool gfSys_EjecutarYEsperar(std::string_view aplicacion, std::string_view linea, std::int32_t modo, bool comspec,
                            std::int32_t flags, std::int32_t segundos, std::string_view texto) {
    const InformacionProceso info = gfSys_EjecutarProceso(aplicacion, linea, modo, comspec, flags);
    if (info.dwProcessId == 0) return false;
    std::int32_t proceso = info.hProcess;
    std::int64_t inicio = vb::MonotonicMs();
    for (;;) {
        const bool terminado = gfSys_ProcesoTerminado(proceso);
        if (terminado) break;
        // Example: with segundos 30 the question comes after about 30 s; OK resets inicio, so the
        // next one comes 30 s later.
        if (segundos > 0 && vb::MonotonicMs() - inicio > static_cast<std::int64_t>(segundos) * 1000) {
            if (texto.empty()) break;
            Servicios::PeticionMsgBox pregunta;
            pregunta.texto = std::string(texto) + "\r\n¿Desea continuar el proceso?";
            pregunta.estilo = 1 + 256;  // OK and Cancel, Cancel by default
            pregunta.titulo = "Ejecutando proceso";
            pregunta.timeout_segundos = 10;
            if (Servicios::MsgBox(pregunta) != Servicios::kRespuestaOK) break;
            inicio = vb::MonotonicMs();
        }
        // The hook runs on this thread at every poll, so a hook that blocks delays noticing the
        // end.
        gfSys_ProcesarMensajes();
        // A short pause keeps the wait from spinning a processor at full load.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Also true when the wait stopped with the program still running.
    return true;
}

void gfSys_SetProcesarMensajes(std::function<void()> fn) { ProcesarMensajes() = std::move(fn); }

void gfSys_ProcesarMensajes() {
    // The empty check matters because calling an empty std::function throws
    // std::bad_function_call.
    if (ProcesarMensajes()) ProcesarMensajes()();
}

std::string gfSys_CarpetaTemporal(std::string_view subruta, bool propia) {
    std::string carpeta;
    try {
        if (propia) {
            carpeta = Servicios::Ruta_Temporal() + "temp/";
            // The folder's path is returned whether or not this creation succeeded.
            modGFArchFunciones::gfArch_CrearCarpetas(carpeta, false);
        } else {
            // temp_directory_path throws on failure, and the catch then returns "".
            carpeta = fs::temp_directory_path().string();
            if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
        }
        if (!subruta.empty()) carpeta = gfSys_UnirRuta(carpeta, subruta);
    } catch (const std::exception&) {
        // What was built so far is the answer.
    }
    return carpeta;
}

std::string gfSys_UnirRuta(std::string_view carpeta, std::string_view nombre) {
    // Example: "C:\datos" with "x.txt" gives "C:\datos\x.txt", "/tmp" gives "/tmp/x.txt", and an
    // empty carpeta gives "/x.txt".
    if (!carpeta.empty() && (carpeta.back() == '\\' || carpeta.back() == '/')) {
        return std::string(carpeta) + std::string(nombre);
    }
    const char separador = carpeta.find('\\') != std::string_view::npos ? '\\' : '/';
    return std::string(carpeta) + separador + std::string(nombre);
}

std::int32_t gfSys_VersionWindows() { return 3; }

void gfSys_SetArbolVentanas(ArbolVentanas arbol) { Arbol() = std::move(arbol); }

std::uint32_t gfSys_VentanaFormulario(std::uint32_t hwnd, std::int32_t niveles) {
    const ArbolVentanas& arbol = Arbol();
    // Without both callbacks there is no tree to walk.
    if (!arbol.clase || !arbol.padre) return 0;
    auto empieza_por = [](const std::string& clase, const std::vector<std::string>& nombres) {
        return std::any_of(nombres.begin(), nombres.end(), [&](const std::string& n) {
            return !n.empty() && clase.size() >= n.size() && vb::UCase(clase.substr(0, n.size())) == vb::UCase(n);
        });
    };
    std::uint32_t anterior = 0;
    // Example: for control → panel → MDICLIENT with neither panel nor control a form class, the
    // third level returns the panel; a hwnd that is itself an MDICLIENT returns 0, because
    // anterior is still 0.
    for (std::int32_t nivel = 0; nivel < niveles && hwnd != 0; ++nivel) {
        const std::string clase = arbol.clase(hwnd);
        if (!clase.empty()) {
            // The form test comes first, so a class listed both as a form and as an MDI parent is
            // returned itself.
            if (empieza_por(clase, arbol.clases_formulario)) return hwnd;
            // Below an MDI frame the form is the child window the walk came from.
            if (empieza_por(clase, {"MDICLIENT"}) || empieza_por(clase, arbol.clases_mdi)) return anterior;
        }
        anterior = hwnd;
        // A parent of 0 ends the loop through the hwnd test.
        hwnd = arbol.padre(hwnd);
    }
    return 0;
}

void gfSys_SetSalvapantallas(std::function<void(bool)> fn) { Salvapantallas() = std::move(fn); }

void gfSys_ActivarSalvapantallas(bool activo) {
    if (Salvapantallas()) Salvapantallas()(activo);
}

std::string gfSys_UnidadVolumen() { return {}; }

}  // namespace ModGFSys
