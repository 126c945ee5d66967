#pragma once
// Cls_TPV_Cadenas: the configurable words of the kinds of sale: a display name and a
// short prefix per sale subtype, and the question word that asks for a number of that
// kind. Kept in section Textos of the main INI file. An instance loads itself the first
// time a name is asked for; the properties alone never load it.
#include <cstdint>
#include <string>
#include <string_view>

class Cls_TPV_Cadenas {
public:
    // No effect; kept because the start-up sequence calls it.
    void Inicializar() {}

#define TPV_CADENA(nombre)                                         \
    const std::string& nombre() const { return m_##nombre; }        \
    void nombre(std::string_view v) { m_##nombre = std::string(v); }
    TPV_CADENA(Nombre_Mesa)
    TPV_CADENA(Nombre_MesaPartes)
    TPV_CADENA(Nombre_Barra)
    TPV_CADENA(Nombre_Pedido)
    TPV_CADENA(Nombre_Entrada)
    TPV_CADENA(Nombre_Inventario)
    TPV_CADENA(Nombre_Traspaso)
    TPV_CADENA(Nombre_Reserva)
    TPV_CADENA(Nombre_Habitacion)
    TPV_CADENA(Nombre_Presupuesto)
    TPV_CADENA(TxT_Mesa)
    TPV_CADENA(Txt_Barra)
    TPV_CADENA(Txt_Mostrador)
    TPV_CADENA(Txt_MesaPartes)
    TPV_CADENA(Txt_PedidoDomicilio)
    TPV_CADENA(Txt_Mercancia)
    TPV_CADENA(Txt_Inventario)
    TPV_CADENA(Txt_Traspaso)
    TPV_CADENA(Txt_Reserva)
    TPV_CADENA(Txt_Habitacion)
    TPV_CADENA(Txt_Presupuesto)
#undef TPV_CADENA

    // true saves the twenty-one texts; false loads them (defaults written back) and
    // marks the instance loaded.
    void Cargar_Grabar_Textos_Varios(bool grabar);

    std::string Dime_Nombre_Subtipo_Caracter(std::int32_t subtipo, std::int32_t numero);
    std::string Dime_Nombre_Subtipo(std::int32_t subtipo, std::int32_t numero);
    std::string Dime_Nombre_Subtipo_Pregunta(std::int32_t subtipo);

private:
    void CargarSiHaceFalta();

    bool m_cargado = false;
    std::string m_Nombre_Mesa, m_Nombre_MesaPartes, m_Nombre_Barra, m_Nombre_Pedido, m_Nombre_Entrada,
        m_Nombre_Inventario, m_Nombre_Traspaso, m_Nombre_Reserva, m_Nombre_Habitacion, m_Nombre_Presupuesto,
        m_TxT_Mesa, m_Txt_Barra, m_Txt_Mostrador, m_Txt_MesaPartes, m_Txt_PedidoDomicilio, m_Txt_Mercancia,
        m_Txt_Inventario, m_Txt_Traspaso, m_Txt_Reserva, m_Txt_Habitacion, m_Txt_Presupuesto;
};
