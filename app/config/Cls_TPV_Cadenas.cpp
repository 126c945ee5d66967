/*
 * Holds the configurable words of each sale subtype in section Textos of the main INI file. One
 * table ties each key to its default and its member, and the same table serves both loading and
 * saving. The lookup methods load the texts lazily on the first call, then map a subtype number
 * (and for some lookups a sale number) to a name, a short prefix or a question word.
 */
#include "app/config/Cls_TPV_Cadenas.h"

#include "app/config/ArchivoINI.h"
#include "app/config/LectorOpciones.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"

void Cls_TPV_Cadenas::Cargar_Grabar_Textos_Varios(bool grabar) {
    ArchivoINI& ini = Mod_Global_Ferolt::INI_Principal();
    // Each entry is key, default text and the member that receives it; the defaults are used only
    // when loading.
    const std::pair<const char*, std::pair<const char*, std::string*>> textos[] = {
        {"Nombre_Mesa", {"MESA", &m_Nombre_Mesa}},
        {"Nombre_MesaPartes", {"P. MESA", &m_Nombre_MesaPartes}},
        {"Nombre_Barra", {"BARRA", &m_Nombre_Barra}},
        {"Nombre_Pedido", {"PEDIDO", &m_Nombre_Pedido}},
        {"Nombre_Entrada", {"ENTRADA", &m_Nombre_Entrada}},
        {"Nombre_Inventario", {"INVENTARIO", &m_Nombre_Inventario}},
        {"Nombre_Traspaso", {"TRASPASO", &m_Nombre_Traspaso}},
        {"Nombre_Reserva", {"RESERVA", &m_Nombre_Reserva}},
        {"Nombre_Habitacion", {"HABITACION", &m_Nombre_Habitacion}},
        {"Nombre_Presupuesto", {"PRESUPUESTO", &m_Nombre_Presupuesto}},
        {"VENTA_TIPO_RESUMEN_MESA", {"M:", &m_TxT_Mesa}},
        {"VENTA_TIPO_RESUMEN_BARRA", {"B:", &m_Txt_Barra}},
        {"VENTA_TIPO_RESUMEN_MOSTRADOR", {"D:", &m_Txt_Mostrador}},
        {"VENTA_TIPO_RESUMEN_MESAPARTES", {"Mp:", &m_Txt_MesaPartes}},
        {"VENTA_TIPO_RESUMEN_DOMICILIO", {"P:", &m_Txt_PedidoDomicilio}},
        {"VENTA_TIPO_RESUMEN_ENTRADA", {"E:", &m_Txt_Mercancia}},
        {"VENTA_TIPO_RESUMEN_INVENTARIO", {"I:", &m_Txt_Inventario}},
        {"VENTA_TIPO_RESUMEN_TRASPASO", {"T:", &m_Txt_Traspaso}},
        {"VENTA_TIPO_RESUMEN_RESERVA", {"R:", &m_Txt_Reserva}},
        {"VENTA_TIPO_RESUMEN_HABITACION", {"H:", &m_Txt_Habitacion}},
        {"VENTA_TIPO_RESUMEN_PRESTO", {"PRTO:", &m_Txt_Presupuesto}},
    };
    if (grabar) {
        // Saving writes every current value and does not mark the instance loaded, so a later
        // lookup still reloads from the file.
        for (const auto& [clave, par] : textos) ini.EscribeValor("Textos", clave, vb::Variant(*par.second));
        return;
    }
    LectorOpciones l(ini);
    // LectorOpciones reads each key with its default into the member the table points at.
    for (const auto& [clave, par] : textos) l.Texto("Textos", clave, par.first, *par.second);
    m_cargado = true;
}

void Cls_TPV_Cadenas::CargarSiHaceFalta() {
    if (!m_cargado) Cargar_Grabar_Textos_Varios(false);
}

std::string Cls_TPV_Cadenas::Dime_Nombre_Subtipo(std::int32_t subtipo, std::int32_t numero) {
    CargarSiHaceFalta();
    // A sale number below 1 means the counter, so (0,0) and (10,0) both return the bar name while
    // (0,5) returns the table name.
    if ((subtipo == 0 || subtipo == 10) && numero < 1) return m_Nombre_Barra;
    switch (subtipo) {
        case 10: return m_Nombre_MesaPartes;
        case 0: return m_Nombre_Mesa;
        case 1: return m_Nombre_Pedido;
        case 3: return m_Nombre_Entrada;
        case 4: return m_Nombre_Inventario;
        case 5: return m_Nombre_Traspaso;
        case 6: return m_Nombre_Reserva;
        case 7: return m_Nombre_Habitacion;
        case 8: return m_Nombre_Presupuesto;
        default: return {};
    }
}

std::string Cls_TPV_Cadenas::Dime_Nombre_Subtipo_Caracter(std::int32_t subtipo, std::int32_t numero) {
    CargarSiHaceFalta();
    switch (subtipo) {
        case 0: {
            if (numero >= 1) return m_TxT_Mesa;
            // Only subtype 0 with no number depends on the business profile; subtype 10 with no
            // number still gives its own prefix.
            const std::int32_t perfil = g_Opc.RECONFIGURAR_PERFIL;
            // The hook from the neighbouring services decides when it is set; otherwise profiles
            // 1, 2, 3 and 5 count as hospitality.
            const bool hosteleria = g_Vecinos.Es_Perfil_Hosteleria
                                        ? g_Vecinos.Es_Perfil_Hosteleria()
                                        : (perfil == 1 || perfil == 2 || perfil == 3 || perfil == 5);
            // Hospitality profiles use the bar prefix and the others the counter prefix.
            return hosteleria ? m_Txt_Barra : m_Txt_Mostrador;
        }
        case 10: return m_Txt_MesaPartes;
        case 1: return m_Txt_PedidoDomicilio;
        case 3: return m_Txt_Mercancia;
        case 4: return m_Txt_Inventario;
        case 5: return m_Txt_Traspaso;
        case 6: return m_Txt_Reserva;
        case 7: return m_Txt_Habitacion;
        case 8: return m_Txt_Presupuesto;
        // Subtype 2 and unknown subtypes give an empty prefix.
        default: return {};
    }
}

std::string Cls_TPV_Cadenas::Dime_Nombre_Subtipo_Pregunta(std::int32_t subtipo) {
    CargarSiHaceFalta();
    // Question words come from g_Preguntas and not from this instance's texts.
    const PalabrasPregunta& p = g_Preguntas;
    switch (subtipo) {
        case 0: return p.PREMesa;
        case 1: return p.PREPedido;
        case 3: return p.PREProducto;
        // Inventory and transfer have fixed words that cannot be configured.
        case 4: return "INVENTARIO";
        case 5: return "TRASPASO";
        case 6: return p.PREReserva;
        case 7: return p.PREHabitacion;
        case 8: return p.PREPresupuesto;
        // Unknown subtypes, including 2 and 10, return "?".
        default: return "?";
    }
}
