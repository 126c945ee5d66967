/*
 * Keeps one process-wide Estado of installed callbacks and routes every service call through it.
 * Each public function calls the installed callback when there is one, and otherwise falls back to
 * a built-in behaviour. Each Set... call replaces one member; SetCarpetas instead merges only the
 * providers it is given. IniActual builds the in-memory store lazily and keeps it until SetIni or
 * RestaurarPorDefecto replaces it. Only that store takes a lock; Estado itself is read and written
 * without one.
 */
#include "util/Servicios.h"

#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/os/Paths.h"
#include "platform/vb/OleDate.h"

namespace Servicios {

namespace {

// An empty text becomes "/"; a text already ending in either separator is returned unchanged.
std::string ConBarra(std::string s) {
    if (s.empty() || (s.back() != '/' && s.back() != '\\')) s.push_back('/');
    return s;
}

// The subfolder is joined to os::DataRoot() with std::filesystem, then given a trailing separator.
std::string BajoRaiz(std::string_view sub) { return ConBarra((os::DataRoot() / std::string(sub)).string()); }

std::string Minusculas(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

class IniEnMemoria : public Ini {
public:
    std::string Cargar(std::string_view archivo, std::string_view seccion, std::string_view clave,
                       std::string_view defecto) override {
        std::lock_guard lock(m_mutex);
        // operator[] inserts an empty entry for an absent key, so a missing key and an empty value
        // both take the default, which then stays stored. A later call with another default
        // returns the first one.
        auto& valor = m_valores[Clave(archivo, seccion, clave)];
        if (valor.empty()) valor = std::string(defecto);
        return valor;
    }
    void Grabar(std::string_view archivo, std::string_view seccion, std::string_view clave,
                std::string_view valor) override {
        std::lock_guard lock(m_mutex);
        m_valores[Clave(archivo, seccion, clave)] = std::string(valor);
    }

private:
    static std::string Clave(std::string_view a, std::string_view s, std::string_view k) {
        // Slashes are normalised and every part lowercased before joining with '\x1f', so
        // "A.ini"/"Sec"/"K" and "a.ini"/"sec"/"k" share one entry.
        return Minusculas(os::NormalizeSlashes(a)) + '\x1f' + Minusculas(s) + '\x1f' + Minusculas(k);
    }
    std::mutex m_mutex;
    std::map<std::string, std::string> m_valores;
};

class TemporizadorManual : public Temporizador {
public:
    // A negative interval is stored as 0; nothing ticks, and only the value is kept.
    void Interval(std::int32_t ms) override { m_interval = ms > 0 ? ms : 0; }
    std::int32_t Interval() const override { return m_interval; }

private:
    std::int32_t m_interval = 0;
};

struct Estado {
    MsgBoxFn msgbox;
    InfoFn info;
    TraducirFn traducir;
    Carpetas carpetas;
    std::shared_ptr<Ini> ini;
    std::function<std::int32_t()> terminal;
    VisorFn visor;
    FabricaTemporizador fabrica;
    std::function<std::int64_t()> reloj;
    JsonFn json;
};

// A function-local static, built on the first call and shared by every function below.
Estado& E() {
    static Estado estado;
    return estado;
}

}  // namespace

void SetMsgBox(MsgBoxFn fn) { E().msgbox = std::move(fn); }
int MsgBox(const PeticionMsgBox& peticion) { return E().msgbox ? E().msgbox(peticion) : kRespuestaOK; }

void SetInfo(InfoFn fn) { E().info = std::move(fn); }
void Info(std::string_view texto, int milisegundos) {
    if (E().info) E().info(texto, milisegundos);
}

void SetTraducir(TraducirFn fn) { E().traducir = std::move(fn); }
std::string Traducir(std::string_view texto) { return E().traducir ? E().traducir(texto) : std::string(texto); }

// Only the providers that are set are copied, so a partial Carpetas leaves the other folders as
// they were.
void SetCarpetas(Carpetas carpetas) {
    auto& c = E().carpetas;
    if (carpetas.temporal) c.temporal = std::move(carpetas.temporal);
    if (carpetas.aplicacion) c.aplicacion = std::move(carpetas.aplicacion);
    if (carpetas.datos) c.datos = std::move(carpetas.datos);
    if (carpetas.servidor) c.servidor = std::move(carpetas.servidor);
}
// An installed provider's result also gets a trailing separator.
std::string Ruta_Temporal() { return E().carpetas.temporal ? ConBarra(E().carpetas.temporal()) : BajoRaiz("tlrtmp"); }
std::string Ruta_Aplicacion() {
    return E().carpetas.aplicacion ? ConBarra(E().carpetas.aplicacion()) : BajoRaiz("FEROLT/APP");
}
std::string Ruta_Datos() {
    return E().carpetas.datos ? ConBarra(E().carpetas.datos()) : BajoRaiz("FEROLT/DATA/Mi Empresa 1");
}
std::string Ruta_Servidor() {
    // The default server folder follows Ruta_Datos, including an installed datos provider.
    return E().carpetas.servidor ? ConBarra(E().carpetas.servidor()) : Ruta_Datos() + "servidor/";
}
std::string Ruta_INI_Principal() { return Ruta_Datos() + "rovor.ini"; }

void SetIni(std::shared_ptr<Ini> ini) { E().ini = std::move(ini); }
Ini& IniActual() {
    // Built on first use, and again after RestaurarPorDefecto; its stored values last until SetIni
    // replaces it.
    if (!E().ini) E().ini = std::make_shared<IniEnMemoria>();
    return *E().ini;
}

void SetNumeroTerminal(std::function<std::int32_t()> fn) { E().terminal = std::move(fn); }
std::int32_t NumeroTerminal() { return E().terminal ? E().terminal() : 0; }

void SetVisor(VisorFn fn) { E().visor = std::move(fn); }
void Visor(std::string_view linea1, std::string_view linea2) {
    if (E().visor) E().visor(linea1, linea2);
}

void SetFabricaTemporizador(FabricaTemporizador fn) { E().fabrica = std::move(fn); }
std::unique_ptr<Temporizador> NuevoTemporizador() {
    // The caller owns the returned timer.
    if (E().fabrica) return E().fabrica();
    return std::make_unique<TemporizadorManual>();
}

void SetRelojUnix(std::function<std::int64_t()> fn) { E().reloj = std::move(fn); }
std::int64_t Dime_Tiempo_Unix() {
    if (E().reloj) return E().reloj();
    // OLE day 25569 is 1 January 1970; the local wall clock, as the time-outs expect.
    double segundos = (vb::Now().Serial() - 25569.0) * 86400.0;
    // floor(x + 0.5) rounds to the nearest second; a serial of 25569.5 gives 43200.
    return static_cast<std::int64_t>(std::floor(segundos + 0.5));
}

void SetColeccionAJson(JsonFn fn) { E().json = std::move(fn); }
std::string Coleccion_A_Json(const CollEx& coleccion, bool elemento, bool arr, bool invert,
                             std::string_view separador, std::string_view charset) {
    if (!E().json) return {};
    return E().json(coleccion, elemento, arr, invert, separador, charset);
}

// Drops every callback and the in-memory settings; the next IniActual call builds a fresh, empty
// store.
void RestaurarPorDefecto() { E() = Estado{}; }

}  // namespace Servicios
