#pragma once
// The settings groups: each one procedure that loads or saves all its keys through the
// main INI object (or the one given), each key's default beside it. A load writes every
// missing or empty key back with its default. The sense of the direction argument is
// fixed per group and named by the argument (grabar: true saves; cargar: true loads).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/config/OpcionesTPV.h"

class ArchivoINI;

// One set of ticket templates (template language of the document printer).
struct Cadenas_Ticket {
    bool OptNoImprimirLineaTotal = false;
    bool OptFormatoTicketManual = false;
    std::string Cad_Cabecera, Cad_Cuello, Cad_Ticket, Cad_Ticket_ADD, Cad_Ticket_PLL, Cad_Ticket_SBY,
        Cad_Ticket_PLL_SBY, Cad_Ticket_TYC, Cad_FinalTicketAntes, Cad_FinalPreTicket, Cad_FinalTicket, Cad_Cliente,
        Cad_Impuestos_Cabecera, Cad_Impuestos;
};

// The ticket set (section CADENAS) and the handheld-order set (CADENAS_COMANDEROS),
// and the information text both share (key Texto_Final_Ticket).
inline Cadenas_Ticket g_Cadenas_Ticket;
inline Cadenas_Ticket g_Cadenas_Comanderos;
inline std::string g_Texto_Info;

// Titles and line templates of the sales-by-article listing (memory only).
struct CadenasListadoVentas {
    std::string Titulo_Precio, Linea_Precio, Linea_Precio_Larga;
    std::string Titulo_Cantidad, Linea_Cantidad, Linea_Cantidad_Larga;
    std::string Titulo_Precio_Cantidad, Linea_Precio_Cantidad, Linea_Precio_Cantidad_Larga;
};
inline CadenasListadoVentas g_Cadenas_Listado_Ventas;

// The prompt words of the sales screen's input pad ("CANTIDAD?" ...).
struct PalabrasPregunta {
    // Stored in section Preguntas.
    std::string PREAcuenta, PREAlbarán, PREAño, PRECamarero, PRECambio, PRECambioDe, PRECantidad, PRECodigo,
        PREColor, PREDia, PREDescuento, PREFactura, PRENumero, PREFecha, PREHora, PREMes, PREMinuto, PREPagado,
        PREMesa, PREHabitacion, PREReserva;
    // Not stored: set at every load.
    std::string PREPresupuesto, PREServicio, PREPedido, PREPlu, PREPrecio, PREProducto, PREProveedor, PRETalla,
        PRETelefono, PRETicket, PRETurno, PRETarifa, PREUnidad, PREVarios;
};
inline PalabrasPregunta g_Preguntas;

// A printer definition as the printer slots see it (the printers layer implements it).
class DefinicionImpresora {
public:
    virtual ~DefinicionImpresora() = default;
    // Loads or saves the definition; raises on failure.
    virtual void Cargar_Grabar_Configuracion(bool grabar, bool reiniciar) = 0;
};

namespace Modulo_Configuracion {

// Sale-screen options (forty-one keys), after the ticket-printer group. grabar: true saves.
void Cargar_Grabar_Opciones_Venta(bool grabar);
// Operating mode, screen mode, the waiter, table and ticket words, discount ranges. Loads only.
void Cargar_Modo_Funcionamiento();
void Cargar_Grabar_Opciones_Camarero(bool grabar);

void Cargar_Grabar_Nombre_TPV(bool grabar);
void Cargar_Grabar_SMS(bool grabar);
void Cargar_Grabar_Impresora_Tickets(bool grabar);
void Cargar_Grabar_Alta_Automatica(bool grabar);
void Cargar_Grabar_Compras(bool grabar);
void Cargar_Grabar_Idiomas(bool grabar);

void Cargar_Grabar_Cashless(bool grabar);
void Cargar_Grabar_Vales_Dinero(bool grabar);
void Cargar_Grabar_Entradas(bool grabar);
void Cargar_Grabar_Puntimax(bool grabar);

// The handheld device list (g_Dispositivos_Android), one section "ANDROID_<n>" per
// device. grabar: true saves. A load always holds devices 1 to 10 and ends after the
// first later device with an empty ID (which is in the list too).
void Cargar_Grabar_Android(bool grabar);
// Handheld server options and the empty-table option. cargar: true loads.
void Cargar_Grabar_Servidor_Android(bool cargar);
void Cargar_Grabar_Anular_Mesa_Vacia(bool cargar);

void Cargar_Grabar_Balanza(bool cargar);
void Cargar_Grabar_Dosificador(bool cargar);
void Cargar_Grabar_PinPad(ArchivoINI& ini, bool cargar);
void Cargar_Grabar_Banda_Magnetica(bool grabar);
void Cargar_Grabar_Cajon_Inteligente(bool grabar);

// ticket: true is section CADENAS, false CADENAS_COMANDEROS.
void Cargar_Grabar_Cadenas_Ticket(Cadenas_Ticket& cadenas, bool ticket, bool cargar);
void Poner_Texto_Info(Cadenas_Ticket& cadenas, bool no_usado = false);
void Cargar_Cadenas_Listado_Ventas();

// grabar false loads every prompt; true writes PREReserva only.
void Cargar_Grabar_Preguntas(bool grabar);
void Cargar_Archivos_Sonidos();
void Cargar_Grabar_Reconfigurar_Perfil(bool cargar);

// The printer slots 0 to 9; slots 1 to 9 are loaded or saved here. A slot that holds
// nothing when reached is filled by the factory first.
inline std::array<std::shared_ptr<DefinicionImpresora>, 10> g_Impresoras;
inline std::function<std::shared_ptr<DefinicionImpresora>()> g_NuevaImpresora;
// Shows the fatal message and ends the program (installed by the shell).
inline std::function<void(const std::string&)> g_Error_Fatal;
void Cargar_Grabar_Impresoras(bool grabar, bool no_usado = false);

}  // namespace Modulo_Configuracion
