#pragma once
// The sale screen's shared recordsets, closed before a role database is replaced and
// opened again afterwards (and at start), on the program's data context; and the
// reload of the sale screen's two touch key panels with the keyboard program of the
// current article language.
//
// The panels belong to the touch keyboard, which installs g_Botoneras when the sale
// screen loads; until then (and in tests that leave it empty) a reload does nothing
// to any panel.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/jet/Recordset.h"

namespace ModActualizaBase {

inline jet::RecordsetRef DBMesas_1;      // table Mesas of the open-tables database
inline jet::RecordsetRef DBTPV_1;        // table TECLADO
inline jet::RecordsetRef DBTPV_Idiomas;  // the article languages
inline jet::RecordsetRef DBTPV_2;        // the articles, the current language's name first
inline jet::RecordsetRef DBVentas_5;     // table Articulos_Codigos
inline jet::RecordsetRef DBFX_2;         // table Funciones

// The current article language (0: the base language).
inline std::int32_t g_IdiomaArticulos = 0;
// True while the article panel holds the goods-movement keyboard (set by those screens).
inline bool g_Teclado_Mercancias = false;

// cerrar: close them all (failures passed over); otherwise open them again and report
// the ones that failed in one message. Never raises.
void Recargar_Recordsets_TPV(bool cerrar);

// The article-name column of the current article language: "Nombre" followed by the
// language index n when 0 < n < the rows of DBTPV_Idiomas; otherwise "Nombre" with
// base set and indice 0.
std::string Campo_Nombre_Idioma(bool& base, std::int32_t& indice);

// --- the key panels ---------------------------------------------------------------------
enum class Botonera { Articulos, Funciones };

// The arguments of a panel's initialisation, each at the panel's own default.
struct ArgumentosInicializa {
    jet::DatabaseRef tmpDatabaseAUsar;
    std::int32_t numerodeFilas = 0;
    std::int32_t numeroDeColumnas = 4;
    bool ModoProgramacion = false;
    std::int32_t tmpAnchoBordes = 6;
    std::string tmpNombrePrograma;  // empty: the general function program
    std::int32_t tmpUsarEstePadre = 0;
    std::int32_t tmpUsarEstaPosicion = 0;
    bool tmpInicializarCompartido = true;
    bool tmpEscapedirecto = false;
    std::string tmpCAfeIni = "-";  // "-": the main settings file
    bool tmpUsarMaximizar = true;
    std::int32_t tmpSeparacionDeCortesia = 1;
    std::int32_t tmpColorCortesia = -1;
    std::int32_t tmpDegradesCabecera = -1;
    bool tmpOrdenarArticulosPorPLU = false;
    bool tmpOrdenarFamiliasporPlu = false;
    std::int32_t Tmp_Id_Menu = 0;
    std::int32_t Tmp_Id_Grupo_Menu = 0;
    bool Tmp_Procesar = true;
    bool tmpColoCarSinHuecos = false;
    bool tmpVisibleTop = true;
    bool tmpShowAddDel = true;
    bool tmpTraducir = false;
};

// What a reload does to a panel. Members left empty do nothing. An error raised by
// Inicializa reaches the caller of the reload.
struct Botoneras {
    std::function<bool(Botonera, const ArgumentosInicializa&)> Inicializa;
    std::function<void(Botonera, std::int32_t)> Posicion;  // the key at that global position becomes current
    std::function<void(Botonera)> Click;                   // a press on the current key
    // ModoAutoventaArticulos of the article panel, ModoAutoventaFAmilias of the function panel.
    std::function<void(Botonera, bool)> ModoAutoventa;
};
inline Botoneras g_Botoneras;

// The screen's key metrics, as the graphics style computes them from the screen size.
struct MetricasTeclas {
    std::int32_t AnchoBordes = 6;
    std::int32_t Separacion = 1;
    std::int32_t Degrades = 30;
};
inline std::function<MetricasTeclas()> g_MetricasTeclas = [] { return MetricasTeclas{}; };
// The current sector profile (60: self-sale); installed by the configuration menus.
inline constexpr std::int32_t kPerfilAutoventa = 60;
inline std::function<std::int32_t()> Perfil_Actual = [] { return std::int32_t{0}; };

void Recargar_Teclado_Articulos();
void Recargar_Teclado_Familias();
void Recargar_Teclados();
void Reiniciar_Botonera_Funciones();

}  // namespace ModActualizaBase
