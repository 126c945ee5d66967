// Core of CollEx: storage, key rules, add, remove, lookups, typed access.
// Copies, text forms, switch lists and the in-order walk are in CollExTextos.cpp.
#include "util/CollEx.h"

#include <algorithm>
#include <cmath>

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/modGFC_Numeros.h"

namespace {

// Gives the lower-case text form of a key. Strings are used directly and other types go through
// CStr. Any conversion failure gives an empty string and does not throw.
std::string ClaveMinuscula(const vb::Variant& clave) {
    try {
        if (clave.IsString()) return vb::LCase(clave.AsString());
        return vb::LCase(vb::CStr(clave));
    } catch (...) {
        return {};
    }
}

// A copy of the receiver's type holding the item, as VB's assignment to a typed variable.
vb::Variant ConvertirComo(const vb::Variant& modelo, const vb::Variant& valor) {
    // Types not listed here, such as objects and arrays, get the item back unchanged. A failed
    // conversion throws to the caller, and Exist catches it.
    switch (modelo.Type()) {
        case vb::VarType::String: return vb::Variant(vb::CStr(valor));
        case vb::VarType::Integer: return vb::Variant(vb::CInt(valor));
        case vb::VarType::Long: return vb::Variant::Long(vb::CLng(valor));
        case vb::VarType::Single: return vb::Variant(vb::CSng(valor));
        case vb::VarType::Double: return vb::Variant(vb::CDbl(valor));
        case vb::VarType::Currency: return vb::Variant(vb::CCur(valor));
        case vb::VarType::Date: return vb::Variant(vb::CDate(valor));
        case vb::VarType::Boolean: return vb::Variant(vb::CBool(valor));
        case vb::VarType::Byte: return vb::Variant(vb::CByte(valor));
        default: return valor;
    }
}

}  // namespace

// Clear releases the node storage, the position index and the pool.
CollEx::~CollEx() { Clear(); }

// An unknown code gives an empty string.
const char* CollEx::TextoError(int codigo) {
    switch (codigo) {
        case kIndiceInvalido: return "Invalid Index.";
        case kClaveNoEncontrada: return "Key not Found in the Hive.";
        case kClaveEntera: return "Key cannot be Integer or Long or Byte or any kind of Fixed Digit.";
        case kClaveDuplicada: return "Duplicate Key.";
        case kParametroInvalido: return "Invalid Parameter.";
        default: return "";
    }
}

// Only records the code and the operation; it never raises. Its callers then return 0, an empty
// value or a default. Because this is a const member, const lookups can record failures too.
void CollEx::Fallo(int codigo, const char* operacion) const {
    m_ultimo_error = codigo;
    m_ultima_operacion = operacion;
}

// Integer, Long and Byte values are read as positions, never as keys. Double, Currency and other
// numeric types count as keys.
bool CollEx::EsEntero(const vb::Variant& v) {
    auto t = v.Type();
    return t == vb::VarType::Integer || t == vb::VarType::Long || t == vb::VarType::Byte;
}

// Returns -1, 0 or 1 for the searched key against node n. A string search compares lower-case
// forms, so "ABC" and "abc" are the same key. A non-string node is compared through its CStr text.
// Other searches use vb::Compare: its result 2 counts as greater, and a thrown comparison also
// gives 1, so the search goes right.
int CollEx::Comparar(const vb::Variant& buscada, const std::string* buscada_min, std::int32_t n) const {
    const Nodo& nodo = m_nodos[n];
    if (buscada_min) return buscada_min->compare(nodo.clave_min) < 0 ? -1 : (*buscada_min == nodo.clave_min ? 0 : 1);
    try {
        int c = vb::Compare(buscada, nodo.clave);
        return c == 2 ? 1 : c;
    } catch (...) {
        return 1;
    }
}

// Descends the tree from the root and returns a node slot, where slot 0 means not found. An empty
// collection returns 0 without recording a failure.
std::int32_t CollEx::BuscarNodo(const vb::Variant& clave) const {
    if (m_count == 0) return 0;
    std::string min;
    const std::string* pmin = nullptr;
    if (clave.IsString()) {
        min = vb::LCase(clave.AsString());
        pmin = &min;
    }
    std::int32_t x = m_raiz;
    while (x != 0) {
        int c = Comparar(clave, pmin, x);
        if (c == 0) return x;
        x = c < 0 ? m_nodos[x].izq : m_nodos[x].der;
    }
    Fallo(kClaveNoEncontrada, "FindNode");
    return 0;
}

// Returns a node slot, not a position. With 3 items, GetIndex(2) gives m_indice[2], while
// GetIndex(4) records an invalid index and returns 0. A failed CLng leaves p at 0, which also
// counts as invalid.
std::int32_t CollEx::GetIndex(const vb::Variant& claveOPos) const {
    if (EsEntero(claveOPos)) {
        std::int32_t p = 0;
        try {
            p = vb::CLng(claveOPos);
        } catch (...) {
        }
        if (p < 1 || p > m_count) {
            Fallo(kIndiceInvalido, "GetIndex");
            return 0;
        }
        return m_indice[p];
    }
    return BuscarNodo(claveOPos);
}

// Finds a node's 1-based position by a linear scan of the index, so the cost grows with the count.
// Gives 0 for slot 0 or for a node that is not listed.
std::int32_t CollEx::PosicionDeNodo(std::int32_t n) const {
    if (n == 0) return 0;
    auto it = std::find(m_indice.begin() + 1, m_indice.end(), n);
    return it == m_indice.end() ? 0 : static_cast<std::int32_t>(it - m_indice.begin());
}

// Slot 0 of m_nodos is the shared black nil node, so the vector has one slot more than the
// allocation. m_indice[0] is a placeholder that keeps positions 1-based. An allocation of 0 or
// less becomes 1.
void CollEx::Init(std::int32_t InitialAllocVal, float GrowthFactorVal) {
    for (auto& n : m_nodos) n = Nodo{};
    m_asignacion_inicial = InitialAllocVal > 0 ? InitialAllocVal : 1;
    m_crecimiento = GrowthFactorVal;
    m_nodos.clear();
    m_nodos.resize(static_cast<std::size_t>(m_asignacion_inicial) + 1);
    m_indice.assign(1, 0);
    m_indice.reserve(static_cast<std::size_t>(m_asignacion_inicial) + 2);
    m_pool = std::make_unique<clsNode>();
    m_pool->Init(m_asignacion_inicial, m_crecimiento);
    m_raiz = 0;
    m_count = 0;
    m_actual = 0;
    m_pila.clear();
    m_iniciada = true;
}

// Also marks the collection as not initialised, so the next Add calls Init(50, 2.0) again. Always
// returns 0.
std::int32_t CollEx::Clear() {
    m_nodos.clear();
    m_nodos.shrink_to_fit();
    m_indice.clear();
    m_indice.shrink_to_fit();
    m_pool.reset();
    m_raiz = 0;
    m_count = 0;
    m_actual = 0;
    m_pila.clear();
    m_iniciada = false;
    return 0;
}

// Left rotation: x's right child y takes x's place under x's parent, or becomes the root. x
// becomes y's left child, and y's old left subtree becomes x's right subtree. The parent links are
// kept in step, and slot 0's parent is never written here.
void CollEx::RotarIzq(std::int32_t x) {
    std::int32_t y = m_nodos[x].der;
    m_nodos[x].der = m_nodos[y].izq;
    if (m_nodos[y].izq != 0) m_nodos[m_nodos[y].izq].padre = x;
    m_nodos[y].padre = m_nodos[x].padre;
    std::int32_t p = m_nodos[x].padre;
    if (p == 0) m_raiz = y;
    else if (x == m_nodos[p].izq) m_nodos[p].izq = y;
    else m_nodos[p].der = y;
    m_nodos[y].izq = x;
    m_nodos[x].padre = y;
}

// Mirror of RotarIzq: x's left child takes its place, and x becomes that child's right child.
void CollEx::RotarDer(std::int32_t x) {
    std::int32_t y = m_nodos[x].izq;
    m_nodos[x].izq = m_nodos[y].der;
    if (m_nodos[y].der != 0) m_nodos[m_nodos[y].der].padre = x;
    m_nodos[y].padre = m_nodos[x].padre;
    std::int32_t p = m_nodos[x].padre;
    if (p == 0) m_raiz = y;
    else if (x == m_nodos[p].der) m_nodos[p].der = y;
    else m_nodos[p].izq = y;
    m_nodos[y].der = x;
    m_nodos[x].padre = y;
}

// Restores the red-black rules after a red node is linked in. While the parent is red, a red uncle
// means recolouring and moving up two levels. Otherwise an inner child is first rotated outward,
// then the grandparent is rotated and recoloured. A missing uncle is slot 0, which reads as black.
void CollEx::ArreglarInsercion(std::int32_t z) {
    while (z != m_raiz && m_nodos[m_nodos[z].padre].rojo) {
        std::int32_t p = m_nodos[z].padre;
        std::int32_t g = m_nodos[p].padre;
        if (p == m_nodos[g].izq) {
            std::int32_t tio = m_nodos[g].der;
            if (m_nodos[tio].rojo) {
                m_nodos[p].rojo = false;
                m_nodos[tio].rojo = false;
                m_nodos[g].rojo = true;
                z = g;
            } else {
                if (z == m_nodos[p].der) {
                    z = p;
                    RotarIzq(z);
                    p = m_nodos[z].padre;
                    g = m_nodos[p].padre;
                }
                m_nodos[p].rojo = false;
                m_nodos[g].rojo = true;
                RotarDer(g);
            }
        } else {
            std::int32_t tio = m_nodos[g].izq;
            if (m_nodos[tio].rojo) {
                m_nodos[p].rojo = false;
                m_nodos[tio].rojo = false;
                m_nodos[g].rojo = true;
                z = g;
            } else {
                if (z == m_nodos[p].izq) {
                    z = p;
                    RotarDer(z);
                    p = m_nodos[z].padre;
                    g = m_nodos[p].padre;
                }
                m_nodos[p].rojo = false;
                m_nodos[g].rojo = true;
                RotarIzq(g);
            }
        }
    }
    // The root is always left black.
    m_nodos[m_raiz].rojo = false;
}

// Repairs a missing black level after Remove unlinks a black node. x can be slot 0: Remove sets
// slot 0's parent first, so that this loop can climb from it.
void CollEx::ArreglarBorrado(std::int32_t x) {
    while (x != m_raiz && !m_nodos[x].rojo) {
        std::int32_t p = m_nodos[x].padre;
        if (x == m_nodos[p].izq) {
            std::int32_t w = m_nodos[p].der;
            if (m_nodos[w].rojo) {
                m_nodos[w].rojo = false;
                m_nodos[p].rojo = true;
                RotarIzq(p);
                w = m_nodos[p].der;
            }
            if (!m_nodos[m_nodos[w].izq].rojo && !m_nodos[m_nodos[w].der].rojo) {
                m_nodos[w].rojo = true;
                x = p;
            } else {
                if (!m_nodos[m_nodos[w].der].rojo) {
                    m_nodos[m_nodos[w].izq].rojo = false;
                    m_nodos[w].rojo = true;
                    RotarDer(w);
                    w = m_nodos[p].der;
                }
                m_nodos[w].rojo = m_nodos[p].rojo;
                m_nodos[p].rojo = false;
                m_nodos[m_nodos[w].der].rojo = false;
                RotarIzq(p);
                x = m_raiz;
            }
        } else {
            std::int32_t w = m_nodos[p].izq;
            if (m_nodos[w].rojo) {
                m_nodos[w].rojo = false;
                m_nodos[p].rojo = true;
                RotarDer(p);
                w = m_nodos[p].izq;
            }
            if (!m_nodos[m_nodos[w].der].rojo && !m_nodos[m_nodos[w].izq].rojo) {
                m_nodos[w].rojo = true;
                x = p;
            } else {
                if (!m_nodos[m_nodos[w].izq].rojo) {
                    m_nodos[m_nodos[w].der].rojo = false;
                    m_nodos[w].rojo = true;
                    RotarIzq(w);
                    w = m_nodos[p].izq;
                }
                m_nodos[w].rojo = m_nodos[p].rojo;
                m_nodos[p].rojo = false;
                m_nodos[m_nodos[w].izq].rojo = false;
                RotarDer(p);
                x = m_raiz;
            }
        }
    }
    m_nodos[x].rojo = false;
}

// A missing or empty key gets a generated key from Nuevo_GUID. Integer-type keys are refused
// because they would read as positions. Returns the key as text, or an empty string on failure.
std::string CollEx::Add(const vb::Variant& Item, const vb::Variant& key, const vb::Variant& Before,
                        const vb::Variant& After, bool /*tmpByrefForzar*/) {
    vb::Variant clave = key;
    if (clave.IsEmpty() || (clave.IsString() && clave.AsString().empty())) {
        clave = vb::Variant(Nuevo_GUID());
    } else if (EsEntero(clave)) {
        Fallo(kClaveEntera, "Add");
        return {};
    }
    try {
        // A collection that was never initialised, or that was cleared, starts with 50 slots and a
        // growth factor of 2.0.
        if (!m_iniciada) Init(50, 2.0f);
        std::string min = ClaveMinuscula(clave);
        const std::string* pmin = clave.IsString() ? &min : nullptr;

        // Where the node hangs in the tree.
        std::int32_t padre = 0, x = m_raiz;
        int ultimo = 0;
        // Finds the parent of the new node. When duplicates are allowed, an equal key goes right,
        // so BuscarNodo returns whichever equal node it meets first on its path.
        while (x != 0) {
            padre = x;
            ultimo = Comparar(clave, pmin, x);
            if (ultimo == 0 && !m_allow_duplicate) {
                Fallo(kClaveDuplicada, "Add");
                return {};
            }
            x = ultimo < 0 ? m_nodos[x].izq : m_nodos[x].der;
        }

        // Its position, decided before anything changes.
        std::int32_t pos = m_count + 1;
        // Before takes priority over After. A position or key in Before gives the new item that
        // item's position and moves the old item down one. After on an empty collection gives
        // position 1.
        if (!Before.IsEmpty()) {
            std::int32_t n = GetIndex(Before);
            // Nothing has changed yet, so a failed lookup leaves the collection as it was.
            if (n == 0) {
                Fallo(kClaveNoEncontrada, "Add");
                return {};
            }
            pos = PosicionDeNodo(n);
        } else if (!After.IsEmpty()) {
            if (m_count == 0) {
                pos = 1;
            } else {
                std::int32_t n = GetIndex(After);
                if (n == 0) {
                    Fallo(kClaveNoEncontrada, "Add");
                    return {};
                }
                pos = PosicionDeNodo(n) + 1;
            }
        }

        // The pool gives a slot number used directly as an index into m_nodos. With 50 usable
        // slots and growth 2.0, the vector grows to 101. With growth 1.0, nearbyint(50) is 50, and
        // the max with z = 51 gives 52.
        std::int32_t z = m_pool->Alloc();
        if (static_cast<std::size_t>(z) >= m_nodos.size()) {
            double u = static_cast<double>(m_nodos.size() - 1);
            auto nuevo = static_cast<std::size_t>(std::nearbyint(u * m_crecimiento));
            m_nodos.resize(std::max(nuevo, static_cast<std::size_t>(z)) + 1);
        }
        Nodo& nodo = m_nodos[z];
        nodo = Nodo{};
        nodo.padre = padre;
        nodo.rojo = true;
        nodo.clave = clave;
        nodo.clave_min = std::move(min);
        nodo.valor = Item;

        ++m_count;
        // Inserting into the index shifts every later item one position down.
        m_indice.insert(m_indice.begin() + pos, z);

        if (padre == 0) m_raiz = z;
        else if (ultimo < 0) m_nodos[padre].izq = z;
        else m_nodos[padre].der = z;
        ArreglarInsercion(z);
        // Keeps slot 0 a blank black node for the lookups and fix-ups that follow.
        m_nodos[0] = Nodo{};
        // The returned key matters most when it was generated here.
        return clave.IsString() ? clave.AsString() : vb::CStr(clave);
    } catch (...) {
        Fallo(kParametroInvalido, "Add");
        return {};
    }
}

// y is z itself when z has at most one child, otherwise z's in-order successor, the leftmost node
// of its right subtree. x is y's only child, or slot 0. Returns the removed item's former
// position, or 0 on failure.
std::int32_t CollEx::Remove(const vb::Variant& KeyVal) {
    std::int32_t z = m_iniciada ? GetIndex(KeyVal) : 0;
    if (z == 0) {
        Fallo(kIndiceInvalido, "Remove");
        return 0;
    }
    std::int32_t y = (m_nodos[z].izq == 0 || m_nodos[z].der == 0) ? z : m_nodos[z].der;
    if (y != z)
        while (m_nodos[y].izq != 0) y = m_nodos[y].izq;
    std::int32_t x = m_nodos[y].izq != 0 ? m_nodos[y].izq : m_nodos[y].der;
    std::int32_t py = m_nodos[y].padre;
    // Written even when x is slot 0, so that ArreglarBorrado can find x's parent.
    m_nodos[x].padre = py;
    if (py == 0) m_raiz = x;
    else if (y == m_nodos[py].izq) m_nodos[py].izq = x;
    else m_nodos[py].der = x;

    // Read before the swap below, while z still holds the removed item.
    std::int32_t pos = PosicionDeNodo(z);
    if (y != z) {
        // z takes y's item; the index entries swap so every remaining item keeps its
        // position, and y now stands at the removed item's position.
        m_nodos[z].clave = std::move(m_nodos[y].clave);
        m_nodos[z].clave_min = std::move(m_nodos[y].clave_min);
        m_nodos[z].valor = std::move(m_nodos[y].valor);
        std::int32_t pos_y = PosicionDeNodo(y);
        m_indice[pos_y] = z;
        m_indice[pos] = y;
    }
    // Unlinking a red node leaves every black height as it was, so no repair is needed.
    if (!m_nodos[y].rojo) ArreglarBorrado(x);
    // Clears the parent link that slot 0 may have received.
    m_nodos[0] = Nodo{};
    m_nodos[y] = Nodo{};
    m_indice.erase(m_indice.begin() + pos);
    --m_count;
    m_pool->Free(y);
    return pos;
}

// Returns the stored value. When the key is missing, the failure is recorded and the caller's
// default is returned, or Nothing if that default is Empty.
vb::Variant CollEx::Item(const vb::Variant& vKey, const vb::Variant& tmpVAlorNoEncotrado) const {
    std::int32_t n = m_iniciada ? GetIndex(vKey) : 0;
    if (n != 0) return m_nodos[n].valor;
    Fallo(kClaveNoEncontrada, "Item");
    return tmpVAlorNoEncotrado.IsEmpty() ? vb::Variant::Nothing() : tmpVAlorNoEncotrado;
}

// Replaces an existing item, or adds a missing key at the end. For an integer past the count, such
// as 5 with 3 items, GetIndex records an invalid index and then Add records kClaveEntera, so
// nothing is added.
void CollEx::SetItem(const vb::Variant& vKey, const vb::Variant& vNewValue) {
    std::int32_t n = m_iniciada ? GetIndex(vKey) : 0;
    if (n != 0) {
        m_nodos[n].valor = vNewValue;
        return;
    }
    Add(vNewValue, vKey);
}

// An array is read as a path: Array("a", "b") is true when item "a" is a CollEx that holds "b". A
// receiver that is not Empty gets the found value, either as is for an object or converted to its
// own type. Any exception gives false.
bool CollEx::Exist(const vb::Variant& tmpArrayorKey, vb::Variant* tmpValorDevuelto) const {
    if (m_count == 0) return false;
    try {
        vb::Variant primera = tmpArrayorKey;
        std::vector<vb::Variant> resto;
        if (tmpArrayorKey.IsArray()) {
            const auto& items = tmpArrayorKey.AsArray().Items();
            if (items.empty()) return false;
            primera = items.front();
            resto.assign(items.begin() + 1, items.end());
        }
        std::int32_t n = GetIndex(primera);
        if (n == 0) return false;
        const vb::Variant& valor = m_nodos[n].valor;
        if (!resto.empty()) {
            auto anidada = valor.IsObject() ? std::dynamic_pointer_cast<CollEx>(valor.AsObject()) : nullptr;
            if (!anidada) return false;
            // The rest of the path becomes a 0-based array for the nested call.
            vb::VArray camino(0, static_cast<std::int32_t>(resto.size()) - 1);
            camino.Items() = std::move(resto);
            return anidada->Exist(vb::Variant(std::move(camino)), tmpValorDevuelto);
        }
        if (tmpValorDevuelto && !tmpValorDevuelto->IsEmpty()) {
            try {
                if (tmpValorDevuelto->IsObject()) *tmpValorDevuelto = valor;
                else *tmpValorDevuelto = ConvertirComo(*tmpValorDevuelto, valor);
            } catch (...) {
                // The receiver keeps its value when the item does not convert to its type.
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Returns a 1-based position. An integer argument is only range-checked and returned as it is. A
// key is found in the tree and then located by scanning the index; a missing key gives 0.
std::int32_t CollEx::Index(const vb::Variant& tmpKey) const {
    if (EsEntero(tmpKey)) {
        std::int32_t p = 0;
        try {
            p = vb::CLng(tmpKey);
        } catch (...) {
        }
        if (p >= 1 && p <= m_count) return p;
        Fallo(kIndiceInvalido, "Index");
        return 0;
    }
    std::int32_t n = m_iniciada ? BuscarNodo(tmpKey) : 0;
    return PosicionDeNodo(n);
}

// Gives the key as it was stored, with its original case, not its lower-case form.
vb::Variant CollEx::key(std::int32_t Index) const {
    if (Index < 1 || Index > m_count) {
        Fallo(kIndiceInvalido, "Key[Read]");
        return {};
    }
    return m_nodos[m_indice[Index]].clave;
}

// Calling Exist first means a missing key returns "" without recording a failure. A value that
// will not convert to text also gives "".
std::string CollEx::ItemString(const vb::Variant& vKey) const {
    try {
        if (!Exist(vKey)) return {};
        return vb::CStr(Item(vKey));
    } catch (...) {
        return {};
    }
}

void CollEx::ItemString(const vb::Variant& vKey, std::string_view tmpValor) {
    SetItem(vKey, vb::Variant(tmpValor));
}

// Reads the item's text form through gfc_ValorNumerico. A missing key or a failed conversion gives
// a zero Currency.
vb::Currency CollEx::ItemNumeric(const vb::Variant& vKey) const {
    try {
        if (!Exist(vKey)) return {};
        return modGFC::gfc_ValorNumerico(vb::CStr(Item(vKey)));
    } catch (...) {
        return {};
    }
}

void CollEx::ItemNumeric(const vb::Variant& vKey, vb::Currency tmpValor) { SetItem(vKey, vb::Variant(tmpValor)); }

double CollEx::ItemNumericDbl(const vb::Variant& vKey) const {
    try {
        if (!Exist(vKey)) return 0.0;
        return modGFC::gfc_ValorDoble(vb::CStr(Item(vKey)));
    } catch (...) {
        return 0.0;
    }
}

// Unlike the other setters, this one only updates existing keys and never adds one.
void CollEx::ItemNumericDbl(const vb::Variant& vKey, double tmpDato) {
    if (Exist(vKey)) SetItem(vKey, vb::Variant(tmpDato));
}

// Reads a field of a CollEx held in a Variant. Raises 438 when the value is not a CollEx, and 5
// when the field is missing. Item returns Nothing for a missing field, so Exist is used to tell
// that apart from a field stored as Nothing.
vb::Variant CampoDe(const vb::Variant& valor, std::string_view campo) {
    auto col = valor.IsObject() ? std::dynamic_pointer_cast<CollEx>(valor.AsObject()) : nullptr;
    if (!col) vb::Raise(438, "Object doesn't support this property or method");
    vb::Variant r = col->Item(vb::Variant(campo));
    if (r.IsNothing() && !col->Exist(vb::Variant(campo))) vb::Raise(5);
    return r;
}
