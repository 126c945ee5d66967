#pragma once
// The general container of the system: an ordered list of Variant items, each with a
// key. Items are reached by key through a red-black tree, or by 1-based position
// through a position index that keeps the order in which items were placed.
//
// Key rules: a text key compares with the stored keys lower-cased (so "ABC" and "abc"
// are one key); other keys compare as values. A whole number (Integer, Long, Byte)
// where a key is expected is a position, never a key. Objects (a nested CollEx too)
// are stored by reference; every other value is copied. No member raises an error:
// a failure is recorded (UltimoError) and the member returns its neutral result.
// Single-threaded, as the user-interface thread that uses it.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Currency.h"
#include "platform/vb/Variant.h"
#include "util/clsNode.h"

class CollEx : public vb::Object {
public:
    // Failure codes, as UltimoError() reports them.
    static constexpr int kIndiceInvalido = 1;     // "Invalid Index."
    static constexpr int kClaveNoEncontrada = 2;  // "Key not Found in the Hive."
    static constexpr int kClaveEntera = 4;        // "Key cannot be Integer or Long or Byte ..."
    static constexpr int kClaveDuplicada = 8;     // "Duplicate Key."
    static constexpr int kParametroInvalido = 256;

    CollEx() = default;
    ~CollEx() override;
    CollEx(const CollEx&) = delete;
    CollEx& operator=(const CollEx&) = delete;

    std::string TypeName() const override { return "CollEx"; }

    // Kept with the collection; no operation reads it.
    bool RaiseError() const { return m_raise_error; }
    void RaiseError(bool v) { m_raise_error = v; }
    // When true, Add accepts a key equal to one already present.
    bool AllowDuplicate() const { return m_allow_duplicate; }
    void AllowDuplicate(bool v) { m_allow_duplicate = v; }

    // --- Core operations -------------------------------------------------------------
    // Adds Item under key (a new GUID key when key is Empty or ""). Before/After (key or
    // position of an existing item; Empty = not given) choose the position; Before wins.
    // Returns the key as text, or "" when refused: whole-number key, present key without
    // AllowDuplicate, Before/After naming no item. A refused Add changes nothing.
    std::string Add(const vb::Variant& Item, const vb::Variant& key = {}, const vb::Variant& Before = {},
                    const vb::Variant& After = {}, bool tmpByrefForzar = false);
    // Removes the item; returns the position it had, 0 when absent. Every other item
    // keeps its order.
    std::int32_t Remove(const vb::Variant& KeyVal);
    // The item of a key or position; when absent, tmpVAlorNoEncotrado when given and not
    // Empty, otherwise Nothing (not Empty).
    vb::Variant Item(const vb::Variant& vKey, const vb::Variant& tmpVAlorNoEncotrado = {}) const;
    // Replaces the item; an absent key is appended through Add (an absent position is
    // refused by Add, so nothing changes).
    void SetItem(const vb::Variant& vKey, const vb::Variant& vNewValue);
    // True when the key, position or key path (an array: its first element here, the
    // rest in the nested CollEx found) exists. When found and tmpValorDevuelto is given
    // and not Empty, it receives the item: by reference when it holds an object,
    // otherwise converted to its own type.
    bool Exist(const vb::Variant& tmpArrayorKey, vb::Variant* tmpValorDevuelto = nullptr) const;
    // Position of a key, or the position itself when in 1..count; 0 when absent.
    std::int32_t Index(const vb::Variant& tmpKey) const;
    // The key of the item at a position, unchanged; Empty outside 1..count.
    vb::Variant key(std::int32_t Index) const;
    std::int32_t count() const { return m_count; }
    // Prepares empty storage; existing items are dropped. Add calls it with 50 and 2.0.
    void Init(std::int32_t InitialAllocVal, float GrowthFactorVal);
    // Drops every item and the storage; the settings and SwitchSelectedKey remain. 0.
    std::int32_t Clear();

    // --- Typed access (never fails) -------------------------------------------------------
    std::string ItemString(const vb::Variant& vKey) const;
    void ItemString(const vb::Variant& vKey, std::string_view tmpValor);
    // The item as text read by the locale-independent reader ("12.5" and "12,5" are
    // 12.5); 0 when absent or unreadable.
    vb::Currency ItemNumeric(const vb::Variant& vKey) const;
    void ItemNumeric(const vb::Variant& vKey, vb::Currency tmpValor);
    double ItemNumericDbl(const vb::Variant& vKey) const;
    // Only an existing key is changed; a missing one is not added.
    void ItemNumericDbl(const vb::Variant& vKey, double tmpDato);

    // --- Built on the core ---------------------------------------------------------------
    // Appends each value under a new GUID key.
    void Push(std::initializer_list<vb::Variant> tmpDatos);
    void Push(const std::vector<vb::Variant>& tmpDatos);
    // A new collection with the same keys, values and order (shallow: nested objects are
    // shared) and the same AllowDuplicate.
    std::shared_ptr<CollEx> Clone() const;
    // Pair text "B64k1:<base64>;k2:<base64>"; "B64" for an empty collection.
    std::string cadena() const;
    // Reads a pair text (the first three characters are always skipped; with the "B64"
    // marker values are Base64). Items are added; present keys are skipped.
    void cadena(std::string_view tmpValorCadena);
    // The pair text without marker and with plain values.
    std::string CadenaDec() const;

    // Items from two fields of every row of a recordset (anything with Requery, MoveFirst,
    // Eof, MoveNext and Value(field name), as jet::Recordset): the text of tmpCampoVer as
    // value under the text of tmpCampoID as key (a present key is skipped). The query is
    // run again from its first row; unless tmpAppend the collection is cleared first. A
    // null recordset does nothing; errors of the recordset reach the caller.
    template <class Rs>
    void LoadFromRS(Rs* tmpRs, std::string_view tmpCampoVer, std::string_view tmpCampoID, bool tmpAppend = false) {
        if (!tmpRs) return;
        if (!tmpAppend) Clear();
        tmpRs->Requery();
        tmpRs->MoveFirst();
        while (!tmpRs->Eof()) {
            Add(vb::Variant(TextoCampo(tmpRs->Value(tmpCampoVer))), vb::Variant(TextoCampo(tmpRs->Value(tmpCampoID))));
            tmpRs->MoveNext();
        }
    }

    // The JSON text (object form, or array form with tmpArr) made by the JSON writer
    // installed in Servicios; charset always "utf-8" (tmpEncoding has no effect).
    std::string Json(bool tmpArr = false, bool tmpInvert = false, std::string_view tmpSeparator = ",",
                     std::string_view tmpEncoding = "utf-8") const;
    // The packet text of the items (modPaquetes::PaqueteGenerarColl); "" when empty.
    std::string Paquete() const;

    const vb::Variant& SwitchSelectedKey() const { return m_switch_selected_key; }
    void SwitchSelectedKey(const vb::Variant& tmpVar) { m_switch_selected_key = tmpVar; }
    // Switch lists: the list is values (VV), key/value pairs (KV) or value/key pairs
    // (SwitchAddDirect). A list shorter than two or of odd length adds nothing. A repeated
    // key keeps its first position and takes the last value. SwitchSelectedKey becomes
    // the default when some key text equals it exactly, else the first key. Always false.
    bool SwitchAddDirectVV(const vb::Variant& tmpDefaultKey, const std::vector<vb::Variant>& tmpSoloValues);
    bool SwitchAddDirectKV(const vb::Variant& tmpDefaultKey, const std::vector<vb::Variant>& tmpParejasKeysValues);
    bool SwitchAddDirect(const vb::Variant& tmpDefaultKey, const std::vector<vb::Variant>& tmpParejasValoresKeys);
    // A switch list from the recordset's current row to its end (not re-run, not moved
    // first): caption field as value, key field as key. SwitchSelectedKey stays the
    // default when some key text equals it exactly, else becomes the first key read
    // (Empty without rows). Not cleared first. Always false.
    template <class Rs>
    bool SwitchAddDirectRS(const vb::Variant& tmpDefaultValue, Rs* tmpRs, std::string_view tmpCampoCaption,
                           std::string_view tmpCampoKeys) {
        m_switch_selected_key = tmpDefaultValue;
        std::string defecto = TextoSeguro(tmpDefaultValue);
        vb::Variant primera;
        bool hallada = false, alguna = false;
        while (tmpRs && !tmpRs->Eof()) {
            std::string clave = TextoCampo(tmpRs->Value(tmpCampoKeys));
            Add(vb::Variant(TextoCampo(tmpRs->Value(tmpCampoCaption))), vb::Variant(clave));
            if (!alguna) primera = vb::Variant(clave);
            alguna = true;
            if (clave == defecto) hallada = true;
            tmpRs->MoveNext();
        }
        if (!hallada) m_switch_selected_key = primera;
        return false;
    }

    // Position of the first nested collection whose field tmpKeyField equals tmpKeyValue
    // exactly; 0 when none or when an item is not a collection.
    std::int32_t FindColKeyIndex(std::string_view tmpKeyField, std::string_view tmpKeyValue) const;
    // A new collection of field tmpValueField keyed by the text of field tmpKeyField of
    // each nested collection; stops at the first item that lacks a field.
    std::shared_ptr<CollEx> ExtractMiniCol(std::string_view tmpKeyField, std::string_view tmpValueField) const;
    // Adds tmpCantidad to the item (created when absent); returns the new amount.
    vb::Currency Increase(const vb::Variant& tmpItem, vb::Currency tmpCantidad);
    // Replaces the item of a present key (keeping its position) or adds it. Always "".
    std::string AddKV(const vb::Variant& key, const vb::Variant& tmpItem, const vb::Variant& Before = {},
                      const vb::Variant& After = {}, bool tmpByrefForzar = false);
    // Exchanges the items at two positions; false (and no change) for equal positions or
    // one outside 1..count. Keys come back as text.
    bool IntercambiarPosiciones(std::int32_t tmpPosicionUno, std::int32_t tmpPosicionDos,
                                bool tmpCambiarClavesSiSonPosiciones = false);
    // In-order walk over the keys (ascending, text keys lower-cased): FindFirst restarts
    // it. Each step puts the key in KeyVal and returns the item; at the end both are Empty.
    // With tmpFindIt, a slot search for the stored key equal to KeyVal (exact) instead.
    vb::Variant FindFirst(vb::Variant& KeyVal, bool tmpFindIt = false, bool* tmpEncontrado = nullptr);
    vb::Variant FindNext(vb::Variant& KeyVal, bool tmpFindIt = false, bool* tmpEncontrado = nullptr,
                         std::int32_t* tmpIndexEncontrado = nullptr, std::int32_t tmpIndexInicial = -1);

    // Code and operation name of the last failure (0 and "" when none since creation).
    int UltimoError() const { return m_ultimo_error; }
    const char* UltimaOperacion() const { return m_ultima_operacion; }
    static const char* TextoError(int codigo);

private:
    // A field's value as text (Null raises 94, as VB's conversion of a Null field does).
    static std::string TextoCampo(const vb::Variant& v);
    // Any value as text for a comparison; "" for Null, objects and what cannot convert.
    static std::string TextoSeguro(const vb::Variant& v);

    struct Nodo {
        std::int32_t izq = 0, der = 0, padre = 0;
        bool rojo = false;
        vb::Variant clave;
        std::string clave_min;  // the key as lower-cased text, for text lookups
        vb::Variant valor;
    };

    void Fallo(int codigo, const char* operacion) const;
    static bool EsEntero(const vb::Variant& v);
    // -1, 0, 1: the sought key against node n's key.
    int Comparar(const vb::Variant& buscada, const std::string* buscada_min, std::int32_t n) const;
    std::int32_t BuscarNodo(const vb::Variant& clave) const;
    std::int32_t GetIndex(const vb::Variant& claveOPos) const;
    std::int32_t PosicionDeNodo(std::int32_t n) const;
    void RotarIzq(std::int32_t x);
    void RotarDer(std::int32_t x);
    void ArreglarInsercion(std::int32_t z);
    void ArreglarBorrado(std::int32_t x);
    std::int32_t SiguienteNodoRecorrido();
    bool SwitchRellenar(const vb::Variant& defecto, const std::vector<vb::Variant>& lista, int disposicion);
    std::string Pares(bool base64) const;

    std::vector<Nodo> m_nodos;           // [0] is the sentinel
    std::vector<std::int32_t> m_indice;  // [p] node of position p, 1-based
    std::unique_ptr<clsNode> m_pool;
    std::int32_t m_raiz = 0;
    std::int32_t m_count = 0;
    std::int32_t m_asignacion_inicial = 50;
    float m_crecimiento = 2.0f;
    bool m_iniciada = false;
    bool m_allow_duplicate = false;
    bool m_raise_error = false;
    vb::Variant m_switch_selected_key;
    std::int32_t m_actual = 0;
    std::vector<std::int32_t> m_pila;
    mutable int m_ultimo_error = 0;
    mutable const char* m_ultima_operacion = "";
};

// Field of a nested collection read through its default member (Item): the item of
// campo when valor holds a CollEx. Raises VbError 438 otherwise.
vb::Variant CampoDe(const vb::Variant& valor, std::string_view campo);
