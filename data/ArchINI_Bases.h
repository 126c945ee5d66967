#pragma once
// The start-up steps of the settings module that need the databases: the database load
// at start (section Bases, missing files generated, the data context built, leftovers of
// the open-tables database cleaned), the placeholder waiter 0, the mail distributor and
// network settings, the orphaned modifier rows and the special texts.
//
// Settings go through the main INI object (Mod_Global_Ferolt::INI_Principal); a missing
// key takes its default and the default is written back.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/vb/Currency.h"

class ArchivoINI;
class DefinicionImpresora;
class DisenoTicket;
struct Cadenas_Ticket;

namespace ArchINI {

// --- section Distribuidor ---
struct Distribuidor {
    bool FWD_Enviar = false;
    std::string FWD_Enviar_To;
    bool FWD_Recibir = false;
    std::string Mail_Gestor = "gestor@ejemplo.com";
    bool Opt_X = true;
    bool Opt_Z = true;
};
inline Distribuidor g_Distribuidor;

// --- section TCPIPCfg ---
struct TCPIP {
    std::int32_t InetIp4Byte = 101;
    std::string InetIpRouterInternet;
    std::string InetIPRouterWifi;
    std::string InetIpPrinter;
    std::string InetIpPrinter2;
    std::string InetIpDNS1;
};
inline TCPIP g_TCPIP;

// --- special texts ---
struct TextosEspeciales {
    std::string TXT_Valor_Proforma, TXT_Valor_Barra, TXT_Valor_Domicilio, TXT_Valor_Mesa;
    std::string TxTInicio, TxTProximoCliente, Opt_PLU_add_Mesa;
    std::string Tipo_De_Letra_General;
    vb::Currency Tipo_De_Letra_General_Tamano = vb::Currency(15);
    std::string Aditivos_Con, Aditivos_Sin;
    std::string APP_Externa = "/usr/bin/tillora-enrutador";
};
inline TextosEspeciales g_Textos;
// What the texts are made of: the edition's brand, the program's major version, the
// default printer's font and the network adapter's gateway (empty when unknown).
inline std::string MarcaEdicion = "Tillora";
inline int VersionPrincipal = 1;
inline std::function<std::string()> FuenteImpresora = [] { return std::string("Arial"); };
inline std::function<std::string()> RouterAdaptador = [] { return std::string(); };

// --- section Bases: the paths held for the closings and copies ---
struct RutasCierre {
    std::string LugarDestino, LugarDestinoP, LugarDestinoD, LugarDestinoDP, LugarBasesAAbrir, LugarMultiimpresion;
    std::string Base_Mesas, Base_Ventas, Base_Ventap, Base_Tpv, Base_Clientes, Base_Almacenes, Base_Salones;
};
inline RutasCierre g_Rutas;

// Steps the load calls on other subsystems; each may be left empty.
struct PasosCarga {
    std::function<void(const std::string& error, const std::string& estado)> Splash;
    std::function<void()> Actualizar_Clientes_Guid;
    std::function<void(bool cerrar)> Recargar_Recordsets_TPV;  // default: ModActualizaBase's
    std::function<void(const std::string& procedimiento, const std::string& error)> Gestion_Error_Inicio;
};
inline PasosCarga g_PasosCarga;

// --- default document templates (section CADENAS unless said) ---
// Every template by its key, as loaded; plus the fixed price-information header.
inline std::map<std::string, std::string> g_Cadenas;
inline std::string g_Cabecera_Info_Precio;
inline bool g_Opt_Preguntar_Real_Caja = true;
inline bool g_Opt_Preguntar_Fecha_Cierre = true;
inline std::int32_t g_Opt_Modo_Fecha_Defecto = 0;
// The sample business data of the slip header.
inline std::string DatosEjemploSlip =
    "C/ Mayor 1$ENTER$28001 Madrid$ENTER$Tel. 910 000 000 Fax 910 000 001$ENTER$www.ejemplo.com info@ejemplo.com$ENTER$";

// --- data folders, hotel exchange, rental lists, mail account ---
inline std::string g_Archivo_Intercambio, g_Aplicacion_Intercambio;
inline std::string g_Cadena_Lst_Devolver, g_Cadena_Lst_Ult_Mov, g_Cadena_Lst_Deuda_Cli;
struct CuentaCorreo {
    bool STDScreenSaverJPG = false;
    std::string SMTP, POP3, Direccion, Usuario, Clave;
};
inline CuentaCorreo g_CuentaCorreo;

// True when it got to the end; False when an error stopped it (the program then ends).
bool Carga_DBS();
void Crear_Camarero_Cero();
void Cargar_Grabar_Distribuidor(bool grabar);
void Cargar_Grabar_TCPIP(bool grabar);
void Limpiar_Aditivos_Por_Mesa();
void Cargar_Grabar_Textos_Especiales(bool reiniciar);
// Loads every template, writing the built default of a missing key; errors reach the caller.
void Cargar_Cadenas_Impresora();
// The company's standard folders, made on a first start; errors are ignored.
void Crear_Carpetas_Datos();
void Cargar_Parametros_Hotel();
void Cargar_Cadenas_Alquiler();
// The screen-saver flag and the mail account; the account password lives in the
// secrets file, never in the INI file.
void Cargar_Grabar_Cuenta_Correo(ArchivoINI& ini);

// A ticket template set made from the layout generated last: for the main ticket
// printer (ticket true: section CADENAS, printer definition 1) or the handheld order
// printer (false: CADENAS_COMANDEROS, definition 9). Everything is asked of the layout
// and built first; then the invoice texts, the option Opt_No_Separar_Cuerpo and the
// whole set are written to the main INI file as one group, and only after that are the
// record, the invoice texts in memory and the printer's carriage width changed. An
// error (of the layout or of the file) reaches the caller with the file and the
// record as they were.
void Cargar_Cadenas_Documento(Cadenas_Ticket& cadenas, DisenoTicket& diseno, bool ticket);
// Sets the carriage width (characters per line) of a printer definition; installed by
// the printers layer. Empty: the width is not kept.
inline std::function<void(DefinicionImpresora& impresora, std::int32_t caracteres)> PonerCaracteresCarro;

}  // namespace ArchINI
