#pragma once
// clsPizzaCfgPaths: where every role database and a few exchange files and sounds live.
// Reads sections Bases, Archivos, Sonidos and HOTELES of one INI file, gives every
// missing or unusable key its default (written back), and rewrites the path keys to the
// current company folder when the data folder has moved since the previous start.
// Two instances exist: one on the main INI file, one on the kitchen router's INI file
// (which loads only the keys the router needs). Read-only after Inicializar.
#include <string>
#include <string_view>

#include "app/config/ArchivoINI.h"

// Set by the data context when the tables database is opened locally because the
// configured one could not be opened; PathMesas then ignores Base_Mesas.
inline bool g_AbrirMesasLocal = false;

class clsPizzaCfgPaths {
public:
    // tmpPathArchivoIni: the INI file (empty: the company's main INI file);
    // tmp_ZorArarir: true for the router instance. Traps its own errors.
    void Inicializar(std::string_view tmpPathArchivoIni, bool tmp_ZorArarir);

    const std::string& PathSalones() const { return m_salones; }
    const std::string& PathCashless() const { return m_cashless; }
    const std::string& PathAlmacenes() const { return m_almacenes; }
    const std::string& PathClientes() const { return m_clientes; }
    std::string PathMesas() const;
    const std::string& PathGestion() const { return m_gestion; }
    const std::string& PathImgGestion() const { return m_img_gestion; }
    const std::string& PathLugarDestino() const { return m_lugar_destino; }
    const std::string& PathVentas() const { return m_ventas; }
    const std::string& PathVentasP() const { return m_ventas_p; }
    const std::string& PathTPV() const { return m_tpv; }
    const std::string& PathZorArarir() const { return m_zorarir; }
    const std::string& PathInformes() const { return m_informes; }
    const std::string& PathInformesTPV() const { return m_informes_tpv; }
    const std::string& PathTotales() const { return m_totales; }

    // The folder the database defaults are built on (with its trailing separator).
    const std::string& Raiz() const { return m_raiz; }

private:
    std::string CargarRuta(std::string_view clave, std::string_view seccion, const std::string& defecto);

    ArchivoINI m_ini;
    std::string m_raiz;
    std::string m_raiz_vieja;
    std::string m_raiz_nueva;
    std::string m_salones, m_cashless, m_almacenes, m_clientes, m_mesas, m_gestion, m_img_gestion,
        m_lugar_destino, m_ventas, m_ventas_p, m_tpv, m_zorarir, m_informes, m_informes_tpv, m_totales;
};
