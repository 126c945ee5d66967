#pragma once
// One registered handheld ordering terminal, as the handheld settings keep it in
// section "ANDROID_<n>" of the main INI file, and the program-wide list of them.
// The handheld layer reads and sets these records; the settings group
// Modulo_Configuracion::Cargar_Grabar_Android moves them to and from the file.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vb/Variant.h"
#include "util/CollEx.h"

class Cls_Android_Device : public vb::Object {
public:
    std::string TypeName() const override { return "Cls_Android_Device"; }

    // Back to the blank values of a free slot.
    void borrar() { *this = Cls_Android_Device(); }

    std::string Android_Id;
    std::string Android_Uuid = "Esperando dispositivo";
    std::int32_t Android_IdTPV = 0;  // terminal number the handheld sells as
    std::string Android_Nombre = "Esperando dispositivo";
    std::int32_t Android_Id_impresora = 0;  // printer of its orders
    bool Android_Impresora_Local = false;
    bool Android_Formato_Principal = false;
    bool Android_Enviar_Corte_Papel = false;
    std::string Android_cajon;  // cash drawer associated with the handheld
};

// Keyed "key_<n>" by device number; created by the first load.
inline std::shared_ptr<CollEx> g_Dispositivos_Android;
