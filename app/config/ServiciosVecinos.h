#pragma once
// What the settings groups use of layers that sit above this one (debug log, currency
// set-up, rates by location, sector profile, networking, contactless reader, file
// counters, graphics style, colour rules and wizard windows). Those layers install their functions
// here at start-up; until then each has a neutral default, so the settings load alone
// (as in tests and tools).
#include <cstdint>
#include <functional>
#include <string>

#include "app/config/ModIniColores.h"

struct ServiciosVecinos {
    // Master debug switch of the work folder's settings file.
    std::function<bool()> Leer_Flag_Debug = [] { return false; };
    // One line of the terminal log (written only while the log switch is on).
    std::function<void(const std::string&)> Log_TPV = [](const std::string&) {};
    // Sets up the working currency; the default fills in the symbols and the printed
    // separator of the built-in currencies (see Cargar_Opciones_Terminal).
    std::function<void(std::int32_t)> Formato_Moneda;
    // Loads (mode other than 1) or edits the rates-by-location settings, among them OptMaxMesa.
    std::function<void(std::int32_t)> Wizard_Tarifas_Por_Ubicacion = [](std::int32_t) {};
    // True for the sector profile 2 or when multi-printing is already on.
    std::function<bool()> Es_Perfil_Cocina;
    // True for the hospitality profiles 1, 2, 3 and 5.
    std::function<bool()> Es_Perfil_Hosteleria;
    // This computer's IPv4 address as dotted text.
    std::function<std::string()> Direccion_IP_Local = [] { return std::string("127.0.0.1"); };
    // Restarts the main form's contactless card reader with a card key text.
    std::function<void(const std::string&)> Arrancar_Lector_NFC = [](const std::string&) {};
    // The number of the counter of a series (file counters of the shared server folder).
    std::function<std::int32_t(bool, std::int32_t)> Contador_Archivo_ZzzC = [](bool, std::int32_t) { return 0; };
    // True while the data context is in test mode.
    std::function<bool()> ModoPruebasActivo = [] { return false; };
    // Graphics style: version (1 to 3), load (false) or save (true) of its settings, and
    // closing the wizard windows so that they are rebuilt in new colours.
    std::function<std::int32_t()> GDIVersion = [] { return 3; };
    std::function<void(bool)> Cargar_Estilos_GDI = [](bool) {};
    std::function<void()> Descargar_Formularios_Wiz = [] {};
    // The colour rules of the graphics layer: the colour at step k of n from a to b
    // (step 1 gives a, step n gives b, halves to even, negatives as 0), and the text
    // colour (white or black) that contrasts with a face. Until the graphics layer
    // installs its own, the mix follows that rule and the contrast is a plain
    // lightness threshold.
    std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> Color_Intermedio =
        Color_Intermedio_Simple;
    std::function<std::int32_t(std::int32_t)> Color_Texto_Contraste = Color_Texto_Contraste_Simple;
    // The wizard and window colours of the graphics style settings: read them into the
    // record, and set them from it. Until installed they live in g_Colores_Ventana.
    std::function<void(ColoresVentana&)> Leer_Colores_Ventana = [](ColoresVentana& v) { v = g_Colores_Ventana; };
    std::function<void(const ColoresVentana&)> Fijar_Colores_Ventana = [](const ColoresVentana& v) {
        g_Colores_Ventana = v;
    };

    static std::int32_t Color_Intermedio_Simple(std::int32_t a, std::int32_t b, std::int32_t n, std::int32_t k);
    static std::int32_t Color_Texto_Contraste_Simple(std::int32_t c);
};

inline ServiciosVecinos g_Vecinos;
