// Sale-screen options, operating mode and waiters, terminal name, SMS, ticket printer,
// article creation, purchases and the language-table switch.
#include "app/config/ArchivoINI.h"
#include "app/config/LectorOpciones.h"
#include "app/config/Mod_Idiomas.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/RutasEmpresa.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

namespace Modulo_Configuracion {

using Mod_Global_Ferolt::INI_Principal;

// Loads or saves the sale-screen group. It runs the ticket-printer group first with the same
// grabar, so the two always go together. Every call below passes grabar on, so one list of keys
// serves both the load and the save.
void Cargar_Grabar_Opciones_Venta(bool grabar) {
    Cargar_Grabar_Impresora_Tickets(grabar);
    LectorOpciones l(INI_Principal());
    OpcionesTPV& o = g_Opc;
    l.GBool(grabar, "OPCIONES", "Opt_Factura_Digital_Solvanter_QR_basico", false, o.Opt_Factura_Digital_Solvanter_QR_basico);
    // OptLogPulsaciones sits in the ADMIN section, while nearly everything else here is under
    // OPCIONES.
    l.GBool(grabar, "ADMIN", "OptLogPulsaciones", false, o.OptLogPulsaciones);
    l.GBool(grabar, "OPCIONES", "Modo_Envio_Continuo_Solvanter", true, o.Modo_Envio_Continuo_Solvanter);
    // The default for this key is whatever Mod_Global_Ferolt::g_ServicioNube holds at call time,
    // so a missing key follows that flag instead of a fixed value.
    l.GBool(grabar, "OPCIONES", "Solvanter_Enviar_Cierres", Mod_Global_Ferolt::g_ServicioNube, o.Solvanter_Enviar_Cierres);
    l.GBool(grabar, "OPCIONES", "Opt_Condicionales_Ticket", false, o.Opt_Condicionales_Ticket);
    // Both Activadas keys have the same name but live in different sections, so they are two
    // separate settings.
    l.GBool(grabar, "APLICACIONES_AUTOMATICAS", "Activadas", false, o.Aplicaciones_Automaticas_Activadas);
    l.GBool(grabar, "OPERACIONES_AUTOMATICAS", "Activadas", false, o.Operaciones_Automaticas_Activadas);
    l.GBool(grabar, "OPCIONES", "Opt_No_Asociar_Aditivos_Desasociados", false, o.Opt_No_Asociar_Aditivos_Desasociados);
    l.GBool(grabar, "OPCIONES", "OPT_Asociar_AditivosIGUALES", true, o.OPT_Asociar_AditivosIGUALES);
    l.GBool(grabar, "OPCIONES", "OPT_ver_todas_las_familias", false, o.OPT_ver_todas_las_familias);
    l.GBool(grabar, "OPCIONES", "OptNoVerAditivos", true, o.OptNoVerAditivos);
    l.GBool(grabar, "OPCIONES", "OptNoVerSubtotal", true, o.OptNoVerSubtotal);
    l.GBool(grabar, "OPCIONES", "OptNoVerPLU", false, o.OptNoVerPLU);
    l.GBool(grabar, "OPCIONES", "Opt_Msg_Eror_No_Pulso_Subtotal", false, o.Opt_Msg_Eror_No_Pulso_Subtotal);
    l.GBool(grabar, "OPCIONES", "OptPermitirCerrarTicket", true, o.OptPermitirCerrarTicket);
    l.GBool(grabar, "OPCIONES", "OptNoPermitirAccesoMesaKolmet", false, o.OptNoPermitirAccesoMesaKolmet);
    l.GBool(grabar, "OPCIONES", "OptControlarAccesoKolmet", true, o.OptControlarAccesoKolmet);
    l.GBool(grabar, "OPCIONES", "OptObligarSoloMesa", false, o.OptObligarSoloMesa);
    l.GBool(grabar, "OPCIONES", "opt_BloquearModificacionesTrasProforma", false, o.opt_BloquearModificacionesTrasProforma);
    l.GBool(grabar, "OPCIONES", "Opt_No_Ver_Boton_Aditivos", true, o.Opt_No_Ver_Boton_Aditivos);
    l.GBool(grabar, "OPCIONES", "Opt_No_Ver_Boton_Con_Sin", true, o.Opt_No_Ver_Boton_Con_Sin);
    l.GBool(grabar, "OPCIONES", "Opt_Ocultar_Aditivos_Opcionales", false, o.Opt_Ocultar_Aditivos_Opcionales);
    l.GBool(grabar, "OPCIONES", "Opt_No_Ver_Boton_Mesa", false, o.Opt_No_Ver_Boton_Mesa);
    l.GBool(grabar, "OPCIONES", "Opt_No_Ver_Boton_Salir", false, o.Opt_No_Ver_Boton_Salir);
    // Both Opt_Boton_Borrar_Desactivado keys are integers, not flags, and are read through GEntero
    // with 0 as the default.
    l.GEntero(grabar, "OPCIONES", "Opt_Boton_Borrar_Desactivado", 0, o.Opt_Boton_Borrar_Desactivado);
    l.GEntero(grabar, "OPCIONES", "Opt_Boton_Borrar_Desactivado_AVZ", 0, o.Opt_Boton_Borrar_Desactivado_AVZ);
    l.GBool(grabar, "OPCIONES", "Opt_Boton_Funcion_Desactivado", false, o.Opt_Boton_Funcion_Desactivado);
    l.GEntero(grabar, "OPCIONES", "OptCancelarCambiosPVPCant", 0, o.OptCancelarCambiosPVPCant);
    l.GBool(grabar, "OPCIONES", "OptCierreCiego", false, o.OptCierreCiego);
    l.GBool(grabar, "OPCIONES", "OptCierreCiego_Z", false, o.OptCierreCiego_Z);
    l.GBool(grabar, "OPCIONES", "OptCierreCiego_imprimir_comprobantes", true, o.OptCierreCiego_imprimir_comprobantes);
    l.GBool(grabar, "OPCIONES", "OptCierreSinMesas", false, o.OptCierreSinMesas);
    l.GBool(grabar, "OPCIONES", "OptCierreSinImporte", false, o.OptCierreSinImporte);
    l.GBool(grabar, "OPCIONES", "OptCierreSinPedidos", false, o.OptCierreSinPedidos);
    l.GBool(grabar, "OPCIONES", "opt_NO_Decimales_en_Cantidad", false, o.opt_NO_Decimales_en_Cantidad);
    l.GBool(grabar, "OPCIONES", "Opt_NoCerrarConPrecioCero", false, o.Opt_NoCerrarConPrecioCero);
    l.GBool(grabar, "OPCIONES", "Opt_No_Totalizar_Con_Efectivo", false, o.Opt_No_Totalizar_Con_Efectivo);
    l.GBool(grabar, "OPCIONES", "Opt_Salir_De_Mesa_Minuto", false, o.Opt_Salir_De_Mesa_Minuto);
    // This integer is read right after its flag and defaults to 10 when the key is missing.
    l.GEntero(grabar, "OPCIONES", "Opt_Salir_De_Mesa_Minuto_Segundo", 10, o.Opt_Salir_De_Mesa_Minuto_Segundo);
    l.GBool(grabar, "OPCIONES", "Opt_Numero_Barras", false, o.Opt_Numero_Barras);
    l.GBool(grabar, "OPCIONES", "Opt_Modo_Proteccion_General_Tipo_Camarero", false,
            o.Opt_Modo_Proteccion_General_Tipo_Camarero);
}

// Load-only. The GTexto calls pass false and the rest use plain loads. The two mode values and
// TXT_Ticket come from the ticket file, and the label overrides and discount ranges come from the
// main file.
void Cargar_Modo_Funcionamiento() {
    OpcionesTPV& o = g_Opc;
    LectorOpciones ticket(Mod_Global_Ferolt::INI_Ticket());
    LectorOpciones principal(INI_Principal());
    // Reads one mode as text, using the option's current value as the default text. The option is
    // then reset to 0 before conversion, so stored text that is not numeric, or that CLng rejects,
    // ends as 0 rather than the earlier value. Example: "2" gives 2 and "x" gives 0.
    auto modo = [&](const char* clave, std::int32_t& opcion) {
        std::string texto;
        ticket.Texto("ADMIN", clave, std::to_string(opcion), texto);
        opcion = 0;
        if (vb::IsNumeric(vb::Variant(texto))) {
            try {
                opcion = vb::CLng(vb::Variant(texto));
            } catch (const vb::VbError&) {
            }
        }
    };
    modo("Opt_Modo_Funcionamiento", o.Opt_Modo_Funcionamiento);
    modo("Opt_Modo_Pantalla", o.Opt_Modo_Pantalla);
    // Modes 1, 2 and 3 each have their own pair of labels. Any other value, including a 0 left by
    // the lambda, falls to CAMARERO/MESA. Example: mode 2 sets DEPENDIENTE and RES.
    switch (o.Opt_Modo_Funcionamiento) {
        case 1: o.Texto_Camarero = "AGENTE"; o.Texto_Mesa = "DISP"; break;
        case 2: o.Texto_Camarero = "DEPENDIENTE"; o.Texto_Mesa = "RES"; break;
        case 3: o.Texto_Camarero = "VISITANTE"; o.Texto_Mesa = "VIS"; break;
        default: o.Texto_Camarero = "CAMARERO"; o.Texto_Mesa = "MESA"; break;
    }
    // All three built-in labels must be set before the reads below, because they are passed in as
    // the defaults. A label stored in the file replaces them, and a missing one keeps them.
    o.Texto_Ticket = "FACTURA SIMPLIFICADA";
    principal.GTexto(false, "TEXTOS", "MF_TXT_Mesa", o.Texto_Mesa, o.Texto_Mesa);
    principal.GTexto(false, "TEXTOS", "MF_TXT_Camarero", o.Texto_Camarero, o.Texto_Camarero);
    ticket.Texto("CADENAS", "TXT_Ticket", o.Texto_Ticket, o.Texto_Ticket);
    // Translation runs only after every read, so a label taken from the file is translated the
    // same way as a built-in one.
    o.Texto_Camarero = Mod_Idiomas::Traducir(o.Texto_Camarero);
    o.Texto_Mesa = Mod_Idiomas::Traducir(o.Texto_Mesa);
    o.Texto_Ticket = Mod_Idiomas::Traducir(o.Texto_Ticket);
    // The three discount ranges are read as text with an empty default and are kept as text.
    principal.GTexto(false, "descuentos", "opt_discount_range_1", "", o.opt_discount_range_1);
    principal.GTexto(false, "descuentos", "opt_discount_range_2", "", o.opt_discount_range_2);
    principal.GTexto(false, "descuentos", "opt_discount_range_3", "", o.opt_discount_range_3);
}

// Loads or saves the waiter group. The line order matters for the pair of agents display flags at
// the end.
void Cargar_Grabar_Opciones_Camarero(bool grabar) {
    LectorOpciones l(INI_Principal());
    OpcionesTPV& o = g_Opc;
    l.GBool(grabar, "OPCIONES", "OptObligarCamarero", false, o.OptObligarCamarero);
    l.GBool(grabar, "OPCIONES", "OptMantenerCamarero", true, o.OptMantenerCamarero);
    l.GBool(grabar, "OPCIONES", "OptPreguntaCamareroEnMesas", false, o.OptPreguntaCamareroEnMesas);
    l.GBool(grabar, "OPCIONES", "OPTVolverAPreguntaCamareroEnMesas", false, o.OPTVolverAPreguntaCamareroEnMesas);
    l.GBool(grabar, "OPCIONES", "OptCamareroEnseñarSiempre", false, o.OptCamareroEnseñarSiempre);
    l.GBool(grabar, "OPCIONES", "OptCamarero", false, o.OptCamarero);
    l.GBool(grabar, "OPCIONES", "OptCamareroControlarDobleEscape", false, o.OptCamareroControlarDobleEscape);
    l.GBool(grabar, "OPCIONES", "Opt_Mostrar_Agentes_Minuto", true, o.Opt_Mostrar_Agentes_Minuto);
    // The default here is the minute flag loaded on the line above. So on a load where this key is
    // missing, the second flag copies the minute flag. Swapping the two lines would make it
    // default to the stale value instead.
    l.GBool(grabar, "OPCIONES", "Opt_Mostrar_Agentes_Segundo", o.Opt_Mostrar_Agentes_Minuto, o.Opt_Mostrar_Agentes_Segundo);
    l.GEntero(grabar, "OPCIONES", "Opt_Mostrar_Agentes_Minuto_tiempo", 60, o.Opt_Mostrar_Agentes_Minuto_tiempo);
}

// Loads or saves the terminal name and number, with defaults TPV and 1.
void Cargar_Grabar_Nombre_TPV(bool grabar) {
    LectorOpciones l(INI_Principal());
    l.GTexto(grabar, "GENERAL", "NombreTPV", "TPV", g_Opc.NombreTPV);
    l.GEntero(grabar, "GENERAL", "IDTPV", 1, g_Opc.IDTPV);
    // Only a save also writes OPCIONES/Dispensador, computed as -(IDTPV + 3). For example, IDTPV 1
    // writes -4 and IDTPV 2 writes -5. No load in this function reads it back.
    if (grabar)
        INI_Principal().EscribeValor("OPCIONES", "Dispensador", vb::Variant::Long(-(g_Opc.IDTPV + 3)));
}

// Loads or saves the SMS account held in g_SMS. Every key shares the Mis_Datos_SMS section.
void Cargar_Grabar_SMS(bool grabar) {
    ArchivoINI& ini = INI_Principal();
    LectorOpciones l(ini);
    CuentaSMS& s = g_SMS;
    const char* sec = "Mis_Datos_SMS";
    l.GTexto(grabar, sec, "SMS_Usuario", "", s.SMS_Usuario);
    // Sent to the SMS gateway, so kept in the secrets file and never in the settings.
    if (grabar)
        ini.GrabarSecreto(sec, "SMS_Contraseña", s.SMS_Contraseña);
    else
        s.SMS_Contraseña = ini.CargarSecreto(sec, "SMS_Contraseña", "");
    // Sending on X and Z is on by default, and both phone numbers default to empty.
    l.GBool(grabar, sec, "SMS_Env_X", true, s.SMS_Env_X);
    l.GBool(grabar, sec, "SMS_Env_Z", true, s.SMS_Env_Z);
    l.GTexto(grabar, sec, "SMS_Env_X_Telefono", "", s.SMS_Env_X_Telefono);
    l.GTexto(grabar, sec, "SMS_Env_Z_Telefono", "", s.SMS_Env_Z_Telefono);
    l.GTexto(grabar, sec, "SMS_TextoDefecto", "Sus articulos ya estan listos.", s.SMS_TextoDefecto);
    // The sender default is built at call time from g_NombreMarca, so a missing key takes the
    // current brand name followed by " TPV SMS".
    l.GTexto(grabar, sec, "SMS_Remitente", Mod_Global_Ferolt::g_NombreMarca + " TPV SMS", s.SMS_Remitente);
}

// Loads or saves the ticket-printer flag and the printer model. Cargar_Grabar_Opciones_Venta calls
// this before its own keys.
void Cargar_Grabar_Impresora_Tickets(bool grabar) {
    LectorOpciones l(INI_Principal());
    l.GBool(grabar, "OPCIONES", "OptImpresoraDeTickets", true, g_Opc.OptImpresoraDeTickets);
    // The model name is handled asymmetrically. A save writes the string as it stands through
    // EscribeValor. A load goes through Texto with Standart as the default, and only replaces
    // ImpresoraModeloWindows when the value read is not empty.
    if (grabar)
        INI_Principal().EscribeValor("APARATOS", "ImpresoraModeloWindows", vb::Variant(g_Opc.ImpresoraModeloWindows));
    else
        l.Texto("APARATOS", "ImpresoraModeloWindows", "Standart", g_Opc.ImpresoraModeloWindows);
}

// Loads or saves the automatic article-creation options.
void Cargar_Grabar_Alta_Automatica(bool grabar) {
    LectorOpciones l(INI_Principal());
    OpcionesTPV& o = g_Opc;
    // Opt_Compras_A_Cliente also appears in Cargar_Grabar_Compras with the same section, key and
    // default, so both groups load and save one shared setting.
    l.GBool(grabar, "OPCIONES", "Opt_Compras_A_Cliente", false, o.Opt_Compras_A_Cliente);
    l.GBool(grabar, "OPCIONES", "OPT_Error_Barra_Alta_Nuevo", false, o.OPT_Error_Barra_Alta_Nuevo);
    l.GBool(grabar, "OPCIONES", "Opt_Auto_alta_Auto_Buscar", false, o.Opt_Auto_alta_Auto_Buscar);
    // Both VAT defaults are the text 21 and go through GMoneda into vb::Currency fields. A stored
    // text that CCur rejects leaves the field as it was.
    l.GMoneda(grabar, "OPCIONES", "Opt_Auto_alta_IVA_C_DEF", "21", o.Opt_Auto_alta_IVA_C_DEF);
    l.GMoneda(grabar, "OPCIONES", "Opt_Auto_alta_IVA_V_DEF", "21", o.Opt_Auto_alta_IVA_V_DEF);
    l.GTexto(grabar, "OPCIONES", "OPT_IP_Gestion", "127.0.0.1", o.OPT_IP_Gestion);
    l.GBool(grabar, "OPCIONES", "Opt_Auto_alta_Usado_Usar_Codigo_Original", true, o.Opt_Auto_alta_Usado_Usar_Codigo_Original);
    l.GBool(grabar, "OPCIONES", "Opt_Auto_alta_Defecto_Articulo_Usado", true, o.Opt_Auto_alta_Defecto_Articulo_Usado);
}

// Loads or saves the purchase-entry prompts. By default Opt_Compras_pedir_fecha and
// Opt_Compras_fdp_def_pagado are off, while the fdp, albaran, factura and proveedor prompts are
// on.
void Cargar_Grabar_Compras(bool grabar) {
    LectorOpciones l(INI_Principal());
    OpcionesTPV& o = g_Opc;
    l.GBool(grabar, "OPCIONES", "Opt_Compras_pedir_fecha", false, o.Opt_Compras_pedir_fecha);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_pedir_fdp", true, o.Opt_Compras_pedir_fdp);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_fdp_def_pagado", false, o.Opt_Compras_fdp_def_pagado);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_pedir_albaran", true, o.Opt_Compras_pedir_albaran);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_pedir_factura", true, o.Opt_Compras_pedir_factura);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_pedir_proveedor", true, o.Opt_Compras_pedir_proveedor);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_A_Cliente", false, o.Opt_Compras_A_Cliente);
    l.GBool(grabar, "OPCIONES", "Opt_Compras_Imprimir_etiquetas", false, o.Opt_Compras_Imprimir_etiquetas);
}

void Cargar_Grabar_Idiomas(bool grabar) {
    LectorOpciones l(INI_Principal());
    // A single flag, I18_VerTablaIdiomas, off by default.
    l.GBool(grabar, "Opciones", "I18_VerTablaIdiomas", false, g_Opc.I18_VerTablaIdiomas);
}

}  // namespace Modulo_Configuracion
