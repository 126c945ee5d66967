#pragma once
// VB's Variant: Empty, Null and Nothing kept apart; Boolean (true is -1), Integer
// (16-bit), Long, Single, Double, Currency, Date, String (UTF-8), Byte, object
// references and arrays with bounds.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/vb/Currency.h"
#include "platform/vb/OleDate.h"

namespace vb {

// Same numbers as VB's VarType.
enum class VarType : int {
    Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6,
    Date = 7, String = 8, Object = 9, Error = 10, Boolean = 11, Variant = 12, Byte = 17,
    Array = 8192,
};

// Base of every class whose instances a Variant can refer to ("As Object").
class Object {
public:
    virtual ~Object() = default;
    // VB's TypeName of the object.
    virtual std::string TypeName() const { return "Object"; }
};
using ObjectRef = std::shared_ptr<Object>;

class Variant;

// A VB array: any number of dimensions, each with its own lower and upper bound,
// stored in VB order (the first index varies fastest). Copies are deep, as VB's.
class VArray {
public:
    VArray() = default;
    // One dimension lbound..ubound; ubound < lbound makes an empty array.
    VArray(std::int32_t lbound, std::int32_t ubound);
    // Several dimensions, each a (lbound, ubound) pair.
    explicit VArray(std::vector<std::pair<std::int32_t, std::int32_t>> bounds);

    int Dimensions() const { return static_cast<int>(m_bounds.size()); }
    // dimension is 1-based, as LBound(a, 1). Error 9 when out of range.
    std::int32_t LBound(int dimension = 1) const;
    std::int32_t UBound(int dimension = 1) const;
    std::size_t Count() const { return m_items.size(); }

    // Error 9 (Subscript out of range) for a bad index.
    Variant& At(std::int32_t index);
    const Variant& At(std::int32_t index) const;
    Variant& At(const std::vector<std::int32_t>& indexes);
    const Variant& At(const std::vector<std::int32_t>& indexes) const;

    // ReDim Preserve of the last dimension.
    void RedimPreserve(std::int32_t new_ubound);

    std::vector<Variant>& Items() { return m_items; }
    const std::vector<Variant>& Items() const { return m_items; }

private:
    std::size_t Offset(const std::vector<std::int32_t>& indexes) const;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_bounds;
    std::vector<Variant> m_items;
};

struct NullValue {
    friend bool operator==(NullValue, NullValue) { return true; }
};
inline constexpr NullValue Null{};

class Variant {
public:
    Variant() = default;  // Empty
    Variant(NullValue) : m_value(NullValue{}) {}
    Variant(bool b) : m_value(Bool{b}) {}
    Variant(std::int16_t i) : m_value(i) {}
    Variant(std::uint8_t b) : m_value(b) {}
    Variant(int i) : m_value(static_cast<std::int32_t>(i)) {}     // Long
    Variant(long i);                                             // Long; error 6 past 32 bits
    Variant(long long i);                                        // Long; error 6 past 32 bits
    Variant(float f) : m_value(f) {}
    Variant(double d) : m_value(d) {}
    Variant(Currency c) : m_value(c) {}
    Variant(OleDate d) : m_value(d) {}
    Variant(std::string s) : m_value(std::move(s)) {}
    Variant(std::string_view s) : m_value(std::string(s)) {}
    Variant(const char* s) : m_value(std::string(s)) {}
    Variant(ObjectRef o) : m_value(std::move(o)) {}               // nullptr is Nothing
    Variant(VArray a) : m_value(std::make_shared<VArray>(std::move(a))) {}

    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    Variant(Variant&&) noexcept = default;
    Variant& operator=(Variant&&) noexcept = default;

    static Variant Nothing() { return Variant(ObjectRef{}); }
    static Variant Integer(std::int16_t i) { return Variant(i); }
    static Variant Long(std::int32_t i) { return Variant(static_cast<int>(i)); }

    VarType Type() const;
    // VB's TypeName: "Empty", "Null", "Integer", "Long", "Single", "Double", "Currency",
    // "Date", "String", "Boolean", "Byte", "Nothing", the object's name, or the element type + "()".
    std::string TypeName() const;

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsNull() const { return std::holds_alternative<NullValue>(m_value); }
    bool IsNothing() const;
    bool IsObject() const { return std::holds_alternative<ObjectRef>(m_value); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<VArray>>(m_value); }
    bool IsString() const { return std::holds_alternative<std::string>(m_value); }
    // Integer, Long, Single, Double, Currency, Byte, Boolean (not Date, not String).
    bool IsNumber() const;

    // Direct access when the type is known; error 13 otherwise. Use the conversion
    // functions (CStr, CLng, ...) for VB's coercions.
    const std::string& AsString() const;
    const ObjectRef& AsObject() const;
    VArray& AsArray();
    const VArray& AsArray() const;

    // Raw access for the conversion layer.
    struct Bool { bool value; };
    using Storage = std::variant<std::monostate, NullValue, Bool, std::int16_t, std::int32_t, float, double,
                                 Currency, OleDate, std::string, ObjectRef, std::shared_ptr<VArray>,
                                 std::uint8_t>;
    const Storage& Raw() const { return m_value; }

private:
    Storage m_value;
};

}  // namespace vb
