/*
 * Holds three process-wide records: g_Opc, filled key by key by Cargar_Opciones_Terminal and the
 * Modulo_Configuracion groups; g_PinPad for the card terminal; and g_SMS for the SMS account. The
 * load reads its sections in a fixed order, and the sections below follow its steps. Several
 * fields take their default, or a forced value, from fields loaded before them, so moving a key
 * between steps can change its result. A few fields have no key of their own and are computed
 * during the load from other fields: the drawer flag, the blank-line string and the modifier grid
 * size.
 */
#pragma once
// The terminal's process-wide options, each named after the INI key that stores it:
// loaded once at start-up (Cargar_Opciones_Terminal) and by the settings groups, read
// by nearly every subsystem, changed by the configuration screens and saved through
// the group that owns the key. Before a load every option holds false, 0 or "".
// One record holds them all, so that an option kept by two groups (OptPuntimaxActivo,
// Opt_Compras_A_Cliente, OptCamarero ...) is one value.
#include <array>
#include <cstdint>
#include <string>

#include "platform/vb/Currency.h"

// Every member is public and written in place through pointers and references by the loaders, so
// each member's type must match the reader that fills it. Booleans go through the boolean table.
// Whole numbers go through Numero or NumeroTexto. Currency members go through Numero.
struct OpcionesTPV {
    // --- Start of the terminal options load ------------------------------------------
    std::string ERRORHAND;  // customer-display handshaking "0".."3"
    // Read from section OPCIONESAVANZADAS with default false. The two flags after it,
    // g_AlwaysOnTop and Opt_Compactar_Bases, default to true.
    bool Opt_Modo_Proceso_IDD = false;
    bool g_AlwaysOnTop = false;
    bool Opt_Compactar_Bases = false;
    bool opt_PRG_Fam_PLU = false;
    bool opt_PRG_Art_PLU = false;
    // A numeric stored ID is padded to four digits, so "12" gives "0012". Any non-numeric ID gives
    // "1", not "0001".
    std::string IDLocal;
    bool opt_Conversion_EAN13 = false;
    bool Opt_Cierre_Solo_TPV = false;
    bool Opt_Cierre_Local_TPV = false;
    bool OptTecladoPRG = false;
    bool OptActivarSonidos = false;
    bool OptApareceFecha = false;
    bool OptApareceHora = false;
    bool Opt_Modo_TYC = false;
    bool Opt_TYC_Vale = false;
    // Preset to the built-in voucher template before the read, and that same text is passed as the
    // key's default.
    std::string Cadena_Vale;
    bool Opt_Modo_Alquileres = false;
    bool Opt_Permitir_Control_Ultimos_Movimientos = false;
    // When true after the load, OptCancelarImpresora is forced false, whatever its key holds.
    bool OptActivarImpresionAlInicio = false;
    bool OptPermitirCancelarImpresionMesa = false;
    bool OptDesactivar900500Ticket = false;
    bool OptDesactivar900500Factura = false;
    bool OptEnviarSoloPedidosZORARARIR = false;
    bool OptPuntimaxActivo = false;

    // --- Printing, drawer and copies -------------------------------------------------------
    bool OptCancelarImpresora = false;
    bool OptCancelarPedidosImpresora = false;
    bool OptObligarAperturaDeCajonImpRout = false;
    bool OptNoImprimirArticulosConPrecioCero = false;
    std::string OptNoImprimirArticulosDeEsatasFamilias;
    bool OptNoEnviarArticulosBorrandolosSiTienenPrecio = false;
    bool OptNoImprimirTicketsDeVentasACero = false;
    bool OptNoImprimirPrecioDeAditivos = false;
    // Read as a number with default 0, with no range check; OptModoArranque below follows the same
    // rule.
    std::int32_t OptComunicacion = 0;
    std::int32_t OptModoArranque = 0;
    bool Opt_No_Imprime_Add = false;
    bool OptCortarPapelAntesCabecera = false;
    bool OptNoCortarTicket = false;
    bool Opt_No_Separar_Cuerpo = false;
    bool Opt_Numerar_Lineas = false;
    bool Opt_Modo_Visor_Parpadeante = false;
    bool OptImprimeCabezaAntes = false;
    // Forced true whenever OptImpresoraDeTickets is false at the moment the printing options load.
    bool OptImprimeAlFinal = false;
    bool OptCamarero = false;
    // Its loaded value is copied into g_Cerrar_Cajon, so that flag starts each load equal to this
    // option.
    bool OptCierraCajon = false;
    bool OptCierraCajonNOR = false;
    bool OptCopiaCoNtrol = false;
    bool OptFacturarSlip = false;
    bool optModoIngresoCajonInteligente = false;
    bool Opt_Mesa_Desde_Macro = false;
    bool OptFinalTicket = false;
    bool OptUsarTactilEspecial = false;
    bool OptLog = false;
    // Read with default 1 through the reader that does no numeric test.
    std::int32_t OptProgramaInicial = 0;
    // Loaded with default 6. The load builds Cadena_Espacios_Funciones from it, one space-CR-LF
    // line per unit, so 6 gives 18 characters.
    std::int16_t OptNumeroDeEspaciosDespuesFunciones = 0;
    // Equal to Grid_Aditivos_Columnas after a load. An empty stored value gives 4, and the rows
    // count below follows the same rule.
    std::int32_t Opt_Aditivos_Columnas = 0;
    std::int32_t Opt_Aditivos_Filas = 0;
    std::int32_t Opt_Decimales_Adicionales = 0;
    // Clamped to 1..5 on load: 0 becomes 1 and 9 becomes 5. The invoice count follows the same
    // rule.
    std::int32_t Opt_Numero_Copias_Ticket = 0;
    std::int32_t Opt_Numero_Copias_Factura = 0;
    // The order, exit and closing copy counts, including the pick-up ones below, are clamped to
    // 0..5. So 0 stays 0 and 9 becomes 5.
    std::int32_t Opt_Numero_Copias_Ticket_Pedido = 0;
    std::int32_t Opt_Numero_Copias_Ticket_Salida = 0;
    std::int32_t Opt_Numero_Copias_Ticket_Cerrar = 0;
    std::string Opt_PLU_add_Domicilio;
    std::int32_t Opt_Numero_Copias_Ticket_Recoge_Pedido = 0;
    std::int32_t Opt_Numero_Copias_Ticket_Recoge_Salida = 0;
    std::int32_t Opt_Numero_Copias_Ticket_Recoge_Cerrar = 0;
    // Section Rutas. Its default is whatever g_Direccion_Gestion holds when the load runs.
    std::string RutaGestionInOut;
    // Derived: blank lines fed after functions, the sales screen's drawer-closing flag,
    // and the modifier grid's size.
    std::string Cadena_Espacios_Funciones;
    // Set from OptCierraCajon on every load.
    bool g_Cerrar_Cajon = false;
    // Starts each load equal to the matching Opt_Aditivos_ value.
    std::int32_t Grid_Aditivos_Columnas = 0;
    std::int32_t Grid_Aditivos_Filas = 0;

    // --- Sales screen, tables and modifiers ------------------------------------------
    bool Opt_Modo_Hoteles = false;
    // Forced true without reading its key when the terminal counts as a kitchen profile. The
    // result is then written back to the file in both cases.
    bool OptMultiImpresion = false;
    // Its default is the OptMultiImpresion value just settled.
    bool OptSuperAgrupar = false;
    // Section Bases, with default Ruta_Servidor(false).
    std::string LugarMultiimpresion;
    bool OptVuriOn = false;
    // A loaded value below 2 becomes 3.
    std::int32_t OptMaxDigCant = 0;
    bool Opt_Pulsado_Aditivo_Introducir_Articulo = false;
    bool OptPLUCodPluMasUno = false;
    bool OptTeclaNumericaArticuloNuevo = false;
    bool OptPermitirDazazi = false;
    bool OptPersonasEnMesa = false;
    // Its default is OptPersonasEnMesa.
    bool OptPersonasEnMesaFinalVenta = false;
    bool OptClienteRapidoEnMesa = false;
    bool OptUsarSoloMesas = false;
    bool OptPreguntaCamareroEnMesas = false;  // key also spelled OPTPreguntaCamareroEnMesas
    bool OPTMesasAbrirPorCliente = false;
    // Its default is OPTMesasAbrirPorCliente.
    bool OPTFrmCampoNombreDatoExtraSalon = false;
    bool OPTVolverAPreguntaCamareroEnMesas = false;
    bool OptPrecioVisor = false;
    bool OptPrecioVisor1 = false;
    bool OptPreguntaPagado = false;
    bool OptPreguntaPagado_Siempre_Cantidad = false;
    bool OptOrdenarFamiliasPorPLU = false;
    bool OptProductoProducto = false;
    bool OptProductoProductoMasUno = false;
    bool OptQuitaTotalFV = false;
    bool OptUsarPlurales = false;
    bool g_Articulos_Defectuosos = false;  // no key: set true by every load
    bool OptREVUCad_Descontado = false;
    bool OptREVUCad_Cambio = false;
    bool OptREVUCad_Pagos = false;
    bool OptSIXYTCambio = false;
    // The sale-screen step turns any value below 1 into 999. A stored limit must therefore already
    // be here when that step runs.
    std::int32_t OptMaxMesa = 0;  // loaded by the rates-by-location settings

    // --- Currency, customer display, formats and closings ---------------------------------
    std::int32_t Moneda_Espacios_Quitar = 0;
    // The working currency code. Codes 0 to 4 have built-in symbols and decimal text in the
    // fallback formatter; any other code keeps what the file holds.
    std::int32_t MonedaTrabajo = 0;
    // Read raw from the file first, then possibly overwritten by the currency formatter; the
    // visual symbol below behaves the same.
    std::string Moneda_Trabajo_Simbolo;
    std::string Moneda_Trabajo_Simbolo_Visual;
    // Empty stored text gives 2. Moneda_Trabajo_Decimales_compras follows the same rule.
    std::int32_t Moneda_Trabajo_Decimales = 0;
    std::int32_t Moneda_Trabajo_Decimales_compras = 0;
    // False when the key is empty or its text does not convert to a boolean.
    bool Idioma_Ver_Banderitas = false;
    // Empty stored text gives a comma; a known currency code in the fallback formatter may replace
    // it afterwards.
    std::string Moneda_Trabajo_Simbolo_Decimal_Imprimir;
    bool OptVisorEncendido = false;
    bool OptPTR_S_JOURNAL = false;
    bool OptUsarCajonEnVisor = false;
    // Kept unchanged when the stored text is not numeric or does not convert to a 16-bit Int.
    std::int16_t CaracteresVisor = 0;
    std::int32_t DispensadorInicial = 0;
    // After a load, a positive stored value is replaced by minus DispensadorInicial: a stored 1
    // with an initial value of 5 gives -5. A zero or negative value stays as read.
    std::int32_t Dispensador = 0;
    // Indexed 1 to 10 by format number; the load fills 1 to 5.
    std::array<std::int32_t, 11> Numero_de_Copias_Formato{};
    // Indexed like Numero_de_Copias_Formato. Each of slots 1 to 5 defaults to 20 lines.
    std::array<std::int32_t, 11> Numero_de_Lineas_Por_Pagina_Formato{};
    // Kept as text from section FUNCIONES, each with default "1".
    std::string Numero_Copias_Z, Numero_Copias_X;
    // The Funcion_ keys are read as text from section FUNCIONES. Each has its own default, and
    // most are "0" or empty.
    std::string Funcion_Antes_Z_1, Funcion_Antes_Z_2, Funcion_Antes_Z_3, Funcion_Antes_Z_4;
    std::string Funcion_Copias_1, Funcion_Copias_2, Funcion_Copias_3, Funcion_Copias_4;
    std::string Funcion_Copias_1X, Funcion_Copias_2X, Funcion_Copias_3X, Funcion_Copias_4X;

    // --- Delivery, self-service, service charge, stock, table views -----------------------
    bool OptPedidos_No_Preguta_Telefono = false;
    bool OptPADAgenteAlSalir = false;
    bool OptPADAgenteAlCerrar = false;
    bool OptPADAgenteAlImprimir = false;
    bool OptImprimirAlCerrar = false;
    bool OptCerrarElTicketAlEnviarPedidos = false;
    bool OptObligarCamareroPedido = false;
    std::string Domicilio_Grupos_Agente_Toma;
    std::string Domicilio_Grupos_Agente_Envio;
    bool OptAutoBarras = false;
    bool OptAutoTallaColor = false;
    // Stored hashed: compare a typed code with Secretos::Coincide.
    std::string ClaveBloqueo;
    std::int32_t Num_Filas_DBLC = 0;
    std::int32_t Num_Colum_DBLC = 0;
    std::int32_t optAutoventaTipo = 0;
    bool optAutoventaPedirEfectivo = false;
    bool optAutoventaPedirTarjeta = false;
    bool optAutoventaPedirTarjetaMostrador = false;
    bool optAutoventaBloqSiCambio = false;
    bool optAutoventaBloqSiError = false;
    std::int32_t optAutoventaPorcentParaFamilias = 0;
    std::int32_t optAutoventaFamColumnas = 0;
    std::int32_t optAutoventaFamFilas = 0;
    std::int32_t optAutoventaArtColumnas = 0;
    std::int32_t optAutoventaArtFilas = 0;
    // Read through the same Numero reader as the whole-number options, with default "0".
    vb::Currency optAutoventaMinimo;
    bool opt_Aditivos_Inicio_Con = false;
    bool OptCancelarCambiosANULALinea = false;
    bool OptActivaOfertas = false;
    bool OptActivaServicio = false;
    bool OptServicioSobreSubtotal = false;
    // Read with default 10.
    vb::Currency OptServicioDefecto;
    bool Opt_Control_de_Stock = false;
    bool Opt_Control_de_Stock_Ver = false;
    bool Opt_Ver_Almacenes = false;
    bool OptVerPVPOriginalGridDatos = false;
    bool OptVentaGuiada = false;
    bool Opt_varios_easy = false;
    // Cleared on load whenever opt_ver_Mesas_Rapido is true.
    bool opt_ver_Mesas_Grande = false;
    // When true, it also clears Opt_Volver_a_Vista_Mesas_con_Esc and Opt_Apaga_Visual_Mesas. This
    // overrides the Opt_Salones rule applied just before it.
    bool opt_ver_Mesas_Rapido = false;
    bool Opt_Apaga_Visual_Mesas = false;
    bool Opt_Volver_a_Vista_Mesas_con_Esc = false;
    // When true, it forces Opt_Volver_a_Vista_Mesas_con_Esc on, unless opt_ver_Mesas_Rapido is
    // also set.
    bool Opt_Salones = false;
    bool OptVolver_A_Mesa_Despues_de_Proforma = false;
    bool Opt_Preguntar_Para_llevar = false;

    // --- Cards, loyalty, access codes and last options -------------------------------
    std::int32_t Opt_Tarjeta_Dinero_Validez_Dias = 0;
    std::string OPT_Tarjeta_Dinero_Impresora;
    std::string OPT_Tarjeta_Dinero_Formato;
    // This flag and the eight after it, up to Opt_Asignar_Cliente_al_recargar_tarjeta, are read
    // from section OPCIONES_PUNTIMAX.
    bool opt_fidelizacion_descuento_rango_auto = false;
    bool Opt_Sincronizar_Clientes = false;
    bool Opt_Sincronizar_Clientes_Obtener = false;
    bool Opt_Crear_Numero_Tarjeta_Puntos = false;
    bool Opt_Asignar_Tarjeta_Puntos = false;
    bool Opt_Imprimir_Carne = false;
    bool Opt_Añadir_Puntos_A_Cliente_De_Venta = false;
    bool Opt_Sincronizar_Clientes_Tarjeta = false;
    bool Opt_Asignar_Cliente_al_recargar_tarjeta = false;
    bool SeparacionPLU = false;
    // Semicolons become commas on load and the result is written back: "999;998" is stored as
    // "999,998".
    std::string SeparacionPLUValor;
    bool Opt_Preguntar_Para_Recoger = false;
    bool OptProtectorDePantalla = false;
    bool Opt_Siempre_DTO = false;
    // Default false. Its code is loaded through the protected-key reader with a built-in default.
    bool OptActivarClave900500 = false;
    std::string OptActivarClave900500Clv;  // stored hashed
    // Default true.
    bool Activar_Gestion = false;
    std::string Activar_Gestion_Clave;  // stored hashed; empty: no password
    bool Opt_No_Preguntar_Reprogramacion = false;
    bool Opt_Introduce_Articulo_Automaticos_CCant = false;
    bool Opt_Introduce_Articulo_Automaticos = false;
    bool Opt_Introduce_Articulos_Preprogramados_auto = false;
    bool Opt_Enviar_Almacenes_Pedidos_A_Central = false;
    bool OptBloqueoCajones = false;
    bool Opt_Salir_Automatico_de_Familias = false;
    bool Opt_No_Agrupar = false;
    bool Opt_Ver_Precios_Traspasos = false;
    bool Opt_Ver_Precios_Compras = false;
    bool Opt_Ver_Precios_Inventarios = false;
    bool OPT_Marbeno_Conectar = false;
    // The QR-payment record: print flag and text.
    bool OPT_Marbeno_Imprimir_Texto_Final_Ticket = false;
    std::string OPT_Marbeno_Pago_QR_Texto;

    // --- Sale-screen options group ----------------------------------------------------
    bool Opt_Factura_Digital_Solvanter_QR_basico = false;
    // Also forced true at start-up when the debug flag is set. When true, start-up writes an
    // opening log line.
    bool OptLogPulsaciones = false;
    bool Modo_Envio_Continuo_Solvanter = false;
    bool Solvanter_Enviar_Cierres = false;
    bool Opt_Condicionales_Ticket = false;
    bool Aplicaciones_Automaticas_Activadas = false;  // APLICACIONES_AUTOMATICAS/Activadas
    bool Operaciones_Automaticas_Activadas = false;   // OPERACIONES_AUTOMATICAS/Activadas
    bool Opt_No_Asociar_Aditivos_Desasociados = false;
    bool OPT_Asociar_AditivosIGUALES = false;
    bool OPT_ver_todas_las_familias = false;
    bool OptNoVerAditivos = false;
    bool OptNoVerSubtotal = false;
    bool OptNoVerPLU = false;
    bool Opt_Msg_Eror_No_Pulso_Subtotal = false;
    bool OptPermitirCerrarTicket = false;
    bool OptNoPermitirAccesoMesaKolmet = false;
    bool OptControlarAccesoKolmet = false;
    bool OptObligarSoloMesa = false;
    bool opt_BloquearModificacionesTrasProforma = false;
    bool Opt_No_Ver_Boton_Aditivos = false;
    bool Opt_No_Ver_Boton_Con_Sin = false;
    bool Opt_Ocultar_Aditivos_Opcionales = false;
    bool Opt_No_Ver_Boton_Mesa = false;
    bool Opt_No_Ver_Boton_Salir = false;
    std::int32_t Opt_Boton_Borrar_Desactivado = 0;
    std::int32_t Opt_Boton_Borrar_Desactivado_AVZ = 0;
    bool Opt_Boton_Funcion_Desactivado = false;
    std::int32_t OptCancelarCambiosPVPCant = 0;
    bool OptCierreCiego = false;
    bool OptCierreCiego_Z = false;
    bool OptCierreCiego_imprimir_comprobantes = false;
    bool OptCierreSinMesas = false;
    bool OptCierreSinImporte = false;
    bool OptCierreSinPedidos = false;
    bool opt_NO_Decimales_en_Cantidad = false;
    bool Opt_NoCerrarConPrecioCero = false;
    bool Opt_No_Totalizar_Con_Efectivo = false;
    bool Opt_Salir_De_Mesa_Minuto = false;
    std::int32_t Opt_Salir_De_Mesa_Minuto_Segundo = 0;
    bool Opt_Numero_Barras = false;
    bool Opt_Modo_Proteccion_General_Tipo_Camarero = false;

    // --- Operating mode and waiters -----------------------------------------------------
    std::int32_t Opt_Modo_Funcionamiento = 0;
    std::int32_t Opt_Modo_Pantalla = 0;
    std::string Texto_Camarero;  // the waiter word
    std::string Texto_Mesa;      // the table word
    std::string Texto_Ticket;    // the ticket word
    std::string opt_discount_range_1, opt_discount_range_2, opt_discount_range_3;
    bool OptObligarCamarero = false;
    bool OptMantenerCamarero = false;
    bool OptCamareroEnseñarSiempre = false;
    bool OptCamareroControlarDobleEscape = false;
    bool Opt_Mostrar_Agentes_Minuto = false;
    bool Opt_Mostrar_Agentes_Segundo = false;
    std::int32_t Opt_Mostrar_Agentes_Minuto_tiempo = 0;

    // --- Terminal name, ticket printer, article creation, purchases, languages -----------
    std::string NombreTPV;
    std::int32_t IDTPV = 0;
    // The printing step reads it to decide whether OptImprimeAlFinal is forced true, so it must
    // hold its value before that step runs.
    bool OptImpresoraDeTickets = false;
    std::string ImpresoraModeloWindows;
    bool Opt_Compras_A_Cliente = false;
    bool OPT_Error_Barra_Alta_Nuevo = false;
    bool Opt_Auto_alta_Auto_Buscar = false;
    vb::Currency Opt_Auto_alta_IVA_C_DEF;
    vb::Currency Opt_Auto_alta_IVA_V_DEF;
    std::string OPT_IP_Gestion;
    bool Opt_Auto_alta_Usado_Usar_Codigo_Original = false;
    bool Opt_Auto_alta_Defecto_Articulo_Usado = false;
    bool Opt_Compras_pedir_fecha = false;
    bool Opt_Compras_pedir_fdp = false;
    bool Opt_Compras_fdp_def_pagado = false;
    bool Opt_Compras_pedir_albaran = false;
    bool Opt_Compras_pedir_factura = false;
    bool Opt_Compras_pedir_proveedor = false;
    bool Opt_Compras_Imprimir_etiquetas = false;
    bool I18_VerTablaIdiomas = false;

    // --- Internal money, vouchers, admission tickets, loyalty account --------------------
    std::string cashlesstoken;
    std::string waylettoken;
    bool waylettokenproduction = false;
    std::string waylet_commerceId;
    bool Opt_Recargas_Activar = false;
    bool Opt_Tarjeta_Dinero_Cashless = false;
    bool Opt_Tarjeta_Dinero_Cashless_NFC = false;
    bool Opt_Tarjeta_Dinero_Cashless_QR = false;
    bool Opt_Tarjeta_Dinero_Cashless_QR_recarga = false;
    bool Opt_Tarjeta_Dinero_Cashless_QR_nuevo = false;
    std::int32_t Opt_Tarjeta_Dinero_Cashless_Opt_Etiqueta_Defecto = 0;
    std::int32_t Id_forma_pago_dinero_interno = 0;
    bool Opt_Tarjeta_Dinero_Validar = false;
    std::string OPT_Dinero_Familia;
    bool Opt_Dinero_Validar = false;
    std::string Cadena_Dinero;
    std::int32_t Opt_Dinero_Validez_Dias = 0;
    std::int32_t Opt_Dinero_Vales_Copias = 0;
    bool Opt_Entradas_Activar = false;
    std::int32_t Opt_Entradas_Validez_Dias = 0;
    bool Opt_Entradas_Validar = false;
    bool Opt_Entradas_Validar_Sin_Chk = false;
    bool Opt_Entradas_AutoValidarAcceso = false;
    bool Opt_Enviar_Entradas_De_fichero_auto = false;
    std::string Opt_Enviar_Entradas_De_fichero_auto_Ruta;
    std::string IDSRVEntradas;
    std::string OptRutaPuntimaxUsuario;
    std::string OptRutaPuntimaxContraseña;  // kept in the secrets file
    std::string PuntimaxToken;              // kept in the secrets file

    // --- Handheld server ---------------------------------------------------------------
    std::int32_t OPT_SRV_Paquete_Cantidad = 0;
    bool OPT_SRV_Enviar_Tarifas = false;
    std::int32_t Opt_Permitir_Cerrar_Ventas_comanderos = 0;
    std::int32_t OPT_SRV_Android_Puerto = 0;
    std::string OPT_SRV_Android_IP;
    std::string solvanter_link_Number;
    std::string solvanter_link_SHA;  // kept in the secrets file
    std::string solvanter_link_world_vmenu;
    std::string android_solvanter_string;
    std::string solvanter_db_version;
    std::string solvanter_mail;
    bool KMT_AnularMesaAlBorrarTodo = false;

    // --- Peripherals ------------------------------------------------------------------
    std::int32_t Trama_Decimales = 0, Trama_Final = 0, Trama_Inicio = 0;
    std::string BalanzaPuerto, BalanzaSetting;
    std::int32_t OptTipoBalanza = 0;
    bool OptExisteBalanza = false, OptBalanzaProcesarBarras = false, OptBalanzaLeerPesoAuto = false;
    std::string Balanza_Caracter_Inicio, Balanza_Digitos_BARRAS;
    std::int32_t Balanza_Importe_Inicio = 0, Balanza_Importe_Enteros = 0, Balanza_Importe_Decimales = 0;
    std::int32_t Balanza_Cantidad_Inicio = 0, Balanza_Cantidad_Enteros = 0, Balanza_Cantidad_Decimales = 0;
    bool OptExisteDosificador = false;
    std::string DosificadorPuerto, DosificadorSetting;
    std::int32_t OptTipoDosificador = 0;
    bool BMS_Existe = false;
    std::int32_t BMS_CommPort = 0;
    std::string BMS_Setting, BMS_Prefix, BMS_Prefix_2;
    bool CASH_Existe = false;
    std::int32_t CASH_Tipo = 0;
    std::string CASH_IP;
    std::int32_t CASH_PORT = 0, CASH_ParamHighEficiency = 0;
    std::string CASH_CONNECTOR_PATH;
    std::int32_t CASH_VISUALIZACION = 0;
    bool CASH_VISUALIZACION_AVISAR = false, CASH_FAST_IN = false, CASH_FAST_ASYNC_IN = false, CASH_FAST_OUT = false;

    // --- Files, sounds, sector profile ---------------------------------------------------
    std::string ArchivoZZZZ, ArchivoFactura, ArchivoTicket, ArchivoAlbaran, ArchivoTurno, ArchivoEntradas,
        ArchivoDinero, ArchivoLineas, ArchivoSonido;
    std::string Sonido_Aviso_Funcion, Sonido_Error, Sonido_Final_Ticket, Sonido_Error_Barras, Sonido_Impresora;
    bool OPT_Error_Barras = false;
    std::string Numero_Cierre_Actual;  // text of the current closing number
    // When no neighbour profile hook is installed, a value of 2 makes the sale-screen step treat
    // the terminal as a kitchen profile and force OptMultiImpresion.
    std::int32_t RECONFIGURAR_PERFIL = 0;
};

// The card terminal's settings (section PinPad of the INI object its caller hands in).
struct ConfigPinPad {
    // Filled through Cargar_Grabar_PinPad, the only group that receives its INI object as an
    // argument.
    std::int32_t Pin_Pad_Nombre_Tipo = 0;
    std::string Pin_Pad_IP;
    std::int32_t Pin_Pad_IP_POrt = 0;
    std::string Pin_Pad_Moneda_Defecto, Pin_Pad_Comercio, Pin_Pad_Terminal;
    std::string Pin_Pad_Clave;  // kept in the secrets file
    std::string Pin_Pad_Puerto, Pin_Pad_Version_WS, Pin_Pad_Nombre_Comercio;
};

// The SMS account record.
struct CuentaSMS {
    // Loaded by Cargar_Grabar_SMS at the end of start-up's last step.
    std::string SMS_Usuario;
    std::string SMS_Contraseña;  // kept in the secrets file
    bool SMS_Env_X = false;
    bool SMS_Env_Z = false;
    std::string SMS_Env_X_Telefono, SMS_Env_Z_Telefono, SMS_TextoDefecto, SMS_Remitente;
};

// Inline variables, so every translation unit that includes this header shares one instance of
// each record.
inline OpcionesTPV g_Opc;
inline ConfigPinPad g_PinPad;
inline CuentaSMS g_SMS;
