#include "util/clsColTimeout.h"

#include "platform/vb/Convert.h"
#include "platform/vb/Currency.h"

clsColTimeout::clsColTimeout() : m_timer(Servicios::NuevoTemporizador()) {
    m_timer->ThatTime = [this] { TimerTick(); };
}

clsColTimeout::~clsColTimeout() {
    m_timer->Interval(0);
    m_timer->ThatTime = nullptr;
}

void clsColTimeout::AddTExt(std::string_view tmpTxtAnKey, std::int32_t tmpTimoutsecs) {
    if (tmpTxtAnKey.empty()) return;
    std::int64_t momento = Servicios::Dime_Tiempo_Unix() + tmpTimoutsecs;
    CollEx& destino = m_modo_comparar ? *m_nuevos : *m_actual;
    destino.ItemNumeric(vb::Variant(tmpTxtAnKey), vb::Currency::FromDouble(static_cast<double>(momento)));
    // The same interval again leaves a running tick untouched.
    m_timer->Interval(1000);
}

void clsColTimeout::TimerTick() {
    double ahora = static_cast<double>(Servicios::Dime_Tiempo_Unix());
    // A handler may remove items, so the position is checked against count each time.
    for (std::int32_t p = m_actual->count(); p >= 1; --p) {
        if (p > m_actual->count()) continue;
        if (m_actual->ItemNumeric(vb::Variant::Long(p)).ToDouble() > ahora) continue;
        std::string texto = vb::CStr(m_actual->key(p));
        if (KeyTimeout) KeyTimeout(texto);
        // Removed by its text: the handler may have removed items before it, and a text
        // it reported again with a new moment stays.
        vb::Variant clave(texto);
        if (m_actual->Exist(clave) && m_actual->ItemNumeric(clave).ToDouble() <= ahora) m_actual->Remove(clave);
    }
}

void clsColTimeout::ComprareErrors(std::string_view tmpExcepcionesComa) {
    if (!m_modo_comparar) {
        m_nuevos = m_actual->Clone();
    } else {
        for (std::int32_t p = 1; p <= m_actual->count(); ++p) {
            std::string texto = vb::CStr(m_actual->key(p));
            if (tmpExcepcionesComa.find(texto) == std::string_view::npos) continue;
            // A text reported again since the last sweep keeps its newer moment.
            m_nuevos->Add(m_actual->Item(vb::Variant::Long(p)), vb::Variant(texto));
        }
        m_actual = m_nuevos->Clone();
        m_nuevos = std::make_shared<CollEx>();
    }
    m_modo_comparar = true;
}

bool clsColTimeout::Existe(std::string_view tmpKey) const {
    if (tmpKey.empty()) return false;
    if (m_modo_comparar && m_nuevos->Exist(vb::Variant(tmpKey))) return true;
    return m_actual->Exist(vb::Variant(tmpKey));
}

vb::Variant clsColTimeout::RemoveKey(std::string_view tmpKey) {
    if (!tmpKey.empty()) m_actual->Remove(vb::Variant(tmpKey));
    return {};
}

void clsColTimeout::Clear() { m_actual = std::make_shared<CollEx>(); }

std::string clsColTimeout::GetErrorPosB1(std::int32_t tmpPosB1) const {
    if (tmpPosB1 < 1 || tmpPosB1 > m_actual->count()) return {};
    return vb::CStr(m_actual->key(tmpPosB1));
}

std::string clsColTimeout::GetErrors(std::string_view) const {
    std::string out;
    for (std::int32_t p = 1; p <= m_actual->count(); ++p) {
        if (p > 1) out += "\r\n";
        out += vb::CStr(m_actual->key(p));
    }
    return out;
}
