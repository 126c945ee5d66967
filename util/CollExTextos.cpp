// CollEx members built on the core: copies, pair text, switch lists, record fields,
// amounts, position exchange and the in-order walk.
#include <algorithm>

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/CollEx.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFC_Bytes.h"
#include "util/modPaquetes.h"

// Each value goes through Add with an Empty key, so each gets a new GUID key and is appended at
// the end.
void CollEx::Push(std::initializer_list<vb::Variant> tmpDatos) {
    for (const auto& v : tmpDatos) Add(v);
}

void CollEx::Push(const std::vector<vb::Variant>& tmpDatos) {
    for (const auto& v : tmpDatos) Add(v);
}

// Walks by position rather than through the tree, so the copy keeps the insertion order. Items are
// passed to Add, which shares objects and copies other values, so nested collections end up
// shared.
std::shared_ptr<CollEx> CollEx::Clone() const {
    auto copia = std::make_shared<CollEx>();
    // Set before any Add so that duplicate keys already in this collection are also accepted by
    // the copy.
    copia->AllowDuplicate(m_allow_duplicate);
    for (std::int32_t p = 1; p <= m_count; ++p) {
        const Nodo& n = m_nodos[m_indice[p]];
        copia->Add(n.valor, n.clave);
    }
    return copia;
}

// Joins items in position order as key:value pairs separated by ';'. Example with keys "a","b" and
// values "1","2" and base64 false: "a:1;b:2".
std::string CollEx::Pares(bool base64) const {
    std::string out;
    for (std::int32_t p = 1; p <= m_count; ++p) {
        if (p > 1) out += ';';
        vb::Variant k = key(p);
        std::string clave = k.IsString() ? k.AsString() : vb::CStr(k);
        std::string valor = ItemString(vb::Variant::Long(p));
        out += clave + ":" + (base64 ? modGFC::gfc_Codificar(valor, 0, false) : valor);
    }
    return out;
}

std::string CollEx::cadena() const { return "B64" + Pares(true); }

std::string CollEx::CadenaDec() const { return Pares(false); }

// Reads text written by cadena() or CadenaDec(); the result is the same either way, because the
// first three characters are dropped whether or not they are the marker.
void CollEx::cadena(std::string_view tmpValorCadena) {
    bool marca = tmpValorCadena.substr(0, 3) == "B64";
    // vb::Mid is 1-based, so starting at 4 skips exactly the three marker characters.
    std::string resto = vb::Mid(tmpValorCadena, 4);
    for (const auto& pieza : vb::Split(resto, ";")) {
        auto partes = vb::Split(pieza, ":");
        // A piece that does not split into exactly two parts is skipped, so a plain value that
        // contains ':' is not read back.
        if (partes.size() != 2) continue;
        std::string valor = marca ? modGFC::gfc_Decodificar(partes[1], 0) : partes[1];
        // Add refuses a key already present, so existing items keep their values.
        Add(vb::Variant(valor), vb::Variant(partes[0]));
    }
}

// disposicion 0 uses each element as both key and value, 1 reads (key, value) pairs, and 2 reads
// (value, key) pairs.
bool CollEx::SwitchRellenar(const vb::Variant& defecto, const std::vector<vb::Variant>& lista, int disposicion) {
    m_switch_selected_key = defecto;
    // The default is stored before the length check, so a rejected list still changes
    // SwitchSelectedKey.
    if (lista.size() < 2 || lista.size() % 2 != 0) return false;
    std::string texto_defecto;
    try {
        texto_defecto = vb::CStr(defecto);
    } catch (...) {
    }
    bool visto = false;
    vb::Variant primera;
    auto entrada = [&](const vb::Variant& clave, const vb::Variant& valor) {
        std::string k;
        try {
            k = vb::CStr(clave);
        } catch (...) {
        }
        // When Add refuses a repeated key, SetItem overwrites its value in place. Example: KV list
        // a,1,a,2 leaves one item "a" at its first position holding 2.
        if (Add(valor, vb::Variant(k)).empty()) SetItem(vb::Variant(k), valor);
        // Only the first entry sets primera, which becomes the selected key if no key text equals
        // the default.
        if (primera.IsEmpty()) primera = vb::Variant(k);
        if (k == texto_defecto) visto = true;
    };
    if (disposicion == 0) {
        for (const auto& v : lista) entrada(v, v);
    } else {
        for (std::size_t i = 0; i + 1 < lista.size(); i += 2) {
            if (disposicion == 1) entrada(lista[i], lista[i + 1]);
            else entrada(lista[i + 1], lista[i]);
        }
    }
    if (!visto) m_switch_selected_key = primera;
    return false;
}

bool CollEx::SwitchAddDirectVV(const vb::Variant& tmpDefaultKey, const std::vector<vb::Variant>& tmpSoloValues) {
    return SwitchRellenar(tmpDefaultKey, tmpSoloValues, 0);
}

bool CollEx::SwitchAddDirectKV(const vb::Variant& tmpDefaultKey,
                               const std::vector<vb::Variant>& tmpParejasKeysValues) {
    return SwitchRellenar(tmpDefaultKey, tmpParejasKeysValues, 1);
}

bool CollEx::SwitchAddDirect(const vb::Variant& tmpDefaultKey,
                             const std::vector<vb::Variant>& tmpParejasValoresKeys) {
    return SwitchRellenar(tmpDefaultKey, tmpParejasValoresKeys, 2);
}

// CampoDe raises for an item that is not a collection, and the catch then ends the whole search
// with 0, even if a later item would match.
std::int32_t CollEx::FindColKeyIndex(std::string_view tmpKeyField, std::string_view tmpKeyValue) const {
    try {
        for (std::int32_t p = 1; p <= m_count; ++p)
            if (vb::CStr(CampoDe(m_nodos[m_indice[p]].valor, tmpKeyField)) == tmpKeyValue) return p;
    } catch (...) {
    }
    return 0;
}

// An error on any item stops the loop, and the items gathered up to that point are still returned.
// Keys already present in the new collection are skipped by Add.
std::shared_ptr<CollEx> CollEx::ExtractMiniCol(std::string_view tmpKeyField, std::string_view tmpValueField) const {
    auto nueva = std::make_shared<CollEx>();
    try {
        for (std::int32_t p = 1; p <= m_count; ++p) {
            const vb::Variant& item = m_nodos[m_indice[p]].valor;
            vb::Variant valor = CampoDe(item, tmpValueField);
            nueva->Add(valor, vb::Variant(vb::CStr(CampoDe(item, tmpKeyField))));
        }
    } catch (...) {
    }
    return nueva;
}

// An item that cannot convert to Currency counts as 0. If the sum fails, the item stays unchanged
// and the old amount is returned.
vb::Currency CollEx::Increase(const vb::Variant& tmpItem, vb::Currency tmpCantidad) {
    if (Exist(tmpItem)) {
        vb::Currency actual;
        try {
            actual = vb::CCur(Item(tmpItem));
        } catch (...) {
        }
        try {
            actual += tmpCantidad;
        } catch (...) {
            return actual;
        }
        SetItem(tmpItem, vb::Variant(actual));
        return actual;
    }
    Add(vb::Variant(tmpCantidad), tmpItem);
    return tmpCantidad;
}

std::string CollEx::AddKV(const vb::Variant& key, const vb::Variant& tmpItem, const vb::Variant& Before,
                          const vb::Variant& After, bool tmpByrefForzar) {
    // A whole-number key is a position here: an existing position is replaced, and an absent one
    // is refused by Add.
    if (Exist(key)) SetItem(key, tmpItem);
    else Add(tmpItem, key, Before, After, tmpByrefForzar);
    return {};
}

bool CollEx::IntercambiarPosiciones(std::int32_t tmpPosicionUno, std::int32_t tmpPosicionDos, bool) {
    if (tmpPosicionUno == tmpPosicionDos) return false;
    if (tmpPosicionUno < 1 || tmpPosicionUno > m_count || tmpPosicionDos < 1 || tmpPosicionDos > m_count)
        return false;
    // Ordering the positions as a < b makes the re-insertion work. Example with 5 items, swapping
    // 2 and 4: after both removals 3 remain, b's value goes before position 2, then a's value goes
    // before position 4, giving 1,b,3,a,5.
    std::int32_t a = std::min(tmpPosicionUno, tmpPosicionDos);
    std::int32_t b = std::max(tmpPosicionUno, tmpPosicionDos);
    auto texto = [](const vb::Variant& k) { return k.IsString() ? k.AsString() : vb::CStr(k); };
    vb::Variant valor_a = Item(vb::Variant::Long(a)), valor_b = Item(vb::Variant::Long(b));
    std::string clave_a = texto(key(a)), clave_b = texto(key(b));
    Remove(vb::Variant(clave_a));
    Remove(vb::Variant(clave_b));
    // When a is past the shortened list (swapping 4 and 5 of 5), the value is appended instead.
    if (m_count > 0 && m_count >= a) Add(valor_b, vb::Variant(clave_b), vb::Variant::Long(a));
    else Add(valor_b, vb::Variant(clave_b));
    if (m_count < b) Add(valor_a, vb::Variant(clave_a));
    else Add(valor_a, vb::Variant(clave_a), vb::Variant::Long(b));
    return true;
}

// An in-order step with an explicit stack: it descends left pushing nodes, pops one, then moves to
// that node's right child. Index 0 is the sentinel and serves as "none". When both the cursor and
// the stack are empty, the walk is over; a failure is recorded and 0 is returned.
std::int32_t CollEx::SiguienteNodoRecorrido() {
    if (m_actual == 0 && m_pila.empty()) {
        Fallo(kClaveNoEncontrada, "GetNextNode");
        return 0;
    }
    while (m_actual != 0) {
        m_pila.push_back(m_actual);
        m_actual = m_nodos[m_actual].izq;
    }
    std::int32_t n = m_pila.back();
    m_pila.pop_back();
    m_actual = m_nodos[n].der;
    return n;
}

// Restarts the walk at the root. The found position goes to a local variable, so callers of
// FindFirst never see it.
vb::Variant CollEx::FindFirst(vb::Variant& KeyVal, bool tmpFindIt, bool* tmpEncontrado) {
    m_actual = m_raiz;
    m_pila.clear();
    std::int32_t encontrado = 0;
    return FindNext(KeyVal, tmpFindIt, tmpEncontrado, &encontrado, -1);
}

vb::Variant CollEx::FindNext(vb::Variant& KeyVal, bool tmpFindIt, bool* tmpEncontrado,
                             std::int32_t* tmpIndexEncontrado, std::int32_t tmpIndexInicial) {
    if (!m_iniciada) {
        // When the collection was never initialised, KeyVal is cleared only for a walk; a search
        // leaves it as given.
        if (!tmpFindIt) KeyVal = vb::Variant();
        return {};
    }
    if (tmpFindIt) {
        std::int32_t inicio = tmpIndexInicial >= 0 ? tmpIndexInicial : SiguienteNodoRecorrido();
        // The search scans storage slots in slot order, not tree or position order. Keys whose
        // comparison throws count as unequal.
        for (auto s = static_cast<std::size_t>(std::max(inicio, 0)); s < m_nodos.size(); ++s) {
            bool igual = false;
            try {
                igual = vb::Compare(m_nodos[s].clave, KeyVal) == 0;
            } catch (...) {
            }
            if (!igual) continue;
            if (tmpEncontrado) *tmpEncontrado = true;
            if (tmpIndexEncontrado) *tmpIndexEncontrado = static_cast<std::int32_t>(s);
            KeyVal = m_nodos[s].clave;
            return m_nodos[s].valor;
        }
        return {};
    }
    std::int32_t n = SiguienteNodoRecorrido();
    if (n == 0) {
        KeyVal = vb::Variant();
        return {};
    }
    KeyVal = m_nodos[n].clave;
    return m_nodos[n].valor;
}

std::string CollEx::TextoCampo(const vb::Variant& v) {
    if (v.IsNull()) vb::Raise(vb::err::kInvalidUseOfNull);
    return vb::CStr(v);
}

std::string CollEx::TextoSeguro(const vb::Variant& v) {
    try {
        return v.IsNull() || v.IsObject() ? std::string() : vb::CStr(v);
    } catch (...) {
        return {};
    }
}

// The encoding argument is ignored; "utf-8" is always passed.
std::string CollEx::Json(bool tmpArr, bool tmpInvert, std::string_view tmpSeparator, std::string_view) const {
    return Servicios::Coleccion_A_Json(*this, false, tmpArr, tmpInvert, tmpSeparator, "utf-8");
}

std::string CollEx::Paquete() const { return modPaquetes::PaqueteGenerarColl(*this); }
