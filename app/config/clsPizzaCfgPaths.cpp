/*
 * Resolves the folder and file paths of the Bases, Archivos, Sonidos and HOTELES sections of one
 * INI file, writing the default of any missing key back to the file. It also moves stored paths
 * when the company folder differs from the one recorded at the last start. Inicializar first
 * settles the root m_raiz that the database defaults build on. It then sets the old and new roots
 * that CargarRuta uses to rewrite values already in the file, reads the keys, and finally clears
 * that move pair again.
 */
#include "app/config/clsPizzaCfgPaths.h"

#include <filesystem>
#include <functional>

#include "app/config/Auxiliares.h"
#include "app/config/RutasEmpresa.h"
#include "platform/os/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace {

namespace fs = std::filesystem;
using namespace Mod_Global_Ferolt;

// The fixed subfolder of the application folder named after the hotel exchange program.
constexpr std::string_view kCarpetaIntercambio = "intercambio_hotel";

// An empty string stays empty, so a missing root does not turn into "/".
std::string ConSeparador(std::string s) {
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
}

std::string SinSeparador(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

}  // namespace

// The flag is checked at each call, so the local Mesas file wins even when the flag is set after
// Inicializar.
std::string clsPizzaCfgPaths::PathMesas() const { return g_AbrirMesasLocal ? m_raiz + "Mesas.mdb" : m_mesas; }

std::string clsPizzaCfgPaths::CargarRuta(std::string_view clave, std::string_view seccion,
                                         const std::string& defecto) {
    std::string valor;
    try {
        std::string texto = vb::CStr(m_ini.LeeValor(seccion, clave, 8, "", false, false, true, false, false));
        // A folder name that ends in blanks cannot be reached; up to four are dropped.
        for (int i = 0; i < 4; ++i) {
            // Each pass turns every " \" into "\" and every " /" into "/", removing one blank
            // before each separator: "Datos   /" needs three passes.
            texto = vb::Replace(texto, " \\", "\\");
            texto = vb::Replace(texto, " /", "/");
        }
        if (!texto.empty()) {
            // "_" stores an explicit empty value, kept apart from a missing key, which takes the
            // default and writes it to the file.
            valor = texto == "_" ? std::string() : texto;
        } else {
            valor = defecto;
            m_ini.EscribeValor(seccion, clave, vb::Variant(defecto));
        }
        // Only a value that was already in the file is moved. The old root, localised and without
        // its trailing separator, is replaced case-insensitively by the new root, and the result
        // is written back.
        if (!m_raiz_vieja.empty() && !m_raiz_nueva.empty() && !texto.empty()) {
            std::string movida = vb::Replace(config_aux::RutaLocal(texto), SinSeparador(config_aux::RutaLocal(m_raiz_vieja)),
                                             SinSeparador(m_raiz_nueva), 1, -1, vb::CompareMethod::Text);
            m_ini.EscribeValor(seccion, clave, vb::Variant(movida));
        }
    } catch (const std::exception& e) {
        // The error is reported, and reading goes on with whatever value was set before it.
        vb::ReportTrapped("clsPizzaCfgPaths::CargarRuta", vb::VbError(vb::err::kInvalidProcedureCall, e.what()));
    }
    // A database key set to a folder falls back to its default file.
    if (config_aux::TieneExtension(defecto) && !config_aux::TieneExtension(valor)) {
        valor = defecto;
        vb::TrapVoid("clsPizzaCfgPaths::CargarRuta", [&] { m_ini.EscribeValor(seccion, clave, vb::Variant(defecto)); });
    }
    return valor;
}

void clsPizzaCfgPaths::Inicializar(std::string_view tmpPathArchivoIni, bool tmp_ZorArarir) {
    vb::TrapVoid("clsPizzaCfgPaths::Inicializar", [&] {
        const std::string archivo = tmpPathArchivoIni.empty() ? Ruta_INI_Principal() : std::string(tmpPathArchivoIni);
        m_ini.NombreArchivo(archivo);
        // The server folder beside the INI file. Names differing only in case were one
        // folder where this data was first kept; here they would be two, with the
        // databases in one and the server files in the other. So the folder is spelled
        // as the company's server folder is, unless one of another case already exists.
        const fs::path carpeta_ini = os::MapPath(archivo).parent_path();
        m_raiz = ConSeparador(os::ResolveExisting(carpeta_ini / "servidor").string());
        m_raiz_vieja.clear();
        m_raiz_nueva.clear();

        const std::string tpv = Ruta_TPV(true);
        const std::string servidor = Ruta_Servidor(true);
        const bool principal = !tmp_ZorArarir;
        // A path starting with a backslash or with "//" counts as a network path: its last-start
        // root is neither read nor used to move values.
        const bool ruta_de_red = archivo.rfind("\\\\", 0) == 0 || archivo.rfind("//", 0) == 0 || archivo.rfind('\\', 0) == 0;

        // Falls back to the company server folder only when the folder beside the INI file
        // resolved to an empty string.
        m_raiz = CargarRuta("RaizGestion", "Bases", m_raiz.empty() ? SinSeparador(servidor) : m_raiz);
        std::string ultimo;
        if (!ruta_de_red) ultimo = CargarRuta("RaizUltimoArranque", "Bases", "");
        m_raiz = ConSeparador(m_raiz);
        if (!ruta_de_red) {
            std::string vieja = ultimo;
            // With no recorded last start, the old company folder is the root with its "servidor"
            // part removed: "/srv/emp/servidor/" gives "/srv/emp/". That result is then compared,
            // upper-cased, with the current company folder.
            if (vieja.empty()) {
                vieja = vb::Replace(m_raiz, "\\servidor", "", 1, -1, vb::CompareMethod::Text);
                vieja = ConSeparador(vb::Replace(vieja, "/servidor", "", 1, -1, vb::CompareMethod::Text));
            }
            const std::string empresa = Ruta_Empresa(true);
            if (vb::UCase(ConSeparador(config_aux::RutaLocal(vieja))) != vb::UCase(ConSeparador(config_aux::RutaLocal(empresa)))) {
                m_raiz_vieja = vieja;
                m_raiz_nueva = empresa;
            }
        }
        // r is a reference, so the Archivos defaults below see the root as reloaded from
        // RaizGestion, not as first read.
        const std::string& r = m_raiz;
        if (principal) {
            m_lugar_destino = CargarRuta("LugarDestino", "Bases", tpv + "Destino");
            CargarRuta("LugarDestinoP", "Bases", tpv + "DestinoP");
            CargarRuta("LugarMultiimpresion", "Bases", servidor);
            CargarRuta("LugarBasesAAbrir", "Bases", tpv + "Destino");
            CargarRuta("Base_Articulos", "Bases", tpv + "tpv.mdb");
            CargarRuta("Base_Kolmet_Articulos", "Bases", tpv + "TPVKolmet.mdb");
            CargarRuta("Raiz", "Bases", SinSeparador(tpv));
            m_almacenes = CargarRuta("Base_Almacenes", "Bases", r + "Almacenes.mdb");
            m_clientes = CargarRuta("Base_Clientes", "Bases", r + "Clientes.mdb");
        }
        m_salones = CargarRuta("Base_Salones", "Bases", r + "Salones.mdb");
        m_cashless = CargarRuta("Base_Cashless", "Bases", r + "Cashless.mdb");
        if (principal) {
            m_gestion = CargarRuta("Base_Gestion", "Bases", r + "Factura.mdb");
            m_img_gestion = CargarRuta("Base_Img_Gestion", "Bases", r + "ImgGes.mdb");
            m_totales = CargarRuta("Base_Totales", "Bases", servidor + "Totales/");
        }
        // With the local Mesas flag set, the Base_Mesas key is neither read nor given its default.
        m_mesas = g_AbrirMesasLocal ? r + "Mesas.mdb" : CargarRuta("Base_Mesas", "Bases", r + "Mesas.mdb");
        m_informes_tpv = CargarRuta("Base_Informes_TPV", "Bases", r + "InformesTPV.mdb");
        m_ventas = CargarRuta("Base_Ventas", "Bases", r + "Ventas.mdb");
        m_ventas_p = CargarRuta("Base_Ventap", "Bases", r + "Ventap.mdb");
        m_tpv = CargarRuta("Base_Tpv", "Bases", tpv + "tpv.mdb");
        if (principal) m_informes = CargarRuta("Base_Informes", "Bases", r + "Informes.mdb");
        m_zorarir = CargarRuta("Base_Impresoras", "Bases", r + "ImpRout.mdb");
        // Read again now that the move pair is set, so a stored root under the old company folder
        // is also rewritten in the file.
        m_raiz = CargarRuta("RaizGestion", "Bases", m_raiz);
        if (principal) {
            std::string d = CargarRuta("LugarDestinoD", "Bases", tpv + "DestinoD");
            // A LugarDestinoD that holds a ventas.mdb path, in any letter case, is reset to the
            // DestinoD folder; d is not used after this.
            if (vb::InStr(d, "ventas.mdb", vb::CompareMethod::Text) > 0)
                m_ini.EscribeValor("Bases", "LugarDestinoD", vb::Variant(tpv + "DestinoD"));
            CargarRuta("LugarDestinoDP", "Bases", tpv + "DestinoDP");
            CargarRuta("LugarBasesAAbrir", "Bases", tpv + "Destino");
            CargarRuta("LugarDestinoP", "Bases", tpv + "DestinoP");
            for (auto [clave, nombre] : {std::pair{"ArchivoZZZZ", "zzz.TxT"}, {"ArchivoFactura", "Factura.TxT"},
                                         {"ArchivoTicket", "Ticket.TxT"}, {"ArchivoAlbaran", "Albaran.TxT"},
                                         {"ArchivoTurno", "Turno.TxT"}, {"ArchivoEntradas", "Entradas.TxT"},
                                         {"ArchivoDinero", "Dinero.TxT"}, {"ArchivoLineas", "Lineas.TxT"}})
                CargarRuta(clave, "Archivos", r + nombre);
            CargarRuta("ArchivoSonido", "Archivos", tpv + "SONIDO.Wav");
            for (auto [clave, nombre] : {std::pair{"Aviso_Funcion", "Aviso.Wav"}, {"Error", "serror.Wav"},
                                         {"Final_Ticket", "sfinal.Wav"}, {"Error_Barras", "Chord.Wav"},
                                         {"Impresora", "Sonido.Wav"}})
                CargarRuta(clave, "Sonidos", tpv + nombre);
            // The hotel exchange defaults sit in a fixed subfolder of the application folder, so
            // they follow Ruta_App and not the company folder.
            const std::string intercambio = Ruta_App(true) + std::string(kCarpetaIntercambio);
            CargarRuta("Archivo_Intercambio", "HOTELES", intercambio + "/file/doas01");
            CargarRuta("Aplicacion_Intercambio", "HOTELES", intercambio + "/file/tpv.bat");
        }
        // Cleared so that later CargarRuta calls do not move values. The current company folder is
        // then recorded so the next start can compare against it.
        m_raiz_vieja.clear();
        m_raiz_nueva.clear();
        m_ini.EscribeValor("Bases", "RaizUltimoArranque", vb::Variant(Ruta_Empresa(true)));
    });
}
